// The whole-document prints, the join and the font dialog as a new user meets them in the
// started program: "Печать в Writer..." with the project's copies preset, the join of printed
// Writer documents, the "Шрифт" button of the point labels, the template opened and printed
// documents turned into PDF.

#include "program_fixture.h"
#include "support/opened_documents.h"

#include "editor/fields/field_actions.h"
#include "frame/file_paths.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "printing/odf_document.h"
#include "printing/odf_fixture.h"
#include "project/project_file.h"
#include "support/office_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <deque>
#include <functional>

using namespace kvx;
using kvx::test::S;
using platform::Answer;

namespace {

using Step = test::DialogStep;

// Each dialog step in these tests ends with such a click on "OK" or "Отмена": the dialog is modal,
// so the command that opened it does not go on until the dialog closes.
void click(QWidget& dialog, const char* text)
{
    test::clickDialogButton(dialog, text);
}

// The boxes of a check-box dialog as "caption +" or "caption -".
QStringList boxesOf(QWidget& dialog)
{
    // The "Печатать пустые листы" box is an option of the print and no section, so it is left out.
    // The rest keep the order in which findChildren() gives them, and two tests compare that order
    // too. A ticked "План [1]" comes out as "План [1] +".
    QStringList out;
    for (QCheckBox* b : dialog.findChildren<QCheckBox*>())
        if (b->text() != u"Печатать пустые листы")
            out << b->text() + (b->isChecked() ? S(" +") : S(" -"));
    return out;
}

// Compares the whole caption and sets the state instead of clicking, so a box already clear stays
// clear. A caption that no box has changes nothing, and it is the checks after the dialog that
// show it.
void untick(QWidget& dialog, const QString& caption)
{
    for (QCheckBox* b : dialog.findChildren<QCheckBox*>())
        if (b->text() == caption)
            b->setChecked(false);
}

// Has the program running before each test body. Commands go through run() or drive(), and the
// results are read from three places: the paths in `opened`, the files under documents(), and the
// print choice kept in the project.
class PrintDialogsScenario : public test::ProgramTest {
protected:
    // Gathers the paths of the shown documents over the whole test, in order. A test that prints
    // more than once clears it before the print it wants to look at.
    test::OpenedDocuments opened;

    void SetUp() override
    {
        // The base fixture is set up first, because start() builds on it; the tests can then use
        // the window and doc() straight away.
        ProgramTest::SetUp();
        start();
    }
    QString documents() const { return programFolder + S("/Документы КВХ"); }
    // Worked out at each call from the project's current file name, so it follows the project
    // state and is of use only once the program has started.
    QString name() const { return frame::DisplayFileName(project::projectFileState().TextFile.trimmed()); }
    // For a project shown as "X", printed("План") is "X План.odt" in the documents folder. The
    // joined document has the project name alone, "X.odt", and the Excel print another extension,
    // so those two paths are built by hand.
    QString printed(const char* caption) const { return documents() + u'/' + name() + u' ' + S(caption) + S(".odt"); }
    // The print flags are kept by section number, while the tests speak of sections by key.
    int section(const char* key) const { return doc().definitions().НомерРаздела(S(key)); }

    // The menu item of the print button, each modal dialog handled by the next step.
    void run(const char* key, std::vector<Step> steps)
    {
        // An empty list of steps means that the command is expected to open no dialog of its own.
        // Message boxes and file choosers are not steps: their answers are queued in
        // test::prompts() before the call.
        drive([&] { window->Toolbar1_ButtonMenuClick(window->menuItem(S("Print"), QString::fromUtf8(key))); },
              std::move(steps));
    }
    // Takes an action that is not a print menu item, such as a field's button. The steps run
    // inside this call, so they may capture the test's locals by reference, and the results are
    // read after it returns.
    void drive(const std::function<void()>& action, std::vector<Step> steps)
    {
        test::runWithDialogs(action, std::move(steps));
    }

