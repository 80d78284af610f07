/*
 * Decides which fields of a nested record are enabled from the values of a few deciding fields,
 * and carries the decision to the record and its view. fieldAvailability runs numbered rules,
 * either the one belonging to a changed field or those of the shown section, and collects their
 * effects without changing the record. applyFieldAvailability then stores the effects as control
 * states and passes them to the view. Because the record stays unchanged during a run, rules that
 * depend on each other share their decisions through the Rules object, and the order in which they
 * run matters.
 */
#include "nested-editor/editing/field_availability.h"

#include "document/element_codes.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_rules.h"

#include <QHash>

#include <functional>

namespace kvx::nested_editor::editing {

using document::DependentFieldEffects;
using document::FieldAvailability;
using document::ShownCopy;
namespace kinds = document::kinds;

namespace {

// These seven ids are the deciding fields of rules 0 to 6, in the order listed in decidingField().
const QString SnilsBox = QStringLiteral("GroupSnils/XMLTextNode");
const QString MapBox = QStringLiteral("InputData/Documents/Document/AdditionalMap/XMLTextNode");
const QString NoFloorsBox = QStringLiteral("PositionInObject/XMLTextNode");
const QString StatementKind = QStringLiteral("StatementGKN/Type");
const QString Basis = QStringLiteral("StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode");
const QString Delivery = QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode");
const QString CopyDelivery = QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode");

// Rule 7 cuts this tail off the electronic box's id to find the fields beside it, so it must match
// the end of that id exactly.
const QString ElectronicTail = QStringLiteral("Quantity/Qua1:Electronically");

// A new rule needs this number raised together with a deciding field in decidingField() and a case
// in run().
constexpr int RuleCount = 8;

QString id(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// No list passed here contains an empty text, so an empty v matches nothing.
bool oneOf(const QString& v, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* x : values)
        if (v == QStringView(x))
            return true;
    return false;
}

// One object serves one computation. It reads the record, remembers the value states decided so
// far and gathers the effects in out; reusing it for another run would mix in the earlier
// decisions.
class Rules {
public:
    explicit Rules(const NestedRecord& record) : record_(record), electronic_(electronicBox()) {}

    // The rule whose deciding field is `fieldId` (letter case counts), -1 for none.
    int ruleOf(const QString& fieldId) const
    {
        for (int rule = 0; rule < RuleCount; ++rule)
            if (fieldId == decidingField(rule))
                return rule;
        return -1;
    }

    // The id of rule 7 depends on the kind of record, so it is kept per object, whereas the other
    // seven are the same for all records.
    const QString& decidingField(int rule) const
    {
        static const QString* const ids[] = {&SnilsBox, &MapBox,   &NoFloorsBox, &StatementKind,
                                             &Basis,    &Delivery, &CopyDelivery};
        return rule < 7 ? *ids[rule] : electronic_;
    }

    void runForCode(int code)
    {
        // Codes whose row lies outside the record are ignored, as are fields that decide nothing.
        const int row = document::fieldRowOf(code);
        if (row < 0 || row >= int(record_.sIM().size()))
            return;
        const int rule = ruleOf(record_.sIM()[row]);
        if (rule >= 0)
            run(rule, row, document::copyOf(code));
    }

