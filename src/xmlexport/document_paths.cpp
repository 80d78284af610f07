// Where the fields of a section copy go in the document, both ways: the writer puts them there
// and the reader takes them from there (document_export_p.h).

#include "xmlexport/document_export_p.h"

#include "definitions/definition_store.h"

#include <algorithm>

namespace kvx::xmlexport {

using namespace xmldoc;
using document::FlexGrid;

namespace detail {

// The flags stand in the same order as the paths choosePath picks from, so the index it reports
// selects the flag: with "1 0 1", index 2 gives true and index 1 false. The -1 of "no path chosen"
// and an index past a short list both give false.
bool flagAt(const QString& flags, int index)
{
    return index >= 0 && flags.split(u' ', Qt::SkipEmptyParts).value(index) == u"1";
}

QString parentPath(const QString& path)
{
    // Without a slash lastIndexOf gives -1, and left(-1) would return the whole string; the clamp
    // to 0 makes the parent of a single step empty.
    return path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
}

std::pair<QString, QString> splitAttribute(const QString& path)
{
    const qsizetype at = path.indexOf(u'@');
    if (at < 0)
        return {path, QString()};
    // The slash before the "@" goes too: "TP/Flat/Address/@AddressOrLocation" splits into
    // "TP/Flat/Address" and "AddressOrLocation". The clamp covers a path that begins with "@".
    return {path.left(std::max<qsizetype>(at - 1, 0)), path.mid(at + 1)};
}

QString objectFieldOf(const QString& sectionKey)
{
    if (sectionKey == document::sections::Parts)
        return QStringLiteral("ХЧастиХАр");
    if (sectionKey == document::sections::Location)
        return QStringLiteral("ХМестополХАр");
    return {};
}

QList<PlacedElement> anchorsFor(const ExportContext& context, project::ProjectFields& fields, const PlacedElement& root,
                                const QMap<int, PlacedElement>& objects, const QString& sectionKey, int copy,
                                const QString& path)
{
    // Acts and paths outside the package element hang from the root. Below the package element a
    // characteristics copy belongs to its own object, a copy with a naming field to the object it
    // names, and a copy of any other section to all objects at once. An empty list means the copy
    // has no place.
    if (context.kind == ExportKind::Act || !context.isObjectPath(path))
        return {root};
    if (sectionKey == Characteristics)
        return objects.contains(copy) ? QList<PlacedElement>{objects.value(copy)} : QList<PlacedElement>{};
    if (const QString field = objectFieldOf(sectionKey); !field.isEmpty()) {
        // The object the copy names; with one object, that one.
        const int named = characteristicsCopyNamed(fields.clean(field, copy));
        if (objects.contains(named))
            return {objects.value(named)};
        if (objects.size() == 1)
            return {objects.first()};
        return {};
    }
    return objects.values();
}

TableLayout tableLayout(const definitions::DefinitionStore& defs, const ExportContext& context, int row,
                        const FlexGrid& grid, const QString& stroka)
{
    TableLayout l;
    ExportValues& values = l.values;
    values.ObjectElementName = context.object;
    const int columnRows = defs.columnRowCount();
    // Sized to all column definitions so that k can index them; entries of columns passed over
    // below stay empty.
    values.ColumnXmlDescriptors.PathList = QStringList(columnRows);
    values.ColumnXmlDescriptors.RequiredList = QStringList(columnRows);
    values.ColumnXmlDescriptors.StructureRequired = QStringList(columnRows);
    const QString tableId = defs.FieldId[row];
    for (int i = 1; i < grid.cols(); ++i) {
        const int k = FindColumnDescriptor(row, i, defs);
        if (k < 0)
            continue;
        int at = -1;
        const QString p = context.choosePath(defs.ColumnXmlPath[k], &at);
        if (p.isEmpty() || !p.startsWith(stroka))
            continue;
        l.columnPaths << splitAttribute(p).first;
        l.columnAttributes << splitAttribute(p).second;
        l.writtenColumns << i;
        const QStringList held = defs.ColumnListName[k].split(u' ', Qt::SkipEmptyParts);
        // A column whose listed names are all columns of this same table holds a record. It still
        // counts towards the row's common path but gets no descriptor, so PlanColumns is handed an
        // empty path for it.
        const bool holdsRecord = !held.isEmpty() && std::all_of(held.cbegin(), held.cend(), [&](const QString& id) {
            return defs.НомерГрафы(tableId, id) > 0;
        });
        if (holdsRecord) {
            l.recordColumns.append({i, p});
            continue;
        }
        const QString flag = flagAt(defs.ColumnXmlMandatory[k], at) ? QStringLiteral("1") : QStringLiteral("0");
        values.ColumnXmlDescriptors.PathList[k] = p;
        values.ColumnXmlDescriptors.RequiredList[k] = flag;
        values.ColumnXmlDescriptors.StructureRequired[k] = flag;
    }
    if (l.columnPaths.isEmpty())
        return l;
    // The row's element: the deepest element all the columns' paths pass through.
    QStringList common = l.columnPaths.first().split(u'/');
    // Shortens the shared steps path by path: "A/Row/X" and "A/Row/Y/Z" leave "A/Row", with the
    // steps "X" and "Y", "Z" below it. A sole column is its own row element and has no steps.
    for (const QString& p : l.columnPaths) {
        const QStringList steps = p.split(u'/');
        qsizetype n = 0;
        while (n < common.size() && n < steps.size() && common[n] == steps[n])
            ++n;
        common = common.mid(0, n);
    }
    const QString rowPath = common.join(u'/');
    // The columns share no element at or below stroka, so rowPath stays empty although the column
    // lists are already filled.
    if (rowPath.size() <= stroka.size() && rowPath != stroka)
        return l;
    l.rowPath = rowPath;
    l.rowName = common.last();
    l.containerPath = parentPath(rowPath);
    for (const QString& p : l.columnPaths)
        l.columnSteps << p.mid(rowPath.size() + 1).split(u'/', Qt::SkipEmptyParts);
    values.ColumnPlan = PlanColumns(stroka, grid.cols(), row, values, defs);
    return l;
}

QString appliedFileKind(const QString& name)
{
    return name.trimmed().toLower().endsWith(QStringLiteral(".xml")) ? QStringLiteral("02") : QStringLiteral("01");
}

bool isNumberListPath(const QString& elementPart)
{
    return elementPart.endsWith(QStringLiteral("OtherParentCadastralNumbers/CadastralNumber"));
}

QString joinNumberList(const QStringList& numbers)
{
    return numbers.join(QStringLiteral(", "));
}

namespace {

// The purposes the schema tells apart; any other purpose is a premises that is no dwelling.
struct PurposeRow {
    const char16_t* purpose;
    const char16_t* code;
    const char16_t* mark;
};
constexpr PurposeRow Purposes[] = {
    {u"жилое", u"206002000000", u""},
    {u"нежилое", u"206001000000", u""},
    {u"нежилое, общее имущество в многоквартирном доме", u"206001000000", u"TotalAssets"},
    {u"нежилое помещение вспомогательного использования", u"206001000000", u"AuxiliaryFlat"},
};

} // namespace

Assignation assignationOf(const QString& purpose)
{
    if (purpose.isEmpty())
        return {};
    for (const PurposeRow& p : Purposes)
        if (purpose == p.purpose)
            return {QString::fromUtf16(p.code), QString::fromUtf16(p.mark)};
    // This fallback relies on the table's order: index 1 must remain the plain "нежилое" row.
    return {QString::fromUtf16(Purposes[1].code), QString()};
}

QString purposeOf(const QString& code, const QStringList& marksSet)
{
    // Three rows share the code 206001000000, so the marks decide: none gives the plain row,
    // exactly "AuxiliaryFlat" the last one. Two marks together, or an unknown code, give an empty
    // purpose.
    for (const PurposeRow& p : Purposes)
        if (code == p.code
            && (QStringView(p.mark).isEmpty() ? marksSet.isEmpty()
                                              : marksSet == QStringList{QString::fromUtf16(p.mark)}))
            return QString::fromUtf16(p.purpose);
    return {};
}

} // namespace detail

} // namespace kvx::xmlexport
