// The generators' print of section copies into the documents folder: the names, the program's
// own templates, the calculated fields brought up to date, the refusals (no template, a template
// of the wrong kind, no LibreOffice), and a spreadsheet printed for Excel.

#include "printing/printed_documents.h"

#include "frame/program_window.h"
#include "odf_fixture.h"
#include "platform/files.h"
#include "printing/odf_document.h"
#include "project/builtin_project_fixture.h"
#include "support/office_files.h"
#include "support/test_env.h"

#include <QDir>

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
    static QString shownBody(const QString& path)
    {
        const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
        std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
        return d ? test::shownText(d->content()) : QStringLiteral("(unreadable)");
    }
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
        {PrintApplication::Writer, "Нет",
         S("Невозможно прочитать файл шаблона: ") + printing::templatesFolder() + S("/Нет.ott.")},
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
