// Printing the current section in the program as started: Ctrl+P on the title page writes the
// Word document and opens it, the Writer command refuses a copy not added and "Настройки",
// and a Word template of the user's (a ".dot" made here by LibreOffice) serves, converted once.

#include "program_fixture.h"
#include "support/opened_documents.h"

#include "editor/fields/field_actions.h"
#include "frame/file_paths.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "printing/document_commands.h"
#include "printing/odf_document.h"
#include "printing/odf_fixture.h"
#include "project/project_file.h"
#include "support/office_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

using namespace kvx;
using kvx::test::S;
using platform::Answer;

namespace {

// The bytes of a text as Word documents keep it.
QByteArray utf16(const QString& text)
{
    // Two bytes for each UTF-16 unit in the byte order of the machine, without the closing zero:
    // "А" (U+0410) is 10 04 on a little-endian one, the order Word files use. The constructor
    // copies the bytes, so the result may outlive `text`.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Unlike the fixture of the dialogs, it does not start the program: each test calls start() itself
// before it touches the window or doc(). The paths are built from the project's name, so they too
// are asked for after the start.
class PrintScenario : public test::ProgramTest {
protected:
    // Holds the paths of all documents shown during the test, repeats included, so printing one
    // section twice gives its path twice.
    test::OpenedDocuments opened;

    void TearDown() override
    {
        // The environment belongs to the whole process, so a converter set by one test would serve
        // the next one, after the folder with its script may be gone. Unsetting a variable that
        // was not set does no harm.
        qunsetenv("KVX_SOFFICE");
        ProgramTest::TearDown();
    }
    QString documents() const { return programFolder + S("/Документы КВХ"); }
    // No PDF beside the documents, for the scenarios about something else.
    void withoutPdf() { doc().Элемент(code("МПДокументыPDF")).setChecked(false); }
    QString projectName() const { return frame::DisplayFileName(project::projectFileState().TextFile.trimmed()); }
};

// Follows the keyboard shortcut to its result: the question, the path of the file, its format, its
// text and the line in the status bar.
TEST_F(PrintScenario, CtrlPOnTheTitlePageWritesTheWordDocument)
{
    KVX_REQUIRE_LIBREOFFICE();
    start();
    withoutPdf();
    doc().Элемент(row("ТЛКадНомер")).setText(S("77:01:0004012:1234"));
    showSection("Титульный");
    // Queued before the key press, since the question is asked and answered while the key is being
    // handled.
    test::prompts().answer(Answer::Yes);
    key(Qt::Key_P, Qt::ControlModifier);

    ASSERT_EQ(test::prompts().texts(), QStringList{S("Печатать текущий раздел?")});
    const QString path = documents() + u'/' + projectName() + S(" Титульный.doc");
    // The expected path is built with the same name, so an empty one would match on both sides;
    // this check rules that out.
    EXPECT_FALSE(projectName().isEmpty());
    EXPECT_EQ(opened, QStringList{path});
    const QByteArray doc = platform::Files().readBytes(path).value_or(QByteArray());
    // A binary Word file begins with these four bytes, so an ODT or plain text saved under the
    // ".doc" name would fail here.
    EXPECT_TRUE(doc.startsWith("\xD0\xCF\x11\xE0"));
    // Both a label of the form and the value typed into the field are looked for: the first shows
    // that the template was used, the second that its tag was filled.
    EXPECT_TRUE(doc.contains(utf16(S("2. Кадастровый номер помещения (машино-места)"))));
    EXPECT_TRUE(doc.contains(utf16(S("77:01:0004012:1234"))));
    EXPECT_EQ(window->statusText(), S("Документ сохранен: ") + path);
}

// Two refusals with different causes: a section that could be printed but has not been added, and
// one that is not meant for printing at all.
TEST_F(PrintScenario, TheWriterCommandRefusesWhatIsNotPrinted)
{
    start();
    // "Характеристики" shown, not added: the tab's question answered No.
    editor::pages::SectionPages& pages = window->pages();
    // No keeps the section out of the plan while its tab stays selected, which is the state the
    // first refusal needs.
    test::prompts().answer(Answer::No);
    // The tab bar is switched directly because showSection() would add the section.
    pages.TS1()->setCurrentIndex(pages.tabIndexOf(S("Характеристики"), 1));
    QApplication::processEvents();
    // These two assertions make sure of the starting state: the tab is the right one and its copy
    // is not added. Otherwise the message below could come from another cause.
    ASSERT_EQ(window->selectedSectionKey(), S("Характеристики"));
    ASSERT_FALSE(doc().sectionCopies().added(doc().definitions().НомерРаздела(S("Характеристики")), 1));
    // Drops the question of the tab, so that texts() holds nothing but the refusal.
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
    EXPECT_EQ(
        test::prompts().texts(),
        QStringList{S("Данный раздел невозможно распечатать, так как он не добавлен в технический план помещения. "
                      "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, затем "
                      "выполните печать.")});

    showSection("Содержание");
    // The key of this section is "Содержание" while its tab reads "Настройки"; the assertion makes
    // sure that the tab meant is the one shown.
    ASSERT_EQ(window->pages().TS1()->tabText(window->pages().TS1()->currentIndex()), S("Настройки"));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Данный раздел не предназначен для печати.")});
    // Checked once for both refusals: no file was written and no document was opened.
    EXPECT_FALSE(QDir(documents()).exists() && !QDir(documents()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// Makes a template, puts it among the program's templates, then prints the section twice with a
// converter that counts its runs. The count tells whether the converted template was kept for the
// second print.
TEST_F(PrintScenario, AWordTemplateOfTheUsersServesConvertedOnce)
{
    KVX_REQUIRE_LIBREOFFICE();
    start();
    withoutPdf();
    // The user's template, made in a word processor: a ".dot" with a tag and a table row of tags.
    const QString folder = test::freshFolder();
    // Written as an ODF template first, because its text can be given as XML; LibreOffice then
    // turns it into the ".dot" that a user would bring.
    const QString ott = folder + S("/Заказ.ott");
    ASSERT_TRUE(test::writeFile(
        ott, test::textTemplate(S("<text:p>Заказ на &lt;ХКадНомер&gt;</text:p><table:table><table:table-column/>"
                                  "<table:table-column/><table:table-row><table:table-cell><text:p>&lt;ХТип&gt;"
                                  "</text:p></table:table-cell><table:table-cell><text:p>&lt;ХНомер&gt;</text:p>"
                                  "</table:table-cell></table:table-row></table:table>"))));
    const platform::OfficeConversion made = platform::OfficeDocuments::convert({ott}, S("dot"), 120000);
    // value(0) gives an empty optional when there is no output, so a failed conversion stops the
    // test here and not at the dereference below.
    ASSERT_TRUE(made.ran() && made.outputs.value(0));
    ASSERT_TRUE(QDir().mkpath(programFolder + S("/Шаблоны КВХ")));
    // Saved as "Заказ.dot"; the section's template field below names it without the extension.
    ASSERT_TRUE(test::writeFile(programFolder + S("/Шаблоны КВХ/Заказ.dot"), *made.outputs[0]));

    // LibreOffice as the program finds it, counting its runs.
    const QString runs = folder + S("/runs");
    const QString wrapper = folder + S("/soffice");
    // The script adds one line to `runs` and then becomes the real converter with the same
    // arguments, so the program notices no difference. The converter's path is taken before
    // KVX_SOFFICE is set, as the script has to start the real one and not itself. The paths stand
    // in single quotes and must not contain one.
    ASSERT_TRUE(test::writeFile(wrapper, ("#!/bin/sh\necho run >> '" + runs + "'\nexec '"
                                          + platform::OfficeDocuments::converterProgram() + "' \"$@\"\n")
                                             .toUtf8()));
    // The program starts the script as a process, so the file needs the right to be executed.
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set after the ".dot" has been made, so that conversion is not in the count.
    qputenv("KVX_SOFFICE", wrapper.toLocal8Bit());

    showSection("Характеристики"); // added on the question
    doc().Элемент(row("ШБХарактеристики")).setText(S("Заказ"));
    doc().Элемент(row("ХКадНомер")).setText(S("77:01:0004012:555"));
    document::FlexGrid* numbers = doc().Элемент(row("ХРанееНомер")).grid();
    ASSERT_NE(numbers, nullptr);
    // One heading row and two data rows. The template has a single row of tags, so both numbers
    // can appear in the document only if that row is repeated.
    numbers->setRows(3);
    numbers->setTextMatrix(1, 1, S("Инвентарный"));
    numbers->setTextMatrix(1, 2, S("11-Б"));
    numbers->setTextMatrix(2, 1, S("Условный"));
    numbers->setTextMatrix(2, 2, S("22-В"));

    const QString path = documents() + u'/' + projectName() + S(" Характеристики.doc");
    // The second round differs in nothing but the converted template left by the first.
    for (int print = 1; print <= 2; ++print) {
        test::prompts().clear();
        test::prompts().answer(Answer::Yes);
        // The button itself, not an item of its menu; it asks the same question as Ctrl+P and
        // writes a ".doc".
        window->Toolbar1_ButtonClick(S("Print"));
        EXPECT_EQ(test::prompts().texts(), QStringList{S("Печатать текущий раздел?")});
        const QByteArray doc = platform::Files().readBytes(path).value_or(QByteArray());
        EXPECT_TRUE(doc.startsWith("\xD0\xCF\x11\xE0"));
        for (const char* text : {"Заказ на 77:01:0004012:555", "Инвентарный", "11-Б", "Условный", "22-В"})
            EXPECT_TRUE(doc.contains(utf16(S(text)))) << text;
        // The template is converted at the first print only, the documents in one run each time.
        EXPECT_EQ(platform::Files().readTextLines(runs).value_or(QStringList()).size(), print + 1) << print;
    }
    // Both prints go to one path, so the second writes over the first and is opened again.
    EXPECT_EQ(opened, (QStringList{path, path}));
}

} // namespace

namespace {

// A file that can't be read gives an empty list, the same as a document without such shapes. So a
// check for no shapes proves something only beside a check that finds others in the same file, as
// the test below does.
QList<platform::XmlNode> shapesIn(const QString& path, const char* localName)
{
    const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
    std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
    return d ? d->content().root().descendantElements({S(localName)}) : QList<platform::XmlNode>();
}

} // namespace

// The plan's picture field as a new user meets it: "Обзор..." with a file of "Растры" keeps the
// bare name, a second time asks first; the Writer print holds the plan inside the frame, then
// the picture; the MapInfo picture import says what to do instead.
TEST_F(PrintScenario, ThePlanInTheWriterDocument)
{
    // The steps share one project and depend on their order: the picture chosen first is what
    // makes the program ask the second time, and the field is then emptied so that the points are
    // drawn.
    start();
    withoutPdf();
    showSection("План");
    ASSERT_TRUE(QDir().mkpath(programFolder + S("/Растры")));
    // The name has a space in it, so the field, the print and the href in the package have to cope
    // with one.
    const QString picture = programFolder + S("/Растры/план этажа.png");
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));

    test::prompts().clear();
    test::prompts().answerOpenFiles({picture});
    editor::fields::fieldActions().RunFieldButton(row("КРПланЧертеж"));
    // The chooser returned the full path. The file lies in "Растры", so the field keeps the name
    // without the folder.
    EXPECT_EQ(doc().Элемент(row("КРПланЧертеж")).text(), S("план этажа.png"));
    EXPECT_EQ(window->statusText(), S("Файл изображения успешно выбран."));
    test::prompts().clear();
    // Only the answer No is queued and no file: the command has to end at its question.
    test::prompts().answer(Answer::No);
    editor::fields::fieldActions().RunFieldButton(row("КРПланЧертеж"));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("В этот раздел уже было вставлено растровое изображение (картинка). Удалить ранее "
                            "выбранное изображение и выбрать другой файл?")});

