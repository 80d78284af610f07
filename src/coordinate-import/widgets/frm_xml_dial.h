#pragma once
// frmXMLDial, "Импорт сведений": the default styles imported points and lines get.

#include "coordinate-import/widgets/style_boxes.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kvx::coordinate_import {

class frmXMLDial : public QDialog {
    Q_OBJECT
public:
    // Shows the style's four texts; OK stores the boxes' texts into it and sets its
    // StyleConfirmedFlag, which loading and Отмена clear.
    explicit frmXMLDial(drawing::ImportedGeometryStyle& style, QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    StyleBoxes* ICm1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

private:
    drawing::ImportedGeometryStyle& style_;
};

// Shown modally; true when confirmed.
bool ShowImportStyles(drawing::ImportedGeometryStyle& style, QWidget* parent = nullptr);

} // namespace kvx::coordinate_import
