/*
 * Turns the style texts of table cells into drawing plans and formats the labels of lines and
 * contours. Symbol and line names are compared in upper case against fixed lists; a line style
 * that matches no name is read as a width in millimetres. The functions keep no state, and text
 * that matches nothing still yields a usable plan.
 */
#include "drawing/drawing_styles.h"

#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"

#include <QStringView>

#include <algorithm>

namespace kvx::drawing {

SymbolPlan symbolPlan(const QString& symbol)
{
    const frame::PointSymbol parsed = frame::ParsePointSymbol(symbol);
    const QString s = parsed.name.toUpper();
    // The whole cell text is kept beside the parsed name because the small 1 mm shapes need an
    // exact match; the same name with anything added, such as a radius, gets the ordinary circle.
    const QString whole = symbol.toUpper();
    SymbolPlan p;
    p.name = parsed.name;
    p.radius = parsed.radius;
    const auto is = [&](const char16_t* name) { return s == QStringView(name); };
    if (is(u"ОКРУЖН.") || is(u"ОКРУЖ. 1 ММ С ТОЧКОЙ")) {
        p.shape = SymbolShape::Circle;
        if (whole == QStringView(u"ОКРУЖ. 1 ММ С ТОЧКОЙ")) {
            p.shape = SymbolShape::SmallCircle;
            p.radius = 0;
        }
    } else if (is(u"ОКРУЖН. ЗАЛ.") || is(u"ОКРУЖН. ЗАЛ. 1 ММ")) {
        p.shape =
            whole == QStringView(u"ОКРУЖН. ЗАЛ. 1 ММ") ? SymbolShape::SmallFilledCircle : SymbolShape::FilledCircle;
    } else if (is(u"ОКРУЖН. ЗАЛ. 3 ММ")) {
        p.shape = SymbolShape::LargeFilledCircle;
        p.half = 1.2;
    } else if (is(u"КВ.ЗАЛ. 2 ММ")) {
        p.shape = SymbolShape::FilledSquare2;
    } else if (is(u"КВАДРАТ 2 ММ") || is(u"КВАДР. 2 ММ С ТОЧКОЙ")) {
        p.shape = SymbolShape::Square2;
    } else if (is(u"КВАДРАТ 3 ММ")) {
        p.shape = SymbolShape::Square3;
        p.half = 1.5;
    } else if (is(u"КВ.ЗАЛ. 3 ММ")) {
        p.shape = SymbolShape::FilledSquare3;
        p.half = 1.5;
    } else if (is(u"КВАДРАТ ПОЛ.")) {
        p.shape = SymbolShape::HalfSquare;
        p.half = 1.2;
    } else if (is(u"СТАНЦИЯ")) {
        p.shape = SymbolShape::Station;
    } else if (is(u"ТРЕУГ. 3 ММ С ТОЧКОЙ") || is(u"ТРЕУГ. ВВЕРХ")) {
        p.shape = SymbolShape::TriangleUp;
        p.half = 1.5;
    } else if (is(u"ТРЕУГ. ЗАЛ. ВВЕРХ")) {
        p.shape = SymbolShape::SmallTriangleUp;
        p.half = 1.2;
    } else if (is(u"ТРЕУГ. ВНИЗ")) {
        p.shape = SymbolShape::TriangleDown;
        p.half = 1.5;
    }
    // An unknown name falls through with shape None, but its parsed name and radius are still
    // returned.
    return p;
}

LinePlan linePlan(const QString& lineStyle)
{
    const QString s = lineStyle.toUpper();
    struct Named {
        const char16_t* name;
        LineKind kind;
    };
    static constexpr Named named[] = {
        {u"НЕТ", LineKind::None},
        {u"СПЛОШНАЯ", LineKind::Solid},
        {u"ПУНКТИРНАЯ", LineKind::Dotted},
        {u"ДЛИН.ПУНКТИР", LineKind::LongDash},
        {u"ШИР.ПУНКТИР", LineKind::WideDotted},
        {u"ПУНКТИР 1 Т.", LineKind::DashDot},
        {u"ПУНКТИР 2 Т.", LineKind::DashDotDot},
        {u"ДВОЙНАЯ", LineKind::Double},
        {u"ДВ.ПУНКТИР", LineKind::DoubleDotted},
        {u"СТРЕЛКА ВЛЕВО", LineKind::ArrowStart},
        {u"СТРЕЛКА ВПРАВО", LineKind::ArrowEnd},
    };
    if (s.isEmpty())
        return {LineKind::None, 1, 0};
    for (const Named& n : named)
        if (s == QStringView(n.name))
            return {n.kind, 1, 0};
    // The leading zero lets ",5" read as 0.5 and turns text without a number into 0. Here the text
    // is trimmed, whereas the names above must match without surrounding blanks.
    QString number = u'0' + frame::trimSpaces(lineStyle);
    number.replace(u',', u'.');
    const double mm = frame::LeadingNumber(number);
    // Written as a negation so that NaN also ends here, with a pen of 1 and no width.
    if (!(mm > 0))
        return {LineKind::Width, 1, 0};
    // "1" gives 1 / 25.4 x 72 = 2.83 and a pen of 3; "0,1" gives 0.28 and is raised to 1, while
    // widthMm keeps 0.1. Clamping before the conversion keeps the value within int.
    const double w = std::clamp(frame::roundHalfToEven(mm / 25.4 * 72, 2), 1.0, 32767.0);
    return {LineKind::Width, int(frame::roundHalfToEven(w)), mm};
}

// The trimming is written back to the caller's string, the shortening is only returned. Text
// without a colon comes back whole.
QString TextFromLastColon(QString& text, bool shorten)
{
    text = frame::trimSpaces(text);
    if (shorten) {
        const qsizetype colon = text.lastIndexOf(u':');
        if (colon >= 0)
            return text.mid(colon);
    }
    return text;
}

QString lengthText(double length)
{
    return QString::number(frame::roundHalfToEven(length, 2), 'f', 2).replace(u'.', u',');
}

QString lengthLabel(double length)
{
    return lengthText(length) + u' ';
}

} // namespace kvx::drawing