    // Three copies added, two of them chosen for printing in the project.
    void threeCopies()
    {
        // Showing a section adds its copy. The title page needs no such call: it is there from the
        // start and makes the third copy.
        showSection("Характеристики");
        showSection("План");
        project::SectionCopyPrintFlags& flags = project::SectionCopyPrintFlag();
        // The flags are the project's own object, taken by reference, so earlier choices go first.
        // "План" gets no flag, which is why the dialog shows it as "План -" beside two ticked
        // boxes.
        flags.clear();
        flags.setChosen(section("Титульный"), 1, true);
        flags.setChosen(section("Характеристики"), 1, true);
        // The documents alone: the PDFs are what "keyPDF" makes here.
        doc().Элемент(document::elementCode(1, row("МПДокументыPDF"))).setChecked(false);
        // Has to come last: the tests read modified() to learn whether the dialog changed the
        // project, and the steps above are changes themselves.
        doc().setModified(false);
    }
};

// Two copies are chosen in the project and one is unticked in the dialog, so exactly one document
// must be written and opened. The flags are read again at the end to see that the dialog's choice
// went back into the project.
TEST_F(PrintDialogsScenario, PrintInWriterShowsTheProjectsChoiceAndOkPrintsTheTicked)
{
    threeCopies();
    test::prompts().clear();
    // Filled inside the step and checked after run(), when the dialog has already closed.
    QStringList shown;
    QString caption, frameCaption;
    run("PrintOO", {[&](QWidget& d) {
            caption = d.windowTitle();
            frameCaption = d.findChild<QGroupBox*>()->title();
            shown = boxesOf(d);
            untick(d, S("Характеристики"));
            click(d, "OK");
        }});
    EXPECT_EQ(caption, S("Печатная форма"));
    EXPECT_EQ(frameCaption, S("Выберите разделы для печати"));
    EXPECT_TRUE(shown.contains(S("Титульный +"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(S("Характеристики +"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(S("План -"))) << shown.join(u',').toStdString();
    // Looks in the joined text, so the word is found as a part of a caption too. The checks above
    // compare whole entries with their mark.
    EXPECT_FALSE(shown.join(u',').contains(S("Настройки")));
    EXPECT_EQ(opened, QStringList{printed("Титульный")});
    EXPECT_TRUE(QFileInfo::exists(printed("Титульный")));
    EXPECT_FALSE(QFileInfo::exists(printed("Характеристики")));
    // The choice is the project's: changed, so the project is to be saved.
    EXPECT_FALSE(project::SectionCopyPrintFlag().chosen(section("Характеристики"), 1));
    EXPECT_TRUE(doc().modified());
}

// A box is changed before "Отмена", so a dialog that wrote the flags at each click instead of on
// "OK" would fail here.
TEST_F(PrintDialogsScenario, CancelPrintsNothingAndChangesNothing)
{
    threeCopies();
    run("PrintOO", {[](QWidget& d) {
            untick(d, S("Титульный"));
            click(d, "Отмена");
        }});
    EXPECT_TRUE(opened.isEmpty());
    // The folder may be missing or be there without files; both mean that nothing was printed.
    EXPECT_FALSE(QDir(documents()).exists() && !QDir(documents()).isEmpty());
    EXPECT_TRUE(project::SectionCopyPrintFlag().chosen(section("Титульный"), 1));
    EXPECT_FALSE(doc().modified());
}

// Goes through the three cases of the command in one project: no printed section, one, and
// several. The stages depend on their order, since each finds the files that the prints before it
// left in the documents folder.
TEST_F(PrintDialogsScenario, JoinWriterDocumentsAsTheyArePrinted)
{
    threeCopies();
    const QString none = S("Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью команды "
                           "\"Печать...\", после чего повторите эту команду для объединения всех разделов в один "
                           "документ.");
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    run("wStickOO", {});
    EXPECT_EQ(test::prompts().texts(), QStringList{none});

    // One printed section.
    run("PrintOO", {[](QWidget& d) {
            // Of the two copies chosen in the project this leaves the title page, hence a single
            // printed document for the next join.
            untick(d, S("Характеристики"));
            click(d, "OK");
        }});
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    run("wStickOO", {});
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts()[0].startsWith(S("Найден только один распечатанный раздел.")));
    EXPECT_TRUE(test::prompts().texts()[0].contains(S("\"Печать в Writer...\"")));

    // Every copy printed, the plan as its picture, then joined.
    ASSERT_TRUE(QDir().mkpath(programFolder + S("/Растры")));
    // A small picture of one colour is enough, since the check below compares its bytes and not
    // its look.
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(programFolder + S("/Растры/план.png")));
    // The field holds the bare file name; the picture itself lies in "Растры" of the program
    // folder.
    doc().Элемент(row("КРПланЧертеж")).setText(S("план.png"));
    // Without this the title page of the earlier print would count as one more part.
    opened.clear();
    run("PrintOO", {[](QWidget& d) {
            // "+" ticks all the boxes, so "План", not chosen in the project, is printed as well.
            click(d, "+");
            click(d, "OK");
        }});
    // A copy, because `opened` is cleared again before the join and the parts are needed to the
    // end of the test.
    const QStringList parts = opened;
    ASSERT_GE(parts.size(), 3);
    QStringList wanted;
    // The join dialog lists file names in the order of printing, with the declaration unticked at
    // first: "X План.odt +" but "X Декларация.odt -". The "+" button then takes it in too, so all
    // the parts are joined.
    for (const QString& path : parts)
        wanted << QFileInfo(path).fileName() + (path.contains(S("Декларация")) ? S(" -") : S(" +"));
    opened.clear();
    QStringList listed;
    test::prompts().clear();
    run("wStickOO", {[&](QWidget& d) {
            listed = boxesOf(d);
            click(d, "+");
            click(d, "OK");
        }});
    EXPECT_TRUE(test::prompts().shown().empty());
    EXPECT_EQ(listed, wanted);
    const QString joined = documents() + u'/' + name() + S(".odt");
    EXPECT_EQ(opened, QStringList{joined});
    const std::optional<QByteArray> bytes = platform::Files().readBytes(joined);
    // A file that could not be read gives an empty optional here, and the assertion below stops
    // the test before it is used.
    std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
    ASSERT_TRUE(d);
    // Each part from a new page, the parts in their order.
    int breaks = 0;
    // Each comparison adds 0 or 1, and a paragraph without a style name adds 0. The first part
    // needs no break before it, so three parts give two.
    for (const platform::XmlNode& p : d->content().root().descendantElements({S("p")}))
        breaks += p.attributeByLocalName(S("style-name")) == S("kvx_join_break");
    EXPECT_EQ(breaks, parts.size() - 1);
    // The plan's picture came along.
    const QList<platform::XmlNode> images = d->content().root().descendantElements({S("image")});
    ASSERT_EQ(images.size(), 1);
    // The href of the image names an entry of the package. Its bytes must equal the file in
    // "Растры", so the join has to carry the picture over unchanged.
    const std::optional<QByteArray> png = d->part(images[0].attributeByLocalName(S("href")).value_or(QString()));
    EXPECT_EQ(png, platform::Files().readBytes(programFolder + S("/Растры/план.png")));
    // Under KVX_SCREENSHOT the joined document is left there to be looked at.
    if (const QString keep = qEnvironmentVariable("KVX_SCREENSHOT"); !keep.isEmpty())
        QFile::copy(joined, keep + S("/joined.odt"));
    const QString text = test::shownText(d->content());
    // Where the next search begins. With part one found at 0 and part two at 500, part three is
    // looked for from 500 on, so parts in the wrong order are not found. A missing part gives -1,
    // which fails the check, and std::max() then keeps the old position for the parts left.
    qsizetype at = 0;
    for (const QString& part : parts) {
        const std::optional<QByteArray> partBytes = platform::Files().readBytes(part);
        std::optional<printing::OdfDocument> partDoc =
            partBytes ? printing::OdfDocument::fromBytes(*partBytes) : std::nullopt;
        ASSERT_TRUE(partDoc) << part.toStdString();
        // Trimmed, so white space at the ends of a part need not survive the join.
        const QString own = test::shownText(partDoc->content()).trimmed();
        const qsizetype found = text.indexOf(own, at);
        EXPECT_GE(found, at) << part.toStdString();
        at = std::max(at, found);
    }
}

// "Печать текущего раздела в Excel" of a plan typed without line styles that covers three
// sheets: the sheet dialog marks the empty one, the print leaves it out and says so with the
// contour that has no line style, offering the protocol, and the workbook is shown.
// KVX_SHOTS names a folder for a picture of the screen with the dialog.
TEST_F(PrintDialogsScenario, TheExcelPrintOfAPlanMarksItsEmptySheetAndTellsWhatItLeftOut)
{
    KVX_REQUIRE_LIBREOFFICE();
    showSection("План");
    document::FlexGrid& points = grid("ЧУТочки");
    points.setRows(3);
    // Point name and first coordinate; the second is "0" for both. At the scale of 300 set below,
    // the distance of 290 takes 290 / 300, about 0.97 of its unit, on paper and runs over three
    // sheets. The points lie at the two ends, and the line between them has no style and is not
    // drawn, so the middle sheet stays empty.
    const char* cells[][2] = {{"А", "0"}, {"Б", "290"}};
    for (int r = 1; r <= 2; ++r) {
        // Row 0 is the heading, so cells[0] goes to row 1. The style columns stay empty on
        // purpose: the report about the contour depends on it.
        points.setTextMatrix(r, 2, S(cells[r - 1][0]));
        points.setTextMatrix(r, 3, S(cells[r - 1][1]));
        points.setTextMatrix(r, 4, S("0"));
    }
    doc().Элемент(row("ЧУМасштаб")).setText(S("300"));
    doc().Элемент(document::elementCode(1, row("МПДокументыPDF"))).setChecked(false);
    test::prompts().clear();
    // Answers are used in the order queued: Yes to the question before printing, No to opening the
    // protocol.
    test::prompts().answer(Answer::Yes).answer(Answer::No);
    QStringList boxes;
    run("PrintOneEx", {[&](QWidget& d) {
            boxes = boxesOf(d);
            if (const QString shots = qEnvironmentVariable("KVX_SHOTS"); !shots.isEmpty()) {
                // Lets the dialog paint itself before the picture is taken. If the platform gives
                // no picture of the screen, the dialog alone is saved.
                QApplication::processEvents();
                QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                (screen.isNull() ? d.grab().toImage() : screen).save(shots + S("/sheet-dialog.png"));
            }
            click(d, "OK");
        }});
    // The empty sheet is marked but still ticked. What leaves it out of the print is the option
    // "Печатать пустые листы", which boxesOf() skips and which is not ticked here.
    EXPECT_EQ(boxes, (QStringList{S("План [1] +"), S("План [2] (пустой) +"), S("План [3] +")}));
    const QStringList texts = test::prompts().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], S("Печатать текущий раздел в Excel?"));
    EXPECT_EQ(texts[1], S("Раздел \"План\". Тип линии не задан у 1 контура: без него линия не рисуется. Задайте его "
                          "в столбце \"Тип линии\" таблицы \"Каталог координат точек\".\nРаздел \"План\". Пустой "
                          "лист чертежа не напечатан: 2 из 3 (не отмечено \"Печатать пустые листы\").\n\nОткрыть "
                          "протокол?"));
    EXPECT_EQ(test::prompts().shown()[1].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(opened, QStringList{documents() + u'/' + name() + S(" План.xls")});
}

TEST_F(PrintDialogsScenario, TheFontButtonOfThePointLabelsWritesTheChosenFamily)
{
    showSection("Содержание");
    QString title, chosen, preview;
    // The dialog is opened by a field's button and not by a print menu item, so drive() is used
    // directly.
    drive([this] { editor::fields::fieldActions().RunFieldButton(row("МПШрифтТочек")); }, {[&](QWidget& m) {
              title = m.windowTitle();
              auto* list = m.findChild<QListWidget*>();
              ASSERT_TRUE(list && list->count() > 0);
              // The preview label is read after this choice, so it has to follow the list and not
              // keep the family it opened with.
              list->setCurrentRow(list->count() - 1);
              chosen = list->currentItem()->text();
              preview = m.findChild<QLabel*>()->text();
              click(m, "OK");
          }});
    EXPECT_EQ(title, S("Выбор шрифта"));
    EXPECT_EQ(preview, chosen + S("\nОбразец шрифта"));
    EXPECT_EQ(doc().Элемент(row("МПШрифтТочек")).text(), chosen);

    // Cancel leaves the field.
    drive([this] { editor::fields::fieldActions().RunFieldButton(row("МПШрифтТочек")); },
          {[](QWidget& m) { click(m, "Отмена"); }});
    EXPECT_EQ(doc().Элемент(row("МПШрифтТочек")).text(), chosen);
}

TEST_F(PrintDialogsScenario, OpenTemplateHandsTheSectionsTemplateToTheDesktop)
{
    showSection("Титульный");
    // No dialog and no message is expected; the result is the one path handed over to be opened.
    run("keyOpenTmp", {});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(programFolder + S("/Шаблоны КВХ/"))) << opened[0].toStdString();
    // The beginning of the name is checked and the extension left open, so the template may be of
    // either word processor's format.
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(S("Титульный"))) << opened[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(opened[0]));
}

