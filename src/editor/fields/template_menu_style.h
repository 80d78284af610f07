#pragma once
// The look of the template menus: a template may span several lines, and each line of its
// caption shows (long lines wrap), where a menu of the window system shows one line only.

#include <QProxyStyle>

namespace kvx::editor::fields {

class TemplateMenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace kvx::editor::fields