    // The plan's points, then the Writer print without the picture.
    doc().Элемент(row("КРПланЧертеж")).setText(QString());
    document::FlexGrid& points = grid("ЧУТочки");
    // Row 0 is the heading; the three points take rows 1 to 3.
    points.setRows(4);
    // Name, two coordinates and the point's style, for columns 2 to 5. Column 1 gets "1" for all
    // three, which puts them in one contour. The styles differ so that more than one kind of shape
    // is drawn.
    const char* rows[][4] = {
        {"1", "0.00", "0.00", "окружн."}, {"2", "30.00", "60.00", "станция"}, {"3", "0.00", "60.00", "квадрат 2 мм"}};
    for (int r = 0; r < 3; ++r) {
        points.setTextMatrix(r + 1, 1, S("1"));
        for (int c = 0; c < 4; ++c)
            points.setTextMatrix(r + 1, c + 2, S(rows[r][c]));
    }
    const QString path = documents() + u'/' + projectName() + S(" План.odt");
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
    EXPECT_EQ(opened, QStringList{path});
    // The shapes of the whole content are counted, so a shape of these kinds added to the template
    // of the section would change the numbers as well.
    EXPECT_EQ(shapesIn(path, "ellipse").size(), 3);
    EXPECT_EQ(shapesIn(path, "rect").size(), 1);
    EXPECT_TRUE(shapesIn(path, "image").isEmpty());
    // The scale was left empty, and a print must not write the one it drew with into the field.
    EXPECT_EQ(doc().Элемент(row("ЧУМасштаб")).text(), QString());

