/*
 * Takes an import from the user's focus to a filled table: finds the target table and its columns,
 * chooses a reader by file extension, and writes the points read. findImportTarget yields the
 * ImportTarget whose element code and columns importRowCount and writeImportedPoints rely on.
 * writeImportedPoints works in place on the caller's list: contours are settled first, then
 * ordered, numbered and styled, and the grid is touched only after the progress has agreed to the
 * fourth step. importRowCount predicts the size of that write without moving the points, so it has
 * to be called before the write uses them up.
 */
#include "coordinate-import/import_run.h"

#include "definitions/definition_store.h"
#include "document/grid_utilities.h"
#include "drawing/contour_order.h"
#include "drawing/contour_sorting.h"
#include "drawing/point_grid_writer.h"
#include "drawing/point_lists.h"
#include "drawing/point_numbering.h"

#include <QFileInfo>

#include <algorithm>

namespace kvx::coordinate_import {

namespace {

// While one of these controls has the focus, findImportTarget takes the table whose cell was
// entered last instead of the control's own code.
const QStringList FloatingEditors = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                     QStringLiteral("CmT")};

// Filled by position in the order of ImportTableColumns: name 2, X 3, Y 4, contour 1, note 11,
// radius and point type both 5, then 6, 7 and 8 for the colours and line type.
constexpr ImportTableColumns PlanColumns{2, 3, 4, 1, 11, 5, 5, 6, 7, 8};

// The target stays empty, which is how a caller tells a refusal from a found table.
TargetCheck refused(const QString& text, bool status = true)
{
    TargetCheck c;
    c.refusal = text;
    c.refusalStatus = status;
    return c;
}

// Radius and point type compete for the one symbol column: with styles the point type's column is
// taken, otherwise the radius's, and with neither the symbol keeps its default.
drawing::PointGridColumns gridColumns(const ImportTableColumns& c, bool styles, bool radius)
{
    drawing::PointGridColumns g;
    g.name = c.name;
    g.x = c.x;
    g.y = c.y;
    g.contour = c.contour;
    g.extra1 = c.note;
    if (styles || radius)
        g.symbol = styles ? c.pointType : c.radius;
    if (styles) {
        g.symbolColour = c.pointColour;
        g.lineStyle = c.lineType;
        g.lineColour = c.lineColour;
    }
    return g;
}

// Every point of contour c (from 1) of n gets "c/n"; a single contour "-".
void numberMifContours(ImportPointList& list)
{
    // An empty contour is passed over but still counted, so of three contours with an empty second
    // the others read "1/3" and "3/3".
    const int n = int(list.contourStarts.size());
    for (int c = 0; c < n; ++c) {
        const std::optional<drawing::ContourSpan> span = drawing::contourSpan(list.points, list.contourStarts, c);
        if (!span)
            continue;
        const QString name = n == 1 ? QStringLiteral("-") : QString::number(c + 1) + u'/' + QString::number(n);
        for (int i = span->first; i <= span->last; ++i)
            list.points[size_t(i)].ContourDesignation = name;
    }
}

// The figures of a drawing stay apart in a table with a contour column: a contour without a
// designation of its own gets the running one of the automatic numbering, else the rows of
// separate figures would read as one contour and be drawn as one line.
void nameUnnamedContours(ImportPointList& list)
{
    const int n = int(list.contourStarts.size());
    if (n < 2)
        return;
    for (int c = 0; c < n; ++c) {
        const std::optional<drawing::ContourSpan> span = drawing::contourSpan(list.points, list.contourStarts, c);
        // Only the first point is looked at: if it carries a name, the whole contour is left as it
        // is. With three contours of which the second is unnamed, that one becomes "2/3".
        if (!span || !list.points[size_t(span->first)].ContourDesignation.isEmpty())
            continue;
        const QString name = QString::number(c + 1) + u'/' + QString::number(n);
        for (int i = span->first; i <= span->last; ++i)
            list.points[size_t(i)].ContourDesignation = name;
    }
}

} // namespace

