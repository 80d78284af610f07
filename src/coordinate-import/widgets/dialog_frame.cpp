#include "coordinate-import/widgets/dialog_frame.h"

#include "frame/widgets/window_placement.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kvx::coordinate_import {

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void fixSizeInTwips(QWidget* window, int width, int height)
{
    window->setFixedSize(frame::twipsToPixelsX(width), frame::twipsToPixelsY(height));
}

} // namespace kvx::coordinate_import
