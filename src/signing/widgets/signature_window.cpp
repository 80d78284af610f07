/*
 * Shows a finished signature report in a dialog: the verdict in large coloured type, then a row
 * for each line the report gives. The window reads the report only while it is being built and
 * keeps no reference to it. showSignatureCheck keeps at most one such window in use, closing the
 * earlier one before it opens the next.
 */
#include "signing/widgets/signature_window.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::signing::widgets {

SignatureCheckWindow::SignatureCheckWindow(const SignatureReport& report, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheckEDS"));
    setWindowTitle(QStringLiteral("Проверка электронной подписи"));
    auto* layout = new QVBoxLayout(this);
    auto* verdict = new QLabel(report.verdict(), this);
    verdict->setObjectName(QStringLiteral("verdict"));
    QFont big = verdict->font();
    big.setBold(true);
    // A font of 10 points becomes 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    verdict->setFont(big);
    verdict->setStyleSheet(report.valid() ? QStringLiteral("color: #1b5e20;") : QStringLiteral("color: #b71c1c;"));
    layout->addWidget(verdict);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    for (const auto& [caption, value] : report.lines()) {
        auto* text = new QLabel(value, this);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Wrapping labels have no firm width of their own; this floor keeps the values from being
        // squeezed into a narrow column.
        text->setMinimumWidth(420);
        form->addRow(caption + u':', text);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button has the reject role, so the box emits rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A long path wraps onto more lines than the size hint's height holds: the window opens as
    // tall as its lines take at its width.
    const int width = sizeHint().width();
    resize(width, std::max(sizeHint().height(), layout->totalHeightForWidth(width)));
}

SignatureCheckWindow* showSignatureCheck(const SignatureReport& report)
{
    // The pointer turns null when the window is deleted, so a window the user has already closed
    // is not touched here.
    static QPointer<SignatureCheckWindow> shown;
    if (shown)
        shown->close();
    shown = new SignatureCheckWindow(report, QApplication::activeWindow());
    // The window is created with new and frees itself on closing; the returned pointer is good
    // only until then.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

} // namespace kvx::signing::widgets
