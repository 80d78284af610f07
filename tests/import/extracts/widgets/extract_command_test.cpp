// The command "ImpXML" on the section pages, as a user meets it: the file dialog, the question,
// the copies the pages add and clear, the start tab selected again, the source-document row,
// and the project saved and reopened with the imported values.

#include "import/extracts/widgets/extract_command.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "frame/user_paths.h"
#include "platform/settings_store.h"
#include "project/project_file.h"
#include "support/extract_builder.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

using namespace kvx;
using namespace kvx::import_extracts;
using namespace kvx::import_extracts::widgets;
using platform::Answer;

namespace {

// The command's own status texts; the pages' note of each copy they add is theirs.
struct StatusWindow : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override
    {
        // Dropping the pages' own note lets the tests compare the complete list of command
        // statuses, however many copies were added.
        if (text != document::SectionAddedStatus)
            statuses << text;
    }
};

// Drives ImportCadastralExtract on real section pages, with the file dialog and questions answered
// from a script. The document, definitions, prompts and settings are reached through global access
// points, so SetUp and open() bring them to a known state before a test uses them.
class ImportCommand : public testing::Test {
protected:
    // Loaded once for the suite; open() then selects the schema version each test needs.
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }

    void SetUp() override
    {
        // The program holds a pointer to this member, so TearDown takes it back before the fixture
        // is destroyed.
        frame::setProgramWindow(&window);
        test::prompts().clear();
        // Removes a filter index saved by an earlier test; the dialog test relies on finding none
        // at first.
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"));
        folder = test::freshFolder(QStringLiteral("extracts"));
        frame::userPaths().sImpPath = folder;
    }
    void TearDown() override
    {
        // The pages go first, while the program window they may report to is still set.
        pages.reset();
        frame::setProgramWindow(nullptr);
    }

    static document::Document& doc() { return document::document(); }
    static definitions::DefinitionStore& defs() { return definitions::definitions(); }

    void open(int version)
    {
        // Old pages are destroyed before the schema version changes, so no page built for one
        // version meets the definitions of another.
        pages.reset();
        defs().applySchemaVersion(version);
        pages = std::make_unique<editor::pages::SectionPages>(doc());
        pages->resize(1000, 720);
        pages->show();
        pages->UnloadFieldControls();
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        pages->TS1_Click();
        // Building the pages must not count as an edit, so the flag is cleared last.
        doc().setModified(false);
    }

    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("extract.xml"))
    {
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        // ASSERT macros need a function returning void, so this helper can only expect.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file object closes as the function returns, which flushes the bytes before the
        // command opens the path. Reusing a name replaces the earlier contents.
        return path;
    }

    // The file chosen, then the answer to the message that follows, if any.
    ImportResult importFile(const QString& path, std::optional<Answer> answer = std::nullopt)
    {
        // Each import starts with an empty list, so a test sees the statuses of that run alone.
        window.statuses.clear();
        test::prompts().answerOpenFiles({path});
        // An answer is queued only when a message is expected. The first import into empty
        // sections asks nothing.
        if (answer)
            test::prompts().answer(*answer);
        return ImportCadastralExtract(pages.get(), test::prompts());
    }

    // Elements are addressed by copy, counted from 1, and bookmark number. The number is looked up
    // by identifier at each call, because open() can switch the schema version.
    int code(const char* id, int copy = 1) const
    {
        return document::elementCode(copy, defs().НомерЗакладки(QString::fromUtf8(id)));
    }
    QString get(const char* id, int copy = 1) const { return doc().Элемент(code(id, copy)).text(); }
    document::FlexGrid* grid(const char* id, int copy = 1) const { return doc().Элемент(code(id, copy)).grid(); }
    QString selectedTab() const { return pages->TS1()->tabText(pages->TS1()->currentIndex()); }
    void select(const QString& key, int copy = 1) { pages->selectTabQuietly(pages->tabIndexOf(key, copy)); }

    StatusWindow window;
    QString folder;
    std::unique_ptr<editor::pages::SectionPages> pages;
};

const QString Characteristics = QStringLiteral("Характеристики");

} // namespace

