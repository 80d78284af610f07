/*
 * Asks which attribute columns of a MapInfo import supply the names and notes. The call order
 * matters: the constructor makes empty lists, fill loads them and applies the earlier numbering
 * choice, and koordIm has to be set before OK, which uses it to decide what is stored.
 * ShowMifColumns follows that order and leaves the answers in the caller's results.
 */
#include "coordinate-import/widgets/frm_mif.h"

#include "coordinate-import/widgets/dialog_frame.h"
#include "platform/widgets/qt_prompts.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::coordinate_import {

frmMIF::frmMIF(MifDialogResults& results, QWidget* parent) : QDialog(parent), results_(results)
{
    setWindowTitle(QStringLiteral("Параметры импорта из MapInfo"));
    setObjectName(QStringLiteral("frmMIF"));
    auto* layout = new QVBoxLayout(this);
    // The pointers are taken by reference so that the helper sets the dialog's own members.
    auto combo = [&](QLabel*& label, const char* caption, QComboBox*& box, const char* name) {
        label = new QLabel(QString::fromUtf8(caption), this);
        box = new QComboBox(this);
        box->setObjectName(QString::fromUtf8(name));
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
    };
    combo(Label1, "Вставить обозначения  точек из столбца:", Combo1, "Combo1");
    combo(Label2, "Вставить обозначения контуров из столбца:", Combo2, "Combo2");
    Check1 = new QCheckBox(QStringLiteral("Автоматически нумеровать контуры"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(Check1);
    combo(Label3, "Вставить примечания из столбца:", Combo3, "Combo3");
    layout->addSpacing(6);
    addOkCancel(this, layout, &frmMIF::OKButton_Click, &frmMIF::CancelButton_Click);
    // clicked fires only for the user's action, not for setChecked, so fill has to disable Combo2
    // itself.
    connect(Check1, &QCheckBox::clicked, this, &frmMIF::Check1_Click);
    setMinimumWidth(std::max(320, platform::titleBarWidth(*this)));
}

// It disables lists but never enables them again, so it expects a freshly built dialog.
void frmMIF::fill(const QStringList& columns, bool hasNoteColumn)
{
    for (QComboBox* box : {Combo1, Combo2, Combo3}) {
        box->clear();
        box->addItem(QStringLiteral("(нет)"));
        box->addItems(columns);
    }
    // Index 0 is "(нет)", so the first column is at 1; without columns only 0 exists.
    Combo1->setCurrentIndex(columns.isEmpty() ? 0 : 1);
    if (!hasNoteColumn) {
        Combo3->setCurrentIndex(0);
        Combo3->setEnabled(false);
    }
    if (results_.MifAutoNumberContours) {
        Combo2->setEnabled(false);
        Check1->setChecked(true);
    }
}

void frmMIF::Check1_Click()
{
    Combo2->setEnabled(!Check1->isChecked());
}

void frmMIF::OKButton_Click()
{
    accepted_ = true;
    // With koordIm non-zero "(нет)" is stored as "0" and the first column as "1"; with 0 the
    // visible text is stored, "(нет)" included.
    auto value = [this](const QComboBox* box) {
        return koordIm != 0 ? QString::number(box->currentIndex()) : box->currentText();
    };
    results_.MifPointNameColumn = value(Combo1);
    results_.MifContourNameColumn = value(Combo2);
    results_.MifNoteColumn = value(Combo3);
    // Combo2's value is stored above even while this box disables the list.
    results_.MifAutoNumberContours = Check1->isChecked();
    accept();
}

void frmMIF::CancelButton_Click()
{
    accepted_ = false;
    reject();
}

// The three column answers are emptied first, so they stay empty after a cancel.
// MifAutoNumberContours is left alone because fill reads it.
bool ShowMifColumns(const MifAttributes& attributes, bool hasNoteColumn, MifDialogResults& results, QWidget* parent)
{
    results.MifPointNameColumn.clear();
    results.MifContourNameColumn.clear();
    results.MifNoteColumn.clear();
    frmMIF dialog(results, parent);
    dialog.fill(attributes.columns, hasNoteColumn);
    dialog.koordIm = -1;
    dialog.exec();
    return dialog.DialogAccepted();
}

} // namespace kvx::coordinate_import
