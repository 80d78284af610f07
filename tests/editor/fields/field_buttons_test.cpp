// The buttons beside fields: font, colour, the choosers of "Обзор" fields by their action
// code, templates, folders, the ZIP archive, records and addresses.

#include "actions_fixture.h"

#include "document/document.h"
#include "frame/names.h"
#include "support/cell_editor_probe.h"

#include <QDir>

using namespace kvx;
using platform::Answer;
using platform::Files;

namespace {

// Presses a button by its effect: the id and copy become an element code that goes straight to
// RunFieldButton. No click event is raised, so the routing from the widget has a test of its own.
struct FieldButtons : test::ActionsFixture {
    void press(const char* id, int copy = 1) { actions->RunFieldButton(code(id, copy)); }
};

} // namespace

TEST_F(FieldButtons, FontAndColourReplaceTheTextOnlyWhenChosen)
{
    set("ТЛШрифт", QStringLiteral("Arial"));
    // An empty answer is a cancelled dialog; the field must keep its text.
    test::prompts().answerFont(std::nullopt);
    press("ТЛШрифт");
    EXPECT_EQ(text("ТЛШрифт"), "Arial");
    EXPECT_EQ(test::prompts().shown().back().kind, platform::PromptKind::Font);

    // A new font is returned just when "Arial" comes in, so the changed text also proves that the
    // current value of the field was passed to the dialog.
    actions->services().fontDialog = [](const QString& font) -> std::optional<QString> {
        return font == QLatin1String("Arial") ? std::optional<QString>(QStringLiteral("Times New Roman"))
                                              : std::nullopt;
    };
    press("ТЛШрифт");
    EXPECT_EQ(text("ТЛШрифт"), "Times New Roman");

    // Answers are taken in order, one for each press: white, blue, then Cancel. White is 0xFFFFFF,
    // or 16777215; blue is 255 * 65536 = 16711680. The cancelled third press keeps the blue.
    test::prompts().answerColour(QColor(255, 255, 255)).answerColour(QColor(0, 0, 255)).answerColour(std::nullopt);
    press("ТЛЦвет");
    EXPECT_EQ(text("ТЛЦвет"), "16777215");
    press("ТЛЦвет");
    EXPECT_EQ(text("ТЛЦвет"), "16711680"); // blue in the high byte
    press("ТЛЦвет");
    EXPECT_EQ(text("ТЛЦвет"), "16711680");
    EXPECT_EQ(statuses.last(), "Цвет не был выбран.");
}

TEST_F(FieldButtons, BrowseActionsCallTheirChoosers)
{
    // The choosers write into one shared list, so comparing it at the end checks the order, the
    // code passed and that no button called a second chooser.
    QStringList calls;
    actions->services().browseXmlFile = [&](int c) { calls << QStringLiteral("xml %1").arg(c); };
    actions->services().browseKladrDatabase = [&](int c) { calls << QStringLiteral("kladr %1").arg(c); };
    actions->services().browseSectionImage = [&](int c, const QString& kind) {
        calls << QStringLiteral("image %1 '%2'").arg(c).arg(kind);
    };
    press("XMLПутьКФайлу");
    press("ПутьККладр");
    press("ТЛСкан");
    press("КРПланЧертеж");
    // The image chooser also gets a file kind: "pdf" for the scan field and an empty one for the
    // drawing.
    EXPECT_EQ(calls, QStringList({QStringLiteral("xml %1").arg(code("XMLПутьКФайлу")),
                                  QStringLiteral("kladr %1").arg(code("ПутьККладр")),
                                  QStringLiteral("image %1 'pdf'").arg(code("ТЛСкан")),
                                  QStringLiteral("image %1 ''").arg(code("КРПланЧертеж"))}));
}

