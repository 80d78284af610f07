/*
 * Translates a premises passport into a list of writes grouped by section, without touching the
 * project's document. Each reader finds the root, makes sure there is a flat, and goes through the
 * definition rows that have an import path for its passport form. For each row the field's
 * identifier selects a rule: tables, addresses, dictionary texts, or the plain value at the path.
 * Rules common to both forms sit in one helper that the readers call after their own special
 * cases. Writes come out in definition order, and a passport without a flat yields none.
 */
#include "import/extracts/passport_reading.h"

#include "definitions/definition_store.h"
#include "frame/xml_node_path.h"
#include "import/extracts/extract_texts.h"
#include "xmldoc/address_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

// Opens the floor field's text when a position is recorded without floors.
const QString FloorsAdded = QStringLiteral("добавлены сведения");

XmlNode findRoot(const platform::XmlDocument& passport, const QString& rootName)
{
    // The document's own root is tried first, then the first element of that name at any depth, so
    // a passport wrapped in another element is found too. Matching by local name ignores prefixes.
    const XmlNode root = passport.root();
    if (root && root.localName() == rootName)
        return root;
    return passport.node().selectFirst(QStringLiteral("//*[local-name()='%1']").arg(rootName));
}

XmlNode firstChildElement(const XmlNode& e)
{
    // Gives a null node when there are no child elements, so callers can test the result directly.
    const QList<XmlNode> c = e.childElements();
    return c.isEmpty() ? XmlNode() : c.first();
}

// The value a path names: the text of its element, or the attribute after "@".
QString pathValue(const XmlNode& element, const QString& path)
{
    // The element has already been found by the path, so only the part after the last "@" matters
    // here. A path ending in "@Type" reads attribute Type; a path without "@" reads the text.
    const qsizetype at = path.lastIndexOf(u'@');
    if (at >= 0)
        return attributeText(element, path.mid(at + 1));
    return element.text();
}

SectionWrites& sectionFor(PassportReading& r, const QString& key)
{
    // Only the last group is extended, so a key that returns after another section opens a second
    // group. The reference is good only until the next group is appended.
    if (r.sections.isEmpty() || r.sections.last().sectionKey != key)
        r.sections.append(SectionWrites{key, {}});
    return r.sections.last();
}

// Each definition row with an import path, with its section's writes and the element the
// path names (null when there is none).
template <class Read>
void forEachImportRow(PassportReading& r, const QStringList& paths, const definitions::DefinitionStore& defs, Read read)
{
    // Both bounds are needed, because the path list may be shorter than the definition table. The
    // callback may add items to the section it receives but must not add sections, which could
    // invalidate that reference.
    for (int row = 0; row < defs.fieldRowCount() && row < paths.size(); ++row) {
        const QString& path = paths[row];
        if (!path.isEmpty())
            read(sectionFor(r, defs.SectionKey[row]), row, defs.FieldId[row], path,
                 frame::XmlNodePathEx(r.root, path, 0));
    }
}

// The texts of the child elements, one row each.
TableRowsWrite childTextRows(int row, const QList<XmlNode>& lists)
{
    // Several lists run on into one table in the order given, each child taking a row.
    TableRowsWrite t{row, FreeRowTest::FirstColumn, {}};
    for (const XmlNode& list : lists)
        for (const XmlNode& c : list.childElements())
            t.rows.append({CellWrite{1, c.text()}});
    return t;
}

TableRowsWrite earlierNumberRows(int row, const XmlNode& numbers)
{
    // An entry without a type leaves column 1 blank, so testing that column alone could take its
    // row for a free one.
    TableRowsWrite t{row, FreeRowTest::FirstFourColumns, {}};
    for (const XmlNode& c : numbers.childElements())
        t.rows.append({CellWrite{1, attributeText(c, QStringLiteral("Type"))},
                       CellWrite{2, attributeText(c, QStringLiteral("Number"))}});
    return t;
}

