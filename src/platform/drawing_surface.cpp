/*
 * Keeps the text position for all surfaces and provides a surface that writes its calls down as a
 * list. The public setPixel() and print() hand the drawing to the virtual drawPixel() and
 * drawText() and then move the text position themselves. setScale() stores the four edges before
 * it calls scaleChanged(), so an override can read the new values there. The recording calls build
 * a command through now(), which copies the pen, fill colour and text flags of that moment, add
 * their own values and append it.
 */
#include "platform/drawing_surface.h"

namespace kvx::platform {

DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::setScale(double left, double top, double right, double bottom)
{
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    scaleChanged();
}

void DrawingSurface::setPixel(double x, double y, qint32 colour)
{
    drawPixel(x, y, colour);
    setTextPosition(x, y);
}

void DrawingSurface::print(const QString& text, bool endLine)
{
    // The text goes out at the old position, and the advance is measured afterwards in the same
    // italic state.
    drawText(text, textX_, textY_, endLine);
    if (endLine) {
        textX_ = left_;
        textY_ += lineAdvance();
    } else {
        textX_ += textAdvance(text);
    }
}

void DrawingSurface::stamp(quint64, double x, double y, double, const SurfaceStamp& s)
{
    // Key and reach play no part here: the stamp's parts arrive as ordinary drawing calls, so a
    // recording holds those parts and no stamp command.
    s.draw(*this, x, y);
}

// ---- RecordingSurface -------------------------------------------------------------------

RecordingSurface::Command RecordingSurface::now(Kind kind, double x1, double y1, double x2, double y2) const
{
    Command c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.penWidth = penWidth();
    c.penStyle = penStyle();
    c.fillColour = fillColour();
    c.italic = italic();
    c.underline = underline();
    return c;
}

void RecordingSurface::clear()
{
    // Earlier commands stay in the list; clearing is one more entry.
    commands.push_back(now(Kind::Clear));
    setTextPosition(scaleLeft(), scaleTop());
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, qint32 colour)
{
    Command c = now(Kind::Line, x1, y1, x2, y2);
    c.colour = colour;
    commands.push_back(c);
}

void RecordingSurface::box(double x1, double y1, double x2, double y2, qint32 colour, bool filled)
{
    Command c = now(Kind::Box, x1, y1, x2, y2);
    c.colour = colour;
    c.filled = filled;
    commands.push_back(c);
}

void RecordingSurface::circle(double x, double y, double radius, qint32 colour)
{
    Command c = now(Kind::Circle, x, y);
    c.radius = radius;
    c.colour = colour;
    c.filled = fillSolid();
    commands.push_back(c);
}

void RecordingSurface::paintPicture(const QImage&, double x1, double y1, double x2, double y2)
{
    commands.push_back(now(Kind::Picture, x1, y1, x2, y2));
}

void RecordingSurface::drawPixel(double x, double y, qint32 colour)
{
    Command c = now(Kind::Pixel, x, y);
    c.colour = colour;
    commands.push_back(c);
}

void RecordingSurface::drawText(const QString& text, double x, double y, bool endLine)
{
    Command c = now(Kind::Text, x, y);
    c.endLine = endLine;
    c.text = text;
    c.colour = textColour();
    commands.push_back(c);
}

std::vector<RecordingSurface::Command> RecordingSurface::of(Kind kind) const
{
    std::vector<Command> out;
    for (const Command& c : commands)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

} // namespace kvx::platform
