#pragma once
// What the import dialogs share: the OK and Cancel row, and the fixed window size in twips.

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kvx::coordinate_import {

// OK and Cancel at the right, side by side.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel);

// The window fixed at a size in twips.
void fixSizeInTwips(QWidget* window, int width, int height);

} // namespace kvx::coordinate_import
