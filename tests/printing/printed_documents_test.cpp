// The generators' print of section copies into the documents folder: the names, the program's
// own templates, the calculated fields brought up to date, the refusals (no template, a template
// of the wrong kind, no LibreOffice), a spreadsheet printed for Excel, and the print settings:
// dashes, page numbers, a PDF beside each document, the PDF sent to the printer by `lp`.

#include "printing/printed_documents.h"

#include "frame/program_window.h"
#include "frame/protocol.h"
#include "odf_fixture.h"
#include "platform/files.h"
#include "printing/document_commands.h"
#include "printing/document_join.h"
#include "printing/odf_document.h"
#include "printing/print_dialogs.h"
#include "printing/template_frames.h"
#include "project/builtin_project_fixture.h"
#include "support/office_files.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace kvx;
using kvx::test::S;
using printing::PrintApplication;

namespace {

struct StatusWindow : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override { statuses << text; }
};

// LibreOffice for the tests that need it; setup installs it, so only a local run may lack it.
class Printing : public test::ProjectTest {
protected:
    StatusWindow window;
    QString folder;

    void SetUp() override
    {
        open(6);
        addCopy(S("Характеристики"), 1);
        addCopy(S("Характеристики"), 2);
        // No PDF beside the documents unless a test asks for it.
        set(S("МПДокументыPDF"), S("0"));
        frame::setProgramWindow(&window);
        folder = test::freshFolder(QStringLiteral("documents"));
    }
    void TearDown() override
    {
        frame::setProgramWindow(nullptr);
        qunsetenv("KVX_SOFFICE");
    }

    static std::pair<int, int> copyOf(const char* key, int copy) { return {defs().НомерРаздела(S(key)), copy}; }
    printing::PrintOutcome print(PrintApplication app, const QList<std::pair<int, int>>& copies)
    {
        return printing::printCopies(doc(), app, copies, S("Дом 5"), folder);
    }
    static QString userTemplate(const char* name, const QByteArray& bytes)
    {
        const QString path = QDir(printing::templatesFolder()).filePath(S(name));
        EXPECT_TRUE(QDir().mkpath(printing::templatesFolder()) && test::writeFile(path, bytes));
        return path;
    }
    static std::optional<printing::OdfDocument> written(const QString& path)
    {
        const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
        return bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
    }
    static QString shownBody(const QString& path)
    {
        const std::optional<printing::OdfDocument> d = written(path);
        return d ? test::shownText(d->content()) : QStringLiteral("(unreadable)");
    }
    // The page-number fields of a document's page styles.
    static qsizetype pageNumbers(const QString& path)
    {
        const std::optional<printing::OdfDocument> d = written(path);
        return d ? d->styles().root().descendantElements({S("page-number")}).size() : -1;
    }
    // A program of the test's own, a shell script in `folder`.
    static QString fakeProgram(const QString& folder, const char* name, const QString& script)
    {
        const QString path = folder + u'/' + S(name);
        EXPECT_TRUE(test::writeFile(path, (S("#!/bin/sh\n") + script).toUtf8()));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static void setting(const char* id, bool on) { set(S(id), on ? S("1") : S("0")); }
};

TEST_F(Printing, WriterDocumentsFromTheProgramsTemplates)
{
    set(S("ТЛКадНомер"), S("77:01:0004012:1234"));
    set(S("ХКадНомер"), S("77:01:0004012:200"), 2);
    const printing::PrintOutcome out =
        print(PrintApplication::Writer, {copyOf("Титульный", 1), copyOf("Характеристики", 2)});

    const QString title = folder + S("/Дом 5 Титульный.odt"), second = folder + S("/Дом 5 Характеристики 2.odt");
    EXPECT_EQ(out.written, (QStringList{title, second}));
    EXPECT_TRUE(shownBody(title).contains(S("\n2. Кадастровый номер помещения (машино-места)|77:01:0004012:1234\n")));
    EXPECT_TRUE(shownBody(second).contains(S("Кадастровый номер здания, сооружения или квартиры|77:01:0004012:200\n")));
    EXPECT_FALSE(shownBody(second).contains(u'<'));
    EXPECT_EQ(window.statuses, (QStringList{S("Идет печать раздела..."), S("Документ сохранен: ") + title,
                                            S("Документ сохранен: ") + second}));
    EXPECT_TRUE(test::prompts().shown().empty());
    // The program's templates are there for the user to change.
    EXPECT_TRUE(QFileInfo::exists(printing::templatesFolder() + S("/Титульный2017.ott")));
    EXPECT_TRUE(QFileInfo::exists(printing::templatesFolder() + S("/ЧертежА2.xlt")));
}

TEST_F(Printing, CalculatedFieldsAreBroughtUpToDateFirst)
{
    set(S("КИФФам"), S("Петров"));
    set(S("КИФИмя"), S("Петр"));
    set(S("КИФОтч"), S("Петрович"));
    set(S("ШБТитульный"), S("Расчетный"));
    userTemplate("Расчетный.ott", test::textTemplate(S("<text:p>Инженер: &lt;КИФИО&gt;</text:p>")));
    ASSERT_EQ(print(PrintApplication::Writer, {copyOf("Титульный", 1)}).written.size(), 1);
    EXPECT_EQ(shownBody(folder + S("/Дом 5 Титульный.odt")), S("Инженер: Петров Петр Петрович\n"));
}

TEST_F(Printing, RefusalsWriteNothing)
{
    userTemplate("Вордовский.dot", "\xD0\xCF\x11\xE0 a Word template");
    userTemplate("Текстовый.ott", test::textTemplate(S("<text:p>&lt;ХКадНомер&gt;</text:p>")));
    qputenv("KVX_SOFFICE", (folder + S("/нет")).toLocal8Bit());
    struct Case {
        PrintApplication app;
        const char* templateName; // of both "Характеристики" copies
        QString message;
    } cases[] = {
        {PrintApplication::Writer, "Нет", S("Файл шаблона не найден: ") + printing::templatesFolder() + S("/Нет.ott")},
        {PrintApplication::Word, "",
         S("Для печати в формате Microsoft Word (*.doc) нужна программа LibreOffice Writer. "
           "Установите пакет libreoffice-writer-nogui и повторите печать.")},
        {PrintApplication::Excel, "",
         S("Для печати в формате Microsoft Excel (*.xls) нужна программа LibreOffice Calc. "
           "Установите пакет libreoffice-calc-nogui и повторите печать.")},
        {PrintApplication::Writer, "Вордовский.dot",
         S("Для печати по шаблону Microsoft Word (*.dot) нужна программа LibreOffice Writer. "
           "Установите пакет libreoffice-writer-nogui и повторите печать.")},
    };
    for (const Case& c : cases) {
        set(S("ШБХарактеристики"), S(c.templateName), 1);
        set(S("ШБХарактеристики"), S(c.templateName), 2);
        test::prompts().clear();
        test::prompts().answer(platform::Answer::Ok);
        EXPECT_TRUE(print(c.app, {copyOf("Характеристики", 1), copyOf("Характеристики", 2)}).written.isEmpty());
        EXPECT_EQ(test::prompts().texts(), QStringList{c.message}) << c.templateName;
        EXPECT_EQ(test::prompts().shown().front().icon, platform::MessageIcon::Warning);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }

    // A Writer template of the user's needs no LibreOffice; a text document cannot be a sheet.
    set(S("ШБХарактеристики"), S("Текстовый.ott"), 1);
    test::prompts().clear();
    EXPECT_EQ(print(PrintApplication::Writer, {copyOf("Характеристики", 1)}).written.size(), 1);
    qunsetenv("KVX_SOFFICE");
    KVX_REQUIRE_LIBREOFFICE();
    test::prompts().answer(platform::Answer::Ok);
    EXPECT_TRUE(print(PrintApplication::Excel, {copyOf("Характеристики", 1)}).written.isEmpty());
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Невозможно прочитать файл шаблона: ")
                                                   + printing::templatesFolder() + S("/Текстовый.ott.")});
}

