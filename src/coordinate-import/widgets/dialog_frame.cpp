#include "coordinate-import/widgets/dialog_frame.h"

#include "frame/widgets/window_placement.h"
#include "platform/widgets/qt_prompts.h"

#include <algorithm>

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
    // The design's twips are those of a narrower title font: a longer title widens the window.
    window->setFixedSize(std::max(frame::twipsToPixelsX(width), platform::titleBarWidth(*window)),
                         frame::twipsToPixelsY(height));
}

} // namespace kvx::coordinate_import
