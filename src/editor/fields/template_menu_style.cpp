/*
 * Measures and paints ordinary menu items with wrapped lines and leaves everything else,
 * separators and submenus included, to the base style. sizeFromContents and drawControl work as a
 * pair: both use textIndent and TextFlags, so the room reserved fits the lines painted.
 */
#include "editor/fields/template_menu_style.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace kvx::editor::fields {

namespace {

// Measuring and painting must use the same flags, or the lines would not match the height reserved
// for them.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

const QStyleOptionMenuItem* normalItem(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::Normal ? item : nullptr;
}

// Where the text begins, as far from the left as the style's check column and margin.
int textIndent(const QStyleOptionMenuItem& item)
{
    return QFontMetrics(item.font).height() + QFontMetrics(item.font).averageCharWidth() + 8;
}

QRect textBounds(const QStyleOptionMenuItem& item)
{
    // Lines wrap at 100 average characters; the height of 1 << 20 pixels is practically no limit.
    const QFontMetrics fm(item.font);
    return fm.boundingRect(QRect(0, 0, fm.averageCharWidth() * 100, 1 << 20), TextFlags, item.text);
}

} // namespace

QSize TemplateMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                          const QWidget* widget) const
{
    const QStyleOptionMenuItem* item = type == CT_MenuItem ? normalItem(option) : nullptr;
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (!item)
        return base;
    const QRect text = textBounds(*item);
    // What the style adds around the contents is base minus size. The width takes that or, if
    // larger, the indent plus one line height.
    const int frame = std::max(base.width() - size.width(), textIndent(*item) + QFontMetrics(item->font).height());
    return {frame + text.width(), base.height() - size.height() + text.height()};
}

void TemplateMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QStyleOptionMenuItem* item = element == CE_MenuItem ? normalItem(option) : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The style draws the item's background and highlight; the lines go over it.
    QStyleOptionMenuItem blank = *item;
    // With its text cleared, the style does not draw a one-line caption beneath the wrapped one.
    blank.text.clear();
    QProxyStyle::drawControl(element, &blank, painter, widget);
    const bool selected = item->state & State_Selected;
    const bool enabled = item->state & State_Enabled;
    const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(item->font);
    painter->setPen(item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(item->rect.adjusted(textIndent(*item), 0, 0, 0), TextFlags, item->text);
    painter->restore();
}

} // namespace kvx::editor::fields
