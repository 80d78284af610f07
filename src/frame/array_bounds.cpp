/*
 * Measures lists held in general values and passes requests for point and line bounds to functions
 * set at run time. That pair lives in one static, which the setter replaces as a whole.
 */
#include "frame/array_bounds.h"

#include <QStringList>

namespace kvx::frame {
namespace {

DrawingListBounds& drawingBounds()
{
    static DrawingListBounds b;
    return b;
}

} // namespace

int SafeUBoundVar(const QVariant& value)
{
    // The exact stored type decides; no conversion is tried.
    switch (value.typeId()) {
    case QMetaType::QVariantList: return UpperBound(value.toList());
    case QMetaType::QStringList: return UpperBound(value.toStringList());
    default: return -1;
    }
}

void setDrawingListBounds(DrawingListBounds bounds)
{
    drawingBounds() = std::move(bounds);
}

int PointCount()
{
    const auto& f = drawingBounds().pointUpperBound;
    return f ? f() : -1;
}

int LineCount()
{
    const auto& f = drawingBounds().lineUpperBound;
    return f ? f() : -1;
}

} // namespace kvx::frame
