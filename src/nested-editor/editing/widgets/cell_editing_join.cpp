/*
 * Adapts the main editor's cell editing and field actions to one nested record. joinCellEditing
 * sets their services and rules to lambdas bound to the record, then enters the pair in a map
 * keyed by the record's address. The look-up functions read that map, so they find nothing before
 * the join. The lambdas hold references, so the record must stay alive as long as one of them can
 * be called.
 */
#include "nested-editor/editing/widgets/cell_editing_join.h"

#include "address/widgets/frm_adres.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/numbers.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_settings.h"
#include "settings/classifier_combo.h"

#include <QComboBox>
#include <QHash>
#include <QPointer>

#include <memory>

namespace kvx::nested_editor::editing {

using editor::fields::CellEditing;

namespace {

// Guarded pointers that own nothing: each turns null when its object is destroyed, so an entry
// left in the map yields nullptr and not a dangling address.
struct Joined {
    QPointer<CellEditing> editing;
    QPointer<editor::fields::FieldActions> actions;
};

QHash<const NestedRecord*, Joined>& joined()
{
    static QHash<const NestedRecord*, Joined> map;
    return map;
}

} // namespace

QStringList RecordClassifierSource::sIdSprM() const
{
    return record_.sIdSprM();
}

QStringList RecordClassifierSource::sKodXMLM() const
{
    return record_.sKodXMLM();
}

QStringList RecordClassifierSource::sTSprM() const
{
    return record_.sTSprM();
}

void joinCellEditing(CellEditing& editing, editor::fields::FieldActions& actions, NestedRecord& record,
                     const NestedWindowParts& parts)
{
    editor::fields::CellEditingServices& s = editing.services();
    s.statusText = parts.status;
    s.refreshCaption = parts.refreshCaption;
    s.nestedEditor = parts.nestedEditor;
    // Shared ownership keeps the source alive as long as the lambda that captures it, copies of
    // that lambda included. The source itself only refers to the record.
    auto source = std::make_shared<RecordClassifierSource>(record);
    s.findComboEntry = [&record, source](QComboBox* combo, const QString& caption, const QString& classifier) {
        settings::FindComboEntry(combo, caption, classifier, record.parameters().filtrDoc, source.get());
    };
    editor::fields::CellEditingRules& rules = editing.rules();
    rules.rounding = nestedRoundedCellText;
    rules.classifierCode = [&record](const QString& text, const QString& list) {
        return FindInClassifier(record, text, list);
    };
    rules.fileColumnKind = nestedFileColumnKind;
    rules.severalFilesPerCell = [](const QString&, const QString&) { return false; };
    rules.recordColumn = nestedRecordColumn;
    rules.restyleShiftedCells = false;
    rules.everyKeyOpensRecord = true;
    rules.committedText = nestedCommittedCellText;
    // The window's own actions serve its file columns' choosers (their status goes to its SB1),
    // its tab captions and its symbol command; the editing reaches them itself.
    editing.setActions(&actions);
    actions.setTabs(parts.tabs);
    // The address dialog reads the program's classifiers: it works on the main document.
    s.addressDialog = [](const address::AddressDialogRequest& request) {
        return address::ShowAddressDialog(editor::fields::cellEditing().doc(), request);
    };
    // The next nesting level: the window's own edit command.
    rules.editCommand = [&editing, &actions, &record](bool& copy) { editNextLevel(editing, actions, record, copy); };
    // The details copy runs through the main window's, which offers its records and this
    // window's.
    actions.setMainActions(&editor::fields::fieldActions());
    editor::fields::FieldButtonRules& buttons = actions.buttonRules();
    buttons.recordFieldsInEveryVersion = true;
    // Calling an empty std::function throws, so a window without a status function gets one that
    // does nothing.
    const editor::fields::StatusText status = parts.status ? parts.status : [](const QString&) {};
    buttons.browse = [&record, status](int code, const QString& action) {
        return RunNestedBrowse(record, code, action, status);
    };
    buttons.choose = [&record](int code) { records::ChooseCertificate(record, code); };

    joined().insert(&record, {&editing, &actions});
    // The record's address is captured as a bare key and is not dereferenced, so the entry can be
    // removed even when the record is already gone.
    QObject::connect(&editing, &QObject::destroyed, [rec = &record] { joined().remove(rec); });
}

CellEditing* joinedCellEditing(const NestedRecord& record)
{
    // For an unknown record value() returns a default Joined with null pointers and adds no entry
    // to the map.
    return joined().value(&record).editing.data();
}

editor::fields::FieldActions* joinedFieldActions(const NestedRecord& record)
{
    return joined().value(&record).actions.data();
}

void fillColumnLists(CellEditing& editing, const NestedRecord& record)
{
    for (int j = 0; j < int(record.ICmm().size()); ++j) {
        // One index j serves ICmm, idCSTM and the editors. A column is skipped unless its ICmm
        // entry gives 10 and its editor exists.
        if (frame::LeadingNumber(record.ICmm()[j]) != 10 || !editing.CmTExists(j))
            continue;
        QComboBox* list = editing.CmT(j);
        list->clear();
        list->addItems(classifierListEntries(record, record.idCSTM().value(j)));
        // Qt selects the first item added to an empty combo box; -1 takes that back, so no entry
        // looks chosen.
        list->setCurrentIndex(-1);
    }
}

} // namespace kvx::nested_editor::editing
