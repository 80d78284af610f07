// Computations another subsystem does: the drawing scale (printing) and the connection-lines
// window (viewer), each behind its service.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "frame/dialog_state.h"

namespace kvx::calculation {

using document::Document;

Outcome handOverDrawingScale(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    if (calculationServices().calculateDrawingScale) {
        calculationServices().calculateDrawingScale(ctx, t.code);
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

} // namespace kvx::calculation
