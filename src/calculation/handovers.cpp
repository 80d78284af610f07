// Computations another subsystem does: the drawing scale (printing) and the connection-lines
// window (viewer), each behind its service, and point numbering (drawing data).
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "drawing/point_numbering.h"
#include "frame/dialog_state.h"

#include <algorithm>

namespace kvx::calculation {

using document::Document;

Outcome handOverDrawingScale(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    if (calculationServices().calculateDrawingScale) {
        calculationServices().calculateDrawingScale(t.code);
        return Outcome::Done;
    }
    ctx.showStatus(ScaleNotCalculatedStatus);
    reportComputationNotAvailable(doc, t);
    return Outcome::Done;
}

Outcome handOverConnectionLines(Document& doc, const CalculationTarget& t, CalculationContext&)
{
    hideCellEditors();
    if (!calculationServices().openConnectionLines) {
        reportComputationNotAvailable(doc, t);
        return Outcome::Done;
    }
    frame::DialogMode() = t.code;
    calculationServices().openConnectionLines(t.code);
    // The mode is the window's input only: a later dialog must not find the code there.
    frame::DialogMode() = 0;
    return Outcome::Done;
}

Outcome copyPointTable(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    // Several rows selected in the point-number column with one of them undesignated: those
    // rows are numbered instead.
    document::FlexGrid* g = doc.Элемент(t.code, 0).grid();
    if (g && t.fieldId != u"ИДГеоОснова" && g->col() == 2 && g->row() != g->rowSel()) {
        const int first = std::min(g->row(), g->rowSel());
        const int last = std::max(g->row(), g->rowSel());
        for (int r = first; r <= last; ++r) {
            if (!g->textMatrix(r, 2).isEmpty())
                continue;
            if (drawing::NumberPoints(doc, t.fieldId, *g, first, last, doc.definitions().SectionKey.value(t.fieldRow)))
                ctx.markModified();
            return Outcome::Stopped;
        }
    }
    // The copy from another point table comes with the coordinate import.
    return Outcome::NotYet;
}

} // namespace kvx::calculation