// The floor numbers of a "Levels" element joined by ", ", after `start`.
QString floorList(const XmlNode& levels, QString start = {})
{
    // Levels numbered 1, blank and 3 give "1, 3", and after a start text X they give "X, 1, 3".
    // With no numbers the start text comes back unchanged.
    for (const XmlNode& level : levels.childElements()) {
        const QString number = attributeText(level, QStringLiteral("Number"));
        if (number.isEmpty())
            continue;
        if (!start.isEmpty())
            start += QStringLiteral(", ");
        start += number;
    }
    return start;
}

// Copies an element under its local name, with its attributes and children, dropping the
// namespaces, so that the stored record reads the same whatever prefixes the passport used.
void copyByLocalNames(const XmlNode& source, XmlNode& parent)
{
    // Text is copied only from elements without child elements; text standing beside children is
    // left out. The recursion keeps the children in their order.
    const QList<XmlNode> children = source.childElements();
    XmlNode e = parent.appendElement(source.localName(), children.isEmpty() ? source.text() : QString());
    if (e.isNull())
        return;
    for (const platform::XmlAttribute& a : source.attributes())
        e.setAttribute(a.localName, a.value);
    for (const XmlNode& c : children)
        copyByLocalNames(c, e);
}

// The record of the position in the object: "<PositionInObject>", the marker telling whether
// floors are given, then the element's content.
QString positionRecord(const XmlNode& position, bool* withFloors)
{
    // The record is built in a document of its own and returned as text, so the passport is not
    // altered.
    platform::XmlDocument d = platform::XmlDocument::create();
    XmlNode record = d.node().appendElement(QStringLiteral("PositionInObject"));
    *withFloors = false;
    // A separate pass comes first because the marker must precede the copied children. An empty
    // "Levels" element counts as no floors, and the marker is then "true".
    for (const XmlNode& c : position.childElements())
        if (c.localName() == u"Levels" && (c.hasChildNodes()))
            *withFloors = true;
    record.appendElement(QStringLiteral("XMLTextNode"), *withFloors ? QStringLiteral("false") : QStringLiteral("true"));
    for (const XmlNode& c : position.childElements())
        copyByLocalNames(c, record);
    return record.toString();
}

void appendPlans(FloorEntry& entry, const XmlNode& list, const QString& attribute)
{
    // One entry is added for each child, even when the attribute is empty, so the number of plans
    // stays that of the list.
    for (const XmlNode& plan : list.childElements())
        entry.plans << attributeText(plan, attribute);
}

// A position directly under the flat: its first child is its list of plans.
FloorEntry directPosition(const XmlNode& position, const QString& onPlanAttribute, const QString& planAttribute)
{
    // With `floor` cleared, the importer writes neither a floor number nor a type for this entry,
    // only the number on the plan and the plans.
    FloorEntry entry;
    entry.floor = false;
    entry.hasPosition = true;
    entry.numberOnPlan = attributeText(position, onPlanAttribute);
    appendPlans(entry, firstChildElement(position), planAttribute);
    return entry;
}

// The floors of a "Levels" element: each floor's first child is its position, whose "Plans"
// children list its plan files.
QList<FloorEntry> floorEntries(const XmlNode& levels, const QString& onPlanAttribute, const QString& planAttribute)
{
    QList<FloorEntry> entries;
    for (const XmlNode& level : levels.childElements()) {
        FloorEntry entry;
        entry.number = attributeText(level, QStringLiteral("Number"));
        // A floor without a number is left out together with its position and plans.
        if (entry.number.isEmpty())
            continue;
        entry.type = attributeText(level, QStringLiteral("Type"));
        // A numbered floor without a position still makes an entry, with hasPosition and the plans
        // left at their defaults.
        if (const XmlNode position = firstChildElement(level)) {
            entry.hasPosition = true;
            entry.numberOnPlan = attributeText(position, onPlanAttribute);
            // Several "Plans" lists under one position are joined into a single list of plans.
            for (const XmlNode& c : position.childElements())
                if (c.localName() == u"Plans")
                    appendPlans(entry, c, planAttribute);
        }
        entries.append(entry);
    }
    return entries;
}

