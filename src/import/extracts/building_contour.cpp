/*
 * Imports the contours of chosen buildings from an extract into the document. Each chosen entry
 * gets a copy of the characteristics section, whose grid takes the numbers, and a copy of the
 * location section, whose grid takes the contour points, and the two are tied by a link text.
 * Points pass through an ImportPointBuffer: they are read from the XML, closed where needed,
 * prepared as contours and then written to the grid. The work is reached through a hook that has
 * to be installed first, and the functions report whether the document changed.
 */
#include "import/extracts/building_contour.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/section_keys.h"
#include "drawing/point_grid_writer.h"
#include "frame/numbers.h"
#include "frame/xml_node_path.h"
#include "import/extracts/contour_writer.h"
#include "import/extracts/extract_texts.h"
#include "import/extracts/section_data.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

const QString PointUnit = QStringLiteral("Точка");

// Null for a node without child elements; callers test for that.
XmlNode firstElement(const XmlNode& n)
{
    const QList<XmlNode> kids = n.childElements();
    return kids.isEmpty() ? XmlNode() : kids.first();
}

// Whether the node lies below an element of that local name.
bool below(const XmlNode& node, QStringView name)
{
    // The walk starts at the parent, so a node that itself bears the name does not count, and it
    // ends at the first ancestor that is not an element.
    for (XmlNode p = node.parent(); p && p.isElement(); p = p.parent())
        if (p.localName() == name)
            return true;
    return false;
}

} // namespace

// Code 5 gives column 7, 6 gives 10, 33 gives 7 again and 34 gives 10.
int buildingContourColumn(int schemaVersionCode)
{
    return schemaVersionCode >= 6 && schemaVersionCode != 33 ? 10 : 7;
}

// The path search looks only at the last two components, so the leading ones need not occur in the
// document. The path must hold no space, because ImportContourPoints splits its path list at
// spaces.
QString buildingContourPath(bool newNames)
{
    return newNames ? QStringLiteral("KPOKS/Realty/Construction/EntitySpatial/SpatialElement")
                    : QStringLiteral("KP_OKS/Realty/Construction/Entity_Spatial/Spatial_Element");
}

// Appends to the buffer without clearing it, so several paths can add up in one buffer. The
// matches are collected first because each contour's designation needs their total.
void ReadContourPoints(const XmlNode& container, const QString& path, bool newNames, ImportPointBuffer& buffer)
{
    const QString typeName = newNames ? QStringLiteral("TypeUnit") : QStringLiteral("Type_Unit");
    const QString numberName = newNames ? QStringLiteral("SuNmb") : QStringLiteral("Su_Nmb");
    QList<XmlNode> elements;
    for (qint32 k = 0;; ++k) {
        const XmlNode e = frame::XmlNodePathEx(container, path, k);
        if (!e)
            break;
        elements << e;
    }
    const qsizetype n = elements.size();
    drawing::PointArray& out = buffer.DrawingPointArray;
    for (qsizetype k = 0; k < n; ++k) {
        // Two elements give "1/2" and "2/2", a single one an empty designation. An element without
        // units still uses up its number.
        const QString contour = n > 1 ? QStringLiteral("%1/%2").arg(k + 1).arg(n) : QString();
        const QList<XmlNode> units = elements[k].childElements();
        const int first = int(out.size());
        for (qsizetype u = 0; u < units.size(); ++u) {
            const XmlNode& unit = units[u];
            // The first unit is taken whatever its type. A later one without the type attribute
            // compares unequal and is passed over.
            if (u > 0 && unit.attributeByLocalName(typeName) != PointUnit)
                continue;
            drawing::PointRecord p;
            p.ContourDesignation = contour;
            // The ordinate is the unit's first child element, whatever its name; a unit without
            // one still adds a point, with its default coordinates.
            const XmlNode o = firstElement(unit);
            if (o) {
                if (const auto x = o.attributeByLocalName(QStringLiteral("X")))
                    p.X = frame::LeadingNumber(*x);
                if (const auto y = o.attributeByLocalName(QStringLiteral("Y")))
                    p.Y = frame::LeadingNumber(*y);
                // Both spellings are tried whatever newNames says; if both are present, the second
                // one wins.
                for (const char16_t* delta : {u"Delta_Geopoint", u"DeltaGeopoint"})
                    if (const auto d = o.attributeByLocalName(QString::fromUtf16(delta)))
                        p.PrecisionText = QString::number(frame::LeadingNumber(*d), 'g', 15);
            }
            if (const auto number = unit.attributeByLocalName(numberName))
                p.Designation = *number;
            p.KeepContourOrder = true;
            out.push_back(std::move(p));
        }
        // Only a contour that ends in a point unit and added at least two points goes on to be
        // closed. With first = 4, a size of 5 means one point (4 <= 4, skipped) and a size of 6
        // means two.
        if (units.isEmpty() || units.last().attributeByLocalName(typeName) != PointUnit || int(out.size()) - 1 <= first)
            continue;
        const drawing::PointRecord& start = out[size_t(first)];
        const drawing::PointRecord& end = out.back();
        // Already closed only if designation and both coordinates agree; points 1, 2, 3 become 1,
        // 2, 3, 1.
        if (start.Designation == end.Designation && start.X == end.X && start.Y == end.Y)
            continue;
        // Copied before the append, since push_back may reallocate the array and leave `start`
        // dangling.
        drawing::PointRecord copy = start;
        copy.KeepContourOrder = false;
        out.push_back(std::move(copy));
    }
}

