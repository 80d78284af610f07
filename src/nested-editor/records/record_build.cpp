// The record's XML built from the fields: one walk over the field table, single fields at
// their paths, tables row by row, nested records grafted from their texts.

#include "nested-editor/records/record_build.h"

#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/grid_emptiness.h"
#include "exchange/stored_texts.h"
#include "frame/cadastral_number.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_save.h"
#include "project/record_text.h"
#include "xmldoc/xml_nodes.h"

#include <array>

namespace kvx::nested_editor::records {

using platform::XmlDocument;
using platform::XmlNode;
namespace kinds = document::kinds;

namespace {

// Ids whose value is withheld while their control is locked. Locking a group leaves its texts in
// the controls, so without this list singleFieldValue would pass on entries of the group that does
// not apply.
constexpr std::array<const char16_t*, 9> LockedRequestFields = {
    u"Requests_GZK_Realty/Organization_RR/Name_RR",
    u"Requests_GZK_Realty/Organization_RR/INN_RR",
    u"Requests_GZK_Realty/Organization_RR/KPP_RR",
    u"Requests_GZK_Realty/Organization_RR/OGRN_RR",
    u"Requests_GZK_Realty/Organization_RR/Code_RR",
    u"Requests_GZK_Realty/Paper",
    u"Requests_GZK_Realty/Kind_Delivery",
    u"Requests_GZK_Realty/Recipient",
    u"Requests_GZK_Realty/Address",
};

// The tables whose rows stand right under the record's root.
bool tableAtRoot(const QString& tableId)
{
    // For these ids writeTable takes the root itself as the table element; MakeFieldNode would add
    // an element for the table first.
    return tableId == u"Requests_GZK_Realty/ReqДокументы" || tableId == u"Clients/Organization"
           || tableId == u"StatementGKN/Declarants" || tableId == u"Clients/Person";
}

// The tables whose rows share one wrapper element.
bool rowsShareWrapper(const QString& tableId)
{
    // For these tables every row starts as a continuation, so the level above the last step is
    // reused from row to row instead of being opened anew.
    return tableId == u"StatementGKN/AppliedDocuments" || tableId == u"StatementGKN/Declarants";
}

// Both spellings of the prefix go, wherever they stand: "InputData/Documents/Document/Name"
// becomes "Document/Name".
QString withoutSourcePrefixes(QString path)
{
    path.remove(QStringLiteral("Input_Data/Documents/"));
    path.remove(QStringLiteral("InputData/Documents/"));
    return path;
}

// Only the leading number of a rule counts here; the demand for an exact length in "9=" is not
// checked.
int maxLengthOf(const QString& rule)
{
    return int(frame::LeadingNumber(rule));
}

// A limit of 0 or less means no limit. With the rule "3" the value "12345" becomes "123".
QString cut(const QString& value, const QString& rule)
{
    const int max = maxLengthOf(rule);
    return max > 0 && value.size() > max ? value.left(max) : value;
}

QString attributeNameOf(const QString& path)
{
    return path.mid(path.indexOf(u'@') + 1);
}

// The element's names up its ancestors end with steps[0 .. count).
bool endsWithSteps(XmlNode e, const QStringList& steps, qsizetype count)
{
    // Compares from the last step upwards: for the steps A, B, C and a count of 3, the element
    // must be C, its parent B and its grandparent A. A parent that runs out early is a mismatch.
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (e.isNull() || !e.isElement() || !e.hasName(steps[i]))
            return false;
        e = e.parent();
    }
    return true;
}

// The last element in document order that ends with the steps: below the table element
// (outside grafted records), else the table element or its nearest matching ancestor.
XmlNode lastMatch(const CellScope& scope, const QStringList& steps, qsizetype count)
{
    // The walk uses its own stack. Children are pushed in reverse so that they are popped in
    // document order, and `found` is overwritten by each match, which leaves the last one.
    XmlNode found;
    QList<XmlNode> stack;
    const QList<XmlNode> top = scope.table.childElements();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.push_back(*it);
    while (!stack.isEmpty()) {
        const XmlNode e = stack.takeLast();
        // Skipping a grafted root also skips everything below it. Otherwise a nested record with
        // the same element names could be taken for part of the current row.
        if (scope.grafted && scope.grafted->contains(e))
            continue;
        if (endsWithSteps(e, steps, count))
            found = e;
        const QList<XmlNode> children = e.childElements();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    if (!found.isNull())
        return found;
    // Nothing matches below the table, so the table element and then its ancestors are tried,
    // nearest first.
    for (XmlNode a = scope.table; !a.isNull() && a.isElement(); a = a.parent())
        if (endsWithSteps(a, steps, count))
            return a;
    return {};
}

// The nested record's root of a stored text copied in place of the placeholder, which goes
// either way; null when the text is empty or does not parse.
XmlNode graft(XmlNode& placeholder, const project::Fragment& nested, QSet<XmlNode>& grafted)
{
    // The copy goes in before the placeholder is removed, which keeps its place among the
    // siblings. The placeholder must not be used afterwards. The copied root is remembered in
    // `grafted` for lastMatch to pass over.
    XmlNode copy;
    if (nested.usable())
        copy = placeholder.insertCopyBefore(nested.root());
    placeholder.remove();
    if (!copy.isNull())
        grafted.insert(copy);
    return copy;
}

// The display text of a nested cell into its root's child of that name.
void putDisplayText(const project::Fragment& nested, const QString& childName, const QString& text)
{
    // Changes the parsed fragment itself, so it has to run before graft copies that fragment into
    // the record. An existing child is overwritten rather than doubled.
    XmlNode root = nested.root();
    if (root.isNull())
        return;
    XmlNode child = root.firstChildElement(childName);
    if (child.isNull())
        child = root.appendElement(childName);
    QString t = text;
    t.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
    child.setText(t);
}

// Holds the state of one build: root_ is made from the first row's key, and grafted_ gathers the
// roots of nested records as they are copied in. Neither is reset, so an instance serves a single
// build() call.
class RecordBuilder {
public:
    explicit RecordBuilder(RecordSaveContext& save) : save_(save), r_(save.record) {}

    XmlDocument build()
    {
        XmlDocument doc = XmlDocument::create();
        const int count = int(r_.sCM().size());
        for (int i = 0; i < count; ++i) {
            const QString& key = r_.sRM().value(i);
            // The root is created before any row is skipped, so a record whose fields are all
            // empty still yields its root element.
            if (root_.isNull())
                root_ = doc.node().appendElement(recordRootName(key));
            if (root_.isNull())
                return {};
            // Every built-in kind has one copy (no kind allows more): copy 1 is the record.
            const QList<int> copies = r_.document().sectionCopies().copiesWithPage(r_.SectionIndexByTag(key));
            if (copies.isEmpty())
                continue;
            // The code combines the section copy with the row; singleFieldValue gets the row back
            // from it with fieldRowOf.
            const int code = document::elementCode(copies.first(), i);
            const QString& id = r_.sIM().value(i);
            const QString& kind = r_.sEM().value(i);
            if (id.isEmpty() || id.startsWith(PrintedFieldPrefix) || kind == kinds::Separator)
                continue;
            // A declarant record's table holds the fields of several declarant kinds; only those
            // that suit the chosen kind may reach the XML.
            if (save_.kind == u"Declarant" && !passesDeclarantFilter(id, save_.declarantKind, r_.IsDeclarant03))
                continue;
            if (kind == kinds::Table)
                writeTable(i, code, key);
            else
                writeSingle(i, code, key);
        }
        return doc;
    }

private:
    void writeSingle(int row, int code, const QString& key)
    {
        bool locked = false;
        const QString value = singleFieldValue(r_, code, false, &locked);
        // An empty optional field leaves no element and a mandatory one leaves an empty element. A
        // locked request field is left out even when mandatory.
        if (value.isEmpty() && !(r_.sXMLOM().value(row) == u"1" && !locked))
            return;
        const QString& id = r_.sIM()[row];
        const bool nested = r_.sEM()[row] == kinds::Record && !r_.idCSM().value(row).isEmpty();
        // An id may list several paths joined by "&"; the value is written at each of them, so
        // "A/B&A/C" fills both B and C.
        for (const QString& alternative : id.split(u'&')) {
            XmlNode node = MakeFieldNode(root_, key, alternative);
            if (node.isNull())
                continue;
            // The node is only a placeholder for a nested record. With an empty or unparsable text
            // graft removes it, so even a mandatory nested field then leaves no element of its
            // own.
            if (nested)
                graft(node, project::Fragment::parse(value, true), grafted_);
            else if (id.contains(u'@'))
                node.setAttribute(attributeNameOf(id), value);
            else
                node.setText(value);
        }
    }

    // Writes the filled rows of a grid once for each alternative of the table's id. Cells find
    // their row's element through the shared CellScope, so rows and columns must be visited in
    // order.
    void writeTable(int row, int code, const QString& key)
    {
        const document::FlexGrid* grid = r_.Элемент(code, 0).grid();
        if (!grid || document::IsGridBlank(*grid))
            return;
        const QString& id = r_.sIM()[row];
        const QString tableId = withoutSourcePrefixes(id);
        // The column record of each grid column: the table's records that have a column.
        QList<int> columnRecord{-1};
        const int first = r_.НомерНачальныйТаблицы(id);
        for (int j = first; j >= 0 && j < r_.sRtM().size() && r_.sRtM()[j].compare(id, Qt::CaseInsensitive) == 0; ++j)
            if (r_.iWtM().value(j) != -1)
                columnRecord << j;
        // Gives -1 for a grid column without a record; the lookups by value() then yield an empty
        // id.
        const auto recordOf = [&](int c) { return c >= 0 && c < columnRecord.size() ? columnRecord[c] : -1; };

        for (const QString& alternative : tableId.split(u'&')) {
            const XmlNode table = tableAtRoot(tableId) ? root_ : MakeFieldNode(root_, key, alternative);
            if (table.isNull())
                continue;
            CellScope scope{table, false, &grafted_};
            for (int r = 1; r < grid->rows(); ++r) {
                // Set afresh for each row: false makes the row's first written cell open a new row
                // element, and writeCell turns it true for the cells that follow.
                scope.continuation = rowsShareWrapper(tableId);
                // Tested before any cell is written, so that mandatory columns do not put empty
                // elements into the XML for an unused row.
                if (document::IsGridEmptyOrDash(*grid, r))
                    continue;
                for (int c = 1; c < grid->cols(); ++c) {
                    const int j = recordOf(c);
                    if (j >= 0)
                        writeCell(scope, *grid, r, c, j, recordOf);
                }
            }
        }
    }

    template <typename RecordOf>
    void writeCell(CellScope& scope, const document::FlexGrid& grid, int r, int c, int j, const RecordOf& recordOf)
    {
        const QString& columnId = r_.sItM().value(j);
        if (columnId.isEmpty() || columnId.startsWith(PrintedFieldPrefix))
            return;
        const QString cell = grid.textMatrix(r, c);
        const QString& list = r_.idCSTM().value(j);
        const bool mandatory = r_.sXMLOTM().value(j) == u"1";
        // A list name with the printed-field prefix marks a column that holds nested record texts.
        // An empty, optional cell of such a column falls through to the code below, where it ends
        // as an empty value.
        if (list.startsWith(PrintedFieldPrefix) && (!frame::CleanCellText(cell, true).isEmpty() || mandatory)) {
            for (const QString& alternative : columnId.split(u'&')) {
                XmlNode node = MakeCellNode(scope, alternative);
                if (node.isNull())
                    continue;
                scope.continuation = true;
                // The cell is parsed anew for every alternative. The display text must be in the
                // fragment before graft copies it.
                const project::Fragment nested = project::Fragment::parse(cell, false);
                putNestedDisplayText(nested, grid, r, c, recordOf);
                graft(node, nested, grafted_);
            }
            return;
        }
        // A cell tied to a list is taken as it stands, since it still has to be looked up in that
        // list.
        QString value = list.isEmpty() ? frame::CleanCellText(cell, false) : cell;
        if (value == u"-")
            value.clear();
        const QString& editor = r_.ICmm().value(j);
        // Lists whose name contains "dVibrat" are not looked up; the cell's own text is written.
        if (editor == u"10" && !value.isEmpty() && !list.isEmpty() && !list.contains(QLatin1String("dVibrat")))
            value = editing::FindInClassifier(r_, value, list);
        if ((editor == u"30" || columnId == u"Clients/Organization/RegDate") && !value.isEmpty())
            value = frame::NormalizeDate(value);
        if (const QString& cadastral = r_.sFCadNTM().value(j); !value.isEmpty() && !cadastral.isEmpty())
            value = frame::CheckCadastralNumber(value, cadastral.toInt(), QString(), -1, QString(), true, true, false,
                                                r_.definitions().SchemaVersionCode);
        // Cutting comes after the conversions, so the limit applies to the text that is stored and
        // not to the one shown in the cell.
        value = cut(value, r_.kolSimvTM().value(j));
        if (value.isEmpty() && !mandatory)
            return;
        for (const QString& alternative : columnId.split(u'&')) {
            XmlNode node = MakeCellNode(scope, alternative);
            if (node.isNull())
                continue;
            // From here on the row's element exists, and later cells of the row join it.
            scope.continuation = true;
            if (columnId.contains(u'@'))
                node.setAttribute(attributeNameOf(columnId), value);
            else
                node.setText(value);
        }
    }

    // A nested cell's display text: the address text two columns before it, else the display
    // column right before it.
    template <typename RecordOf>
    void putNestedDisplayText(const project::Fragment& nested, const document::FlexGrid& grid, int r, int c,
                              const RecordOf& recordOf)
    {
        // The test c >= 3 keeps c - 2 at grid column 1 or later. An empty address text does not
        // end the search; the column right before is then tried.
        if (c >= 3 && r_.sItM().value(recordOf(c - 2)).contains(QLatin1String("XMLTextAddr"))) {
            const QString text = frame::CleanCellText(grid.textMatrix(r, c - 2), true);
            if (!text.isEmpty()) {
                putDisplayText(nested, QStringLiteral("XMLTextAddr"), text);
                return;
            }
        }
        const QString& before = r_.sItM().value(recordOf(c - 1));
        // "XMLTextNode" contains "XMLText" too and must be ruled out by name, as it holds no
        // display text.
        if (before.contains(QLatin1String("XMLText")) && !before.contains(QLatin1String("XMLTextNode"))) {
            const QString text = frame::CleanCellText(grid.textMatrix(r, c - 1), true);
            if (!text.isEmpty())
                putDisplayText(nested, QStringLiteral("XMLText"), text);
        }
    }

    RecordSaveContext& save_;
    NestedRecord& r_;
    XmlNode root_;
    QSet<XmlNode> grafted_;
};

} // namespace

bool isLockedRequestField(const QString& fieldId)
{
    for (const char16_t* id : LockedRequestFields)
        if (fieldId == QStringView(id))
            return true;
    return false;
}

// Without declarant03 kind 0 keeps just the ids containing "Person", and another kind keeps just
// the rest. With it an id is dropped when it names a kind other than the chosen one: for kind 1
// "GKN1:Person" goes, while ids naming no kind stay. The "GKN1:" in the names keeps "Organization"
// from matching inside "ForeignOrganization".
bool passesDeclarantFilter(const QString& fieldId, int declarantKind, bool declarant03)
{
    if (!declarant03)
        return declarantKind == 0 ? fieldId.contains(QLatin1String("Person"))
                                  : !fieldId.contains(QLatin1String("Person"));
    static const std::array<QString, 4> names = {QStringLiteral("GKN1:Person"), QStringLiteral("GKN1:Organization"),
                                                 QStringLiteral("GKN1:Governance"),
                                                 QStringLiteral("GKN1:ForeignOrganization")};
    for (int k = 0; k < 4; ++k)
        if (k != declarantKind && fieldId.contains(names[size_t(k)]))
            return false;
    return true;
}

// Reads the control by its kind, then clears a lone dash, looks up a list entry, normalises a
// date, checks a cadastral number and cuts to length, in that order. settingsMode changes only how
// a check box is written.
QString singleFieldValue(NestedRecord& record, int code, bool settingsMode, bool* locked)
{
    const int row = document::fieldRowOf(code);
    const QString& id = record.sIM().value(row);
    const QString& kind = record.sEM().value(row);
    const QString& list = record.idCSM().value(row);
    const document::ElementHandle control = record.Элемент(code, 0);
    if (locked)
        *locked = false;
    QString value;
    if (kind == kinds::Password) {
        // "-" is no value here too: never a password to encrypt.
        if (control.text() != u"-")
            value = exchange::EncryptText(control.text());
    } else if (isLockedRequestField(id) && record.controlState(code, 0).locked) {
        // The value stays empty although the control may hold text; the flag tells writeSingle
        // that this is not a mandatory field left blank.
        if (locked)
            *locked = true;
    } else if (kind == kinds::CheckYes || kind == kinds::CheckNo) {
        // A check box has a value either way, so an unticked one is written as "Нет" and not left
        // out.
        const bool on = control.checked();
        value = settingsMode ? (on ? QStringLiteral("1") : QStringLiteral("0"))
                             : (on ? QStringLiteral("Да") : QStringLiteral("Нет"));
    } else if (kind == kinds::Date || kind == kinds::Browse || !list.isEmpty()) {
        // These texts skip the cleaning: a path, a date or a list entry must stay as entered for
        // its later use.
        value = control.text();
    } else {
        value = frame::CleanCellText(control.text(), false);
    }
    if (value == u"-")
        value.clear();
    if (kind == kinds::Combo && !value.isEmpty() && !list.isEmpty() && !list.contains(QLatin1String("dVibrat")))
        value = editing::FindInClassifier(record, value, list);
    if (kind == kinds::TextDate && !value.isEmpty())
        value = frame::NormalizeDate(value);
    if (const QString& cadastral = record.sFCadNM().value(row); !value.isEmpty() && !cadastral.isEmpty())
        value = frame::CheckCadastralNumber(value, cadastral.toInt(), QString(), -1, QString(), true, true, false,
                                            record.definitions().SchemaVersionCode);
    // A nested record's text is never cut: it would no longer parse.
    if (kind != kinds::Record)
        value = cut(value, record.kolSimvM().value(row));
    return value;
}

QString recordRootName(const QString& recordKey)
{
    // The root takes the last step of the key: "Clients/Person" gives "Person".
    const QString key = withoutSourcePrefixes(recordKey);
    return key.section(u'/', -1);
}

XmlNode MakeFieldNode(const XmlNode& root, const QString& recordKey, const QString& path)
{
    if (root.isNull())
        return {};
    QString p = withoutSourcePrefixes(path);
    const QString rootName = root.name();
    // A path of one step can only mean the root itself; another name gives a null node, which the
    // callers skip.
    if (!p.contains(u'/'))
        return p == rootName ? root : XmlNode();
    // The record key is cut off the front to make the path relative to the root. The key is tried
    // with one prefix spelling removed, then with the other. For the key
    // "InputData/Documents/Document" and a path ending in "Document/Name", p is "Document/Name";
    // the first try fails, the second leaves "Name".
    QString k1 = recordKey;
    k1.remove(QStringLiteral("Input_Data/Documents/"));
    if (p.startsWith(k1 + u'/'))
        p = p.mid(k1.size() + 1);
    if (p.contains(u'/')) {
        QString k2 = recordKey;
        k2.remove(QStringLiteral("InputData/Documents/"));
        if (p.startsWith(k2 + u'/'))
            p = p.mid(k2.size() + 1);
    }
    // An element already there is reused, so fields with a common path share their parents.
    if (XmlNode whole = xmldoc::FindElementByPath(root, rootName + u'/' + p, 0); !whole.isNull())
        return whole;
    // Walks down from the root and adds only the missing steps. With root A and p "B/C", "A/B" is
    // sought first, then "A/B/C"; a step not found is appended to the element reached so far.
    XmlNode node = root;
    QString soFar = rootName;
    for (const QString& step : p.split(u'/')) {
        if (step.startsWith(u'@'))
            continue; // the attribute belongs to the element so far
        soFar += u'/' + step;
        XmlNode found = xmldoc::FindElementByPath(root, soFar, 0);
        node = found.isNull() ? node.appendElement(step) : found;
        if (node.isNull())
            return {};
    }
    return node;
}

// Places one cell's element below the table. The last step is always added; the one before it, the
// row element, is reused only in a continuation; higher steps are reused when found. In a new row
// "A/B/C" opens a fresh B with C in it, and "A/B/D" then adds D to the same B.
XmlNode MakeCellNode(CellScope& scope, const QString& path)
{
    if (scope.table.isNull())
        return {};
    QString p = withoutSourcePrefixes(path);
    if (p.startsWith(PrintedFieldPrefix))
        p = p.mid(PrintedFieldPrefix.size());
    const QStringList steps = p.split(u'/');
    const qsizetype n = steps.size() - 1;
    XmlNode node;
    for (qsizetype k = 1; k <= n; ++k) {
        const QString& step = steps[k];
        const bool attribute = step.startsWith(u'@');
        // An attribute step is no element, so the search stops at the steps before it, which name
        // its owner.
        const XmlNode found = attribute ? lastMatch(scope, steps, k) : lastMatch(scope, steps, k + 1);
        if (!found.isNull() && (k < n - 1 || (k == n - 1 && scope.continuation))) {
            node = found;
            continue;
        }
        // The first step below the table hangs on the table element itself when the names agree.
        // Deeper steps take the last match, which is the element just opened for this row.
        XmlNode parent = k == 1 && scope.table.hasName(steps[0]) ? scope.table : lastMatch(scope, steps, k);
        if (parent.isNull())
            return {};
        if (attribute) {
            // Sets the attribute empty and returns its owner; writeCell then fills in the value.
            parent.setAttribute(step.mid(1), QString());
            node = parent;
        } else {
            node = parent.appendElement(step);
            if (node.isNull())
                return {};
        }
    }
    return node;
}

platform::XmlDocument BuildRecordXml(RecordSaveContext& save)
{
    if (save.record.settingsMode())
        return {};
    // The result is also kept in the save context. In settings mode the early return leaves
    // `built` as it was.
    save.built = RecordBuilder(save).build();
    return save.built;
}

} // namespace kvx::nested_editor::records