FloorTablesWrite floorTables(int row, const definitions::DefinitionStore& defs)
{
    // The row passed in is the floors table; the two others are looked up by identifier, since the
    // passport's paths lead only to the first.
    return FloorTablesWrite{row,
                            defs.НомерЗакладки(QStringLiteral("ХарактеристикиП")),
                            defs.НомерЗакладки(QStringLiteral("ХарактеристикиФ")),
                            {}};
}

void addField(SectionWrites& s, int row, const QString& text)
{
    // Targets looked up by identifier may be absent from the definitions; their negative row drops
    // the write here, so callers need not check.
    if (row >= 0)
        s.items.append(FieldWrite{row, text});
}

// The purpose: its text in the first generation, "жилое" or "нежилое" in the later ones,
// an unknown code as it stands.
QString purposeText(const QString& code, bool later, const definitions::DefinitionStore& defs)
{
    // The lookup also decides whether the code is known at all. In later generations its text is
    // not used further: a known code gives one of the two fixed words.
    const QString text = DictionaryText(defs, code, QStringLiteral("dAss_f1"));
    if (text.isEmpty())
        return code;
    if (!later)
        return text;
    return code == u"206001000000" ? QStringLiteral("нежилое") : QStringLiteral("жилое");
}

TableRowsWrite partRows(int row, const XmlNode& parts, const definitions::DefinitionStore& defs)
{
    // Columns are found by identifier, so the code does not depend on their order in the
    // definitions.
    const QString table = QStringLiteral("ОбразЧастиБ");
    const int number = defs.НомерГрафы(table, QStringLiteral("ЧастиБО"));
    const int area = defs.НомерГрафы(table, QStringLiteral("ЧастиБП"));
    const int description = defs.НомерГрафы(table, QStringLiteral("ЧастиОписание"));
    const int encumbrance = defs.НомерГрафы(table, QStringLiteral("ЧастиБХ"));
    // A part may fill just one of its columns, so a row is free only when it is blank throughout.
    TableRowsWrite t{row, FreeRowTest::WholeRow, {}};
    for (const XmlNode& part : parts.childElements()) {
        QList<CellWrite> cells;
        auto put = [&cells](int column, const QString& text) {
            // A column the definitions lack has no positive number, and its value is dropped.
            if (column <= 0)
                return;
            // Keeps one cell for each column: when a part repeats an element, the later text
            // replaces the earlier one.
            for (CellWrite& c : cells)
                if (c.column == column) {
                    c.text = text;
                    return;
                }
            cells.append(CellWrite{column, text});
        };
        const QString record = attributeText(part, QStringLiteral("NumberRecord"));
        if (!record.isEmpty())
            put(number, record);
        for (const XmlNode& c : part.childElements()) {
            const QString name = c.localName();
            if (name == u"Area")
                put(area, c.text());
            else if (name == u"Description")
                put(description, c.text());
            else if (name == u"Encumbrance")
                put(encumbrance, EncumbranceText(defs, c));
        }
        t.rows.append(cells);
    }
    return t;
}

// The rules both passport forms share: the source numbers as rows, the floor list, the
// earlier numbers and the address. False for a field of another rule.
bool readSharedRule(SectionWrites& s, const QString& id, int row, const XmlNode& e, bool newNames,
                    const definitions::DefinitionStore& defs)
{
    // True means the field belongs to a rule here, even if nothing was added, and the caller must
    // not go on to the plain value. Callers make sure that the element is not null.
    if (id == u"ИДпомещения" || id == u"ХИДпомещения") {
        s.items.append(childTextRows(row, {e}));
    } else if (id == u"ХНомерЭтаж" || id == u"ХНомерЭтажММ") {
        // Without any floor number no write is made, so the import leaves the field's present text
        // alone.
        const QString floors = floorList(e);
        if (!floors.isEmpty())
            addField(s, row, floors);
    } else if (id == u"ХРанееНомер") {
        s.items.append(earlierNumberRows(row, e));
    } else if (id == u"ЧАдресXML") {
        // One address feeds two fields: the readable text goes to `ХАдресЗд` and the stored form
        // to the row itself. The stored form is written even when the readable text is empty.
        const AddressTexts a = readAddress(e, newNames, defs);
        if (!a.text.isEmpty())
            addField(s, defs.НомерЗакладки(QStringLiteral("ХАдресЗд")), a.text);
        addField(s, row, a.value);
    } else {
        return false;
    }
    return true;
}

} // namespace

