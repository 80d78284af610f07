/*
 * Works out the viewer's control rectangles, its caption and the test for a drawing of a lone
 * circle from plain numbers and strings. The scroll bars are placed from the edges of the drawing
 * surface, so its rectangle is computed first.
 */
#include "viewer/viewer_window_rules.h"

#include "frame/numbers.h"
#include "frame/style_vocabularies.h"

#include <algorithm>

namespace kvx::viewer {

ViewerLayout viewerLayout(int innerWidth, int innerHeight)
{
    const auto size = [](int v) { return std::max(0, v); };
    ViewerLayout l;
    // For 9000 by 6000 twips the surface is 8725 by 4900, the horizontal bar starts at 5380 and
    // the status bar at 5655.
    l.Pic1 = {0, ToolbarHeight, size(innerWidth - ScrollBarThickness),
              size(innerHeight - ToolbarHeight - StatusBarHeight - ScrollBarThickness)};
    l.HS1 = {l.Pic1.left, l.Pic1.top + l.Pic1.height, l.Pic1.width, ScrollBarThickness};
    l.VS1 = {l.Pic1.left + l.Pic1.width, l.Pic1.top, ScrollBarThickness, l.Pic1.height};
    l.SB2 = {0, size(innerHeight - StatusBarHeight), size(innerWidth), StatusBarHeight};
    l.statusPanel3Width = size(innerWidth - 2 * ReadoutPanelWidth);
    return l;
}

int frame1Left(int keyMetrLeft, int keyMetrWidth)
{
    return keyMetrLeft + keyMetrWidth + 90;
}

QString viewerCaption(const QString& tabCaption, bool modified, bool rasterMode)
{
    return tabCaption + (modified ? QStringLiteral("* - ") : QStringLiteral(" - "))
           + (rasterMode ? QStringLiteral("Вставка растра") : QStringLiteral("Просмотр чертежа"));
}

bool passesRadiusTest(const QString& symbol)
{
    QString s = symbol;
    s.replace(u',', u'.');
    if (s.isEmpty() || frame::IsPointSymbolName(s))
        return false;
    const qsizetype blank = s.indexOf(u' ');
    // Without a blank there is no first word, so a bare "радиус" is tested as a number and fails.
    const QString firstWord = blank >= 0 ? s.left(blank) : QString();
    if (firstWord.toUpper() == QStringLiteral("РАДИУС"))
        return true;
    const QString rest = blank >= 0 ? s.mid(blank + 1) : s;
    return frame::LeadingNumber(QString(u'0' + rest)) != 0;
}

} // namespace kvx::viewer