// One project goes through a first import, then Yes, No and Cancel to the question about filled
// sections, and finally saving and reopening. Each step starts from what the previous one left, so
// the order matters.
TEST_F(ImportCommand, PassportsIntoVersion06WithEachAnswer)
{
    open(6);
    // Without this option the import adds no source-document row, as the version 03 test shows.
    doc().Элемент(code("СведДокXML")).setChecked(true);
    select(QStringLiteral("Исходные"));
    // Remembered because the import works on other sections and must return the user to this tab.
    const QString start = selectedTab();
    test::PassportContent passport;
    passport.parts = {{QStringLiteral("1"), QStringLiteral("10.5"), QStringLiteral("у окна"), true}};
    const QString kpoks = file(test::passportKPOKS(passport), QStringLiteral("kpoks.xml"));

    ASSERT_TRUE(importFile(kpoks).succeeded());
    EXPECT_EQ(window.statuses, (QStringList{ChooseFileStatus, ImportingStatus, ImportSucceededStatus}));
    EXPECT_TRUE(test::prompts().shown().size() == 1); // the file dialog only
    EXPECT_EQ(test::prompts().shown().front().file.title, QStringLiteral("Импорт"));
    EXPECT_EQ(test::prompts().shown().front().file.startFolder, folder);
    EXPECT_EQ(selectedTab(), start);
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(get("ХПлощадьЗд"), QStringLiteral("52.3"));
    EXPECT_EQ(get("Хобознач"), QStringLiteral("77:01:0004012:3315"));
    EXPECT_EQ(grid("ИДДокументы")->textMatrix(1, 1), QStringLiteral("Кадастровый паспорт помещения"));
    // The setting counts filters from 1 while the dialog counts from 0, so "1" stands for the
    // dialog's index 0.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), ImportFilterIndexKey),
              QStringLiteral("1"));

    // Again, clearing: the parts table holds the one part, ИДДокументы still one row.
    test::prompts().clear();
    ASSERT_TRUE(importFile(kpoks, Answer::Yes).succeeded());
    EXPECT_EQ(test::prompts().texts(), QStringList{FilledSectionsQuestion});
    // The heading and one part. Had the old row stayed beside the new one, there would be three.
    EXPECT_EQ(grid("ОбразЧастиБ")->rows(), 2);
    EXPECT_EQ(grid("ИДДокументы")->rows(), 2);

    // KP_OKS 02 overwriting (Нет): what it does not fill stays; Отмена changes nothing.
    doc().Элемент(code("ХНаимОб")).setText(QStringLiteral("квартира"));
    test::prompts().clear();
    test::PassportContent second;
    second.area = QStringLiteral("60.1");
    ASSERT_TRUE(importFile(file(test::passportKP_OKS(second), QStringLiteral("kp02.xml")), Answer::No).succeeded());
    EXPECT_EQ(get("ХПлощадьЗд"), QStringLiteral("60.1"));
    EXPECT_EQ(get("ХНаимОб"), QStringLiteral("квартира"));
    EXPECT_EQ(grid("ИДДокументы")->rows(), 2); // the same certificate: the same document
    // Answering No writes into the existing section and does not add a second copy.
    EXPECT_EQ(doc().sectionCopies().copyCount(defs().НомерРаздела(Characteristics)), 1);

    // The earlier imports left the project modified; cleared here so the check below shows that
    // Cancel changed nothing.
    doc().setModified(false);
    test::prompts().clear();
    // A value found nowhere else: if any of the cancelled import were written, the area would read
    // 70 instead of 60.1.
    second.area = QStringLiteral("70");
    EXPECT_EQ(importFile(file(test::passportKP_OKS(second), QStringLiteral("kp02b.xml")), Answer::Cancel).end,
              ImportEnd::Cancelled);
    EXPECT_EQ(get("ХПлощадьЗд"), QStringLiteral("60.1"));
    EXPECT_FALSE(doc().modified());
    // The question comes after the importing status, so a cancelled import still shows that one
    // before the final status.
    EXPECT_EQ(window.statuses, (QStringList{ChooseFileStatus, ImportingStatus, NotImportedStatus}));

    // Saved and reopened: the same values.
    const QByteArray saved = project::writeProject(doc(), project::programTables());
    // The widgets are let go before readProject replaces the document beneath them, then built
    // again from the values read.
    pages->ReleaseWidgets();
    project::readProject(doc(), saved, project::programTables(), folder);
    pages->BuildSectionPages(false, 0);
    EXPECT_EQ(get("ХПлощадьЗд"), QStringLiteral("60.1"));
    EXPECT_EQ(get("ХНазнЗд"), QStringLiteral("жилое"));
    EXPECT_TRUE(get("ЧАдресXML").startsWith(QStringLiteral("<Address>")));
    // Part 1 is expected to have lasted through the overwriting import, the cancelled one and the
    // saved file.
    EXPECT_EQ(grid("ОбразЧастиБ")->textMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid("ИДДокументы")->rows(), 2);
    EXPECT_EQ(grid("ИДДокументы")->textMatrix(1, 1), QStringLiteral("Кадастровый паспорт помещения"));
}