    // With the picture set, the picture.
    doc().Элемент(row("КРПланЧертеж")).setText(S("план этажа.png"));
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
    // The picture takes the place of the drawn points. The second print wrote to the same path, so
    // the ellipses of the first are gone with the old file.
    EXPECT_EQ(shapesIn(path, "image").size(), 1);
    EXPECT_TRUE(shapesIn(path, "ellipse").isEmpty());

    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Open"), S("ImpPicMI")));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Импорт изображения из MapInfo недоступен: программа MapInfo Professional не работает в "
                            "Linux. Сохраните окно карты в MapInfo как рисунок и выберите файл кнопкой \"Обзор...\" "
                            "поля рисунка раздела.")});
    // An information icon, not a warning: the message tells the user another way to get the
    // picture in.
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Information);
}

namespace {

// A version 06 project as an engineer fills it: the title page, the source data with their
// tables, a plan whose points leave their colour cells empty.
class FilledProjectPrint : public PrintScenario {
protected:
    // Needs a started program, because it types into the open project. It ends on the title page,
    // and a test may count on that for its first print.
    void fill()
    {
        auto set = [&](const char* id, const char* text) { doc().Элемент(code(id)).setText(S(text)); };
        set("ТЛПодготовлен", "образованием помещения в результате раздела объекта недвижимости");
        set("ЗакКР", "Иванов Иван Иванович");
        set("КИФФам", "Петров");
        set("КИФИмя", "Петр");
        set("КИФОтч", "Петрович");
        set("КИДокФЮ", "12345");
        set("КИТелефонКИ", "+7 900 000-00-00");
        set("КИАдрес", "г. Тверь, ул. Советская, д. 1");
        set("КИЭлАдрес", "petrov@example.ru");
        set("КИДатаИсп", "15.03.2024");
        showSection("Исходные");
        document::FlexGrid& documents = grid("ИДДокументы");
        // The second document gets no details in column 2; the print of the source data must show
        // that empty cell as "-".
        documents.setRows(3);
        documents.setTextMatrix(1, 1, S("Выписка из ЕГРН"));
        documents.setTextMatrix(1, 2, S("№ 99/2024/1 от 01.03.2024"));
        documents.setTextMatrix(2, 1, S("Проектная документация"));
        document::FlexGrid& instruments = grid("ИДСредстваИзмерений");
        // No setRows() here: row 1 is there from the start and one instrument is enough.
        instruments.setTextMatrix(1, 1, S("Дальномер лазерный"));
        instruments.setTextMatrix(1, 2, S("12345-06"));
        showSection("План");
        document::FlexGrid& points = grid("ЧУТочки");
        points.setRows(4);
        // Name and two coordinates for columns 2 to 4. The style columns from 5 on stay empty, and
        // that is why a print of the plan reports one contour without a line type.
        const char* rows[][3] = {{"1", "0.00", "0.00"}, {"2", "30.00", "0.00"}, {"3", "30.00", "20.00"}};
        for (int r = 0; r < 3; ++r) {
            points.setTextMatrix(r + 1, 1, S("1"));
            for (int c = 0; c < 3; ++c)
                points.setTextMatrix(r + 1, c + 2, S(rows[r][c]));
        }
        // Leaves the title page as the current section, whichever sections were visited above.
        showSection("Титульный");
    }
    // Prints the shown copy through the Writer command, answering its question; the plan's
    // points, filled without their styles, draw no line, which the print tells.
    void printShown()
    {
        // Read before the print, because the plan needs one more answer and one more expected
        // message than the other sections.
        const bool plan = window->selectedSectionKey() == u"План";
        test::prompts().clear();
        test::prompts().answer(Answer::Yes);
        if (plan)
            test::prompts().answer(Answer::No); // the protocol not opened
        window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
        QStringList texts{S("Печатать текущий раздел в LibreOffice Writer?")};
        if (plan)
            texts << S("Раздел \"План\". Тип линии не задан у 1 контура: без него линия не рисуется. Задайте его в "
                       "столбце \"Тип линии\" таблицы \"Каталог координат точек\".\n\nОткрыть протокол?");
        // The whole list is compared, so an unexpected message in any section fails the test even
        // if the document was written.
        EXPECT_EQ(test::prompts().texts(), texts);
    }
    // Takes the text of both the content and the styles, since ODF keeps page headers and footers
    // with the styles. An unreadable file gives a marker and not an empty string, so a failed
    // check prints what happened.
    QString shownBody(const QString& path) const
    {
        const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
        std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
        return d ? test::shownText(d->content()) + test::shownText(d->styles()) : QStringLiteral("(unreadable)");
    }
};

} // namespace