    void run(int rule, int decidingRow, int copy)
    {
        // Each rule reads its deciding field afresh: a value left by another rule never counts.
        const QString v = read(decidingRow, copy);
        // v is "1" or "0" for a check box, a classifier code for other fields, and empty when the
        // deciding field is itself disabled. An empty v equals neither "1" nor "0", so rules 0, 1,
        // 2 and 7 then switch off their whole run, not just one side of it.
        switch (rule) {
        case 0: {
            // Ticked, only the SNILS row is enabled; unticked, every other row of the run is.
            const int snils = row(u"GroupSnils/SNILS");
            forRun(
                u"GroupSnils/SNILS", u"GroupSnils/Document/XMLText",
                [&](int r) { return r == snils ? v == u"1" : v == u"0"; }, copy, Parts::Labels);
            break;
        }
        case 1:
            forRun(
                u"InputData/Documents/Document/AdditionalMap/Scale",
                u"InputData/Documents/Document/AdditionalMap/DateUpdate", [&](int) { return v == u"1"; }, copy,
                Parts::Labels);
            break;
        case 2: {
            // The plans row splits the run: rows up to and including it belong to the ticked box,
            // the rows after it to the unticked one. The run ends at the levels table if the
            // record has one, else at the single level's field.
            const int plans = row(u"PositionInObject/Position/Plans");
            const char16_t* last = row(u"PositionInObject/Levels") >= 0 ? u"PositionInObject/Levels"
                                                                        : u"PositionInObject/Level/Position/XMLText";
            forRun(
                u"NotXML_PositionInObject/Position/@NumberOnPlan", last,
                [&](int r) { return r <= plans ? v == u"1" : v == u"0"; }, copy, Parts::Tables);
            break;
        }
        case 3: {
            // Two rows cut the run into three parts. Code "1" enables the rows before the Flat
            // row, "2" or "4" those from Flat up to the one before NumberRegFolder, and "3"
            // NumberRegFolder alone.
            const int change = row(u"StatementGKN/Statement/StatementGKU/GKUIS/Flat");
            const int mainNumber = row(u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder");
            forRun(
                Basis, u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder",
                [&](int r) {
                    if (r < change)
                        return v == u"1";
                    if (r < mainNumber)
                        return oneOf(v, {u"2", u"4"});
                    return v == u"3";
                },
                copy, Parts::Tables);
            // Delivery is needed for every chosen kind but "3". It is decided after the run so
            // that, should the run have covered the same row, this later entry overrides it.
            if (const int list = row(Delivery); list >= 0) {
                FieldAvailability a;
                a.code = document::elementCode(copy, list);
                a.value = a.caption = a.hint = !v.isEmpty() && v != u"3";
                decide(a);
            }
            // Basis and Delivery decide further fields, so their rules must follow once their own
            // state is settled. If kind "3" has just disabled Delivery in copy 1, its rule reads
            // an empty value and switches its fields off.
            rerun(Basis);
            rerun(Delivery);
            break;
        }
        case 4:
            forRun(
                u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other",
                u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other", [&](int) { return v == u"Other"; },
                copy, Parts::Labels);
            break;
        case 5: {
            const auto rowOf = [this](const char16_t* x) { return row(x); };
            const int email = rowOf(u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail");
            const int name = rowOf(u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU");
            const int address = rowOf(u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC");
            const int extra = rowOf(u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AdditionalCopy");
            // Each named row has its own list of ways of delivery; the rest of the run is enabled
            // for any code but "3". With "MFC" the name, address and additional copy rows are on
            // and the e-mail row is off; with "PostAddress" the name row goes off too.
            forRun(
                u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail",
                u"StatementGKN/Statement/StatementGKU/Delivery/ReceiptPostAddress",
                [&](int r) {
                    if (r == email)
                        return v == u"LinkEmail";
                    if (r == name)
                        return oneOf(v, {u"OKU", u"MFC"});
                    if (r == address)
                        return oneOf(v, {u"PostAddress", u"MFC"});
                    if (r == extra)
                        return oneOf(v, {u"OKU", u"PostAddress", u"MFC"});
                    return !v.isEmpty() && v != u"3";
                },
                copy, Parts::Tables);
            // The copy's way of delivery has a rule of its own, which is run again after this one
            // has settled its rows.
            rerun(CopyDelivery);
            break;
        }
        case 6: {
            const int name = row(u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy");
            const int address = row(u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy");
            // "RefusalMFC" enables both name and address, "RefusalNameOKU" only the name and
            // "RefusalPostAddress" only the address. Rows between them need just some code.
            forRun(
                u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy",
                u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy",
                [&](int r) {
                    if (r == name)
                        return oneOf(v, {u"RefusalNameOKU", u"RefusalMFC"});
                    if (r == address)
                        return oneOf(v, {u"RefusalPostAddress", u"RefusalMFC"});
                    return !v.isEmpty();
                },
                copy, Parts::Tables);
            break;
        }
        case 7: {
            // The box's own prefix: the kind's key and "/GKN1:" or "/".
            const QString prefix = electronic_.chopped(int(ElectronicTail.size()));
            // Quantities of originals and copies are enabled only while the electronic box is
            // unticked. The buttons of record fields in this run are left as they are.
            forRun(
                prefix + QStringLiteral("Quantity/Qua1:Original/@Quantity"),
                prefix + QStringLiteral("Quantity/Qua1:Copy/@QuantitySheet"), [&](int) { return v == u"0"; }, copy,
                Parts::ValuesAndLabels);
            break;
        }
        default: break;
        }
    }

    // Effects stand in the order they were decided. The same code may occur more than once, and
    // the last entry must win, so the order has to be kept when they are applied.
    DependentFieldEffects out;

private:
    // Which parts a rule sets: parts 0 to 2 always, the button of a record field unless only
    // the labels, and in the table rules the fixed cells' colour (the cell editors hidden).
    enum class Parts { ValuesAndLabels, Labels, Tables };

    QString electronicBox() const
    {
        // Only the section key of the first row is used to find the box; a record without rows has
        // none.
        return record_.sRM().isEmpty() ? QString() : electronicFormId(record_.sRM().first());
    }

    int row(const QString& fieldId) const { return record_.НомерЗакладки(fieldId); }
    int row(const char16_t* fieldId) const { return row(id(fieldId)); }

    // The value part's enabled state: as decided in this run, else as kept on the record.
    bool valueEnabled(int code) const
    {
        // The record still holds the state from before this run, so a decision made by an earlier
        // rule has to take precedence over it.
        const auto it = decided_.constFind(code);
        return it != decided_.cend() ? *it : record_.controlState(code, 0).enabled;
    }

    QString read(int decidingRow, int copy) const
    {
        const int code = document::elementCode(copy, decidingRow);
        // A disabled deciding field counts as having no value, whatever it still shows.
        if (!valueEnabled(code))
            return {};
        const QString& kind = record_.sEM()[decidingRow];
        // The cast is there because the element is reached through the non-const document; nothing
        // is changed through it here.
        const document::ElementHandle e = const_cast<NestedRecord&>(record_).document().Элемент(code, 0);
        if (kind == kinds::CheckYes || kind == kinds::CheckNo)
            return e.checked() ? QStringLiteral("1") : QStringLiteral("0");
        // The rules compare codes, so the shown text is first looked up in the classifier of the
        // field's row.
        return FindInClassifier(record_, e.text(), record_.idCSM()[decidingRow]);
    }

    void decide(const FieldAvailability& a)
    {
        // Entries without a value part, such as separators, leave no trace for later rules.
        if (a.value)
            decided_.insert(a.code, *a.value);
        out.fields.push_back(a);
    }

    // Asks enabled() for each row from one field to the other, both included, and records the
    // parts the rule covers. The run follows the record's row order, so fields placed between the
    // two ends are covered as well.
    template <typename From, typename To>
    void forRun(const From& from, const To& to, const std::function<bool(int)>& enabled, int copy, Parts parts)
    {
        const int a = row(from), b = row(to);
        // If either end is missing the whole run is dropped, and no row is enabled or disabled.
        if (a < 0 || b < 0)
            return;
        for (int r = a; r <= b; ++r) {
            const bool on = enabled(r);
            const QString& kind = record_.sEM()[r];
            FieldAvailability f;
            f.code = document::elementCode(copy, r);
            // A separator's line has no enabled state; only its labels change.
            if (kind != kinds::Separator)
                f.value = on;
            f.caption = f.hint = on;
            if (parts != Parts::ValuesAndLabels && kind == kinds::Record)
                f.button = on;
            if (parts == Parts::Tables) {
                if (kind == kinds::Table)
                    f.headerGrey = !on;
                // This flag belongs to the effects as a whole: a single row of a table rule sets
                // it, even when the row is being enabled.
                out.hideCellEditors = true;
            }
            decide(f);
        }
    }

    // The rule of `fieldId` again, as a new run on copy 1.
    void rerun(const QString& fieldId)
    {
        // The row number itself serves as the element code here, which is why the new run is on
        // copy 1.
        if (const int r = row(fieldId); r >= 0)
            runForCode(r);
    }

    // Must stay declared before electronic_: members are initialised in this order, and
    // electronicBox() reads record_.
    const NestedRecord& record_;
    const QString electronic_;
    QHash<int, bool> decided_;
};

} // namespace

// Without a valid selected tab the section key is empty and the copy is 1.
ShownCopy shownCopy(const NestedRecord& record)
{
    const int tab = record.view().selectedTab();
    if (tab < 0 || tab >= int(record.tabs().size()))
        return {QString(), 1};
    const RecordTab& t = record.tabs()[tab];
    return {t.tag, t.copy()};
}

// A code other than 0 runs only the rule of that field, with the reruns it causes. Code 0 runs the
// rules whose deciding field lies in the shown section, on the shown copy.
DependentFieldEffects fieldAvailability(const NestedRecord& record, int code, const ShownCopy& shown)
{
    Rules rules(record);
    if (code != 0) {
        rules.runForCode(code);
        // out is a member, not a local variable, so without the move it would be copied.
        return std::move(rules.out);
    }
    const int copy = shown.copy < 1 ? 1 : shown.copy;
    const int section = record.definitions().НомерРаздела(shown.sectionKey);
    // An unknown section, or a copy that has not been added, has no fields to decide, and the
    // effects stay empty.
    if (section < 0 || !record.document().sectionCopies().added(section, copy))
        return std::move(rules.out);
    // Ascending order matters: the statement's kind is rule 3 and decides Basis and Delivery,
    // which rules 4 and 5 read next on the shown copy.
    for (int rule = 0; rule < RuleCount; ++rule) {
        const int r = record.НомерЗакладки(rules.decidingField(rule));
        if (r < 0 || record.sRM()[r] != shown.sectionKey)
            continue;
        rules.run(rule, r, copy);
    }
    return std::move(rules.out);
}

void applyFieldAvailability(NestedRecord& record, const DependentFieldEffects& effects)
{
    for (const FieldAvailability& f : effects.fields) {
        // The position in this array is the part number used by the control states: 0 value, 1
        // caption, 2 hint, 3 button. A part without a decision keeps its stored state.
        const std::optional<bool>* parts[] = {&f.value, &f.caption, &f.hint, &f.button};
        for (int part = 0; part < 4; ++part) {
            if (!*parts[part])
                continue;
            // The state is read first and written back with only enabled changed, so whatever else
            // it holds survives.
            ControlState s = record.controlState(f.code, part);
            s.enabled = **parts[part];
            record.setControlState(f.code, part, s);
        }
    }
    // The view gets the full effects, since the grey table headers and the hiding of cell editors
    // are not stored in the loop above.
    record.view().applyAvailability(effects);
}

void updateFieldAvailability(NestedRecord& record, int code)
{
    // All decisions are complete before the first is stored, so no rule sees a half-updated
    // record.
    applyFieldAvailability(record, fieldAvailability(record, code, shownCopy(record)));
}

} // namespace kvx::nested_editor::editing