// Returns true only once the points are in the grid. The buffer is emptied at the start and keeps
// the points read, even when the write fails.
bool ImportContourPoints(document::Document& doc, const XmlNode& object, const QString& paths, int code,
                         const ContourPointColumns& columns, bool newNames, ImportPointBuffer& buffer,
                         ContourPointWriting& run)
{
    buffer.clear();
    for (const QString& path : paths.split(u' ', Qt::SkipEmptyParts)) {
        // The first match that is not a spatial element of the parent parcel.
        for (qint32 k = 0;; ++k) {
            const XmlNode first = frame::XmlNodePathEx(object, path, k);
            if (!first)
                break;
            if (below(first, u"ParentParcel"))
                continue;
            // Passing the match's parent gathers all spatial elements of that one container. If
            // matches 0 and 1 lie in the parent parcel, match 2 decides, and containers after it
            // are not read for this path.
            ReadContourPoints(first.parent(), path, newNames, buffer);
            break;
        }
    }
    drawing::PointArray& points = buffer.DrawingPointArray;
    // Leaving here keeps the grid's present rows when the object has no contour.
    if (points.empty())
        return false;
    document::FlexGrid* grid = doc.Элемент(code).grid();
    if (!grid)
        return false;
    const drawing::ContourStarts& starts = PreparePointList(doc, points, run.options, run.selectedSectionKey);
    drawing::PointGridColumns c;
    c.name = columns.name;
    c.x = columns.x;
    c.y = columns.y;
    c.contour = columns.contour;
    c.precision = columns.precision;
    c.extra1 = 5; // left empty by this reader
    if (!drawing::WritePointsToGrid(*grid, points, starts, c, run.options.FromCurrentRow,
                                    run.options.EmptyRowAfterContour, false))
        return false;
    if (run.roundTable)
        run.roundTable(code);
    return true;
}

// Both rows are required; the link row is optional and is checked only when the link is written.
bool HasBuildingContourTargets(const definitions::DefinitionStore& defs)
{
    return defs.НомерЗакладки(QStringLiteral("МЗТочки")) >= 0
           && defs.НомерЗакладки(QStringLiteral("ХКадНомераЗУ")) >= 0;
}