TEST_F(FieldButtons, TheButtonOfACopyRunsWithItsElementCode)
{
    addCopies("Характеристики", 61);
    QList<int> pressed;
    test::CellEditorProbe probe(*pages);
    // The probe takes the call in place of the real action, so the test sees the code that the
    // event routing arrives at.
    probe.onRunFieldButton = [&](int c) { pressed << c; };
    // The button of element 5 of the third button set.
    doc->raise(document::ControlFamily::Cmd, document::FieldEvent::Click, 2 * 30000 + 5);
    // A button set covers 30000 codes, so element 5 of the set with index 2 is 2 * 30000 + 5 =
    // 60005. That code splits into copy 61 and field row 5. Routing that ignored the set index
    // would run the button of copy 1.
    EXPECT_EQ(pressed, QList<int>({60005}));
    EXPECT_EQ(document::copyOf(60005), 61);
    EXPECT_EQ(document::fieldRowOf(60005), 5);
}

TEST_F(FieldButtons, TemplateDialogFilterStartAndStoredName)
{
    const QString templates = inProgram(frame::TemplatesFolderName);
    const QString inside = makeFile(templates, QStringLiteral("план.dot"));
    const QString elsewhere = makeFile(test::freshFolder(), QStringLiteral("акт.doc"));
    // Presses the button with a given field text and stored filter, cancels the file dialog and
    // returns the filter it opened with. A null `stored` removes the setting, which is how a first
    // run looks.
    const auto filterOf = [&](const QString& current, const QString& stored) {
        set("ШБПлан", current);
        if (stored.isNull())
            platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iTmpExt"));
        else
            platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iTmpExt"),
                                          stored);
        test::prompts().answerOpenFiles({});
        press("ШБПлан");
        return lastFileRequest().filterIndex;
    };
    // The extension in the field wins over the stored filter, whatever its case: .XLT opens at
    // index 1 although 3 is stored.
    EXPECT_EQ(filterOf(QStringLiteral("D:\\Шаблоны\\акт.XLT"), QStringLiteral("3")), 1);
    // With an empty field the setting decides. It counts from 1 and the dialog index from 0, so 3
    // becomes 2.
    EXPECT_EQ(filterOf(QString(), QStringLiteral("3")), 2);
    // A stored 7 is out of range and falls back to the first filter, just as a missing setting
    // does below.
    EXPECT_EQ(filterOf(QString(), QStringLiteral("7")), 0);
    EXPECT_EQ(filterOf(QString(), QString()), 0);
    EXPECT_EQ(filterOf(QStringLiteral("отчет.doc"), QStringLiteral("2")), 1);
    EXPECT_EQ(statuses.last(), "Файл шаблона не был выбран.");
    EXPECT_EQ(text("ШБПлан"), "отчет.doc");
    // The remembered folder was gone: the templates folder.
    EXPECT_EQ(lastFileRequest().startFolder, templates);
    // The start folder is remembered although each of these dialogs was cancelled.
    EXPECT_EQ(templateFolder, templates);

    set("ШБПлан", QString());
    test::prompts().answerOpenFiles({inside});
    press("ШБПлан");
    EXPECT_EQ(text("ШБПлан"), "план.dot"); // in the templates folder: the name only
    EXPECT_EQ(statuses.last(), "Выбран файл шаблона: план.dot");
    // The setting follows the chosen file and not the last filter shown: .dot is stored as 1, and
    // the .doc file below as 4.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iTmpExt")),
              "1");

    // A file outside the templates folder needs a confirmation after the choice, so two answers
    // are queued: the file, then No, which keeps the old name.
    test::prompts().answerOpenFiles({elsewhere}).answer(Answer::No);
    press("ШБПлан");
    EXPECT_EQ(text("ШБПлан"), "план.dot");
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Вы уверены, что хотите выбрать этот файл?")));
    EXPECT_EQ(test::prompts().shown().back().defaultButton, Answer::No);
    test::prompts().answerOpenFiles({elsewhere}).answer(Answer::Yes);
    press("ШБПлан");
    // Outside the templates folder the full path is stored, because the bare name could not be
    // found again from there.
    EXPECT_EQ(text("ШБПлан"), elsewhere);
    EXPECT_EQ(templateFolder, Files::parentFolder(elsewhere));
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iTmpExt")),
              "4");
}

