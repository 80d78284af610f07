#pragma once
// What the import dialogs share: the OK and Cancel row, and the fixed window size in twips.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

class QWidget;

namespace kvx::coordinate_import {

// OK and Cancel at the right, side by side.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel);

// The dialog's OKButton (its default button) and CancelButton made and added at the right of
// a new row of `layout`, each running its handler; the row, for a button more at its left.
template <typename Dialog>
QHBoxLayout* addOkCancel(Dialog* dialog, QBoxLayout* layout, void (Dialog::*onOk)(), void (Dialog::*onCancel)())
{
    dialog->OKButton = new QPushButton(QStringLiteral("OK"), dialog);
    dialog->CancelButton = new QPushButton(QStringLiteral("Отмена"), dialog);
    dialog->OKButton->setDefault(true);
    QHBoxLayout* row = buttonRow(dialog->OKButton, dialog->CancelButton);
    layout->addLayout(row);
    QObject::connect(dialog->OKButton, &QPushButton::clicked, dialog, onOk);
    QObject::connect(dialog->CancelButton, &QPushButton::clicked, dialog, onCancel);
    return row;
}

// The window fixed at a size in twips, wide enough for its title (set before).
void fixSizeInTwips(QWidget* window, int width, int height);

} // namespace kvx::coordinate_import
