// A point table filled with the points of another point table of the project, column by
// column through the tables' layouts, with contour labels, separators, notes and styles carried
// over as far as both layouts allow; or the selected undesignated points numbered.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/style_cells.h"
#include "drawing/point_numbering.h"

#include <algorithm>
#include <span>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// Grid columns of a table that takes part in a copy; 0: the table has no such column. The
// four style columns follow the Y column: point symbol, point colour, line style, line colour.
struct PointCopyLayout {
    const char16_t* tableId;
    int contour;
    int designation;
    int x;
    int y;
    bool styles;
    int note;
};

constexpr PointCopyLayout LayoutLatest[] = {
    {u"ЧУТочки", 1, 2, 3, 4, true, 11},      {u"ПУТочки", 1, 2, 3, 4, true, 11},     {u"МСвКоор", 0, 1, 2, 3, false, 0},
    {u"МсвХарГраниц", 0, 1, 2, 3, false, 0}, {u"ИДГеоОснова", 0, 1, 4, 5, false, 0},
};
constexpr PointCopyLayout LayoutEarlier[] = {{u"ЧУТочки", 1, 2, 3, 4, true, 11}};

std::span<const PointCopyLayout> layoutOf(const definitions::DefinitionStore& d)
{
    if (d.activeGeneration() == 3)
        return LayoutLatest;
    return LayoutEarlier;
}

const PointCopyLayout* findLayout(std::span<const PointCopyLayout> layout, const QString& tableId)
{
    for (const PointCopyLayout& l : layout)
        if (tableId == QStringView(l.tableId))
            return &l;
    return nullptr;
}

const QString AllSections = QStringLiteral("-4");
const QString SameTableText = QStringLiteral("Исходная и конечная таблицы совпадают. При выполнении этой операции "
                                             "получится копирование строк в таблице. Продолжить?");
const QString AllSectionsText = QStringLiteral(
    "Копирование из всех разделов сразу пока недоступно. Выберите одну таблицу координат и повторите расчет.");

// Columns 2 to the last hold nothing: the row carries at most a label in column 1.
bool onlyLabel(const FlexGrid& g, int row)
{
    for (int c = 2; c < g.cols(); ++c)
        if (!g.textMatrix(row, c).isEmpty())
            return false;
    return true;
}

// The rows the copy writes: the last row of a table holding nothing but empty and "-" cells,
// otherwise a row appended at the end.
class TargetRows {
public:
    explicit TargetRows(FlexGrid& g) : g_(g), blank_(document::IsGridBlank(g)) {}

    int take()
    {
        // Rows are only ever added and written, so a table that held data keeps holding it.
        if (blank_)
            blank_ = document::IsGridBlank(g_);
        if (!blank_)
            g_.setRows(g_.rows() + 1);
        last_ = g_.rows() - 1;
        return last_;
    }
    int last() const { return last_; }

private:
    FlexGrid& g_;
    bool blank_;
    int last_ = 0;
};