// Copies that draw no plan are filled away from the project: each with its own values, its
// header's tags too, and a copy that would grow past what one document holds is refused alone,
// told in its place among the others.
TEST_F(Printing, EachCopyFilledWithItsOwnValuesAndOnePastTheBoundsRefusedInItsPlace)
{
    QString bigRow = S("<table:table><table:table-row><table:table-cell><text:p>&lt;ХТип&gt;</text:p>");
    for (int i = 0; i < 1000; ++i)
        bigRow += S("<text:p/>");
    bigRow += S("</table:table-cell></table:table-row></table:table>");
    userTemplate("Строки.ott",
                 test::textTemplate(S("<text:p>&lt;ХКадНомер&gt;</text:p>") + bigRow,
                                    S("<style:master-page style:name=\"Standard\"><style:header><text:p>"
                                      "Лист &lt;ХКадНомер&gt;</text:p></style:header></style:master-page>")));
    addCopy(S("Характеристики"), 3);
    for (int c = 1; c <= 3; ++c) {
        set(S("ШБХарактеристики"), S("Строки"), c);
        set(S("ХКадНомер"), S("77:01:%1").arg(c), c);
        setRows(S("ХРанееНомер"), QList<QStringList>(c == 2 ? 3000 : c, {S("Инвентарный %1").arg(c), S("1"), {}}), c);
    }
    test::prompts().clear();
    test::prompts().answer(platform::Answer::Ok);
    const printing::PrintOutcome o =
        print(PrintApplication::Writer,
              {copyOf("Характеристики", 1), copyOf("Характеристики", 2), copyOf("Характеристики", 3)});
    const QString first = folder + S("/Дом 5 Характеристики.odt"), third = folder + S("/Дом 5 Характеристики 3.odt");
    EXPECT_EQ(o.written, (QStringList{first, third}));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Документ не сохранен: ") + QDir::toNativeSeparators(folder)
                          + S("/Дом 5 Характеристики 2.odt. Шаблон, заполненный данными раздела, дает документ "
                              "больше допустимого размера.")});
    EXPECT_FALSE(QFileInfo::exists(folder + S("/Дом 5 Характеристики 2.odt")));
    for (int c : {1, 3}) {
        const QString path = c == 1 ? first : third;
        QString rows;
        for (int r = 0; r < c; ++r)
            rows += S("Инвентарный %1\n").arg(c);
        EXPECT_EQ(shownBody(path), S("77:01:%1\n").arg(c) + rows) << c;
        const std::optional<printing::OdfDocument> d = written(path);
        ASSERT_TRUE(d);
        EXPECT_TRUE(test::shownText(d->styles()).contains(S("Лист 77:01:%1").arg(c))) << c;
    }
}