TEST_F(FieldButtons, FolderFieldsStartAtTheirDefaultAndAskBeforeReplacing)
{
    // Kept for the last check, as a folder chooser may change the current folder of the process.
    const QString cwd = QDir::currentPath();
    const QString documents = inProgram(frame::DocumentsFolderName);
    QDir().mkpath(documents);
    const QString chosen = test::freshFolder(QStringLiteral("папка"));
    test::prompts().answerFolder(chosen);
    press("МППутьДокументы");
    // The field is empty here, so the start is the default folder, created above.
    EXPECT_EQ(test::prompts().shown().back().startFolder, documents);
    EXPECT_EQ(text("МППутьДокументы"), chosen);
    EXPECT_EQ(statuses.last(), "Папка успешно выбрана.");

    // A filled field starts where it points; Нет keeps it; a cancelled choice says nothing.
    const QString other = test::freshFolder(QStringLiteral("другая"));
    test::prompts().answerFolder(other).answer(Answer::No);
    press("МППутьДокументы");
    // The question about replacing comes after the choice and is the last prompt, so the folder
    // dialog is the one before it.
    EXPECT_EQ(test::prompts().shown()[test::prompts().shown().size() - 2].startFolder, chosen);
    EXPECT_EQ(messages().last(), "В эту строку уже был добавлен файл или папка. Перезаписать?");
    EXPECT_EQ(text("МППутьДокументы"), chosen);
    const size_t before = test::prompts().shown().size();
    test::prompts().answerFolder(std::nullopt);
    press("МППутьДокументы");
    // Exactly one more prompt: a cancelled choice does not lead to the question about replacing.
    EXPECT_EQ(test::prompts().shown().size(), before + 1);
    EXPECT_EQ(text("МППутьДокументы"), chosen);
    EXPECT_EQ(QDir::currentPath(), cwd); // no chooser changes the current folder
}

TEST_F(FieldButtons, ZipArchiveStartsInTheArchiveFolderAndTakesANewName)
{
    const QString archive = inProgram(QStringLiteral("Архив"));
    QDir().mkpath(archive);
    set("XMLПапкаДляАрхива", QStringLiteral("Архив"));
    // Searches the prompts from the newest back and skips other kinds, so a message shown after
    // the dialog does not hide it. If none was shown, an empty request comes back and the checks
    // on it fail.
    const auto lastSaveRequest = [] {
        const auto& shown = test::prompts().shown();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->kind == platform::PromptKind::SaveFile)
                return it->file;
        return platform::FileRequest{};
    };
    test::prompts().answerSaveFile(std::nullopt);
    press("XMLПутьКФайлуZIP");
    platform::FileRequest r = lastSaveRequest();
    // The archive folder field holds just the name "Архив", which is resolved against the program
    // folder.
    EXPECT_EQ(r.startFolder, archive);
    // The index counts from 0, so 1 preselects the second filter, which the next check shows to be
    // the ZIP one.
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.filters.value(1), "ZIP-файл (*.zip)");
    EXPECT_EQ(r.defaultSuffix, "zip");
    EXPECT_EQ(statuses.last(), "ZIP-архив не выбран.");
    EXPECT_EQ(zipFolder, archive);

    // The archive the packing is to write need not exist yet; one that does is taken too.
    const QString fresh = Files::join(archive, QStringLiteral("moi_plan.zip"));
    test::prompts().answerSaveFile(fresh);
    press("XMLПутьКФайлуZIP");
    EXPECT_EQ(text("XMLПутьКФайлуZIP"), fresh);
    EXPECT_EQ(statuses.last(), "ZIP-архив успешно выбран.");
    const QString zip = makeFile(test::freshFolder(), QStringLiteral("план.zip"));
    test::prompts().answerSaveFile(zip);
    press("XMLПутьКФайлуZIP");
    EXPECT_EQ(text("XMLПутьКФайлуZIP"), zip);
    // Neither the new name nor the existing file led to a message, although the field was already
    // filled the second time.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

    // A named archive proposes itself in its folder, also one stored on Windows.
    set("XMLПутьКФайлуZIP", QStringLiteral("C:\\z\\plan.zip"));
    test::prompts().answerSaveFile(std::nullopt);
    press("XMLПутьКФайлуZIP");
    r = lastSaveRequest();
    // The stored path is split at its backslash on other platforms too, where the file system
    // itself would see one long file name.
    EXPECT_EQ(r.startFolder, "C:\\z");
    EXPECT_EQ(r.fileName, "plan.zip");
}