void copyRows(Document& doc, const FlexGrid& source, const PointCopyLayout& from, FlexGrid& target,
              const PointCopyLayout& to, const drawing::CoordinateCopyChoice& choice)
{
    const int sourceRows = source.rows();
    TargetRows rows(target);
    QString label;
    const bool pointTableSource = from.styles; // the plan and construction tables
    const auto styleCell = [&target](int row, int col, const QString& text) {
        if (target.setTextMatrix(row, col, text))
            document::PaintStyleCell(target, row, col);
    };
    for (int r = 1; r < sourceRows; ++r) {
        if (from.contour == 0 && onlyLabel(source, r)) {
            label = source.textMatrix(r, 1);
            const bool labelRow = !label.isEmpty() && to.contour == 0;
            if (labelRow || document::IsGridEmptyOrDash(source, r, 0, false, 90)) {
                const int row = rows.take();
                if (labelRow)
                    target.setTextMatrix(row, 1, label);
            }
            continue;
        }
        const int row = rows.take();
        if (document::IsGridRowRangeEmpty(source, r, pointTableSource ? 1 : 0))
            continue;
        target.setTextMatrix(row, to.designation, source.textMatrix(r, from.designation));
        target.setTextMatrix(row, to.x, source.textMatrix(r, from.x));
        target.setTextMatrix(row, to.y, source.textMatrix(r, from.y));
        if (from.note > 0 && to.note > 0)
            target.setTextMatrix(row, to.note, source.textMatrix(r, from.note));
        if (to.contour > 0)
            target.setTextMatrix(row, to.contour, from.contour > 0 ? source.textMatrix(r, from.contour) : label);
        if (!to.styles)
            continue;
        if (!choice.CopyKeepSourceStyles) {
            const drawing::ImportedGeometryStyle& s = choice.style;
            styleCell(row, to.y + 1, s.pointSymbol);
            styleCell(row, to.y + 3, s.lineStyle);
            styleCell(row, to.y + 2, s.pointColour);
            styleCell(row, to.y + 4, s.lineColour);
        } else if (from.styles) {
            for (int k = 1; k <= 4; ++k)
                styleCell(row, to.y + k, source.textMatrix(r, from.y + k).trimmed());
        }
    }
    target.setRedraw(true);
    {
        const document::BusyScope busy;
        target.setRow(std::max(1, std::min(rows.last(), target.rows() - 1)));
        target.setCol(1);
    }
    document::NumberGridRows(target, doc);
}

// Several rows selected in the point-number column with one of them undesignated: those rows
// are numbered instead of copied. True when that ran.
bool numberSelectedPoints(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    FlexGrid* g = doc.Элемент(t.code, 0).grid();
    if (!g || t.fieldId == u"ИДГеоОснова" || g->col() != 2 || g->row() == g->rowSel())
        return false;
    const int first = std::min(g->row(), g->rowSel());
    const int last = std::max(g->row(), g->rowSel());
    for (int r = first; r <= last; ++r) {
        if (!g->textMatrix(r, 2).isEmpty())
            continue;
        if (drawing::NumberPoints(doc, t.fieldId, *g, first, last, doc.definitions().SectionKey.value(t.fieldRow)))
            ctx.markModified();
        return true;
    }
    return false;
}

} // namespace

Outcome copyPointTable(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    if (numberSelectedPoints(doc, t, ctx))
        return Outcome::Stopped;
    const auto& choose = calculationServices().chooseCoordinateCopy;
    if (!choose)
        return Outcome::NotYet;
    const definitions::DefinitionStore& d = doc.definitions();
    const bool drawingTarget = d.SectionHasDrawing.value(doc.sectionOfRow(t.fieldRow), false);
    const std::optional<drawing::CoordinateCopyChoice> choice = choose(t.code, drawingTarget);
    if (!choice)
        return Outcome::Done;
    hideCellEditors();
    if (choice->CopySource == AllSections) {
        ctx.prompts.information(AllSectionsText);
        return Outcome::Done;
    }
    const std::span<const PointCopyLayout> layout = layoutOf(d);
    const PointCopyLayout* from = findLayout(layout, choice->CopySource);
    const PointCopyLayout* to = findLayout(layout, t.fieldId);
    const int sourceRow = d.НомерЗакладки(choice->CopySource);
    if (!from || !to || sourceRow < 0 || choice->CopySourceNumber < 1)
        return Outcome::Done;
    const int sourceCode = document::elementCode(choice->CopySourceNumber, sourceRow);
    const FlexGrid* source = doc.Элемент(sourceCode, 0).grid();
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!source || !target)
        return Outcome::Done;
    if (sourceCode == t.code
        && ctx.prompts.message(SameTableText, MessageIcon::Warning, MessageButtons::YesNo, Answer::None, {})
               != Answer::Yes)
        return Outcome::Stopped;
    target->setRedraw(false);
    copyRows(doc, *source, *from, *target, *to, *choice);
    ctx.markModified();
    return Outcome::Done;
}

} // namespace kvx::calculation
