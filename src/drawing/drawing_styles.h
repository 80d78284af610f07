#pragma once
// What the style texts of a drawing stand for, as every drawing of the plan reads them: the
// viewer's surface and the printed page. A symbol text names a shape (and maybe a radius
// circle), a line-style text a kind of line or a width in millimetres; the length label of a
// line and the label of a contour are made here too, so the screen and the paper say the same.
//
// Texts are read where they are drawn; a text that names nothing draws what the rules give for
// it (a line of the default width, no symbol) and never stops a drawing.

#include <QString>

#include <vector>

namespace kvx::drawing {

// The geometry of the point symbols, each in half-sizes of the symbol unit u.
enum class SymbolShape {
    None,
    Circle,            // outline, radius u
    SmallCircle,       // outline, radius 2u/3
    FilledCircle,      // radius u
    SmallFilledCircle, // radius 2u/3
    LargeFilledCircle, // radius 2u
    Square2,           // outline 2u wide
    FilledSquare2,
    Square3, // outline 3u wide
    FilledSquare3,
    HalfSquare,      // filled 3u wide, crossed by white
    Station,         // a cross 4u across with a circle of radius u
    TriangleUp,      // half-size 1.5u
    SmallTriangleUp, // half-size 1.2u
    TriangleDown,    // half-size 1.5u
};

struct SymbolPlan {
    SymbolShape shape = SymbolShape::None;
    QString name;      // the vocabulary name the text holds, empty for none
    double radius = 0; // of the radius circle, metres
    double half = 1;   // the working half-size the symbol leaves, in u
};
// The symbol a cell text stands for.
SymbolPlan symbolPlan(const QString& symbol);

enum class LineKind {
    None,
    Solid,
    Dotted,
    LongDash,
    WideDotted,
    DashDot,
    DashDotDot,
    Double,
    DoubleDotted,
    ArrowStart,
    ArrowEnd,
    Width
};
struct LinePlan {
    LineKind kind = LineKind::Width;
    int penWidth = 1;   // for LineKind::Width, pixels of the screen
    double widthMm = 0; // for LineKind::Width, the width the text gives; 0 for none
};
// The line a style text stands for: a style name in any letter case ("сплошная" a solid line
// of one pixel), else a width in millimetres (a comma read as a point) drawn as w / 25.4 x 72 pixels, at least 1 and at most
// 32767; "нет" and the empty text draw nothing.
LinePlan linePlan(const QString& lineStyle);

// The contour label: the trimmed designation, from its last colon on when short numbers are
// asked for ("11:22:33:44" gives ":44"). The caller's text is trimmed too.
QString TextFromLastColon(QString& text, bool shorten);

// The length of a line as its label writes it: two decimals and a decimal comma ("0,50").
QString lengthText(double length);
// The viewer's length label: the same with a blank after it ("0,50 ").
QString lengthLabel(double length);

// What a style text of each record stands for, kept by record: a record whose text is still the
// same string (not a copy with the same letters) is not looked up again. A slot holds the text it
// was filled from, so a string it compares with cannot be another one at the same address.
template <typename T>
class StylesByRecord {
public:
    template <typename Read>
    const T& get(size_t record, const QString& text, Read read)
    {
        if (record >= slots_.size())
            slots_.resize(record + 1);
        Slot& s = slots_[record];
        if (!s.filled || s.text.constData() != text.constData() || s.text.size() != text.size()) {
            s.value = read(text);
            s.text = text;
            s.filled = true;
        }
        return s.value;
    }

private:
    struct Slot {
        QString text;
        T value{};
        bool filled = false;
    };
    std::vector<Slot> slots_;
};

} // namespace kvx::drawing
