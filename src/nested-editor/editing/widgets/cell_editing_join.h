#pragma once
// Joining a nested-record window's cell editing to its record: the main editor's CellEditing
// and FieldActions work on the window's document, with the window's status bar, caption, tab
// strip and next nesting level, and the nested rules of rounding and classifier look-up (the
// grids' events reach it through the window's own handlers). The column lists of the list
// editors are filled from the window's list rows (ОткрытьСпискиТаблиц).
//
//     NestedWindowParts parts{ts1, [this](const QString& t) { showStatus(t); }, ...};
//     editing::joinCellEditing(*cellEditing_, *fieldActions_, record_, parts);

#include "editor/fields/field_file_choice.h"
#include "nested-editor/nested_editor_parameters.h"
#include "settings/classifier_picker.h"

#include <QString>

#include <functional>

class QTabBar;
class QWidget;

namespace kvx::editor::fields {
class CellEditing;
class FieldActions;
} // namespace kvx::editor::fields

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// The classifier picker over the window's own list rows.
class RecordClassifierSource final : public settings::NestedClassifierSource {
public:
    explicit RecordClassifierSource(const NestedRecord& record) : record_(record) {}
    QStringList sIdSprM() const override;
    QStringList sKodXMLM() const override;
    QStringList sTSprM() const override;

private:
    const NestedRecord& record_;
};

struct NestedWindowParts {
    QTabBar* tabs = nullptr;
    std::function<void(const QString&)> status; // the first panel of SB1
    std::function<void()> refreshCaption;       // ЗаголовокОкна
    std::function<NestedEditorOutcome(const NestedEditorParameters&)> nestedEditor;
};

void joinCellEditing(editor::fields::CellEditing& editing, editor::fields::FieldActions& actions, NestedRecord& record,
                     const NestedWindowParts& parts);

// The cell editing and the field actions joined to a record; nullptr when none are (or they
// are gone).
editor::fields::CellEditing* joinedCellEditing(const NestedRecord& record);
editor::fields::FieldActions* joinedFieldActions(const NestedRecord& record);

// The window's edit command (Редактирование). With the edit targets of the cell editing set
// to a field of kind "Исправить" and its text field: the record it holds in a deeper window
// (titled by the tab and the field's caption, given the field's document filter), or its
// address in the address dialog (modes by the kind; "Адрес01" with the prefixed root of the
// field's id, plain "Адрес" as the old field list). Otherwise the record cell of the table
// under the open cell editor (or of the record's first field): the main editor's record-cell
// routine with this window's filter, or, for an address column, the dialog in mode 1 with the
// Address root written as Location. With `copy` the chosen details copy's XML goes in. The
// availability rules run after the field path and the address paths.
void editNextLevel(editor::fields::CellEditing& editing, editor::fields::FieldActions& actions, NestedRecord& record,
                   bool copy);

// The browse fields' own choosers. The applied file: the main window's XML file choice with
// this window's title, filters and the pictures preselected, stored with its full path. A
// raster: from the field's folder or the remembered picture folder; kind "" the picture
// formats, "pxz" the document images, another extension its images; a file of the program's
// "Растры" stored by its name.
void ChooseAppliedFile(NestedRecord& record, int code, const editor::fields::StatusText& status);
editor::fields::FieldFileChoice rasterFileChoice(const QString& kind);
void ChooseRasterFile(NestedRecord& record, int code, const QString& kind, const editor::fields::StatusText& status);
// The browse action codes the window chooses itself ("pdf", "pxz", "6", "12"); false for any
// other, which the main editor's button serves (a folder, a template).
bool RunNestedBrowse(NestedRecord& record, int code, const QString& action, const editor::fields::StatusText& status);

// Fills every list editor `CmT` of the record's list columns with its classifier's entries.
void fillColumnLists(editor::fields::CellEditing& editing, const NestedRecord& record);

} // namespace kvx::nested_editor::editing