TEST_F(FieldButtons, RecordFieldsOpenTheEditorWithTheirDisplayField)
{
    QList<editor::fields::NestedEditorParameters> opened;
    editing->services().nestedEditor = [&](const editor::fields::NestedEditorParameters& p) {
        opened << p;
        return editor::fields::NestedEditorOutcome{true, true};
    };
    press("XMLЗаявлениеXML");
    ASSERT_EQ(opened.size(), 1);
    // The record field goes in as qMain and the field that shows its text as kMain; swapped, the
    // editor would write the record into the display field.
    EXPECT_EQ(opened[0].qMain, code("XMLЗаявлениеXML"));
    EXPECT_EQ(opened[0].kMain, code("XMLЗаявление"));
    // Both codes are back at -1 once the editor has closed, so later edits are not taken for part
    // of this record.
    EXPECT_EQ(editing->EditedRecordCode, -1);
    EXPECT_EQ(editing->EditedDisplayCode, -1);

    // In a second copy the display field of that copy goes with it.
    addCopies("Характеристики", 2);
    select("Характеристики", 2);
    std::optional<std::pair<int, QString>> address;
    editing->services().addressDialog =
        [&](const address::AddressDialogRequest& r) -> std::optional<address::AddressDialogResult> {
        address = {r.mode, r.input};
        return address::AddressDialogResult{QStringLiteral("<Адрес/>"), QStringLiteral("г. Тула, ")};
    };
    press("ЧАдресXML", 2);
    ASSERT_TRUE(address);
    EXPECT_EQ(text("ЧАдресXML", 2), "<Адрес/>");
    // The dialog's text ends in ", " because further parts could follow; the separator is cut off
    // before the display field is filled.
    EXPECT_EQ(text("ХАдресЗд", 2), "г. Тула");
    EXPECT_TRUE(text("ХАдресЗд", 1).isEmpty());
}

TEST_F(FieldButtons, VersionTwoAddressesComeFromThePairTable)
{
    open(2);
    // The dialog itself writes the field list and the text, through the opener's writer.
    const QString list = QStringLiteral("'''Тульская обл''''Мира ул'''''''''");
    std::optional<address::AddressDialogRequest> address;
    QString failure;
    editing->services().addressDialog =
        [&](const address::AddressDialogRequest& r) -> std::optional<address::AddressDialogResult> {
        address = r;
        // The writer is called while the dialog is still open, and an empty string means success.
        // The result returned afterwards carries the same list and text.
        failure = r.writeFields(list, QStringLiteral("Тульская обл, Мира ул, "));
        return address::AddressDialogResult{list, QStringLiteral("Тульская обл, Мира ул, ")};
    };
    set("ЧАдресXML", QStringLiteral("<Old/>"));
    actions->RunFieldButton(code("ЧАдресXML"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->mode, 0);
    // The old content is passed in as it stands, although it is not in the field list form that
    // replaces it.
    EXPECT_EQ(address->input, "<Old/>");
    EXPECT_TRUE(address->fromMainWindow);
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(text("ЧАдресXML"), list);
    EXPECT_EQ(text("ХАдресЗд"), "Тульская обл, Мира ул");

    // A record field that is neither an address nor the statement does nothing.
    address.reset();
    actions->RunFieldButton(code("ТЛИсправить"));
    EXPECT_FALSE(address);
    EXPECT_TRUE(test::prompts().shown().empty());
}