// "Титульный" and "Исходные" printed as the paper form, each with its PDF beside.
TEST_F(FilledProjectPrint, TheTitleAndSourcePagesReadAsTheForm)
{
    KVX_REQUIRE_LIBREOFFICE();
    start();
    fill();
    // Prints the title page, on which fill() ended.
    printShown();
    showSection("Исходные");
    printShown();

    const QString title = documents() + u'/' + projectName() + S(" Титульный.odt");
    const QString source = documents() + u'/' + projectName() + S(" Исходные.odt");
    // The documents alone are opened; the PDFs made beside them are not.
    EXPECT_EQ(opened, (QStringList{title, source}));
    const QString t = shownBody(title);
    // In this text "|" parts the cells of a row and "\n" ends it. The lines show how fields are
    // put together: surname, name and patronymic become "Петров Петр Петрович", the two addresses
    // are joined by a comma, and the cadastral number, which fill() leaves out, prints as "-".
    for (const char* line : {"ТЕХНИЧЕСКИЙ ПЛАН\nпомещения\nОбщие сведения о кадастровых работах\n"
                             "1. Технический план подготовлен в результате выполнения кадастровых работ в связи с:|\n"
                             "образованием помещения в результате раздела объекта недвижимости|\n"
                             "2. Кадастровый номер помещения (машино-места)|-\n3. Заказчик кадастровых работ:|\n"
                             "Иванов Иван Иванович|\n4. Сведения о кадастровом инженере|\n"
                             "Фамилия, имя, отчество кадастрового инженера|Петров Петр Петрович\n",
                             "Почтовый адрес и адрес электронной почты кадастрового инженера:|\n"
                             "г. Тверь, ул. Советская, д. 1, petrov@example.ru|\n",
                             "Петров Петр Петрович||||15.03.2024\n"
                             "Фамилия, имя, отчество кадастрового инженера||||Дата завершения кадастровых работ\n"})
        EXPECT_TRUE(t.contains(S(line))) << line << "\n" << t.toStdString();
    // The second document has a name but no details, so its row ends in "-" and is not dropped.
    EXPECT_TRUE(shownBody(source).contains(
        S("Исходные данные\n1. Перечень документов, использованных при подготовке технического плана|\n"
          "Наименование документа|Реквизиты документа\nВыписка из ЕГРН|№ 99/2024/1 от 01.03.2024\n"
          "Проектная документация|-\n")))
        << shownBody(source).toStdString();
    for (const QString& path : {title, source}) {
        const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
        const std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
        ASSERT_TRUE(d) << path.toStdString();
        // The page number is a field of the header or footer, so it is looked for in the styles.
        // Exactly one is wanted: none would leave the pages unnumbered, and two would number them
        // twice.
        EXPECT_EQ(d->styles().root().descendantElements({S("page-number")}).size(), 1) << path.toStdString();
        // This test does not call withoutPdf(), so each print has to leave a PDF beside its
        // document.
        EXPECT_TRUE(platform::Files().readBytes(printing::pdfPathOf(path)).value_or(QByteArray()).startsWith("%PDF"))
            << path.toStdString();
    }
}