TEST_F(Printing, DashesAndPageNumbersAsTheSettingsSay)
{
    // A template of the user's with a page number of its own keeps that one alone.
    userTemplate("СНомером.ott",
                 test::textTemplate(S("<text:p>&lt;ХНаимОб&gt;</text:p>"),
                                    S("<style:master-page style:name=\"Standard\"><style:footer><text:p>"
                                      "<text:page-number>1</text:page-number></text:p></style:footer>"
                                      "</style:master-page>")));
    set(S("ШБХарактеристики"), S("СНомером"), 2);
    const QString title = folder + S("/Дом 5 Титульный.odt"), own = folder + S("/Дом 5 Характеристики 2.odt");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        setting("МППечататьПрочерки", on);
        setting("СДПечататьСтр", on);
        ASSERT_EQ(print(PrintApplication::Writer, {copyOf("Титульный", 1), copyOf("Характеристики", 2)}).written.size(),
                  2);
        EXPECT_TRUE(shownBody(title).contains(on ? S("\n2. Кадастровый номер помещения (машино-места)|-\n")
                                                 : S("\n2. Кадастровый номер помещения (машино-места)|\n")));
        EXPECT_EQ(shownBody(own), on ? S("-\n") : S("\n"));
        EXPECT_EQ(pageNumbers(title), on ? 1 : 0);
        EXPECT_EQ(pageNumbers(own), 1);
    }
    // The number stands centred in a footer the document shows.
    setting("СДПечататьСтр", true);
    print(PrintApplication::Writer, {copyOf("Титульный", 1)});
    const std::optional<printing::OdfDocument> d = written(title);
    ASSERT_TRUE(d);
    const QString styles = d->styles().toString();
    EXPECT_TRUE(styles.contains(QRegularExpression(
        S("<style:footer><text:p text:style-name=\"(\\w+)\"><text:page-number text:select-page=\"current\">"))))
        << styles.toStdString();
    EXPECT_TRUE(styles.contains(S("<style:paragraph-properties fo:text-align=\"center\"/>")));
}

TEST_F(Printing, APdfBesideEachDocumentInOneRun)
{
    // Without LibreOffice the documents are written, and one message says what is missing.
    qputenv("KVX_SOFFICE", (folder + S("/нет")).toLocal8Bit());
    setting("МПДокументыPDF", true);
    test::prompts().answer(platform::Answer::Ok);
    EXPECT_EQ(
        print(PrintApplication::Writer, {copyOf("Характеристики", 1), copyOf("Характеристики", 2)}).written.size(), 2);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Документ сохранен, но не сохранен в формате PDF: нужна программа LibreOffice Writer. "
                            "Установите пакет libreoffice-writer-nogui и повторите печать.")});
    EXPECT_EQ(QDir(folder).entryList({S("*.pdf")}), QStringList{});
    qunsetenv("KVX_SOFFICE");

    KVX_REQUIRE_LIBREOFFICE();
    const QString tools = test::freshFolder(QStringLiteral("tools"));
    const QString runs = tools + S("/runs");
    qputenv("KVX_SOFFICE", fakeProgram(tools, "soffice",
                                       S("echo run >> '") + runs + S("'\nexec '")
                                           + platform::OfficeDocuments::converterProgram() + S("' \"$@\"\n"))
                               .toLocal8Bit());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        for (const QString& pdf : QDir(folder).entryList({S("*.pdf")}))
            QFile::remove(folder + u'/' + pdf);
        setting("МПДокументыPDF", on);
        test::prompts().clear();
        EXPECT_EQ(print(PrintApplication::Writer, {copyOf("Характеристики", 1), copyOf("Характеристики", 2)}).written,
                  (QStringList{folder + S("/Дом 5 Характеристики.odt"), folder + S("/Дом 5 Характеристики 2.odt")}));
        EXPECT_TRUE(test::prompts().shown().empty());
        const QStringList beside{S("Дом 5 Характеристики 2.pdf"), S("Дом 5 Характеристики.pdf")};
        EXPECT_EQ(QDir(folder).entryList({S("*.pdf")}, QDir::Files, QDir::Name), on ? beside : QStringList{});
        if (on) {
            EXPECT_TRUE(platform::Files()
                            .readBytes(folder + S("/Дом 5 Характеристики 2.pdf"))
                            .value_or(QByteArray())
                            .startsWith("%PDF"));
        }
        // One LibreOffice run for the PDFs of one print.
        EXPECT_EQ(platform::Files().readTextLines(runs).value_or(QStringList()).size(), 1);
    }
}

