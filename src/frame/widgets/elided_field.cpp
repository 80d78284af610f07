/*
 * Keeps the full value apart from the text on display and recomputes that text whenever something
 * it depends on changes. setValue() and the resize, focus, font and style handlers all end in
 * showValue(), the one place that decides between the whole and the shortened form. Read the value
 * through value(), since text() may hold the shortened one.
 */
#include "frame/widgets/elided_field.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kvx::frame {

int lineEditTextWidth(const QLineEdit& edit)
{
    // As QLineEdit lays out its text: the contents of its frame, less its text margins and the
    // two pixels it keeps on either side (the program's boxes have no side icons).
    constexpr int HorizontalMargin = 2;
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.rect = edit.contentsRect();
    panel.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit.isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    // The style decides how much its frame takes, so the width must be asked for again after a
    // style change.
    QRect r = edit.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &edit);
    r = r.marginsRemoved(edit.textMargins());
    return r.width() - 2 * HorizontalMargin;
}

ElidedField::ElidedField(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
}

void ElidedField::setValue(const QString& value)
{
    value_ = value;
    showValue();
}

void ElidedField::showValue()
{
    if (hasFocus()) {
        setText(value_);
        setToolTip(QString());
        return;
    }
    // A box narrower than its margins gives a negative width, hence the floor of 0.
    const QString shown = fontMetrics().elidedText(value_, Qt::ElideMiddle, std::max(0, lineEditTextWidth(*this)));
    setText(shown);
    // setText() leaves the cursor at the end, which could scroll the start of the text out of
    // view.
    setCursorPosition(0);
    setToolTip(shown == value_ ? QString() : value_);
}

void ElidedField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    showValue();
}

void ElidedField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showValue();
}

void ElidedField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

void ElidedField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showValue();
}

} // namespace kvx::frame
