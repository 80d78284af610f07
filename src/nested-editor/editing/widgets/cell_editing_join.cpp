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
    actions.setTabs(parts.tabs);
    // The file columns' choosers are the window's own (their status goes to its SB1); they
    // start in the program's remembered picture folder.
    s.attachFilesToCell = [&actions](const QString& current, bool oneCell, int kind) {
        return actions.AttachFilesToCell(current, oneCell, kind);
    };
    s.pickRasterFile = [&actions](const QString& current) { return actions.PickRasterFile(current, true); };
    s.pickFolderSetting = [&actions](const QString& current) { return actions.PickFolderSetting(current, false, -1); };

    // The next nesting level: the window's own edit command, titled by its selected tab, and
    // the details copy's chosen entry.
    s.tabCaption = [&actions] { return actions.selectedCaption(); };
    // The address dialog reads the program's classifiers: it works on the main document.
    s.addressDialog = [](const address::AddressDialogRequest& request) {
        return address::ShowAddressDialog(editor::fields::cellEditing().doc(), request);
    };
    s.copySourceText = [&actions] {
        const editor::fields::DocumentSource* chosen = actions.chosenDocumentSource();
        return chosen ? chosen->DisplayText : QString();
    };
    s.copySourceXml = [&actions] {
        const editor::fields::DocumentSource* chosen = actions.chosenDocumentSource();
        return chosen ? chosen->XmlText : QString();
    };
    rules.editCommand = [&editing, &actions, &record](bool& copy) { editNextLevel(editing, actions, record, copy); };
    // The details copy runs through the main window's, which offers its records and this
    // window's; the symbol window is the program's one.
    actions.setMainActions(&editor::fields::fieldActions());
    s.symbolWindow = [&actions] { return actions.chooseSymbol(); };
    s.insertSymbol = [&actions](const QString& symbol) { actions.ВставитьСИМВ(symbol); };
    editor::fields::FieldButtonRules& buttons = actions.buttonRules();
    buttons.recordFieldsInEveryVersion = true;
    const editor::fields::StatusText status = parts.status ? parts.status : [](const QString&) {};
    buttons.browse = [&record, status](int code, const QString& action) {
        return RunNestedBrowse(record, code, action, status);
    };
    buttons.choose = [&record](int code) { records::ChooseCertificate(record, code); };

    joined().insert(&record, {&editing, &actions});
    QObject::connect(&editing, &QObject::destroyed, [rec = &record] { joined().remove(rec); });
}

CellEditing* joinedCellEditing(const NestedRecord& record)
{
    return joined().value(&record).editing.data();
}

editor::fields::FieldActions* joinedFieldActions(const NestedRecord& record)
{
    return joined().value(&record).actions.data();
}

void fillColumnLists(CellEditing& editing, const NestedRecord& record)
{
    for (int j = 0; j < int(record.ICmm().size()); ++j) {
        if (frame::LeadingNumber(record.ICmm()[j]) != 10 || !editing.CmTExists(j))
            continue;
        QComboBox* list = editing.CmT(j);
        list->clear();
        list->addItems(classifierListEntries(record, record.idCSTM().value(j)));
        list->setCurrentIndex(-1);
    }
}

} // namespace kvx::nested_editor::editing
