/*
 * Works out, from a few master values in the document, which other elements become enabled,
 * disabled, greyed or emptied. dependentFieldEffects() makes one Rules object per call, picks the
 * masters for the schema version and hands them to run(), which chooses the rule by field id. A
 * rule reads its master's value, walks a range of table rows and appends an entry per row to
 * `out`, which is moved to the caller. Entries are not merged: an element can appear twice, the
 * later entry being the more specific, so their order carries meaning.
 */
#include "document/dependent_fields.h"

#include "definitions/definition_store.h"

namespace kvx::document {

namespace {

// What a rule sets on the rows it names.
enum Target : unsigned {
    // Bits to be combined: ControlAndCaption | HeaderColour | Button is 13, and set() tests each
    // bit by itself.
    ControlAndCaption = 1,
    ValueOnly = 2,
    HeaderColour = 4, // rows of kind "Таблица"
    Button = 8,       // rows of kind "Исправить"
};

const QString ActCustomer = QStringLiteral("АктВидЗак");
const QString EngineerKind = QStringLiteral("КИТип");
const QString CustomerKind = QStringLiteral("ЗакТип");
const QString NoBuilding = QStringLiteral("ХКадНетЗдания");
const QString Purpose = QStringLiteral("ХНазнЗд");
const QString ObjectKind = QStringLiteral("ХВидОбъекта");
const QString ParkingSpace = QStringLiteral("Машино-место");

class Rules {
public:
    Rules(const Document& doc, bool userChoice)
        : doc_(doc), defs_(doc.definitions()), version_(qint16(defs_.SchemaVersionCode)), choice_(userChoice)
    {}

    void run(const QString& master, int copy)
    {
        if (master == ActCustomer)
            actCustomer(copy);
        else if (master == EngineerKind)
            engineerKind(copy);
        else if (master == CustomerKind)
            customerKind(copy);
        else if (master == NoBuilding)
            version_ < 3 ? noBuildingBox(copy) : noBuildingCombo(copy);
        else if (master == Purpose)
            purpose(copy);
        else if (master == ObjectKind)
            objectKind(copy);
    }

    DependentFieldEffects out;

private:
    int row(const QString& id) const { return defs_.НомерЗакладки(id); }

    // Rows first .. last of the table, both ends given by id; empty unless both are found.
    std::vector<int> range(const QString& first, const QString& last) const
    {
        const int a = row(first), b = row(last);
        std::vector<int> rows;
        if (a < 0 || b < 0)
            return rows;
        // Both ends are included; ends found in reverse order give no rows.
        for (int r = a; r <= b; ++r)
            rows.push_back(r);
        return rows;
    }

    QString text(int copy, int r) const { return readElement(doc_, elementCode(copy, r)).text(); }

    // The master value: "1"/"0" for a check box, the classifier code of a combo's text.
    QString master(const QString& id, int copy) const
    {
        const int r = row(id);
        // A master absent from the table reads as an empty code, which the rules then compare like
        // any other value.
        if (r < 0)
            return {};
        const QString& kind = defs_.FieldKind[r];
        if (kind == kinds::CheckYes || kind == kinds::CheckNo)
            return text(copy, r);
        return defs_.НайтиВКлассификаторе(text(copy, r), defs_.ListName[r], false);
    }

    void set(int copy, int r, bool enabled, unsigned targets)
    {
        FieldAvailability a;
        a.code = elementCode(copy, r);
        if (targets & ControlAndCaption) {
            // A separator gets a caption state only; its value state stays unset.
            if (defs_.FieldKind[r] != kinds::Separator)
                a.value = enabled;
            a.caption = enabled;
        }
        if (targets & ValueOnly)
            a.value = enabled;
        // A range can mix kinds of rows, so a rule passes this bit and the next for the whole
        // range and they take effect only on the kind they fit.
        if ((targets & HeaderColour) && defs_.FieldKind[r] == kinds::Table)
            a.headerGrey = !enabled;
        if ((targets & Button) && defs_.FieldKind[r] == kinds::Record)
            a.button = enabled;
        out.fields.push_back(a);
    }

