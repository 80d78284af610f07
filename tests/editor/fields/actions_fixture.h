/*
 * Builds a small working editor without the main program: field and column rows become definition
 * texts, the store loads them, and a document, its pages, the cell editing and the field actions
 * are built on top of one another. A test reaches fields by id and copy through short helpers,
 * triggers an action and then looks at the document, the prompts or the status texts. Opening
 * again with another version tears the whole chain down and rebuilds it. User settings and
 * remembered folders are shared by the process, so they are reset as well.
 */
#pragma once
// The pages of a small project for the field actions: buttons of every kind, record fields
// with their display fields, a details table in two sections, a table with a style column in
// the multi-copy section "Характеристики", and the long texts with popup menus. Version 6
// (generation 3) unless a test opens version 2, which has only the address pair.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "support/definition_records.h"
#include "support/status_window.h"
#include "support/test_env.h"

#include <QDir>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

// A field row, captioned "Поле " and its id.
struct ActionField {
    // Members after the kind have defaults, so a plain text field needs only section, id and kind.
    // For a display field the list holds the id of its record field: "ХАдресЗд" names "ЧАдресXML".
    const char* section;
    const char* id;
    const char* kind;
    const char* size = "1";
    const char* action = "";  // item 7
    const char* list = "";    // item 11
    const char* details = ""; // item 17
};

// The narrow literals are read as UTF-8, which the Cyrillic ids need. The details value travels in
// the shade member of FieldRow.
inline QString actionFields(std::initializer_list<ActionField> fields)
{
    QList<FieldRow> rows;
    for (const ActionField& f : fields)
        rows.append({.section = QString::fromUtf8(f.section),
                     .id = QString::fromUtf8(f.id),
                     .kind = QString::fromUtf8(f.kind),
                     .size = QString::fromUtf8(f.size),
                     .action = QString::fromUtf8(f.action),
                     .list = QString::fromUtf8(f.list),
                     .shade = QString::fromUtf8(f.details)});
    return fieldTableText(rows, QStringLiteral("Поле "));
}

// A column of a table, without the section and the table.
struct ActionColumn {
    const char* id;
    const char* caption;
    const char* kind = "";
    const char* list = "";
    const char* width = "20";
};

// Section and table are given once and repeated in each row. The result covers one table; the
// texts of several tables are joined with +.
inline QString actionColumns(const char* section, const char* table, std::initializer_list<ActionColumn> cols)
{
    QList<ColumnRow> rows;
    for (const ActionColumn& c : cols)
        rows.append({.section = QString::fromUtf8(section),
                     .table = QString::fromUtf8(table),
                     .id = QString::fromUtf8(c.id),
                     .caption = QString::fromUtf8(c.caption),
                     .width = QString::fromUtf8(c.width),
                     .kind = QString::fromUtf8(c.kind),
                     .list = QString::fromUtf8(c.list)});
    return columnTableText(rows);
}