const SectionWrites* PassportReading::section(const QString& key) const
{
    // Returns the first group with this key. The pointer leads into `sections` and does not
    // outlive a change of that list.
    for (const SectionWrites& s : sections)
        if (s.sectionKey == key)
            return &s;
    return nullptr;
}

// Builds two forms of one address: a readable text for people and a value to store. The children
// are first turned into name and text pairs in document order, and both forms are made from these
// pairs, except that from generation 2 the stored value is the serialised element.
AddressTexts readAddress(const XmlNode& address, bool newNames, const definitions::DefinitionStore& defs)
{
    // These lists hold both spellings side by side, so the children are recognised whatever
    // `newNames` says; the flag matters only for the slots below.
    static const QStringList textNames = {"Code_OKATO",  "OKATO",      "Code_KLADR", "KLADR",
                                          "Postal_Code", "PostalCode", "Other",      "Note"};
    static const QStringList nameTypeNames = {"District",       "City",          "Urban_District", "UrbanDistrict",
                                              "Soviet_Village", "SovietVillage", "Locality",       "Street"};
    static const QStringList valueTypeNames = {"Level1", "Level2", "Level3", "Apartment"};
    static const QStringList codeNames = {"Code_OKATO", "OKATO", "Code_KLADR", "KLADR"};
    // The position in this list is what identifies a value in the stored string. Both slot lists
    // have sixteen names in matching order, so an entry cannot be moved or removed in one alone.
    static const QStringList newSlots = {
        "KLADR",  "OKATO",  "PostalCode", "Region", "District",      "City",          "Locality", "Street",
        "Level1", "Level2", "Apartment",  "Level3", "UrbanDistrict", "SovietVillage", "Note",     "Other"};
    static const QStringList oldSlots = {
        "Code_KLADR", "Code_OKATO", "Postal_Code", "Region", "District",       "City",           "Locality", "Street",
        "Level1",     "Level2",     "Apartment",   "Level3", "Urban_District", "Soviet_Village", "Note",     "Other"};
    // A street with Name "Мира" and Type "ул" is kept as "Мира ул". Unknown elements become blank
    // pairs, which neither form takes up.
    QList<std::pair<QString, QString>> entries;
    for (const XmlNode& c : address.childElements()) {
        const QString name = c.localName();
        if (textNames.contains(name))
            entries.append({name, c.text()});
        else if (name == u"Region")
            entries.append({name, DictionaryText(defs, c.text(), QStringLiteral("dRegionsRF"))});
        else if (nameTypeNames.contains(name))
            entries.append(
                {name, attributeText(c, QStringLiteral("Name")) + u' ' + attributeText(c, QStringLiteral("Type"))});
        else if (valueTypeNames.contains(name))
            entries.append(
                {name, attributeText(c, QStringLiteral("Value")) + u' ' + attributeText(c, QStringLiteral("Type"))});
        else
            entries.append({QString(), QString()});
    }
    AddressTexts a;
    QStringList parts;
    // The classifier codes are left out of the readable text but kept in the pairs for the slots.
    // The other values follow in document order, joined by commas without spaces.
    for (const auto& [name, value] : entries)
        if (!value.isEmpty() && !codeNames.contains(name))
            parts << value;
    a.text = parts.join(u',');
    if (defs.activeGeneration() >= 2) {
        a.value = xmldoc::SerializeAddress(address);
    } else {
        QStringList slotValues;
        // Each slot takes the first pair of its name, and a missing one stays as an empty string,
        // so that later slots keep their places between the apostrophes.
        for (const QString& slot : newNames ? newSlots : oldSlots) {
            QString value;
            for (const auto& [name, v] : entries)
                if (name == slot) {
                    value = v;
                    break;
                }
            slotValues << value;
        }
        a.value = slotValues.join(u'\'');
    }
    return a;
}