// Printing reads the project and writes nothing into it: saved, every section printed, saved
// again under another name, the two files are the same, and the caption has no mark.
TEST_F(FilledProjectPrint, APrintLeavesTheProjectAsItWasSaved)
{
    start();
    fill();
    withoutPdf();
    // Every printable section added, so every block of the calculated fields has a copy to work on.
    QStringList printable;
    // "Содержание" is left out because the print command refuses it, which would break the
    // messages that printShown() expects.
    for (const QString& key : doc().definitions().SectionKeys)
        if (key != u"Содержание")
            printable << key;
    // Adding a section changes the project, so all of them are added in this loop, before the
    // save. The loop that prints then shows sections already there and may change nothing.
    for (const QString& key : printable)
        showSection(key.toUtf8().constData());
    doc().Элемент(code("ХКадНомер")).setText(S("77:01:0004012:200"));
    doc().Элемент(code("ДНазначПом")).setText(S("жилое"));
    const QString folder = test::freshFolder(QStringLiteral("saved"));
    const QString saved = folder + S("/Квартира 5.kvx"), again = folder + S("/Квартира 5 после печати.kvx");
    // The state to compare with: everything after this line has to leave the project as it is.
    ASSERT_TRUE(project::SaveProject(doc(), saved).saved);
    // SaveProject() is called directly and not through the window's command, so the caption is
    // brought up to date by hand before its mark is checked below.
    window->ЗаголовокОкна();
    ASSERT_FALSE(doc().modified());
    // The style cells of the points, as the table shows them.
    const document::FlexGrid& points = grid("ЧУТочки");
    // Text and background colour of columns 5 to 8 in each data row. An empty cell gives "/" and
    // the colour in hex, so a print that only painted a cell and left its text empty would still
    // be noticed.
    auto styleCells = [&] {
        QStringList cells;
        for (int r = 1; r < points.rows(); ++r)
            for (int c = 5; c <= 8; ++c)
                cells << points.textMatrix(r, c) + u'/' + QString::number(points.backColor(r, c), 16);
        return cells;
    };
    const QStringList before = styleCells();

    // In this loop printShown() also checks the messages of each section, so a section with a
    // message of its own is noticed here.
    for (const QString& key : printable) {
        showSection(key.toUtf8().constData());
        printShown();
    }
    EXPECT_FALSE(doc().modified());
    EXPECT_FALSE(window->windowTitle().contains(u'*')) << window->windowTitle().toStdString();
    EXPECT_EQ(styleCells(), before);
    ASSERT_TRUE(project::SaveProject(doc(), again).saved);
    // The lines are compared first so that a failure names the ones that differ. This alone would
    // miss a changed order or a repeated line; the comparison of the bytes at the end catches
    // those.
    const QStringList a = platform::Files().readTextLines(saved).value_or(QStringList());
    const QStringList b = platform::Files().readTextLines(again).value_or(QStringList());
    for (const QString& l : a)
        if (!b.contains(l))
            ADD_FAILURE() << "before only: " << l.toStdString();
    for (const QString& l : b)
        if (!a.contains(l))
            ADD_FAILURE() << "after only: " << l.toStdString();
    EXPECT_EQ(platform::Files().readBytes(again), platform::Files().readBytes(saved));
}

