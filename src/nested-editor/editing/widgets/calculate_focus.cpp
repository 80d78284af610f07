/*
 * Runs the calculation on the field that has the focus in a nested window. The active object is
 * found first, then turned into an element code, and that code goes to Расчет together with the
 * program sources and the record's context.
 */
#include "nested-editor/editing/widgets/calculate_focus.h"

#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/calculate.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/nested_record.h"

#include <QApplication>
#include <QWidget>

namespace kvx::nested_editor::editing {

int calculationFocus(const NestedRecord& record, const QObject* active)
{
    const QString name = active ? active->objectName() : QString();
    if (name == u"CmU2" || name == u"ICm1" || name == u"txtEdit" || name == u"CmT")
        return record.FGIndexM;
    return NestedRecord::ElementCodeOfControl(active);
}

void calculateFocused(NestedRecord& record)
{
    editor::fields::CellEditing* cells = joinedCellEditing(record);
    // With no joined editing or no activeControl hook the application's focus widget is taken. A
    // hook that returns null gets no such fallback.
    const QObject* active =
        cells && cells->services().activeControl ? cells->services().activeControl() : QApplication::focusWidget();
    calculation::CalculationContext ctx = recordContext(record);
    Расчет(record, calculationFocus(record, active), programSources(), ctx);
}

} // namespace kvx::nested_editor::editing