namespace {

// The copy of the section that takes the next entry: its first copy while that holds no
// data, else a new one (the first again when none can be added); 0 without the section.
int prepareContourSection(ImportContext& ctx, const QString& key, bool& changed)
{
    const int section = ctx.doc.definitions().НомерРаздела(key);
    if (section < 0)
        return 0;
    // The first entry therefore fills copy 1, and the next finds data there and gets a new copy.
    if (ctx.doc.sectionCopies().added(section, 1) && !SectionHasData(ctx.doc, 1, key))
        return 1;
    int copy = 0;
    // An installed addCopy takes precedence over adding the copy directly to the document.
    if (ctx.copies.addCopy) {
        copy = ctx.copies.addCopy(key);
    } else {
        const document::SectionCopyAdded a = document::addSectionCopy(ctx.doc, section, true);
        copy = a.result == document::SectionCopyAdded::Result::Added ? a.copy : 0;
    }
    changed = changed || copy > 0;
    if (copy > 0 && ctx.copies.selectTab)
        ctx.copies.selectTab(key, copy);
    return copy > 0 ? copy : 1;
}

// Each child of the field's source element below the node fills column 1 of a row, the
// first an empty last row.
bool SetFieldFromChildNode(ImportContext& ctx, int row, const XmlNode& node, bool newNames, int code)
{
    const XmlNode source = FieldSourceNode(ctx.doc.definitions(), row, node, newNames);
    document::FlexGrid* grid = source ? ctx.doc.Элемент(code).grid() : nullptr;
    if (!grid)
        return false;
    bool changed = false;
    for (const XmlNode& child : source.children()) {
        if (!child.isElement() && child.text().trimmed().isEmpty())
            continue; // the indentation between the children
        // A filled last row calls for a new one, and a grid with only row 0 grows first so that
        // this row is left alone. With rows() = 2 and row 1 empty, the first child goes into row 1
        // and the second into a new row 2.
        if (!grid->textMatrix(grid->rows() - 1, 1).isEmpty() || grid->rows() < 2)
            grid->setRows(grid->rows() + 1);
        grid->setTextMatrix(grid->rows() - 1, 1, child.text());
        changed = true;
    }
    return changed;
}

} // namespace

bool ImportBuildingContour(ImportContext& ctx, const XmlNode& conditionalPartsLinear, bool newNames,
                           BuildingContourRun& run)
{
    const definitions::DefinitionStore& defs = ctx.doc.definitions();
    if (!HasBuildingContourTargets(defs) || !run.choose)
        return false;
    const BuildingChoice choice = run.choose(conditionalPartsLinear);
    // Any other result leaves the document untouched, as no section copy has been prepared yet.
    if (choice.ChoiceResult != 0 && choice.ChoiceResult != 1)
        return false;
    const int numbersRow = defs.НомерЗакладки(QStringLiteral("ХКадНомераЗУ"));
    const int pointsRow = defs.НомерЗакладки(QStringLiteral("МЗТочки"));
    const int linkRow = defs.НомерЗакладки(QStringLiteral("ХМестополХАр"));
    ContourPointColumns columns;
    columns.contour = buildingContourColumn(defs.SchemaVersionCode);
    bool changed = false;
    for (const XmlNode& entry : choice.chosen) {
        const int characteristics = prepareContourSection(ctx, document::sections::Characteristics, changed);
        // The call stands left of ||, so it runs even when `changed` is already true; swapped,
        // later entries would be skipped. The same holds for the points below.
        if (characteristics > 0)
            changed = SetFieldFromChildNode(ctx, numbersRow, entry, newNames,
                                            document::elementCode(characteristics, numbersRow))
                      || changed;
        const int location = prepareContourSection(ctx, document::sections::Location, changed);
        if (location <= 0)
            continue;
        ImportPointBuffer buffer;
        ContourPointWriting writing{run.options, document::sections::Location, run.roundTable};
        changed = ImportContourPoints(ctx.doc, entry, buildingContourPath(newNames),
                                      document::elementCode(location, pointsRow), columns, newNames, buffer, writing)
                  || changed;
        // The two sections may be at different copy numbers, so the link names the characteristics
        // copy actually used: copy 1 without a number, copy 2 as "Характеристики (2)". It is
        // written even if no points were imported.
        if (linkRow >= 0 && characteristics > 0) {
            const QString link = characteristics <= 1 ? QStringLiteral("Характеристики")
                                                      : QStringLiteral("Характеристики (%1)").arg(characteristics);
            if (document::ElementHandle h = ctx.doc.Элемент(document::elementCode(location, linkRow)); h)
                changed = h.setText(link) || changed;
        }
    }
    return changed;
}

// Replaces the hook set before. The chooser and the table callback move into it, but `options` is
// held by reference: it must outlive the hook, and later changes to it apply to the next import.
void installBuildingContour(BuildingChooser choose, drawing::InsertionOptions& options,
                            std::function<void(int code)> roundTable)
{
    buildingContourHook() = [choose = std::move(choose), &options, roundTable = std::move(roundTable)](
                                ImportContext& ctx, const XmlNode&, const XmlNode& cpl, bool newNames) {
        BuildingContourRun run{choose, options, roundTable};
        return ImportBuildingContour(ctx, cpl, newNames, run);
    };
}

} // namespace kvx::import_extracts