TEST_F(Printing, AutoPrintSendsThePdfToTheDefaultPrinter)
{
    // LibreOffice and lp of the test's own: the one writes a PDF per input, the other records
    // what it is asked or refuses as lp does without a default printer.
    const QString tools = test::freshFolder(QStringLiteral("tools"));
    qputenv("KVX_SOFFICE", fakeProgram(tools, "soffice",
                                       S("while [ $# -gt 0 ]; do case \"$1\" in\n"
                                         "--outdir) out=\"$2\"; /bin/mkdir -p \"$out\"; shift 2;;\n"
                                         "--convert-to) shift 2;;\n-*) shift;;\n"
                                         "*) f=\"${1##*/}\"; printf '%%PDF-1.4\\n' > \"$out/${f%.*}.pdf\"; shift;;\n"
                                         "esac; done\n"))
                               .toLocal8Bit());
    const QString calls = tools + S("/calls");
    const QString recording = test::freshFolder(QStringLiteral("lp"));
    fakeProgram(recording, "lp",
                S("printf '%s\\n' \"$@\" >> '") + calls + S("'\necho 'request id is PDF-1 (1 file(s))'\n"));
    const QString refusing = test::freshFolder(QStringLiteral("lp"));
    fakeProgram(refusing, "lp", S("echo 'lp: Error - no default destination available.' >&2\nexit 1\n"));
    const QString none = test::freshFolder(QStringLiteral("nolp"));
    const QByteArray path = qgetenv("PATH");

    const QString document = folder + S("/Дом 5 Характеристики.odt");
    struct Case {
        const char* name;
        bool autoPrint;
        QString lpFolder;
        bool sent;
        QString message;
    } cases[] = {
        {"off", false, recording, false, {}},
        {"sent", true, recording, true, {}},
        {"refused", true, refusing, false,
         S("Документ не отправлен на принтер: lp: Error - no default destination available.\nДокумент сохранен: ")
             + document},
        {"no lp", true, none, false,
         S("Для печати на принтере нужна программа lp. Установите пакет cups-client и повторите печать.\n"
           "Документ сохранен: ")
             + document},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(calls);
        setting("МПАвтоПечать", c.autoPrint);
        qputenv("PATH", c.lpFolder == none ? none.toLocal8Bit() : c.lpFolder.toLocal8Bit() + ':' + path);
        test::prompts().clear();
        if (!c.message.isEmpty())
            test::prompts().answer(platform::Answer::Ok);
        const printing::PrintOutcome out = print(PrintApplication::Writer, {copyOf("Характеристики", 1)});
        qputenv("PATH", path);
        EXPECT_EQ(out.written, QStringList{document});
        EXPECT_EQ(out.sent, c.sent ? QStringList{document} : QStringList{});
        EXPECT_EQ(test::prompts().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        const QStringList asked = QString::fromUtf8(platform::Files().readBytes(calls).value_or(QByteArray()))
                                      .split(u'\n', Qt::SkipEmptyParts);
        if (c.sent) {
            // "--", then the PDF, made for the printer alone: none beside the document.
            ASSERT_EQ(asked.size(), 2);
            EXPECT_EQ(asked[0], S("--"));
            EXPECT_TRUE(asked[1].endsWith(S("/Дом 5 Характеристики.pdf"))) << asked[1].toStdString();
            EXPECT_NE(platform::Files::parentFolder(asked[1]), folder);
            EXPECT_EQ(window.statuses.last(), S("Документ отправлен на принтер: ") + document);
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        EXPECT_EQ(QDir(folder).entryList({S("*.pdf")}), QStringList{});
    }
}

TEST_F(Printing, ASpreadsheetForExcel)
{
    KVX_REQUIRE_LIBREOFFICE();
    // The drawing sheet of the program, converted from its Excel template and back.
    const printing::PrintOutcome out = print(PrintApplication::Excel, {copyOf("План", 1)});
    ASSERT_EQ(out.written, QStringList{folder + S("/Дом 5 План.xls")});
    EXPECT_TRUE(platform::Files().readBytes(out.written.first()).value_or(QByteArray()).startsWith("\xD0\xCF\x11\xE0"));
    EXPECT_TRUE(test::prompts().shown().empty());
}

} // namespace

namespace {

// A plan whose "Масштаб 1:" is left empty states the scale it is drawn at; the field stays empty.
TEST_F(Printing, AnEmptyScaleIsPrintedAsTheOneDrawnAt)
{
    addCopy(S("План"));
    setRows(S("ЧУТочки"), {{S("1"), S("н1"), S("0.00"), S("0.00")},
                           {S("1"), S("н2"), S("6.00"), S("0.00")},
                           {S("1"), S("н3"), S("6.00"), S("4.00")}});
    ASSERT_EQ(print(PrintApplication::Writer, {copyOf("План", 1)}).written.size(), 1);
    const QRegularExpressionMatch stated =
        QRegularExpression(S("Масштаб 1:\\|(\\d+)\n")).match(shownBody(folder + S("/Дом 5 План.odt")));
    ASSERT_TRUE(stated.hasMatch()) << shownBody(folder + S("/Дом 5 План.odt")).toStdString();
    EXPECT_GT(stated.captured(1).toInt(), 10);
    EXPECT_EQ(get(S("ЧУМасштаб")), QString());

    set(S("ЧУМасштаб"), S("50"));
    ASSERT_EQ(print(PrintApplication::Writer, {copyOf("План", 1)}).written.size(), 1);
    EXPECT_TRUE(shownBody(folder + S("/Дом 5 План.odt")).contains(S("Масштаб 1:|50\n")));
}

// Each document of a print by its file name and a SHA-256 of its entries (names and bytes, in
// their order), one line each.
QStringList packageDigests(const QStringList& documents)
{
    QStringList lines;
    for (const QString& path : documents) {
        const std::optional<platform::OfficePackage> p =
            platform::OfficePackage::read(platform::Files().readBytes(path).value_or(QByteArray()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const auto& [name, bytes] : p ? p->entries() : QList<platform::OfficePackage::Entry>()) {
            hash.addData(name.toUtf8() + '\0' + QByteArray::number(bytes.size()) + '\0');
            hash.addData(bytes);
        }
        lines << QFileInfo(path).fileName() + u'\t'
                     + (p ? QString::fromLatin1(hash.result().toHex()) : S("(unreadable)"));
    }
    return lines;
}

// Every date field of the added copies one fixed day: a new copy's dates are the day it was made.
void fixDates()
{
    document::Document& d = document::document();
    const definitions::DefinitionStore& defs = d.definitions();
    for (int row = 0; row < int(defs.FieldKind.size()); ++row) {
        if (defs.FieldKind[row] != document::kinds::Date)
            continue;
        const int s = d.sectionOfRow(row);
        for (int c = 1; c <= std::max(1, d.sectionCopies().copyCount(s)); ++c)
            if (d.sectionCopies().added(s, c))
                d.Элемент(document::elementCode(c, row)).setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    }
}

// The documents are entry for entry those the earlier writer made of the same generated projects,
// a small print (a title, two copies, a plan with its picture; dashes and page numbers on) and
// 300 copies of "Характеристики". The earlier digests are in fixtures/printed-packages.txt;
// KVX_WRITE_PRINTED_PACKAGES=1 writes that file anew from this build.
TEST_F(Printing, TheDocumentsAreThoseTheEarlierWriterMade)
{
    addCopy(S("План"));
    setRows(S("ЧУТочки"), {{S("1"), S("н1"), S("0.00"), S("0.00")},
                           {S("1"), S("н2"), S("6.00"), S("0.00")},
                           {S("1"), S("н3"), S("6.00"), S("4.00")}});
    set(S("ЧУМасштаб"), S("50"));
    set(S("ХКадНомер"), S("77:01:0004012:200"), 2);
    setting("МППечататьПрочерки", true);
    setting("СДПечататьСтр", true);
    fixDates();
    QStringList lines{S("# small")};
    lines << packageDigests(print(PrintApplication::Writer, {copyOf("Титульный", 1), copyOf("Характеристики", 1),
                                                             copyOf("Характеристики", 2), copyOf("План", 1)})
                                .written);

    setting("МППечататьПрочерки", false);
    setting("СДПечататьСтр", false);
    QList<std::pair<int, int>> all;
    for (int c = 1; c <= 300; ++c) {
        if (c > 2)
            addCopy(S("Характеристики"), c);
        set(S("ХКадНомер"), S("77:01:0004012:%1").arg(c), c);
        set(S("ХАдресЗд"), S("г. Москва, ул. Тверская, д. %1, кв. %2").arg(c % 40).arg(c), c);
        set(S("ХПлощадьЗд"), S("%1,5").arg(30 + c % 50), c);
        set(S("ХНомерЭтаж"), QString::number(1 + c % 9), c);
        setRows(S("ХРанееНомер"), {{S("%1-1").arg(c), S("a")}, {S("%1-2").arg(c), S("b")}}, c);
        all << copyOf("Характеристики", c);
    }
    fixDates();
    lines << S("# 300 copies") << packageDigests(print(PrintApplication::Writer, all).written);

    const QString expected = test::sourceDir() + S("/tests/printing/fixtures/printed-packages.txt");
    if (qEnvironmentVariableIntValue("KVX_WRITE_PRINTED_PACKAGES") == 1) {
        ASSERT_TRUE(test::writeFile(expected, (lines.join(u'\n') + u'\n').toUtf8()));
    }
    const QStringList earlier = QString::fromUtf8(platform::Files().readBytes(expected).value_or(QByteArray()))
                                    .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 4 + 1 + 300);
    EXPECT_EQ(lines, earlier);
}

} // namespace

namespace {

// The text of each page of a PDF, by poppler's pdfinfo and pdftotext; empty when they are missing.
QStringList pdfPages(const QString& pdf)
{
    QProcess info;
    info.start(S("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000))
        return {};
    const QRegularExpressionMatch m = QRegularExpression(S("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    QStringList pages;
    for (int k = 1; m.hasMatch() && k <= m.captured(1).toInt(); ++k) {
        QProcess text;
        text.start(S("pdftotext"), {S("-f"), QString::number(k), S("-l"), QString::number(k), pdf, S("-")});
        text.waitForFinished(60000);
        pages << QString::fromUtf8(text.readAllStandardOutput());
    }
    return pages;
}

// A room of 6 × 4 m at 1:10 on the 170 × 200 mm frame covers nine sheets: each a page of its own
// with the heading, its number and the scale, in the Writer and the Word document.
TEST_F(Printing, APlanOfSeveralSheetsPrintsAPagePerSheet)
{
    KVX_REQUIRE_LIBREOFFICE();
    if (QStandardPaths::findExecutable(S("pdfinfo")).isEmpty()) {
        if (test::underCi())
            FAIL() << "pdfinfo (poppler-utils) is not installed";
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
    addCopy(S("План"));
    QList<QStringList> walls;
    const char* corners[][3] = {{"н1", "0.00", "0.00"},
                                {"н2", "6.00", "0.00"},
                                {"н3", "6.00", "4.00"},
                                {"н4", "0.00", "4.00"},
                                {"н1", "0.00", "0.00"}};
    for (const auto& c : corners)
        walls << QStringList{S("1"), S(c[0]), S(c[1]), S(c[2]), S("точка"), S("черный"), S("сплошная")};
    setRows(S("ЧУТочки"), walls);
    set(S("ЧУМасштаб"), S("10"));
    const QStringList numbers{S("1"), S("2"), S("3"), S("4"), S("5"), S("6"), S("7"), S("8"), S("9")};
    for (const PrintApplication app : {PrintApplication::Writer, PrintApplication::Word}) {
        const printing::PrintOutcome out = print(app, {copyOf("План", 1)});
        ASSERT_EQ(out.written.size(), 1);
        const QString pdf = out.written[0] + S(".pdf");
        ASSERT_EQ(printing::convertToPdfs(out.written, {pdf}).written, QStringList{pdf});
        const QStringList pages = pdfPages(pdf);
        if (!qEnvironmentVariableIsEmpty("KVX_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KVX_KEEP_PDF") + u'/' + QFileInfo(pdf).fileName());
        ASSERT_EQ(pages.size(), numbers.size()) << out.written[0].toStdString();
        for (qsizetype k = 0; k < pages.size(); ++k) {
            for (const QString& text : {S("План этажа"), S("Масштаб 1:"), S("Лист ") + numbers[k] + S(" из 9")})
                EXPECT_TRUE(pages[k].contains(text)) << k << " " << text.toStdString() << "\n"
                                                     << pages[k].toStdString();
        }
        // н1 once, on the first sheet.
        EXPECT_EQ(pages.join(QString()).count(S("н1")), 1);

        // Joined with itself, the joined document holds the sheets of both, a page each.
        const bool writer = app == PrintApplication::Writer;
        const QString joined = folder + (writer ? S("/Вместе.odt") : S("/Вместе.doc"));
        ASSERT_TRUE(printing::joinDocumentFiles({out.written[0], out.written[0]}, joined, writer));
        const QString joinedPdf = joined + S(".pdf");
        ASSERT_EQ(printing::convertToPdfs({joined}, {joinedPdf}).written, QStringList{joinedPdf});
        if (!qEnvironmentVariableIsEmpty("KVX_KEEP_PDF"))
            QFile::copy(joinedPdf, qEnvironmentVariable("KVX_KEEP_PDF") + u'/' + QFileInfo(joinedPdf).fileName());
        const QStringList both = pdfPages(joinedPdf);
        ASSERT_EQ(both.size(), 2 * numbers.size()) << joined.toStdString();
        for (qsizetype k = 0; k < both.size(); ++k)
            EXPECT_TRUE(both[k].contains(S("Лист ") + numbers[k % numbers.size()] + S(" из 9")))
                << k << "\n"
                << both[k].toStdString();
    }
}

// A plan typed without line styles: the print's protocol tells the contour that lacks one and
// the empty sheet it left out, as the outcome does; a plan with its styles tells nothing and
// leaves the protocol file as it was.
TEST_F(Printing, WhatThePlanLeftUndrawnGoesIntoTheProtocol)
{
    addCopy(S("План"));
    const QString protocol = frame::ProtocolFilePath(frame::ProtocolKind::Printing);
    printing::PrintDialogServices& dialogs = printing::printDialogServices();
    dialogs.showPrintSelection = [](printing::PrintSelectionModel& m) {
        m.printEmpty = false;
        return true;
    };
    const auto plan = [&](const char* line) {
        setRows(S("ЧУТочки"), {{QString(), S("А"), S("0"), S("0"), QString(), QString(), S(line)},
                               {QString(), S("Б"), S("290"), S("0"), QString(), QString(), S(line)}});
        set(S("ЧУМасштаб"), S("500")); // three sheets of the 200 mm frame, the middle one empty
    };
    plan("");
    const printing::PrintOutcome out = print(PrintApplication::Writer, {copyOf("План", 1)});
    EXPECT_EQ(out.written.size(), 1);
    const QStringList findings{
        S("Раздел \"План\". Тип линии не задан у 1 контура: без него линия не рисуется. Задайте его в столбце "
          "\"Тип линии\" таблицы \"Каталог координат точек\""),
        S("Раздел \"План\". Пустой лист чертежа не напечатан: 2 из 3 (не отмечено \"Печатать пустые листы\")")};
    EXPECT_EQ(out.findings, findings);
    const QStringList lines = platform::Files().readTextLines(protocol).value_or(QStringList());
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], S("Ошибки и предупреждения при печати технического плана помещения:"));
    EXPECT_EQ(lines[2], S("Предупреждение: 1. ") + findings[0] + u'.');
    EXPECT_EQ(lines[3], S("Предупреждение: 2. ") + findings[1] + u'.');

    ASSERT_TRUE(test::writeFile(protocol, "earlier"));
    plan("сплошная");
    const printing::PrintOutcome styled = print(PrintApplication::Writer, {copyOf("План", 1)});
    EXPECT_EQ(styled.written.size(), 1);
    EXPECT_TRUE(styled.findings.isEmpty());
    EXPECT_EQ(platform::Files().readBytes(protocol), QByteArray("earlier"));
    EXPECT_TRUE(test::prompts().shown().empty());
    dialogs.showPrintSelection = {};
}

// The shapes of a workbook's sheets as LibreOffice reads them back, by sheet: each shape's kind
// and box (lines by their ends), texts with their words; the frame marked by the sheet's first
// shape of the frame's size.
struct SheetShape {
    QString kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // millimetres
    QString text;
};
QList<QList<SheetShape>> sheetShapes(const QString& workbook)
{
    const platform::OfficeConversion c = platform::OfficeDocuments::convert({workbook}, S("ods"), 120000);
    const std::optional<printing::OdfDocument> d =
        c.ran() && c.outputs.value(0) ? printing::OdfDocument::fromBytes(*c.outputs[0]) : std::nullopt;
    QList<QList<SheetShape>> sheets;
    if (!d)
        return sheets;
    const auto mm = [](const platform::XmlNode& n, const char* a) {
        return printing::odfLength(n.attributeByLocalName(S(a)).value_or(QString())).value_or(0) / 100;
    };
    for (const platform::XmlNode& t : d->content().root().descendantElements({S("table")})) {
        QList<SheetShape> shapes;
        for (const platform::XmlNode& e : t.descendantElements(
                 {S("line"), S("ellipse"), S("polygon"), S("polyline"), S("frame"), S("custom-shape"), S("rect")})) {
            SheetShape s;
            s.kind = e.localName();
            if (s.kind == u"line") {
                s.x1 = mm(e, "x1"), s.y1 = mm(e, "y1"), s.x2 = mm(e, "x2"), s.y2 = mm(e, "y2");
            } else {
                s.x1 = mm(e, "x"), s.y1 = mm(e, "y");
                s.x2 = s.x1 + mm(e, "width"), s.y2 = s.y1 + mm(e, "height");
            }
            s.text = test::shownText(e).simplified();
            shapes << s;
        }
        sheets << shapes;
    }
    return sheets;
}

// The Excel print of a plan: the walls, the symbols and the labels inside the sheet's frame,
// the heading, the scale and the number of each sheet above it, each sheet a worksheet that
// prints on a page of its own; another plan gives another drawing. A drawing sheet whose
// template has no drawing frame is refused, and nothing is written.
TEST_F(Printing, TheExcelSheetHoldsThePlanInItsFrame)
{
    KVX_REQUIRE_LIBREOFFICE();
    addCopy(S("План"));
    const auto room = [&](const char* side) {
        QList<QStringList> walls;
        const QString a = S("0.00"), b = S(side);
        const QString corners[][3] = {
            {S("н1"), a, a}, {S("н2"), b, a}, {S("н3"), b, b}, {S("н4"), a, b}, {S("н1"), a, a}};
        for (const auto& c : corners)
            walls << QStringList{S("1"), c[0], c[1], c[2], S("кв.зал. 2 мм"), S("черный"), S("сплошная")};
        setRows(S("ЧУТочки"), walls);
    };
    room("30.00");
    set(S("ЧУМасштаб"), S("100"));
    const QString xls = folder + S("/Дом 5 План.xls");
    const QString keep = qEnvironmentVariable("KVX_KEEP_PDF"); // to look at the page
    set(S("МПДокументыPDF"), keep.isEmpty() ? S("0") : S("1"));
    ASSERT_EQ(print(PrintApplication::Excel, {copyOf("План", 1)}).written, QStringList{xls});
    if (!keep.isEmpty())
        QFile::copy(folder + S("/Дом 5 План.pdf"), keep + S("/Дом 5 План одного листа.xls.pdf"));
    const QList<QList<SheetShape>> one = sheetShapes(xls);
    ASSERT_EQ(one.size(), 1);
    const QList<SheetShape>& shapes = one[0];
    // The frame first, its marker gone; at 1:100 the room of 30 m is 300 mm square, centred.
    ASSERT_FALSE(shapes.isEmpty());
    const SheetShape frame = shapes[0];
    EXPECT_NEAR(frame.x2 - frame.x1, 558, 3);
    EXPECT_NEAR(frame.y2 - frame.y1, 380, 3);
    EXPECT_EQ(frame.text, QString());
    int walls = 0, symbols = 0;
    QStringList texts;
    const auto inFrame = [&](double x, double y) {
        return x >= frame.x1 - 1 && x <= frame.x2 + 1 && y >= frame.y1 - 1 && y <= frame.y2 + 1;
    };
    for (const SheetShape& s : shapes.mid(1)) {
        if (!s.text.isEmpty())
            texts << s.text;
        if (s.kind == u"line") {
            ++walls;
            EXPECT_NEAR(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 300, 1.5);
        } else if (s.text.isEmpty()) {
            ++symbols;
        }
        if (s.text.isEmpty() || s.text.startsWith(u'н'))
            EXPECT_TRUE(inFrame(s.x1, s.y1) && inFrame(s.x2, s.y2)) << s.kind.toStdString() << " " << s.x1;
    }
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(symbols, 5); // the closing row's too
    for (const char* label : {"н1", "н2", "н3", "н4", "Масштаб 1:100"})
        EXPECT_TRUE(texts.contains(S(label))) << label << "\n" << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(defs().SectionTitles.value(defs().НомерРаздела(S("План")))))
        << texts.join(u'|').toStdString();

    // Another plan, another drawing: a room of 20 m and its scale.
    room("20.00");
    set(S("ЧУМасштаб"), S("60"));
    ASSERT_EQ(print(PrintApplication::Excel, {copyOf("План", 1)}).written, QStringList{xls});
    const QList<QList<SheetShape>> other = sheetShapes(xls);
    ASSERT_EQ(other.size(), 1);
    int longer = 0;
    for (const SheetShape& s : other[0])
        longer += s.kind == u"line" && std::abs(std::hypot(s.x2 - s.x1, s.y2 - s.y1) - 20000.0 / 60) < 1.5;
    EXPECT_EQ(longer, 4);

    // At 1:20 the room of 20 m takes two sheets across and three down: each a worksheet of its
    // own, a page each, headed with its number, the empty ones (none here) left out.
    set(S("ЧУМасштаб"), S("20"));
    set(S("МПДокументыPDF"), S("1"));
    const printing::PrintOutcome out = print(PrintApplication::Excel, {copyOf("План", 1)});
    ASSERT_EQ(out.written, QStringList{xls});
    EXPECT_TRUE(out.findings.isEmpty()) << out.findings.join(u'\n').toStdString();
    const QList<QList<SheetShape>> six = sheetShapes(xls);
    EXPECT_EQ(six.size(), 6);
    if (!QStandardPaths::findExecutable(S("pdftotext")).isEmpty()) {
        const QString pdf = folder + S("/Дом 5 План.pdf");
        const QStringList pages = pdfPages(pdf);
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + S("/Дом 5 План.xls.pdf"));
        ASSERT_EQ(pages.size(), 6);
        for (qsizetype k = 0; k < pages.size(); ++k)
            for (const QString& text : {S("План этажа"), S("Масштаб 1:20"), S("Лист %1 из 6").arg(k + 1)})
                EXPECT_TRUE(pages[k].contains(text)) << k << " " << text.toStdString();
    }
    set(S("МПДокументыPDF"), S("0"));

    // A workbook without the frame: the message, no document.
    QFile::remove(xls);
    userTemplate("БезРамки.ots",
                 test::templatePackage(S("spreadsheet"), S("<table:table table:name=\"Лист1\"><table:table-row>"
                                                           "<table:table-cell/></table:table-row></table:table>"))
                     .toBytes());
    set(S("ШБПлан"), S("БезРамки.ots"));
    test::prompts().clear();
    test::prompts().answer(platform::Answer::Ok);
    EXPECT_TRUE(print(PrintApplication::Excel, {copyOf("План", 1)}).written.isEmpty());
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_TRUE(test::prompts().shown()[0].text.contains(S("в рамке должно быть указано слово \"Чертеж\"")))
        << test::prompts().shown()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(xls));
}

} // namespace

namespace {

// The headers of the source data's tables keep their words whole, or break them with a hyphen:
// no word of the PDF is the bare start of a caption's word.
TEST_F(Printing, TableHeadersBreakNoWordWithoutAHyphen)
{
    KVX_REQUIRE_LIBREOFFICE();
    if (QStandardPaths::findExecutable(S("pdftotext")).isEmpty()) {
        if (test::underCi())
            FAIL() << "pdftotext (poppler-utils) is not installed";
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    addCopy(S("Исходные"));
    const printing::PrintOutcome out = print(PrintApplication::Writer, {copyOf("Исходные", 1)});
    ASSERT_EQ(out.written.size(), 1);
    const QString pdf = out.written[0] + S(".pdf");
    ASSERT_EQ(printing::convertToPdfs(out.written, {pdf}).written, QStringList{pdf});
    QProcess text;
    text.start(S("pdftotext"), {S("-bbox-layout"), pdf, S("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList words;
    for (const QRegularExpressionMatch& m : QRegularExpression(S("<word[^>]*>([^<]*)</word>"))
                                                .globalMatch(QString::fromUtf8(text.readAllStandardOutput())))
        words << m.captured(1);
    ASSERT_TRUE(words.contains(S("геодезической")));
    for (const char* whole : {"геодезической", "Наружный", "состоянии)", "свидетельства", "Государственном"})
        for (const QString& w : words)
            EXPECT_FALSE(w.size() >= 4 && w != S(whole) && S(whole).startsWith(w)) << w.toStdString();
}

} // namespace
