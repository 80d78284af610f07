/*
 * Describes the controls of the exchange window in one table and computes their rectangles for a
 * given client area. Each layout run starts again from the design rectangles, so its result
 * depends on the arguments and not on the previous size. The rules run in a fixed order, outer
 * frames, inner frames, then labels and boxes, because later ones read positions and sizes that
 * earlier ones have already written and snapped. The label and box pairs they walk through come
 * from the same table by way of detailBindings().
 */
#include "exchange/exchange_layout.h"

#include "frame/numbers.h"

namespace kvx::exchange {
namespace {

using Kind = ExchangeControlKind;

// Builds the list in three steps: frames and trees, then a label and its box for each pair, then
// the button. A container stands before the controls inside it, and detailBindings() takes its
// order from here.
QList<ExchangeControl> makeControls()
{
    QList<ExchangeControl> c = {
        {{}, QStringLiteral("Frame1"), Kind::Frame, {}, {20, 380, 5895, 8055}},
        {QStringLiteral("Frame1"), QStringLiteral("trMP"), Kind::Tree, {}, {120, 200, 5645, 7740}},
        {{}, QStringLiteral("Frame2"), Kind::Frame, {}, {5880, 380, 8295, 2415}},
        {QStringLiteral("Frame2"), QStringLiteral("trFiles"), Kind::Tree, {}, {120, 195, 8055, 2130}},
        {{}, QStringLiteral("Frame3"), Kind::Frame, QStringLiteral("Информация"), {5880, 2780, 8295, 5655}},
        {QStringLiteral("Frame3"),
         QStringLiteral("frRlq"),
         Kind::Frame,
         QStringLiteral("Сведения о файле технического плана:"),
         {120, 240, 3975, 1455}},
        {QStringLiteral("Frame3"),
         QStringLiteral("frZIP"),
         Kind::Frame,
         QStringLiteral("Сведения о ZIP-архиве:"),
         {4070, 240, 3975, 1455}},
        {QStringLiteral("Frame3"),
         QStringLiteral("frSend"),
         Kind::Frame,
         QStringLiteral("Сведения о заявке:"),
         {120, 1680, 7935, 3735}},
    };
    // `box` is the name of the box and `box_` its rectangle; both rectangles are relative to
    // `frame`.
    struct Pair {
        const char* frame;
        const char* box;
        const char* caption;
        TwipRect label;
        TwipRect box_;
    };
    const Pair pairs[] = {
        {"frRlq", "rlqname", "Имя файла:", {120, 385, 1380, 195}, {1560, 300, 2295, 285}},
        {"frRlq", "rlqpath", "Путь к файлу:", {120, 775, 1380, 195}, {1560, 690, 2295, 285}},
        {"frRlq", "date_change", "Дата изменения:", {120, 1165, 1380, 195}, {1560, 1080, 2295, 285}},
        {"frZIP", "filename", "Имя файла:", {120, 385, 1380, 195}, {1560, 300, 2295, 285}},
        {"frZIP", "zippath", "Путь к файлу:", {120, 775, 1380, 195}, {1560, 690, 2295, 285}},
        {"frSend", "num", "Номер заявки:", {120, 385, 1380, 195}, {1560, 300, 2295, 285}},
        {"frSend", "date_o", "Дата отправки:", {4060, 385, 1380, 255}, {5520, 300, 2295, 285}},
        {"frSend", "status", "Статус:", {120, 775, 1380, 195}, {1560, 690, 2295, 285}},
        {"frSend", "datet", "Дата обновления:", {4080, 775, 1380, 195}, {5520, 690, 2295, 285}},
        {"frSend", "sert", "Сертификат отправителя:", {120, 1080, 2460, 255}, {120, 1320, 7695, 735}},
        {"frSend", "textst", "Комментарий:", {120, 2140, 1380, 255}, {120, 2400, 7695, 1215}},
    };
    for (const Pair& p : pairs) {
        const QString frame = QString::fromLatin1(p.frame);
        const QString box = QString::fromLatin1(p.box);
        // The label's name is the box's name behind a prefix of three letters, which
        // detailBindings() cuts off again. Captions are read as UTF-8, since they are not Latin
        // text like the names.
        c.append({frame, QStringLiteral("lbl") + box, Kind::Label, QString::fromUtf8(p.caption), p.label});
        c.append({frame, box, Kind::Box, {}, p.box_});
    }
    c.append({QStringLiteral("frZIP"),
              QStringLiteral("repair"),
              Kind::Button,
              QStringLiteral("Восстановить"),
              {2640, 1080, 1215, 315}});
    return c;
}

// The controls as the rules see them: every assignment goes through the window system.
class Controls {
public:
    Controls(const TwipSnap& snap) : snap_(snap)
    {
        for (const ExchangeControl& c : exchangeControls())
            rects_.insert(c.name, c.design);
    }
    // The name must be one of exchangeControls(), as a missing one is not checked for. The
    // reference points into the hash and shows later changes to the same control.
    const TwipRect& operator[](const QString& name) const { return rects_.find(name).value(); }
    void left(const QString& name, double v) { rects_[name].left = given(v); }
    void top(const QString& name, double v) { rects_[name].top = given(v); }
    // A negative size is refused and the control keeps its own.
    void width(const QString& name, double v)
    {
        // Zero is accepted. A refused size leaves the last value in place, which is the design
        // value if no rule has set another.
        if (v >= 0)
            rects_[name].width = given(v);
    }
    void height(const QString& name, double v)
    {
        if (v >= 0)
            rects_[name].height = given(v);
    }
    // The four values are set independently: a refused width or height does not stop the move.
    void move(const QString& name, double l, double t, double w, double h)
    {
        left(name, l);
        top(name, t);
        width(name, w);
        height(name, h);
    }
    QHash<QString, TwipRect> result() const { return rects_; }

private:
    float given(double v) const
    {
        // The value is narrowed to float before it is snapped, so rules that read it back work
        // with the stored precision and not with the double they computed.
        const auto single = static_cast<float>(v);
        return snap_ ? snap_(single) : single;
    }
    // Kept by reference, so the function must outlive this object; the argument of
    // LayoutExchangeWindow() does, the default one included.
    const TwipSnap& snap_;
    QHash<QString, TwipRect> rects_;
};

} // namespace

const QList<ExchangeControl>& exchangeControls()
{
    // Built at the first call and kept until the program ends, so references to the list and its
    // entries stay valid.
    static const QList<ExchangeControl> controls = makeControls();
    return controls;
}

const QList<DetailBinding>& detailBindings()
{
    static const QList<DetailBinding> bindings = [] {
        QList<DetailBinding> out;
        for (const ExchangeControl& c : exchangeControls())
            if (c.kind == Kind::Label) {
                // "lblnum" gives "num". A label added to the table without the three-letter prefix
                // would be bound to a wrong box name.
                const QString box = c.name.mid(3);
                out.append({c.container, c.name, box, c.caption, box == u"sert" || box == u"textst"});
            }
        return out;
    }();
    return bindings;
}

// The width jumps at the limit: 1400 gives 700, while 1401 gives the full 1380.
float DetailLabelWidth(float frRlqWidth)
{
    if (frRlqWidth <= 1400)
        return static_cast<float>(frame::roundHalfToEven(double(frRlqWidth) * 0.5));
    return 1380;
}

// For SW 15000, SH 9000, SB 300 and no snapping, Frame1 is 4500 × 8300. Frame2 starts at 20 + 4500
// - 40 = 4480 and is 10500 × 2490. Frame3 starts below it at 380 + 2490 = 2870 and is 5800 high.
QHash<QString, TwipRect> LayoutExchangeWindow(double SW, double SH, double SB, const TwipSnap& snap)
{
    constexpr double Third = 0.3;
    constexpr double Rest = 0.7;
    Controls c(snap);
    const QString F1 = QStringLiteral("Frame1"), F2 = QStringLiteral("Frame2"), F3 = QStringLiteral("Frame3");
    const QString rlq = QStringLiteral("frRlq"), zip = QStringLiteral("frZIP"), send = QStringLiteral("frSend");

    c.move(F1, 20, 380, SW * Third, SH - 400 - SB);
    c.width(QStringLiteral("trMP"), double(c[F1].width) - 250);
    c.height(QStringLiteral("trMP"), double(c[F1].height) - 300);
    c.move(F2, double(c[F1].left) + c[F1].width - 40, 380, SW * Rest, (SH - 400 - SB) * Third);
    c.width(QStringLiteral("trFiles"), double(c[F2].width) - 250);
    c.height(QStringLiteral("trFiles"), double(c[F2].height) - 300);
    c.move(F3, double(c[F1].left) + c[F1].width - 40, double(c[F2].top) + c[F2].height, SW * Rest,
           (SH - 400 - SB) * Rest - 10);

    // frRlq comes first, because frZIP takes its width and left from it and frSend its top. With
    // Frame3 10500 wide, frRlq is 5125, frZIP is 5175 at left 5195, and frSend is 10250 wide.
    c.width(rlq, (double(c[F3].width) - 250) * 0.5);
    c.width(zip, double(c[rlq].width) + 50);
    c.left(zip, double(c[rlq].left) + c[rlq].width - 50);
    c.top(send, double(c[rlq].top) + c[rlq].height + 50);
    c.width(send, double(c[F3].width) - 250);
    c.height(send, double(c[F3].height) - c[rlq].height - 380);

    const float L = DetailLabelWidth(c[rlq].width);
    for (const DetailBinding& b : detailBindings()) {
        const QString& label = b.label;
        const QString& box = b.box;
        const TwipRect& F = c[b.frame];
        // This label keeps its design width: its box stands below it, so it does not have to leave
        // room beside itself.
        if (label != u"lblsert")
            c.width(label, L);
        // `l` and `F` refer to the live rectangles, so the branches below read the label's new
        // width, and its new left once that is set.
        const TwipRect& l = c[label];
        if (box == u"textst") {
            // The box takes the height left under its label. In a frame 3965 high with the label
            // at 2140 and 255 high, it starts at 2415 and is 1420 high.
            c.top(box, double(l.top) + l.height + 20);
            c.width(box, double(F.width) - 240);
            c.height(box, double(F.height) - l.top - l.height - 150);
        } else if (box == u"date_o" || box == u"datet") {
            // The label must move before the box, which is placed from the label's new left. With
            // frZIP at 5195 the label goes to 5315 and the box to 5315 + 1380 + 60 = 6755, so the
            // right column lines up with the frame above.
            c.left(label, double(c[zip].left) + 120);
            c.left(box, double(l.left) + l.width + 60);
            c.width(box, double(F.width) - l.left - l.width - 180);
        } else if (box == u"num" || box == u"status") {
            c.left(box, double(l.left) + l.width + 60);
            // Measured against frRlq and not the wider frSend, because the right half of this row
            // belongs to the date boxes: 5125 - 120 - 1380 - 180 = 3445.
            c.width(box, double(c[rlq].width) - l.left - l.width - 180);
        } else if (box == u"sert") {
            c.width(box, double(F.width) - 240);
        } else {
            c.left(box, double(l.left) + l.width + 60);
            c.width(box, double(F.width) - l.left - l.width - 180);
        }
    }
    // Keeps the button 120 from the right edge of frZIP: 5175 - 1215 - 120 = 3840.
    c.left(QStringLiteral("repair"), double(c[zip].width) - c[QStringLiteral("repair")].width - 120);
    return c.result();
}

} // namespace kvx::exchange