// What the user is told names the cause: no program to show a file (the template, a printed
// document), a template file that is not there, and the question of a template file's extension.
TEST_F(PrintScenario, MessagesNameTheCause)
{
    // Puts the program where things fail, one cause after another, and compares the full messages.
    // No printed document can be shown in this test, since the opener is replaced until the last
    // scenario.
    start();
    withoutPdf();
    const QString folder = test::freshFolder();
    const QString soffice = folder + S("/soffice"); // found, never reached: the template is missing
    ASSERT_TRUE(test::writeFile(soffice, "#!/bin/sh\nexit 1\n"));
    // Without the right to execute, the script would not pass for an installed converter, and the
    // Excel print could stop for that reason and not for the missing template.
    QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KVX_SOFFICE", soffice.toLocal8Bit());
    // The new opener returns false, which is how it reports that nothing could show the file. The
    // call hands back the opener used until now, and it has to be put back, since the setting is
    // static and outlives this test.
    const platform::Desktop::DocumentOpener kept =
        platform::Desktop::setDocumentOpener([](const QString&) { return false; });
    const QString templates = programFolder + S("/Шаблоны КВХ");
    // The part that two messages share; the path follows on a line of its own.
    const QString noViewer = S(": не найдена программа для просмотра файла\n");

    showSection("Титульный");
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("keyOpenTmp")));
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts()[0].startsWith(S("Не удается открыть файл шаблона") + noViewer + templates
                                                      + S("/Титульный")))
        << test::prompts().texts()[0].toStdString();

    test::prompts().clear();
    // Yes to the question, then Ok to the message. The message names the printed document, so the
    // user can still find the file.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
    const QString printed = documents() + u'/' + projectName() + S(" Титульный.odt");
    EXPECT_EQ(test::prompts().texts(), (QStringList{S("Печатать текущий раздел в LibreOffice Writer?"),
                                                    S("Не удается открыть документ") + noViewer + printed}));

    test::prompts().clear();
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    // The templates folder has no "Титульный.xlt", so the print ends before it needs the
    // converter, and the message gives the full path where the file was expected.
    window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneEx")));
    EXPECT_EQ(test::prompts().texts(), (QStringList{S("Печатать текущий раздел в Excel?"),
                                                    S("Файл шаблона не найден: ") + templates + S("/Титульный.xlt")}));
    platform::Desktop::setDocumentOpener(kept);

    test::prompts().clear();
    // The file is not created: the question about its extension comes from the name alone, and No
    // ends the choice.
    test::prompts().answerOpenFiles({folder + S("/бланк.txt")}).answer(Answer::No);
    editor::fields::fieldActions().RunFieldButton(row("ШБТитульный"));
    // value(0) gives an empty string when nothing was asked, so the check fails without an index
    // out of range.
    EXPECT_EQ(test::prompts().texts().value(0),
              S("Файл шаблона MS Word должен иметь расширение \"dot\", файл шаблона MS Excel должен иметь расширение "
                "\"xlt\", а файл шаблона LibreOffice Writer должен иметь расширение \"ott\". Вы уверены, что хотите "
                "выбрать этот файл?"));
}

