#pragma once
// The field actions of the main editor that are not cell editing: the buttons beside fields
// (RunFieldButton), the file, folder and ZIP choosers of fields and file cells, the phrase and
// template menus of a few long texts, copying fields and tables from another copy of a
// section (CopyFrom) and records from elsewhere in the project (CopyDocumentDetails), and the
// symbol command's insertion (ВставитьСИМВ).
//
// Every file and folder choice goes through Prompts. A chooser starts in the remembered user
// folder (falling back to a working folder of the program folder, then to the program folder)
// and remembers the folder of the chosen file; the program's current folder is never changed.
//
// What later parts of the program own (the picture and font choosers of the printing, the
// text templates and the conclusion of the calculation, the document editor and the source
// chooser of the XML tools) is called through FieldActionServices; until a part registers its
// function the call does nothing, or counts as cancelled.

#include "definitions/attachment_types.h"
#include "editor/fields/cell_editing.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QMenu;
class QTabBar;

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::editor::fields {

// The folder a picture dialog starts in: the remembered one (sOpenRisPath) when it exists. A
// remembered folder that is gone is put back on the program folder's "Растры", else on the
// program folder, and the dialog starts there.
QString RasterDialogStart(QString& remembered, const QString& programFolder);

// A record of the project that a details copy may take: where it stands and its XML.
struct DocumentSource {
    QString DisplayText;
    int FieldRow = -1; // of the field or table
    int TabIndex = 0;  // 1-based
    int GridRow = -1;  // -1 for a field
    QString XmlText;
    QString WindowCaption; // of a nested-record editor; empty in the main window
    QString FieldCaption;
};

struct FieldActionServices {
    // The choosers of the main window for an "Обзор" field; each fills the field itself.
    std::function<void(int code)> browseXmlFile;
    std::function<void(int code)> browseKladrDatabase;
    // The picture chooser of the printing for a field (kind "pdf", "jpg" or empty).
    std::function<void(int code, const QString& kind)> browseSectionImage;
    // The font dialog on a font name: the chosen name, nothing when cancelled. Unset: the
    // font dialog of Prompts.
    std::function<std::optional<QString>(const QString& font)> fontDialog;
    // The cause-of-works phrases of the menu "Техплан".
    std::function<QStringList()> causeOfWorks;
    // The entries of a template menu (kind empty: the plan's, else the act's), templateMenuList
    // of the kind's file (unset: of an empty one), the expansion of one template, and the
    // default conclusion into a field.
    std::function<QStringList(const QString& kind)> templateEntries;
    std::function<QString(const QString& entry)> applyTextTemplate;
    std::function<void(int code)> fillEngineerConclusion;
    // The document editor on a text file: the main window's shared one, or a new one in
    // plain-text mode. Unset: the desktop's program for the file.
    std::function<void(const QString& path, bool newPlainTextWindow)> openTextFile;
    // The source chooser of a details copy: true when an entry was chosen, its index then in
    // DialogMode. Unset: cancelled.
    std::function<bool(const std::vector<DocumentSource>& sources)> chooseDocumentSource;
    // Shows a modal dialog (exec unless a test steps in).
    std::function<void(QDialog& dialog)> runDialog;
};

// Where another editor's field buttons differ (the nested-record editor's); by default the main
// editor's.
struct FieldButtonRules {
    // "Обзор": the editor's own choosers by the field's action code; true when the code was one
    // of theirs.
    std::function<bool(int code, const QString& action)> browse;
    // "Выбор": the certificate chooser; unset, the button does nothing.
    std::function<void(int code)> choose;
    // A record field finds its text field in every schema version (the main editor's from
    // version 3 on, and its statements).
    bool recordFieldsInEveryVersion = false;
};

class FieldActions : public QObject {
    Q_OBJECT
public:
    FieldActions(CellEditing& editing, QObject* parent = nullptr);
    ~FieldActions() override;

    CellEditing& editing() const { return editing_; }
    document::Document& doc() const { return editing_.doc(); }
    FieldActionServices& services() { return services_; }
    // The pages give the tabs; without them no tab is selected.
    void setPages(pages::SectionPages* pages);
    // The tabs of another window (a nested-record editor's) without pages.
    void setTabs(QTabBar* tabs);
    // The pages joined last; nullptr once they are gone.
    pages::SectionPages* pages() const;
    // The section key and the caption of the selected tab; empty without one.
    QString selectedTag() const;
    QString selectedCaption() const;

    // ---- Field buttons -----------------------------------------------------------------------

    FieldButtonRules& buttonRules() { return buttonRules_; }

    // The button beside a field of kind "Обзор", "Исправить", "Шрифт" or "Цвет".
    void RunFieldButton(int code);

    // ---- Files of cells, folders and the ZIP archive -------------------------------------
    // The cell editing's file columns call the first three; a test may stand in for them.

    // One or several files for a file cell; the new cell text ("|" between files in one cell,
    // or "/***/" before every entry of files spread over rows). Sets SeveralFilesPicked.
    // Refused files never wipe the files the cell already names.
    virtual QString AttachFilesToCell(const QString& current, bool severalPerCell, int kind);
    // Picture files for a cell of the further ZIP files: one path, or for several the folder
    // and the names separated by NUL characters. Each file is checked.
    virtual QString PickRasterFile(const QString& current, bool allowSeveral = true);
    // A folder for a path field (code its element code) or a table cell (code negative).
    virtual QString PickFolderSetting(const QString& current, bool forField, int code);
    // The ZIP archive of the field "XMLПутьКФайлуZIP": a save dialog, the archive to be packed
    // may not exist yet.
    void PickZipArchive(int code);

    // ---- Phrase and template menus ------------------------------------------------------------

    // Opens "КРНаименование", "ОУВидИспользования", "АдресУчастка" or "Техплан" for the field
    // `code` at the global position; with `templates` after the template list was loaded into it.
    void showPopupMenu(const QString& menu, int code, bool templates, int x, int y);
    // Loads the text templates into the plan's menu (kind empty) or the act's.
    void LoadTemplateMenu(const QString& kind);
    // "Техплан" is the menu of that name of the pages' window; nullptr for another name.
    QMenu* menu(const QString& name) const;
    int PopupFieldCode = document::NoElement;
    QStringList TemplateList; // the entries of the template menus, item i = entry i
    void Техплан1_Click(int index);
    void КРНаименование1_Click(int index);
    void ОУВидИспользования1_Click(int index);
    void АдресУчастка1_Click(int index);

    // ---- Copying --------------------------------------------------------------------------------

    // The copy command: from another copy of the section (docxml false) or, with docxml, the
    // details of a record from elsewhere in the project.
    void CopyFrom(bool docxml = false);
    // The details copy into a record field (tableRow -1; a display field stands for its record
    // field, and `code` is changed to it) or a row of a details table, of this window or, given
    // one, of a nested-record editor's window. The main window's records are offered, and an
    // editor's own after them; the chosen one goes to the target window's edit command as a
    // copy. Run on the main window's actions: the list and the source chooser are its own.
    void CopyDocumentDetails(int& code, int tableRow, FieldActions* nestedEditor = nullptr);
    std::vector<DocumentSource> DocumentSourceList;
    // The entry a details copy chose (DialogMode); nullptr when it names none. In an editor's
    // window, the main window's entry.
    const DocumentSource* chosenDocumentSource() const;
    // The main window's actions, through which the details copy of an editor's window runs;
    // nullptr (the default) in the main window.
    void setMainActions(FieldActions* main) { mainActions_ = main; }

    // ---- Symbols ------------------------------------------------------------------------------

    // The symbol window (frmSim): the chosen symbol's text, nothing when cancelled.
    std::optional<QString> chooseSymbol();
    // Puts the symbol where the focus was: into every selected cell of a table, or at the
    // caret of the focused control.
    void ВставитьСИМВ(const QString& symbol);
    int ChosenSymbolIndex = 0;

    // A modal dialog of these actions: exec, or the services' runDialog when a test gives one.
    void runDialog(QDialog& dialog);

private:
    struct Tab {
        QString tag;
        QString caption;
    };
    QList<Tab> tabs() const;
    int selectedTab() const; // -1 without tabs
    QString programFolder() const;
    QObject* active() const;
    int activeCode() const;
    void status(const QString& text) const;
    // A picked file that can be used: not empty (else `noFileText` is shown), no forbidden
    // character in its name, present on disk (else `missingText`).
    bool usablePickedFile(const QString& path, const QString& noFileText, const QString& missingText) const;
    void markModified();
    void chooseTemplate(int code, const QString& text0);
    void editRecord(int code, int copy);
    void openTemplateFile(const QString& name, bool newWindow);
    void replaceSelection(int code, const QString& text);
    QMenu* makeMenu(const QString& name);
    void fillMenu(QMenu* m, const QStringList& items);
    // Copying between copies: one field or one table; false when the run ends.
    struct CopyRun;
    bool copyField(CopyRun& run, int row);
    bool copyTable(CopyRun& run, int row);
    void writeField(CopyRun& run, int row, const QString& value);
    // The sources of the window `w` (this one or an editor's) into DocumentSourceList; the
    // target, when it lies in `w`, is no source of itself.
    void gatherSources(FieldActions& w, bool editorWindow, int targetCode, int targetRow, bool targetHere,
                       const QString& normalKind);
    bool insertIntoTable(document::FlexGrid& g, const QString& symbol);
    void insertAtCaret(QObject* target, const QString& symbol);

    CellEditing& editing_;
    FieldActionServices services_;
    FieldButtonRules buttonRules_;
    QPointer<pages::SectionPages> pages_;
    QPointer<QTabBar> tabBar_;
    QPointer<QMenu> planMenu_, actMenu_, addressMenu_;
    FieldActions* mainActions_ = nullptr;
};

// The normal form of a record kind: the five document kinds that copy onto each other all
// give "Document"; any other kind is its own.
QString NormalRecordKind(const QString& kind);

// The template file of the plan ("temp.txt") or of the act ("tempAct.txt") in the program folder.
QString templateFileName(bool act);
// TemplateList of a template menu from its file's text: the templates, cut at every run of two
// or more CR LF, then "-" and "Редактировать шаблон"; for the plan "Расчет по умолчанию" first.
// An entry may be empty (a file that is empty or begins with an empty line); it keeps its
// place and its menu item is hidden.
QStringList templateMenuList(const QString& fileText, bool plan);

// The attachment check lives with the definitions, where the electronic document reaches it.
using definitions::IsAttachmentTypeAllowed;

// The field actions of the program's document, made on first use over cellEditing().
FieldActions& fieldActions();

// Joins the actions to the pages (their tabs; the pages reach the field buttons and the popup
// menus through the cell editing, their host), and the main window's toolbar and caption to
// the cell editing.
void connectFieldActions(FieldActions& actions, pages::SectionPages& pages);

} // namespace kvx::editor::fields
