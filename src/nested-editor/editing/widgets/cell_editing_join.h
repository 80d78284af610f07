#pragma once
// Joining a nested-record window's cell editing to its record: the main editor's CellEditing
// and FieldActions work on the window's document, with the window's status bar, caption, tab
// strip and next nesting level, and the nested rules of rounding and classifier look-up (the
// grids' events reach it through the window's own handlers). The column lists of the list
// editors are filled from the window's list rows (ОткрытьСпискиТаблиц).
//
//     NestedWindowParts parts{ts1, [this](const QString& t) { showStatus(t); }, ...};
//     editing::joinCellEditing(*cellEditing_, *fieldActions_, record_, parts);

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

// The cell editing joined to a record; nullptr when none is (or it is gone).
editor::fields::CellEditing* joinedCellEditing(const NestedRecord& record);

// Fills every list editor `CmT` of the record's list columns with its classifier's entries.
void fillColumnLists(editor::fields::CellEditing& editing, const NestedRecord& record);

} // namespace kvx::nested_editor::editing
