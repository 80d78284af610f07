/*
 * Answers the questions the nested-record editor meets while a record is edited: which fields are
 * open, which fields start an availability check, and what a key or an edit command means. Only
 * applyKindPersonalRule changes anything, through the record's control states and its view. The
 * other functions read their arguments and return a result, leaving the action to the caller. For
 * a key press, formKeyCommand gives the command and keyUsedUp tells whether that command consumes
 * the key.
 */
#include "nested-editor/record_rules.h"

#include "document/document.h"
#include "nested-editor/nested_record.h"

#include <initializer_list>

namespace kvx::nested_editor {

namespace {

// These numbers match the Windows virtual-key codes. A letter has one code whatever its case, and
// F1 to F12 run without a gap from 112 to 123, which lets keyOpensRecord test them as a range.
constexpr int KeyBackspace = 8;
constexpr int KeyCapsLock = 20;
constexpr int KeyEscape = 27;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyC = 67;
constexpr int KeyS = 83;
constexpr int KeyV = 86;
constexpr int KeyF1 = 112;
constexpr int KeyF9 = 120;
constexpr int KeyF12 = 123;

const char16_t* const OfficeGroup[] = {
    u"Requests_GZK_Realty/Organization_RR/Name_RR", u"Requests_GZK_Realty/Organization_RR/INN_RR",
    u"Requests_GZK_Realty/Organization_RR/KPP_RR",  u"Requests_GZK_Realty/Organization_RR/OGRN_RR",
    u"Requests_GZK_Realty/Organization_RR/Code_RR", u"Requests_GZK_Realty/Paper",
};
const char16_t* const DeliveryGroup[] = {
    u"Requests_GZK_Realty/Kind_Delivery",
    u"Requests_GZK_Realty/Recipient",
    u"Requests_GZK_Realty/Address",
};

// The group's fields: locked values, and captions and hints enabled by `open`.
void setGroup(NestedRecord& record, std::initializer_list<const char16_t*> ids, bool open)
{
    for (const char16_t* id : ids) {
        const int row = record.НомерЗакладки(QString::fromUtf16(id));
        // A field the record does not have is skipped, and the rest of the group is still set.
        if (row < 0)
            continue;
        // The state is read, changed in one flag and written back, so its other settings survive.
        // The value is locked, while parts 1 and 2 are enabled or disabled instead.
        ControlState value = record.controlState(row, 0);
        value.locked = !open;
        record.setControlState(row, 0, value);
        for (int part : {1, 2}) {
            ControlState label = record.controlState(row, part);
            label.enabled = open;
            record.setControlState(row, part, label);
        }
        for (int part = 0; part <= 2; ++part)
            record.view().applyControlState(row, part);
    }
}

} // namespace

// Exactly one of the two groups is open at a time. A ticked box opens the six office fields and
// locks the three delivery fields; an unticked box does the reverse. A record without the box is
// left as it is.
void applyKindPersonalRule(NestedRecord& record)
{
    const int row = record.НомерЗакладки(KindPersonalId);
    if (row < 0)
        return;
    const bool ticked = record.document().Элемент(row, 0).checked();
    // The entries are written out because setGroup takes an initializer list, so a field added to
    // either array must be added to its call as well.
    setGroup(record, {OfficeGroup[0], OfficeGroup[1], OfficeGroup[2], OfficeGroup[3], OfficeGroup[4], OfficeGroup[5]},
             ticked);
    setGroup(record, {DeliveryGroup[0], DeliveryGroup[1], DeliveryGroup[2]}, !ticked);
}

// "Document" gives "Document/Quantity/Qua1:Electronically", while "AttorneyDocument" gives
// "AttorneyDocument/GKN1:Quantity/Qua1:Electronically".
QString electronicFormId(const QString& kindKey)
{
    return kindKey + (kindKey == u"AttorneyDocument" ? QStringLiteral("/GKN1:") : QStringLiteral("/"))
           + QStringLiteral("Quantity/Qua1:Electronically");
}

bool checkRunsAvailability(const NestedRecord& record, int row)
{
    if (row < 0 || row >= int(record.sIM().size()))
        return false;
    const QString& id = record.sIM()[row];
    // With schema version code 2 these three ids do not return true here and go on to the test
    // below.
    if ((id == u"PositionInObject/XMLTextNode" || id == u"InputData/Documents/Document/AdditionalMap/XMLTextNode"
         || id == u"GroupSnils/XMLTextNode")
        && qint16(record.definitions().SchemaVersionCode) != 2)
        return true;
    // Only the first key in the list is used to form the id, and the empty test must come first
    // because first() needs an entry.
    return !record.sRM().isEmpty() && id == electronicFormId(record.sRM().first());
}

bool comboRunsAvailability(const QString& fieldId)
{
    return fieldId == u"StatementGKN/Type"
           || fieldId == u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode"
           || fieldId == u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"
           || fieldId == u"StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode";
}

bool cleanedOnLeave(const QString& kind)
{
    return kind != u"Обзор" && kind != u"Пароль" && kind != u"Выбор";
}

// The shift value is matched as a whole, so a combination such as 3 gives no command. Delete
// removes rows when a grid has the focus and otherwise gives the same command as Backspace.
KeyCommand formKeyCommand(int keyCode, int shift, bool gridFocus, bool settingsMode)
{
    switch (shift) {
    case 0:
        switch (keyCode) {
        case KeyEscape: return KeyCommand::Unload;
        case KeyF9: return settingsMode ? KeyCommand::None : KeyCommand::Calculate;
        case KeyF1: return KeyCommand::Help;
        case KeyInsert: return gridFocus ? KeyCommand::InsertRows : KeyCommand::None;
        case KeyDelete: return gridFocus ? KeyCommand::DeleteRows : KeyCommand::RemoveCertificate;
        case KeyBackspace: return KeyCommand::RemoveCertificate;
        default: return KeyCommand::None;
        }
    case 2:
        if (keyCode == KeyInsert || keyCode == KeyC)
            return KeyCommand::Copy;
        if (keyCode == KeyV)
            return KeyCommand::PasteByBox;
        return keyCode == KeyS ? KeyCommand::Save : KeyCommand::None;
    case 1:
        if (keyCode == KeyInsert)
            return KeyCommand::PasteItself;
        return keyCode == KeyF12 ? KeyCommand::Save : KeyCommand::None;
    default: return KeyCommand::None;
    }
}

// RemoveCertificate is reported as not used up, so Delete and Backspace can still act as ordinary
// editing keys. A command added later counts as used up unless it is listed here.
bool keyUsedUp(KeyCommand command)
{
    switch (command) {
    case KeyCommand::None:
    case KeyCommand::Unload:
    case KeyCommand::RemoveCertificate: return false;
    default: return true;
    }
}

bool keyOpensRecord(int keyCode, int shift, bool typesCharacter)
{
    if (keyCode == KeyEscape || keyCode == KeyCapsLock || (keyCode >= KeyF1 && keyCode <= KeyF12) || shift == 2)
        return false;
    return typesCharacter;
}

// Finds a button and the locked text right after it, from either side. If row 15 is "Исправить"
// and row 16 is read-only, code 15 gives FieldButton and code 16 gives TextOfButton, both with the
// button's code 15. Other codes give an empty target.
EditTarget editCommandTarget(const NestedRecord& record, int code)
{
    if (code < 0)
        return {};
    const QStringList& kinds = record.sEM();
    const QStringList& readOnly = record.redM();
    const int count = int(kinds.size());
    const int row = code % 1000;
    // Rows outside the list count as having no kind and not being locked. The count comes from the
    // kinds alone, so the read-only list must be at least as long.
    auto kindOf = [&](int r) { return r >= 0 && r < count ? kinds[r] : QString(); };
    auto locked = [&](int r) { return r >= 0 && r < count && readOnly[r].trimmed() == u"1"; };
    if (code < count - 1 && kindOf(row) == u"Исправить" && locked((code + 1) % 1000))
        return {EditTarget::FieldButton, code};
    if (code - 1 >= 0 && locked(row) && kindOf((code - 1) % 1000) == u"Исправить")
        return {EditTarget::TextOfButton, code - 1};
    return {};
}

} // namespace kvx::nested_editor