inline definitions::DefinitionTexts actionTexts()
{
    // Slot 0 holds the short set with the address pair and slot 2 the full one. Slot 1 and the
    // columns of slot 0 keep their defaults, so a version reading them finds none of these fields.
    definitions::DefinitionTexts t;
    t.fields[0] = actionFields({
        {"Титульный", "ТЛТекст", "Текст"},
        {"Титульный", "ЧАдресXML", "Исправить"},
        {"Титульный", "ХАдресЗд", "Текст"},
        {"Титульный", "ТЛИсправить", "Исправить"},
    });
    // The ids have to agree with the columns below: a table listed here finds its columns by
    // section and id. The two tables with details set to 1 are also the two with a column whose
    // caption starts with "!".
    t.fields[2] = actionFields({
        {"Титульный", "ТЛТекст", "Текст"},
        {"Титульный", "ТЛПодготовлен", "Текст", "3"},
        {"Титульный", "ЗИ", "Текст", "3"},
        {"Титульный", "АктЗИ", "Текст", "3"},
        {"Титульный", "ТЛШрифт", "Шрифт"},
        {"Титульный", "ТЛЦвет", "Цвет"},
        {"Титульный", "ШБПлан", "Обзор"},
        {"Титульный", "XMLПутьКФайлу", "Обзор", "1", "12"},
        {"Титульный", "ПутьККладр", "Обзор", "1", "12"},
        {"Титульный", "XMLПутьКФайлуZIP", "Обзор", "1", "77"},
        {"Титульный", "XMLПапкаДляАрхива", "Текст"},
        {"Титульный", "ТЛСкан", "Обзор", "1", "pdf"},
        {"Титульный", "XMLЗаявлениеXML", "Исправить", "1", "", "Requests_GZK_Realty"},
        {"Титульный", "XMLЗаявление", "Текст", "1", "1", "XMLЗаявлениеXML"},
        {"Содержание", "МППутьПлана", "Обзор", "1", "5"},
        {"Содержание", "МППутьДокументы", "Обзор", "1", "5"},
        {"Исходные", "ИДДокументы", "Таблица", "5", "", "", "1"},
        {"Исходные", "ИДПростая", "Таблица", "3"},
        {"Характеристики", "ХТекст", "Текст"},
        {"Характеристики", "ХКомбо", "Комбо"},
        {"Характеристики", "ХДата", "Дата"},
        {"Характеристики", "ХФлаг", "ГалочкаДа"},
        {"Характеристики", "ЧАдресXML", "Исправить", "1", "", "Location"},
        {"Характеристики", "ХАдресЗд", "Текст", "1", "1", "ЧАдресXML"},
        {"Характеристики", "ХТаблица", "Таблица", "3"},
        {"Характеристики", "ХВторая", "Таблица", "3"},
        {"Характеристики", "ХДокументы", "Таблица", "3", "", "", "1"},
        {"Части", "ЧТекст", "Текст"},
        {"План", "КРПланЧертеж", "Обзор"},
    });
    // In the two details tables the last column has width 0 and its list names the ids of columns
    // beside it: "ИДДРеквДокументаXML" refers to "ИДокНаим" and "ИДДРеквДокумента". Renaming one
    // of those columns means changing that list too.
    t.columns[2] =
        actionColumns("Исходные", "ИДДокументы",
                      {{"ИДокНаим", "Наименование", "20", "Input_Data/Documents/Document"},
                       {"ИДДРеквДокумента", "Реквизиты", "20", "Input_Data/Documents/Document"},
                       {"ИДДРеквДокументаXML", "! Документ", "", "ИДокНаим ИДДРеквДокумента", "0"}})
        + actionColumns("Исходные", "ИДПростая", {{"ИДП1", "Первая"}, {"ИДП2", "Вторая"}})
        + actionColumns("Характеристики", "ХТаблица", {{"ХТ1", "Текст"}, {"ХТЦвет", "Цвет линии", "3"}})
        + actionColumns("Характеристики", "ХВторая", {{"ХВ1", "Текст"}})
        + actionColumns("Характеристики", "ХДокументы",
                        {{"ХДНаим", "Документ", "20", "DocumentAct"}, {"ХДXML", "! XML", "", "ХДНаим", "0"}});
    return t;
}

class ActionsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The folders live outside the fixture and would otherwise carry over from the test
        // before. Assigning into the object, not replacing it, keeps the references at the end of
        // the class valid.
        frame::userPaths() = {};
        open(6);
    }

    // May be called again within a test to change the version; pointers to the old document, pages
    // or grids are invalid afterwards.
    void open(int version)
    {
        // Settings saved by an earlier test are removed before anything is built that could read
        // them.
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"));
        // Taken down in the reverse order of building, since the actions were made from the
        // editing, and the editing and the pages from the document. On the first call the pointers
        // are empty and nothing happens.
        actions.reset();
        editing.reset();
        pages.reset();
        doc.reset();
        // The store is reloaded only after the document built on it is gone, and the version is
        // applied before the new document is made.
        defs.LoadDefinitionTables(actionTexts());
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
        pages = std::make_unique<editor::pages::SectionPages>(*doc);
        pages->resize(900, 700);
        pages->show();
        pages->UnloadFieldControls();
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        // The handler is called directly in place of a user's click, once the pages exist and the
        // loaded flag is set.
        pages->TS1_Click();
        editing = std::make_unique<editor::fields::CellEditing>(*doc);
        editor::fields::connectSectionPages(*editing, *pages);
        actions = std::make_unique<editor::fields::FieldActions>(*editing);
        editor::fields::connectFieldActions(*actions, *pages);
        // Tests choose the active control by setting focus, so they do not depend on which window
        // really has the keyboard; null means no control is active. The lambda reads the member at
        // each call, so a later change takes effect.
        editing->services().activeControl = [this]() -> QObject* { return focus; };
        // Whatever building the pages changed or reported is wiped, so a test sees only the
        // effects of its own steps.
        doc->setModified(false);
        statuses.clear();
    }

    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
    // An element is addressed by copy and table row together, so the same id in copy 2 has another
    // code; copy 1 is the default throughout.
    int code(const char* id, int copy = 1) const { return document::elementCode(copy, row(id)); }
    document::ElementHandle field(const char* id, int copy = 1) const { return doc->Элемент(code(id, copy)); }
    QString text(const char* id, int copy = 1) const { return field(id, copy).text(); }
    void set(const char* id, const QString& value, int copy = 1) const { field(id, copy).setText(value); }
    // The grid pointer is dereferenced unchecked, so the id must be that of a table field in a
    // copy that is built.
    document::FlexGrid& grid(const char* id, int copy = 1) const { return *field(id, copy).grid(); }
    int tabOf(const char* key, int copy = 1) const { return pages->tabIndexOf(QString::fromUtf8(key), copy); }
    void select(const char* key, int copy = 1) const { pages->selectTabQuietly(tabOf(key, copy)); }
    // Adds copies of a section until it has `copies` of them.
    void addCopies(const char* key, int copies)
    {
        const QString k = QString::fromUtf8(key);
        const int s = defs.НомерРаздела(k);
        // Nothing is added when the section already has enough copies. The loop ends only because
        // each call raises the count, so the section must be one that allows several copies.
        while (doc->sectionCopies().copyCount(s) < copies)
            pages->ДобавитьРаздел(k, true);
        // Status texts from adding the copies are dropped, so that a test finds only those of the
        // action it runs.
        statuses.clear();
    }
    // A file of the program folder's subfolder, made with some content.
    static QString makeFile(const QString& folder, const QString& name)
    {
        // Missing parent folders are made too, so a test can name a nested folder that does not
        // exist yet.
        QDir().mkpath(folder);
        const QString path = platform::Files::join(folder, name);
        platform::Files().writeBytesAtomically(path, "x");
        return path;
    }
    static QString programFolder() { return platform::ProgramFolder::path(); }
    static QString inProgram(const QString& name) { return platform::Files::join(programFolder(), name); }
    // The file request of the last file dialog shown.
    static platform::FileRequest lastFileRequest()
    {
        // The search runs from the newest prompt backwards and skips other kinds, so a message
        // shown after the file dialog does not hide it. With no file dialog shown an empty request
        // comes back.
        const auto& shown = prompts().shown();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->kind == platform::PromptKind::OpenFiles)
                return it->file;
        return {};
    }
    static QStringList messages() { return prompts().texts(); }

    // Members are destroyed in reverse order, so the store declared first outlives the document,
    // and the document outlives the pages, editing and actions built on it.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<editor::pages::SectionPages> pages;
    std::unique_ptr<editor::fields::CellEditing> editing;
    std::unique_ptr<editor::fields::FieldActions> actions;
    // Not owned: the test that sets it must keep the control alive while it is in use.
    QObject* focus = nullptr;
    QStringList statuses;
    // Built on the list above, so it has to be declared after it.
    StatusWindow statusWindow{statuses};
    // The user's remembered folders the choosers start in and keep.
    QString& rasterFolder = frame::userPaths().sOpenRisPath;
    // These are references into the shared paths, so a test can set a starting folder before an
    // action and read the remembered one after it through the same name.
    QString& templateFolder = frame::userPaths().sTmpPath;
    QString& zipFolder = frame::userPaths().sOpenZIPPath;
};

} // namespace kvx::test