PassportReading readPassportNew(const platform::XmlDocument& passport, bool newNames,
                                const definitions::DefinitionStore& defs)
{
    PassportReading r;
    r.newNames = newNames;
    const QString rootName = newNames ? QStringLiteral("KPOKS") : QStringLiteral("KP_OKS");
    r.root = findRoot(passport, rootName);
    const QString flatPath = rootName + QStringLiteral("/Realty/Flat");
    // Returns with hasFlat unset and no sections, which the importer takes as a passport without
    // premises.
    if (r.root.isNull() || frame::XmlNodePathEx(r.root, flatPath, 0).isNull())
        return r;
    r.hasFlat = true;
    // May be null, as the flat need not have this element; the importer tests it before calling
    // the contour hook.
    r.conditionalPartsLinear = frame::XmlNodePathEx(r.root, flatPath + QStringLiteral("/ConditionalPartsLinear"), 0);

    // Generation 1 stands for the schema versions below 3.
    const bool later = defs.activeGeneration() >= 2;
    // Both path lists are indexed by definition row, so the loop is the same for either form.
    const QStringList& paths = newNames ? defs.ExtractPath : defs.PassportPathV2;
    forEachImportRow(
        r, paths, defs, [&](SectionWrites& s, int row, const QString& id, const QString& path, const XmlNode& e) {
            // These fields come before the null check because the earlier generation can still
            // find a position elsewhere when the path leads to nothing.
            if (id == u"ХНомерОбозн" || id == u"ХНомерЭтаж") {
                const QString onPlan = newNames ? QStringLiteral("NumberOnPlan") : QStringLiteral("Number_OnPlan");
                if (later) {
                    if (e.isNull())
                        return;
                    QString floors;
                    const XmlNode parent = e.parent();
                    // The whole position is stored as a record in a second field, but only when
                    // the found element lies directly under it.
                    if (parent.localName() == u"PositionInObject") {
                        bool withFloors = false;
                        addField(s, defs.НомерЗакладки(QStringLiteral("НомерБезЭтажаXML")),
                                 positionRecord(parent, &withFloors));
                        if (!withFloors)
                            floors = FloorsAdded;
                    }
                    // Floor numbers found follow the start text set above; with neither, the field
                    // is not written.
                    floors = floorList(e, floors);
                    if (!floors.isEmpty())
                        addField(s, row, floors);
                    return;
                }
                FloorTablesWrite t = floorTables(row, defs);
                if (e) {
                    // Floors take precedence: a position directly under the flat is looked up only
                    // when the path found no element.
                    t.entries = floorEntries(e, onPlan, QStringLiteral("Name"));
                } else {
                    // The two forms nest the position differently: the newer names have one more
                    // level between the flat and the position.
                    const QString positionPath = newNames
                                                     ? QStringLiteral("KPOKS/Realty/Flat/PositionInObject/Position")
                                                     : QStringLiteral("KP_OKS/Realty/Flat/Position");
                    if (const XmlNode position = frame::XmlNodePathEx(r.root, positionPath, 0))
                        t.entries.append(directPosition(position, onPlan, QStringLiteral("Name")));
                }
                if (!t.entries.isEmpty())
                    s.items.append(t);
                return;
            }
            // From here on a missing element means no write, so a passport that leaves a field out
            // does not blank it.
            if (e.isNull())
                return;
            if (readSharedRule(s, id, row, e, newNames, defs))
                return;
            if (id == u"ОбразЧастиБ") {
                s.items.append(partRows(row, e, defs));
            } else if (id == u"ЧАдресЗдСXML") {
                addField(s, row, xmldoc::SerializeAddress(e));
            } else if (id == u"ХНазнЗд") {
                // The path's element holds a code, and the generation decides which words it
                // becomes.
                addField(s, row, purposeText(e.text(), later, defs));
            } else if (id == u"ХВидЖилПом") {
                const QString text = DictionaryText(defs, e.text(), QStringLiteral("dAss_f2"));
                // A code without a dictionary text is written as it stands, so the value is not
                // lost.
                addField(s, row, text.isEmpty() ? e.text() : text);
            } else {
                // Fields without a rule of their own take the text or attribute the path names,
                // even when it is empty.
                addField(s, row, pathValue(e, path));
            }
        });
    return r;
}