// The oldest passport version in an older schema, where the cadastral number is read from
// ТЛКадНомер and not from Хобознач.
TEST_F(ImportCommand, FirstVersionIntoVersion03)
{
    open(3);
    test::PassportContent first;
    first.version = QStringLiteral("01");
    ASSERT_TRUE(importFile(file(test::passportKP_OKS(first))).succeeded());
    EXPECT_EQ(window.statuses.back(), ImportSucceededStatus);
    EXPECT_EQ(get("ТЛКадНомер"), QStringLiteral("77:01:0004012:3315"));
    EXPECT_EQ(get("ХНомерЭтаж"), QStringLiteral("3"));
    EXPECT_TRUE(doc().sectionCopies().added(defs().НомерРаздела(Characteristics), 1));
    EXPECT_EQ(grid("ИДДокументы")->textMatrix(1, 1), QString()); // the option is not ticked
}

// The ways an import can end before anything is read, and the filter index kept between dialogs.
// None of them may touch the document, which the last line checks for all together.
TEST_F(ImportCommand, TheDialogAndTheFile)
{
    open(6);
    // Cancelled: nothing saved.
    test::prompts().answerOpenFiles({});
    // Leaving the file dialog ends as Refused; Cancelled is the result of answering Отмена to the
    // question about filled sections.
    EXPECT_EQ(ImportCadastralExtract(pages.get(), test::prompts()).end, ImportEnd::Refused);
    EXPECT_EQ(window.statuses.back(), NotImportedStatus);
    // The fallback text shows that the key is absent; an empty result could also be a stored empty
    // value.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), ImportFilterIndexKey,
                                           QStringLiteral("<none>")),
              QStringLiteral("<none>"));

    // A saved index 2 opens on all files; a missing file; a file that is no XML.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), ImportFilterIndexKey,
                                  QStringLiteral("2"));
    test::prompts().clear();
    importFile(QDir(folder).filePath(QStringLiteral("нет.xml")), Answer::Ok);
    // The saved "2" opens the dialog on index 1, one less, as the setting counts from 1.
    EXPECT_EQ(test::prompts().shown().front().file.filterIndex, 1);
    EXPECT_EQ(test::prompts().texts(), QStringList{FileNotFoundMessage});
    EXPECT_EQ(window.statuses.back(), NotImportedStatus);

    // The filter the user leaves the dialog on is the one kept.
    test::prompts().clear();
    // The second argument is the filter the user leaves the dialog on. Index 0 is stored as "1"
    // and replaces the saved "2", even though the chosen file does not exist.
    test::prompts().answerOpenFiles({QDir(folder).filePath(QStringLiteral("нет.xml"))}, 0).answer(Answer::Ok);
    ImportCadastralExtract(pages.get(), test::prompts());
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), ImportFilterIndexKey),
              QStringLiteral("1"));

    test::prompts().clear();
    importFile(file("<KPOKS><Realty>"), Answer::Ok);
    // Stops the test if there is no message, because front() on an empty list is undefined.
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts().front().startsWith(QStringLiteral("Обнаружены ошибки в формате файла. ")));
    EXPECT_EQ(window.statuses.back(), NotImportedStatus);
    EXPECT_FALSE(doc().modified());
}