std::vector<ImportTargetTable> importTargetTables(int schemaVersionCode)
{
    if (schemaVersionCode != 6)
        return {{QStringLiteral("ЧУТочки"), PlanColumns}};
    // The short entries leave the contour, note, radius and style columns at 0, so a write to
    // those tables names no contours and shows no radius.
    return {
        {QStringLiteral("МСвКоор"), {1, 2, 3}},     {QStringLiteral("МсвХарГраниц"), {1, 2, 3}},
        {QStringLiteral("ПУТочки"), PlanColumns},   {QStringLiteral("ЧУТочки"), PlanColumns},
        {QStringLiteral("ИДГеоОснова"), {1, 4, 5}},
    };
}

TargetCheck findImportTarget(document::Document& doc, const ImportFocus& focus)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int section = defs.НомерРаздела(focus.sectionKey);
    // A copy number below 1 is taken as the first copy.
    if (section < 0 || !doc.sectionCopies().added(section, std::max(1, focus.sectionCopy)))
        return refused(
            QStringLiteral("Этот раздел не был добавлен. Сначала добавьте раздел кнопкой \"Добавить раздел\" в "
                           "панели инструментов, после чего повторите операцию."),
            false);
    const int code = FloatingEditors.contains(focus.controlName) ? focus.editedGridCode : focus.controlCode;
    if (code < 0 || document::fieldRowOf(code) >= doc.fieldRowCount())
        return refused(QStringLiteral("Сначала выберите таблицу для импорта координат."));
    const int row = document::fieldRowOf(code);
    if (defs.FieldKind.value(row) != u"Таблица")
        return refused(QStringLiteral("Импорт можно выполнить только в таблицу, в текстовые и иные поля импорт не "
                                      "производится. Установите курсор в нужную таблицу."));
    const QString id = defs.FieldId.value(row);
    const std::vector<ImportTargetTable> tables = importTargetTables(defs.SchemaVersionCode);
    const auto it =
        std::find_if(tables.begin(), tables.end(), [&](const ImportTargetTable& t) { return t.fieldId == id; });
    // A known field id is not enough: the element must also have a grid, because the later steps
    // work on it.
    if (it == tables.end() || !doc.Элемент(code).grid())
        return refused(
            QStringLiteral("В выбранную Вами таблицу невозможно импортировать координаты точек, т.к. в ней нет "
                           "соответствующих граф. Установите курсор в таблицу, где имеются графы: "
                           "\"Обозначение характерных точек\", \"X\", \"Y\"."));
    TargetCheck c;
    ImportTarget& t = c.target.emplace();
    t.code = code;
    t.fieldId = id;
    t.tableIndex = int(it - tables.begin());
    t.columns = it->columns;
    t.sectionKey = focus.sectionKey;
    t.drawingSection = defs.SectionHasDrawing.value(section, false);
    return c;
}

QStringList importFileFilters()
{
    return {
        QStringLiteral("Файлы объектов Сорвин (*.wfz)"),
        QStringLiteral("Файлы Microsoft Excel (*.xls *.xlsx)"),
        QStringLiteral("Файлы Microsoft Word (*.doc *.docx)"),
        QStringLiteral("Текстовые файлы (*.txt)"),
        QStringLiteral("Файлы с разделителями: Tab или ; (*.csv)"),
        QStringLiteral("Файлы обмена чертежами AutoCAD (*.dxf)"),
        QStringLiteral("Формат обмена MapInfo (*.mif)"),
        QStringLiteral("Тахеометр LEICA TC307 (*.tob)"),
        QStringLiteral("Тахеометр 2ТА5 (*.txt)"),
        QStringLiteral("Файлы LibreOffice Calc (*.ods)"),
        QStringLiteral("Все файлы (*.*)"),
    };
}

// A four-letter extension comes back without its dot: "plan.DXF" gives ".dxf", but "plan.xlsx"
// gives "xlsx". readerFor's table is written to match.
QString importExtension(const QString& path)
{
    return path.right(4).toLower();
}

ImportReader readerFor(const QString& extension, int chosenFilterIndex)
{
    static const std::pair<const char16_t*, ImportReader> table[] = {
        {u".mif", ImportReader::Mif}, {u".dxf", ImportReader::Dxf}, {u".tob", ImportReader::Tob},
        {u".csv", ImportReader::Csv}, {u".wfz", ImportReader::Wfz}, {u".doc", ImportReader::Doc},
        {u".xls", ImportReader::Xls}, {u"docx", ImportReader::Doc}, {u"xlsx", ImportReader::Xls},
    };
    // The one extension that two readers share, so the chosen filter decides; for the others the
    // filter has no say.
    if (extension == u".txt")
        return chosenFilterIndex == Ta5FilterIndex ? ImportReader::Ta5 : ImportReader::Text;
    for (const auto& [ext, reader] : table)
        if (extension == ext)
            return reader;
    return ImportReader::None;
}

