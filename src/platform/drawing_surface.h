#pragma once
// The picture box the plan is drawn on. Callers draw in a world coordinate system given by
// the world values of the surface's edges (the vertical axis may point up), in doubles;
// colours are window order, 0x00BBGGRR. The surface keeps the drawing state a picture box
// keeps: pen width in pixels and pen style, fill style and colour, the text colour, italic and
// underline, and the text position (the top left corner of the next text), which setting a
// pixel moves.
//
// PainterSurface draws on a QImage. It holds what it is given until flush() and then draws it
// batched, in this order: boxes and circles, lines by pen, symbols stamped from images it keeps
// per key, pixels, texts from glyph images it keeps per character. One-pixel lines and
// outlines it sets itself, pixel by pixel; fills, wider pens and the stamps' own images go
// through QPainter. A picture is drawn at once, from a scaled copy it keeps per size.
// Everything outside the image is dropped before it is drawn, so world coordinates far outside
// the view cost nothing. RecordingSurface keeps every call as a command with the state it was
// made in, for tests.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace kvx::platform {

// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; the broken ones show at pen width 1.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

class DrawingSurface;

// A group of drawing that looks the same wherever it stands: a point symbol. draw() draws it
// around (x, y) on the surface it is given, in that surface's world coordinates.
class SurfaceStamp {
public:
    virtual ~SurfaceStamp() = default;
    virtual void draw(DrawingSurface& surface, double x, double y) const = 0;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface();

    // The size of the drawing area in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;

    // Empties the picture to its background; the text position goes to the top left corner.
    virtual void clear() = 0;

    // The world coordinates of the left, top, right and bottom edges.
    void setScale(double left, double top, double right, double bottom);
    double scaleLeft() const { return left_; }
    double scaleTop() const { return top_; }
    double scaleRight() const { return right_; }
    double scaleBottom() const { return bottom_; }

    void setPenWidth(int pixels) { penWidth_ = pixels < 1 ? 1 : pixels; }
    int penWidth() const { return penWidth_; }
    void setPenStyle(PenStyle style) { penStyle_ = style; }
    PenStyle penStyle() const { return penStyle_; }
    // A circle is filled with the fill colour while the fill style is solid.
    void setFillSolid(bool on) { fillSolid_ = on; }
    bool fillSolid() const { return fillSolid_; }
    void setFillColour(qint32 colour) { fillColour_ = colour; }
    qint32 fillColour() const { return fillColour_; }
    void setTextColour(qint32 colour) { textColour_ = colour; }
    qint32 textColour() const { return textColour_; }
    void setItalic(bool on) { italic_ = on; }
    bool italic() const { return italic_; }
    void setUnderline(bool on) { underline_ = on; }
    bool underline() const { return underline_; }
    void setTextPosition(double x, double y)
    {
        textX_ = x;
        textY_ = y;
    }
    double textX() const { return textX_; }
    double textY() const { return textY_; }

    // A line from one point to the other in the pen's width and style.
    virtual void line(double x1, double y1, double x2, double y2, qint32 colour) = 0;
    // The axis-parallel rectangle between two corners: its four sides, or filled.
    virtual void box(double x1, double y1, double x2, double y2, qint32 colour, bool filled) = 0;
    // A circle of a world radius (measured along the horizontal axis), filled by the fill style.
    virtual void circle(double x, double y, double radius, qint32 colour) = 0;
    // One pixel; the text position moves there.
    void setPixel(double x, double y, qint32 colour);
    // Prints at the text position in the text colour, italic and underline; the position then
    // stands after the text, or at the start of the next line with `endLine`.
    void print(const QString& text, bool endLine);
    // The picture stretched so that its top left corner lands on (x1, y1) and its bottom right
    // one on (x2, y2).
    virtual void paintPicture(const QImage& picture, double x1, double y1, double x2, double y2) = 0;
    // A stamp around (x, y) that reaches `half` world units (horizontally) from it. Stamps of
    // one key must look alike; a surface may draw a kept image of the first one instead.
    virtual void stamp(quint64 key, double x, double y, double half, const SurfaceStamp& s);
    // What the surface holds back is drawn now: a phase of the drawing ends.
    virtual void flush() {}

protected:
    virtual void drawPixel(double x, double y, qint32 colour) = 0;
    virtual void drawText(const QString& text, double x, double y, bool endLine) = 0;
    // The world width of a text and the world height of a line (negative when the vertical
    // axis points up).
    virtual double textAdvance(const QString& text) = 0;
    virtual double lineAdvance() = 0;
    virtual void scaleChanged() {}

private:
    double left_ = 0;
    double top_ = 0;
    double right_ = 1;
    double bottom_ = 1;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    bool fillSolid_ = false;
    qint32 fillColour_ = 0;
    qint32 textColour_ = 0;
    bool italic_ = false;
    bool underline_ = false;
    double textX_ = 0;
    double textY_ = 0;
};