    // The rows of a range before the row of `split` take `before`, the others `after`.
    void split(int copy, const std::vector<int>& rows, const QString& splitId, bool before, bool after, unsigned t)
    {
        // With rows 10 to 14 and the split at 12, rows 10 and 11 take `before` and rows 12 to 14
        // `after`. If the split row is missing, the whole range takes `before`.
        const int s = row(splitId);
        for (int r : rows)
            set(copy, r, (s < 0 || r < s) ? before : after, t);
    }

    void actCustomer(int copy)
    {
        // An empty code disables the whole range. "1" enables the rows before АктОрг, any other
        // code those from АктОрг on, and the last row needs exactly "4".
        const QString v = master(ActCustomer, copy);
        const int org = row(QStringLiteral("АктОрг"));
        const int foreign = row(QStringLiteral("АктИЮЛСтрана"));
        for (int r : range(QStringLiteral("АктФизЛицо"), QStringLiteral("АктИЮЛСтрана"))) {
            bool e = false;
            if (!v.isEmpty()) {
                // Tested first: the general case below would enable this row for a code such as
                // "2" as well.
                if (r == foreign)
                    e = v == u"4";
                else if (org < 0 || r < org)
                    e = v == u"1";
                else
                    e = v != u"1";
            }
            set(copy, r, e, ControlAndCaption);
        }
    }

    void engineerKind(int copy)
    {
        const QString v = master(EngineerKind, copy);
        const auto rows = range(QStringLiteral("ТЛКИФиз"), QStringLiteral("КИОргОтчество"));
        // Codes other than "1" and "2" disable both halves.
        split(copy, rows, QStringLiteral("КИОрг"), !v.isEmpty() && v == u"1", !v.isEmpty() && v == u"2",
              ControlAndCaption);
    }

    void customerKind(int copy)
    {
        const QString v = master(CustomerKind, copy);
        const auto rows = range(QStringLiteral("ЗакНаим"), QStringLiteral("ЗакДолжность"));
        // With "1" the rows before ЗакПредст are enabled and the rest disabled; any other code
        // enables both halves, an empty one neither. The entry for the country is added after
        // these, so that it is the last word on that row.
        split(copy, rows, QStringLiteral("ЗакПредст"), !v.isEmpty(), !v.isEmpty() && v != u"1", ControlAndCaption);
        // A person has no country of registration: the document's Person holds none.
        if (const int country = row(QStringLiteral("ЗакСтрана")); country >= 0 && v == u"1")
            set(copy, country, false, ControlAndCaption);
    }

    void noBuildingBox(int copy)
    {
        out.hideCellEditors = true;
        // Only "1" disables the numbers; an empty or unreadable value leaves them enabled.
        const bool e = master(NoBuilding, copy) != u"1";
        for (int r : range(QStringLiteral("ХКадНомерЗУ"), QStringLiteral("ХКадНомерРанееЗУ")))
            set(copy, r, e, ControlAndCaption | HeaderColour);
    }

    void noBuildingCombo(int copy)
    {
        out.hideCellEditors = true;
        // "0" enables the first row alone, "-1" the rows after it up to ХКадНомерРанееЗУ, "1" the
        // rest of the range, and an empty code nothing. Without the row ХКадНомерРанееЗУ, every
        // row but the first follows "1".
        const QString v = master(NoBuilding, copy);
        const int number = row(QStringLiteral("ХКадНомерЗУ"));
        const int earlier = row(QStringLiteral("ХКадНомерРанееЗУ"));
        for (int r : range(QStringLiteral("ХКадНомерЗУ"), QStringLiteral("ХАдресЗдСоруж"))) {
            bool e;
            if (r == number)
                e = v == u"0";
            else if (earlier >= 0 && r <= earlier)
                e = v == u"-1";
            else
                e = v == u"1";
            set(copy, r, e, ControlAndCaption | HeaderColour | Button);
        }
    }