// Hostile templates of the user's printed through "PrintOneOO": what would load from outside
// goes, a package naming a file outside itself, one without content and one whose content
// unpacks far beyond any form are refused, the last at once.
TEST_F(PrintScenario, HostileTemplatesAreMadeSafeOrRefused)
{
    // Four templates are written next to the program's own and printed in turn through one
    // section. The first must print with its outside references gone; the other three must each be
    // refused with a message that names the file and the cause.
    start();
    withoutPdf();
    const QString templates = programFolder + S("/Шаблоны КВХ");
    ASSERT_TRUE(QDir().mkpath(templates));
    // One link to a local file and one to a picture on the web, around an ordinary tag. The tag
    // has to be filled in the printed document, so removing the links must not cost the rest of
    // the text.
    platform::OfficePackage links = test::templatePackage(
        S("text"), S("<text:section text:name=\"s\"><text:section-source xlink:href=\"file:///etc/passwd\"/>"
                     "<text:p>&lt;ХКадНомер&gt;</text:p></text:section><text:p><draw:frame draw:name=\"w\">"
                     "<draw:image xlink:href=\"https://example.org/a.png\"/></draw:frame></text:p>"));
    platform::OfficePackage climbing = test::templatePackage(S("text"), S("<text:p>x</text:p>"));
    // The entry goes down into "Pictures" and then up twice, which ends one level above the
    // package. The rest of the package is ordinary, so the name alone is the reason for the
    // refusal.
    climbing.setEntry(S("Pictures/../../y"), "y");
    platform::OfficePackage empty = test::templatePackage(S("text"), S("<text:p>x</text:p>"));
    empty.removeEntry(S("content.xml"));
    QByteArray paragraphs;
    // 60 << 20 is 62,914,560 bytes. Reserving them at once saves the repeated growing of the
    // array. Each pass adds 8 paragraphs of 9 bytes, 72 in all, so 873,814 passes reach the size.
    paragraphs.reserve(60 << 20);
    while (paragraphs.size() < (60 << 20))
        paragraphs += "<text:p/><text:p/><text:p/><text:p/><text:p/><text:p/><text:p/><text:p/>";
    platform::OfficePackage huge = test::templatePackage(S("text"), QString());
    // The paragraphs go right after the opening tag, so the XML stays well formed and its size is
    // the only thing to refuse. It is about fifteen times the 4 MB named in the message, while
    // such repeated text packs into a small file.
    huge.setEntry(S("content.xml"),
                  test::contentXml(S("text"), QString()).replace("<office:text>", "<office:text>" + paragraphs));
    ASSERT_TRUE(test::writeFile(templates + S("/Ссылки.ott"), links.toBytes()));
    ASSERT_TRUE(test::writeFile(templates + S("/Вверх.ott"), climbing.toBytes()));
    ASSERT_TRUE(test::writeFile(templates + S("/Пустой.ott"), empty.toBytes()));
    ASSERT_TRUE(test::writeFile(templates + S("/Большой.ott"), huge.toBytes()));

    showSection("Характеристики"); // added on the question
    doc().Элемент(row("ХКадНомер")).setText(S("77:01:0004012:555"));
    const QString path = documents() + u'/' + projectName() + S(" Характеристики.odt");
    // Prints the section with the template of this name and returns the messages after the
    // question. An empty list therefore means that it printed without complaint, and the second
    // queued answer was not needed; the next call clears it.
    auto print = [&](const char* name) {
        doc().Элемент(row("ШБХарактеристики")).setText(S(name));
        test::prompts().clear();
        test::prompts().answer(Answer::Yes).answer(Answer::Ok);
        window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), S("PrintOneOO")));
        return test::prompts().texts().mid(1);
    };
    EXPECT_EQ(print("Ссылки"), QStringList());
    // A missing file, package or entry ends in an empty string. The check that the number is
    // present has to stand beside the two for absent links, because an empty text would satisfy
    // those on its own.
    const QString written =
        QString::fromUtf8(platform::OfficePackage::read(platform::Files().readBytes(path).value_or(QByteArray()))
                              .value_or(platform::OfficePackage())
                              .entry(S("content.xml"))
                              .value_or(QByteArray()));
    EXPECT_TRUE(written.contains(S("77:01:0004012:555"))) << written.toStdString();
    EXPECT_FALSE(written.contains(S("passwd")));
    EXPECT_FALSE(written.contains(S("example.org")));

    // The beginning shared by the three refusals; each adds its file name and its own cause.
    const QString refused = S("Невозможно прочитать файл шаблона: ") + templates;
    EXPECT_EQ(print("Вверх"),
              QStringList{refused + S("/Вверх.ott: архив поврежден, слишком велик или называет файл вне себя.")});
    EXPECT_EQ(print("Пустой"),
              QStringList{refused + S("/Пустой.ott: в архиве нет содержимого документа (content.xml).")});
    // Started right before the last print, so the time covers the whole command, from setting the
    // template's name to the refusal, without the building of the large file above.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(print("Большой"),
              QStringList{refused + S("/Большой.ott: часть content.xml повреждена или больше 4 МБ.")});
    EXPECT_LT(clock.elapsed(), 2000);
}