// ---- For tests --------------------------------------------------------------------------

class RecordingSurface final : public DrawingSurface {
public:
    enum class Kind { Clear, Line, Box, Circle, Pixel, Text, Picture };
    struct Command {
        Kind kind = Kind::Clear;
        double x1 = 0; // a line's or box's first end, a circle's, pixel's, text's or picture's place
        double y1 = 0;
        double x2 = 0; // the second end or corner
        double y2 = 0;
        double radius = 0;
        qint32 colour = 0; // of the drawing; the text colour for a text
        int penWidth = 1;
        PenStyle penStyle = PenStyle::Solid;
        bool filled = false; // a filled box, a circle drawn while the fill style is solid
        qint32 fillColour = 0;
        QString text;
        bool endLine = false;
        bool italic = false;
        bool underline = false;
    };

    RecordingSurface(double widthTwips, double heightTwips) : width_(widthTwips), height_(heightTwips) {}

    double widthTwips() const override { return width_; }
    double heightTwips() const override { return height_; }
    void clear() override;
    void line(double x1, double y1, double x2, double y2, qint32 colour) override;
    void box(double x1, double y1, double x2, double y2, qint32 colour, bool filled) override;
    void circle(double x, double y, double radius, qint32 colour) override;
    void paintPicture(const QImage& picture, double x1, double y1, double x2, double y2) override;

    std::vector<Command> commands;
    std::vector<Command> of(Kind kind) const;

protected:
    void drawPixel(double x, double y, qint32 colour) override;
    void drawText(const QString& text, double x, double y, bool endLine) override;
    // Texts take no room here: a text continues where the one before it began.
    double textAdvance(const QString&) override { return 0; }
    double lineAdvance() override { return 0; }

private:
    Command now(Kind kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0) const;

    double width_;
    double height_;
};

// ---- On QPainter ------------------------------------------------------------------------

class PainterSurface final : public DrawingSurface {
public:
    // Twips per pixel of the screen the image is shown on; a transparent surface starts each
    // picture transparent instead of white.
    explicit PainterSurface(double twipsPerPixelX = 15, double twipsPerPixelY = 15, bool transparent = false);
    ~PainterSurface() override;

    // The image is `pixels` large from now on, cleared.
    void resize(QSize pixels);
    const QImage& image() const { return image_; }
    // The font of the texts; the glyph images are made again.
    void setFont(const QFont& font);

    double widthTwips() const override { return image_.width() * twipsX_; }
    double heightTwips() const override { return image_.height() * twipsY_; }
    void clear() override;
    void line(double x1, double y1, double x2, double y2, qint32 colour) override;
    void box(double x1, double y1, double x2, double y2, qint32 colour, bool filled) override;
    void circle(double x, double y, double radius, qint32 colour) override;
    void paintPicture(const QImage& picture, double x1, double y1, double x2, double y2) override;
    void stamp(quint64 key, double x, double y, double half, const SurfaceStamp& s) override;
    void flush() override;

    // Pixel position of a world point.
    QPointF toPixels(double x, double y) const { return {(x - scaleLeft()) * sx_, (y - scaleTop()) * sy_}; }

protected:
    void drawPixel(double x, double y, qint32 colour) override;
    void drawText(const QString& text, double x, double y, bool endLine) override;
    double textAdvance(const QString& text) override;
    double lineAdvance() override;
    void scaleChanged() override;

private:
    struct Held;
    struct Glyphs;

    Glyphs& glyphs(bool italic);

    double twipsX_;
    double twipsY_;
    bool transparent_;
    QImage image_;
    double sx_ = 1; // pixels per world unit, signed
    double sy_ = 1;
    QFont font_;
    std::unique_ptr<Held> held_;
};

} // namespace kvx::platform