    void purpose(int copy)
    {
        if (version_ < 3)
            return;
        out.hideCellEditors = true;
        bool e = master(Purpose, copy) == u"1";
        const int kind = row(ObjectKind);
        // In version 6 a residential purpose is not enough: an object kind whose text is the
        // parking space still disables the rows below.
        if (version_ == 6 && kind >= 0)
            e = e && text(copy, kind) != ParkingSpace;
        const int living = row(QStringLiteral("ХВидЖилПом"));
        // ValueOnly leaves the caption's state unset, so this rule does not decide it.
        if (living >= 0)
            set(copy, living, e, ValueOnly);
        if (version_ == 6)
            if (const int special = row(QStringLiteral("ХТидЖилПом")); special >= 0)
                set(copy, special, e, ValueOnly);
        // Only a purpose the user chose empties the kind of living premises: a purpose that is
        // merely typed, migrated or misspelt must not erase it at every layout.
        if (version_ != 6 && !e && choice_ && living >= 0)
            out.emptied.push_back(elementCode(copy, living));
    }

    void objectKind(int copy)
    {
        if (version_ != 6)
            return;
        out.hideCellEditors = true;
        const bool parking = master(ObjectKind, copy) == u"2";
        if (const int r = row(QStringLiteral("ХКадНомерТип")); r >= 0)
            set(copy, r, !parking, ControlAndCaption);
        // Two alternative groups of numbering rows: exactly one of them is enabled, whatever the
        // kind.
        split(copy, range(QStringLiteral("НомерБезЭтажаXML"), QStringLiteral("ХНомерЭтажММ")),
              QStringLiteral("НомерБезЭтажаММXML"), !parking, parking, ControlAndCaption | Button);
        // The area row lies outside this choice and gets no entry here.
        const int area = row(QStringLiteral("ХПлощадьЗд"));
        for (int r : range(Purpose, QStringLiteral("ХВидИсполТабл")))
            if (r != area)
                set(copy, r, !parking, ControlAndCaption | HeaderColour);
        // Runs last because the purpose rule also depends on the object kind, and its entries must
        // follow those of the range above, which can cover the same rows.
        purpose(copy);
    }

    const Document& doc_;
    const definitions::DefinitionStore& defs_;
    const qint16 version_;
    const bool choice_;
};

} // namespace

QStringList dependentFieldMasters(int schemaVersionCode)
{
    // Narrowed to qint16 just as in Rules, so that the list of masters and the rules branch on the
    // same number.
    const qint16 v = qint16(schemaVersionCode);
    if (v == 6)
        return {ActCustomer, Purpose, ObjectKind};
    if (v < 3)
        return {ActCustomer, EngineerKind, CustomerKind, NoBuilding};
    return {ActCustomer, NoBuilding, Purpose};
}

DependentFieldEffects dependentFieldEffects(const Document& doc, int code, const ShownCopy& shown, bool userChoice)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const QStringList masters = dependentFieldMasters(defs.SchemaVersionCode);
    Rules rules(doc, userChoice);
    if (code != 0) {
        // A code that is no element code ends here, before it is split into row and copy.
        if (!isElementCode(code))
            return {};
        const int r = fieldRowOf(code);
        if (r >= defs.fieldRowCount() || !masters.contains(defs.FieldId[r]))
            return {};
        rules.run(defs.FieldId[r], copyOf(code));
        // A member of a local object is not moved implicitly on return, hence the explicit move.
        return std::move(rules.out);
    }
    // A shown copy below 1 is read as copy 1, as copies count from 1.
    const int copy = shown.copy < 1 ? 1 : shown.copy;
    // In version 6 the purpose rule can run twice, for its own master and from objectKind(); both
    // runs read the same values and add equal entries.
    for (const QString& id : masters) {
        const int r = defs.НомерЗакладки(id);
        if (r < 0 || defs.SectionKey[r] != shown.sectionKey)
            continue;
        if (!doc.sectionCopies().added(defs.НомерРаздела(shown.sectionKey), copy))
            continue;
        rules.run(id, copy);
    }
    return std::move(rules.out);
}

} // namespace kvx::document