namespace {

// The contour starts the write takes: a MIF's and a DXF's as read, any other list's found at
// its closing points.
drawing::ContourStarts writtenStarts(const drawing::PointArray& points, drawing::ContourStarts starts,
                                     const QString& extension)
{
    const bool mif = extension == u".mif";
    // A DXF list without any starts is searched like a text list. The starts came in by value, so
    // the caller's own are not changed.
    if (!mif && !(extension == u".dxf" && !starts.empty()))
        drawing::FindCoincidentPoints(points, starts);
    // The write needs at least one contour, so a list without starts becomes a single contour from
    // point 0.
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

} // namespace

// Gives 0 when the target has no grid, and the present row count when there are no points. It may
// rename the contours in the caller's list, but leaves its points and starts in place for the
// write.
int importRowCount(document::Document& doc, const ImportTarget& target, ImportPointList& list,
                   const drawing::InsertionOptions& options, const QString& extension, bool mifAutoNumberContours)
{
    document::FlexGrid* grid = doc.Элемент(target.code).grid();
    if (!grid || list.points.empty())
        return grid ? grid->rows() : 0;
    // The numbering of a MIF's contours names them as the write will (a table without a contour
    // column gives each name a title row); named again there, they stay as they are.
    if (extension == u".mif" && mifAutoNumberContours)
        numberMifContours(list);
    return drawing::PointGridRowCount(*grid, list.points, writtenStarts(list.points, list.contourStarts, extension),
                                      gridColumns(target.columns, false, false), options.FromCurrentRow,
                                      options.EmptyRowAfterContour);
}

int writeImportedPoints(document::Document& doc, const ImportTarget& target, ImportPointList& list,
                        const ImportRun& run)
{
    // The steps before the write change the list alone, and the numbering's next number,
    // which a cancel gives back.
    constexpr int Steps = 4;
    // The options belong to the caller and outlive the run, so the number is kept here to be put
    // back if the progress says stop.
    const int firstNumber = run.options.NextPointNumber;
    // The run is const but holds its options by reference, which is why the number can be restored
    // through it. Without a progress function each step simply goes on.
    const auto going = [&](int step) {
        if (!run.progress || run.progress(step, Steps))
            return true;
        run.options.NextPointNumber = firstNumber;
        return false;
    };
    // Taken now because the write moves the points away, while the progress and the result still
    // need the number.
    const int count = int(list.points.size());
    drawing::PointArray& points = list.points;
    drawing::ContourStarts& starts = list.contourStarts;
    const bool mif = run.extension == u".mif";
    // Numbered before any reordering, so the "c/n" names follow the file's contour order.
    if (mif && run.mifAutoNumberContours && count > 0)
        numberMifContours(list);
    if (count == 0)
        return 0;
    document::FlexGrid* grid = doc.Элемент(target.code).grid();
    if (!grid)
        return 0;
    // Comes before the contour steps, so they all see the coordinates as they will be written.
    if (run.options.SwapXY)
        drawing::SwapPointXY(points);
    // A MIF with automatic numbering enters none of these branches and keeps the starts as read. A
    // DXF without starts falls through to the search for coincident points.
    if (mif && !run.mifAutoNumberContours)
        drawing::SortContourList(points, starts);
    else if (run.extension == u".dxf" && !starts.empty())
        drawing::SortContourList(points, starts);
    else if (!mif)
        drawing::FindCoincidentPoints(points, starts);
    if (starts.empty())
        starts.push_back(0);
    if (!going(1))
        return ImportCancelled;
    drawing::OrderContours(points, starts, run.options);
    // Skipped for a table without a contour column, which has no place for the name.
    if ((mif || run.extension == u".dxf") && target.columns.contour > 0)
        nameUnnamedContours(list);
    if (!going(2))
        return ImportCancelled;
    // Has to follow the ordering, or the numbers would not run in the order in which the points
    // are written.
    drawing::NumberPointList(doc, points, starts, run.options, target.sectionKey);
    if (!going(3))
        return ImportCancelled;

    const bool styles = run.styles && target.drawingSection;
    bool radius = false;
    for (drawing::PointRecord& p : points) {
        // Looked at before the style fills an empty symbol below; the other way round, every
        // styled point would count as having a radius.
        radius = radius || !p.Symbol.isEmpty();
        if (!styles)
            continue;
        // A point that already has a symbol, such as a circle's radius, keeps it; only its colours
        // and line style are replaced.
        if (p.Symbol.isEmpty())
            p.Symbol = run.styles->pointSymbol;
        p.SymbolColour = run.styles->pointColour;
        p.LineStyle = run.styles->lineStyle;
        p.LineColour = run.styles->lineColour;
    }
    const drawing::PointGridColumns columns = gridColumns(target.columns, styles, radius && target.columns.radius);
    // The write may need fewer rows than the table has, yet the later passes run over the whole
    // table, so the larger count is used.
    const int rows =
        std::max(grid->rows(), drawing::PointGridRowCount(*grid, points, starts, columns, run.options.FromCurrentRow,
                                                          run.options.EmptyRowAfterContour));
    if (!going(4))
        return ImportCancelled;
    // The rows are written, then rounded and numbered, all in steps; the table is shown once
    // at the end.
    const qint64 total = qint64(count) + std::max(rows - 1, 0);
    const auto tell = [&run, total](qint64 done) { run.writing(done, total); };
    const bool redraw = grid->redraw();
    grid->setRedraw(false);
    // Without a step size the larger of both counts is used, so the loop below runs once.
    const int step = run.stepRows > 0 ? run.stepRows : std::max(count, rows);
    // The rows the write adds come rounded and numbered: the passes below find them done.
    const int firstNewRow = grid->rows();
    // The cell rounding is used only when roundRows is given too; otherwise the new rows are not
    // rounded at all.
    const drawing::NewRowPasses newRows{run.roundRows ? run.roundCell : nullptr, true};
    const bool written = drawing::WritePointsToGrid(
        *grid, std::move(points), starts, columns, run.options.FromCurrentRow, run.options.EmptyRowAfterContour, false,
        [&](int done, int) { tell(done); }, step, newRows);
    if (written) {
        starts.clear();
        // Rows from firstNewRow on were rounded by the write if it had a cell rounding. A table
        // grown from 11 rows to 61 then leaves roundRows rows 1 to 10, otherwise 1 to 60.
        const int lastRounded = newRows.cellText ? firstNewRow - 1 : grid->rows() - 1;
        for (int first = 1; first < grid->rows(); first += step) {
            const int last = std::min(grid->rows() - 1, first + step - 1);
            if (run.roundRows && first <= lastRounded)
                run.roundRows(target.code, first, std::min(last, lastRounded));
            // Numbering covers every data row, old and new, even where rounding has already
            // stopped.
            document::NumberGridRows(*grid, doc, first, last);
            tell(count + last);
        }
    }
    // Restored before the result is examined, so a failed write does not leave the table frozen,
    // and a caller that had drawing off keeps it off.
    grid->setRedraw(redraw);
    if (!written)
        return -1;
    doc.setModified(true);
    return count;
}

drawing::PointArray programPointPool(document::Document& doc, const QString& sectionKey)
{
    drawing::DrawingData& data = drawing::drawingData();
    // The section key is set in the shared drawing data before the points are gathered, and it
    // stays set after the return.
    data.CurrentSectionKey = sectionKey;
    drawing::ТочкиВТаблицахПрограммы(doc, data);
    drawing::PointArray pool;
    pool.reserve(size_t(data.ProgramPointArray.size()));
    for (const drawing::ProgramPoint& p : data.ProgramPointArray) {
        // Only position and designation are carried over; the other fields keep their defaults.
        drawing::PointRecord r;
        r.X = p.X;
        r.Y = p.Y;
        r.Designation = p.Designation;
        pool.push_back(std::move(r));
    }
    return pool;
}

QString manyPointsQuestion(int count)
{
    return QStringLiteral("В файле точек: %1. Это больше, чем обычно содержит план помещения. Импортировать их все?")
        .arg(count);
}

QString unreadableFileText(const QString& path)
{
    return QStringLiteral("Не удалось прочитать файл ") + QFileInfo(path).fileName() + u'.';
}

} // namespace kvx::coordinate_import