PassportReading readPassportOld(const platform::XmlDocument& passport, const definitions::DefinitionStore& defs)
{
    PassportReading r;
    // The root has the same name as in the second version, so the root alone does not tell the two
    // apart; the caller picks the reader.
    const QString rootName = QStringLiteral("KP_OKS");
    r.root = findRoot(passport, rootName);
    if (r.root.isNull() || frame::XmlNodePathEx(r.root, QStringLiteral("KP_OKS/Realty/Flat"), 0).isNull())
        return r;
    r.hasFlat = true;

    const QStringList& paths = defs.PassportPathV1;
    forEachImportRow(
        r, paths, defs, [&](SectionWrites& s, int row, const QString& id, const QString& path, const XmlNode& e) {
            if (id == u"ХНомерОбозн") {
                FloorTablesWrite t = floorTables(row, defs);
                // Here floors and a direct position add up: two numbered floors and one position
                // give three entries, with the position last.
                if (e)
                    t.entries = floorEntries(e, QStringLiteral("Number_OnPlan"), QStringLiteral("File"));
                if (const XmlNode position =
                        frame::XmlNodePathEx(r.root, QStringLiteral("KP_OKS/Realty/Flat/Position"), 0))
                    t.entries.append(directPosition(position, QStringLiteral("Number_OnPlan"), QStringLiteral("File")));
                if (!t.entries.isEmpty())
                    s.items.append(t);
                return;
            }
            if (id == u"ИДпомещения") {
                // The numbers may stand in two sibling lists, so the second path is made from the
                // first by exchanging one element name. This runs before the null check because
                // the second list can exist without the first.
                QString previous = path;
                previous.replace(QStringLiteral("Parent_CadastralNumbers"), QStringLiteral("Prev_CadastralNumbers"));
                const XmlNode second = frame::XmlNodePathEx(r.root, previous, 0);
                QList<XmlNode> lists;
                for (const XmlNode& list : {e, second})
                    if (list)
                        lists << list;
                // The parent numbers come before the previous ones, and a single write carries
                // both, so they fill one run of rows.
                if (!lists.isEmpty())
                    s.items.append(childTextRows(row, lists));
                return;
            }
            if (e.isNull())
                return;
            // False selects the older slot names for the address, which match this passport's
            // spelling.
            if (readSharedRule(s, id, row, e, false, defs))
                return;
            if (id == u"ХНазнЗд") {
                const QString code = e.text();
                // One code may belong to either dictionary. A purpose goes to this field, a kind
                // to the field `ХВидЖилПом`, and a code found in neither is written here
                // unchanged. Purpose wins when both have it.
                const QString purpose = DictionaryText(defs, code, QStringLiteral("dAss_f1"));
                const QString kind = DictionaryText(defs, code, QStringLiteral("dAss_f2"));
                if (!purpose.isEmpty())
                    addField(s, row, purpose);
                else if (!kind.isEmpty())
                    addField(s, defs.НомерЗакладки(QStringLiteral("ХВидЖилПом")), kind);
                else
                    addField(s, row, code);
            } else {
                addField(s, row, pathValue(e, path));
            }
        });
    return r;
}

} // namespace kvx::import_extracts
