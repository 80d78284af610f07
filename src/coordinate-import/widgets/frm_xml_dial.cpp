/*
 * Lets the user pick default point and line types, working directly on the caller's style object.
 * The outcome travels in that object's StyleConfirmedFlag rather than in the dialog: it is cleared
 * before the dialog is shown and set only by OK.
 */
#include "coordinate-import/widgets/frm_xml_dial.h"

#include "coordinate-import/widgets/dialog_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::coordinate_import {

frmXMLDial::frmXMLDial(drawing::ImportedGeometryStyle& style, QWidget* parent) : QDialog(parent), style_(style)
{
    setObjectName(QStringLiteral("frmXMLDial"));
    setWindowTitle(QStringLiteral("Импорт сведений"));
    style_.StyleConfirmedFlag = false;
    auto* layout = new QVBoxLayout(this);
    Frame2 = new QGroupBox(QStringLiteral("Типы по умолчанию"), this);
    auto* grid = new QGridLayout(Frame2);
    Label1 = new QLabel(QStringLiteral("Точки:"), Frame2);
    Label2 = new QLabel(QStringLiteral("Линии:"), Frame2);
    ICm1 = new StyleBoxes(Frame2, 0);
    // Boxes 0 and 1 form the points row, 2 and 3 the lines row.
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ICm1->boxes[0], 0, 1);
    grid->addWidget(ICm1->boxes[1], 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ICm1->boxes[2], 1, 1);
    grid->addWidget(ICm1->boxes[3], 1, 2);
    for (QComboBox* b : ICm1->boxes)
        b->setMinimumWidth(150);
    layout->addWidget(Frame2);
    addOkCancel(this, layout, &frmXMLDial::OKButton_Click, &frmXMLDial::CancelButton_Click);

    ICm1->fill();
    ICm1->select(style_);
}

// The style's texts change only here, so a cancel leaves them as they were.
void frmXMLDial::OKButton_Click()
{
    ICm1->storeInto(style_);
    style_.StyleConfirmedFlag = true;
    accept();
}

void frmXMLDial::CancelButton_Click()
{
    style_.StyleConfirmedFlag = false;
    reject();
}

// Closing with Esc bypasses CancelButton_Click, but the flag is already false by then, so the
// answer is still false.
bool ShowImportStyles(drawing::ImportedGeometryStyle& style, QWidget* parent)
{
    style.StyleConfirmedFlag = false;
    frmXMLDial dialog(style, parent);
    dialog.exec();
    return style.StyleConfirmedFlag;
}

} // namespace kvx::coordinate_import