TEST_F(PrintDialogsScenario, ConvertToPdfWritesAPdfBesideEachDocument)
{
    KVX_REQUIRE_LIBREOFFICE();
    threeCopies();
    // "OK" with nothing changed prints the two copies that threeCopies() chose, the files
    // converted below.
    run("PrintOO", {[](QWidget& d) { click(d, "OK"); }});
    const QStringList picked{printed("Титульный"), printed("Характеристики")};
    // Cuts the four characters of ".odt": "X Титульный.odt" becomes "X Титульный.pdf".
    const auto pdf = [](const QString& path) { return path.left(path.size() - 4) + S(".pdf"); };
    // The second document already has a PDF with known contents and the first has none. So the
    // first round asks one question, and after No the old bytes must still be there.
    ASSERT_TRUE(test::writeFile(pdf(picked[1]), "old"));
    test::prompts().clear();
    test::prompts().answerOpenFiles(picked);
    test::prompts().answer(Answer::No);
    run("keyPDF", {});
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл ") + pdf(picked[1]) + S(" уже существует. Заменить?")});
    EXPECT_EQ(platform::Files().readBytes(pdf(picked[1])), QByteArray("old"));

    test::prompts().clear();
    test::prompts().answerOpenFiles(picked);
    test::prompts().answer(Answer::Yes); // both are there now
    test::prompts().answer(Answer::Yes);
    run("keyPDF", {});
    EXPECT_EQ(test::prompts().texts().size(), 2);
    const QString pictures = test::freshFolder(QStringLiteral("pages"));
    for (const QString& path : picked) {
        // A PDF that is missing reads as empty bytes and fails the check like one with wrong
        // contents.
        const QByteArray bytes = platform::Files().readBytes(pdf(path)).value_or(QByteArray());
        EXPECT_TRUE(bytes.startsWith("%PDF")) << path.toStdString();
        // Without the tool a developer's machine skips the drawing of the page, while a CI run
        // counts it as a failure, so the check can't drop out there unnoticed.
        if (QStandardPaths::findExecutable(S("pdftoppm")).isEmpty()) {
            if (test::underCi())
                ADD_FAILURE() << "pdftoppm (poppler-utils) is not installed";
            continue;
        }
        const QString page = pictures + u'/' + QFileInfo(path).completeBaseName();
        // Draws the first page alone. `page` is a prefix to which the tool adds the page number
        // and ".png", which is why the picture is then looked for by a pattern.
        EXPECT_EQ(QProcess::execute(S("pdftoppm"), {S("-f"), S("1"), S("-l"), S("1"), S("-png"), pdf(path), page}), 0);
        EXPECT_FALSE(QDir(pictures).entryList({QFileInfo(page).fileName() + S("*.png")}).isEmpty());
    }
}

} // namespace
