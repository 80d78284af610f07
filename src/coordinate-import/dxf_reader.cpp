#include "coordinate-import/dxf_reader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace kvx::coordinate_import {
namespace {

// A vertex as its groups gave it; a coordinate that is missing or no coordinate (readCoordinate)
// stays empty, and the line that should have given it is kept.
struct Vertex {
    std::optional<double> x; // north: group 20 or 21
    std::optional<double> y; // east: group 10 or 11
    int line = 0;            // of the first value that gave no coordinate, else of the first value
    QByteArrayView text;     // that line's value
    bool bad = false;        // a value gave no coordinate

    void set(std::optional<double>& axis, std::optional<double> value, int at, QByteArrayView valueText)
    {
        axis = value;
        if (line == 0 || (!value && !bad)) {
            line = at;
            text = valueText;
            bad = !value;
        }
    }
};

// One entity of the section: its type and the groups the figures need.
struct Entity {
    QByteArrayView type;
    int line = 0;                 // of its type
    std::vector<Vertex> vertices; // every 10/20 pair in order
    std::optional<Vertex> second; // 11/21
    int flags = 0;                // group 70
};

class Figures {
public:
    // `going` is asked every 32,768 points of a figure (a polyline of a million vertices), as the
    // reading asks it; once it says no, nothing more is taken.
    Figures(ImportPointList& list, const ReadContext& context, std::function<bool()> going)
        : list_(list), appender_(list, context), going_(std::move(going))
    {}
    void reserve(size_t points) { appender_.reserve(points); }
    bool stopped() const { return stopped_; }

    void entity(const Entity& e)
    {
        if (inPolyline_) {
            if (e.type == "VERTEX") {
                point(e, e.vertices.empty() ? nullptr : &e.vertices.front(), polylineOpen_);
                return;
            }
            inPolyline_ = false;
            if (e.type == "SEQEND")
                return;
        }
        if (e.type == "POLYLINE") {
            // The header's own point is no vertex.
            inPolyline_ = true;
            polylineOpen_ = (e.flags & 1) == 0;
            appender_.startContour();
        } else if (e.type == "LWPOLYLINE") {
            appender_.startContour();
            const bool open = (e.flags & 1) == 0;
            for (const Vertex& v : e.vertices)
                point(e, &v, open);
        } else if (e.type == "LINE") {
            appender_.startContour();
            point(e, e.vertices.empty() ? nullptr : &e.vertices.front(), true);
            point(e, e.second ? &*e.second : nullptr, true);
        } else if (e.type == "POINT" || e.type == "CIRCLE") {
            appender_.startContour();
            point(e, e.vertices.empty() ? nullptr : &e.vertices.front(), true);
        }
    }

private:
    // A vertex without both coordinates gives no point: its line is counted, the figure keeps
    // the rest.
    void point(const Entity& e, const Vertex* v, bool open)
    {
        if (stopped_)
            return;
        if (++points_ % 32768 == 0 && going_ && !going_()) {
            stopped_ = true;
            return;
        }
        if (v && v->x && v->y) {
            appender_.append(*v->x, *v->y, {}, 0, {}, {}, open);
            return;
        }
        if (v)
            list_.skipped.add(v->line, QString::fromLatin1(v->text));
        else
            list_.skipped.add(e.line, QString::fromLatin1(e.type));
    }

    ImportPointList& list_;
    PointAppender appender_;
    std::function<bool()> going_;
    int points_ = 0;
    bool stopped_ = false;
    bool inPolyline_ = false;
    bool polylineOpen_ = false;
};

// The lines of the file's bytes as they come, ended by LF, CR LF or CR alone. The group codes,
// the keywords and the numbers a drawing needs are ASCII, so the file is read without
// decoding it: a drawing of a million vertices is not held a second time as text.
class LineCursor {
public:
    explicit LineCursor(QByteArrayView bytes) : bytes_(bytes) {}

    // False after the last line.
    bool next(QByteArrayView& line)
    {
        const qsizetype n = bytes_.size();
        if (pos_ >= n)
            return false;
        const char* data = bytes_.data();
        qsizetype end = pos_;
        while (end < n && data[end] != '\n' && data[end] != '\r')
            ++end;
        line = bytes_.sliced(pos_, end - pos_);
        pos_ = end + (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
        ++number_;
        return true;
    }
    qsizetype position() const { return std::min(pos_, bytes_.size()); }
    int number() const { return number_; }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    int number_ = 0;
};

bool blankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The bytes up to the end of the last line that holds anything: the blank lines after the
// EOF group are no data.
QByteArrayView withoutTrailingBlankLines(QByteArrayView bytes)
{
    qsizetype last = bytes.size();
    while (last > 0 && blankByte(bytes[last - 1]))
        --last;
    if (last == 0)
        return {};
    while (last < bytes.size() && bytes[last] != '\n' && bytes[last] != '\r')
        ++last;
    return bytes.first(last);
}

// A value's coordinate, read by the readers' one rule from the ASCII of the line.
class NumberReader {
public:
    std::optional<double> operator()(QByteArrayView value)
    {
        text_.resize(value.size());
        QChar* out = text_.data();
        for (qsizetype i = 0; i < value.size(); ++i)
            out[i] = QChar(uchar(value[i]));
        return readCoordinate(text_);
    }

private:
    QString text_;
};

} // namespace

QString truncatedDxfText(int line)
{
    return QStringLiteral("Файл DXF обрывается в строке %1: в нем нет конца раздела (ENDSEC) или конца файла (EOF). "
                          "Файл записан не полностью, импорт не выполнен.")
        .arg(line);
}

DxfResult readDxf(QByteArrayView bytes, const ReadContext& context)
{
    DxfResult result;
    if (bytes.startsWith(QByteArrayView("AutoCAD Binary DXF"))) {
        result.refusal = QStringLiteral("Файл DXF сохранен в двоичном формате. Сохраните его в текстовом формате DXF и "
                                        "повторите импорт.");
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    bytes = withoutTrailingBlankLines(bytes);
    if (bytes.trimmed().isEmpty()) {
        // Not cut short: there is nothing to be cut.
        result.refusal = EmptyDxfText;
        return result;
    }
    LineCursor lines(bytes);
    const auto going = [&] { return !context.progress || context.progress(lines.position(), bytes.size()); };
    const auto cancelled = [&result] {
        result.list = {};
        result.list.cancelled = true;
        return result;
    };
    Figures figures(result.list, context, going);
    // A vertex takes four lines at least.
    figures.reserve(size_t(bytes.count('\n') / 4));

    bool inSection = false, inEntities = false, ended = false;
    std::optional<Entity> entity;
    NumberReader number;
    QByteArrayView codeLine, valueLine;
    for (int pairs = 1; !ended && lines.next(codeLine) && lines.next(valueLine); ++pairs) {
        if (pairs % 32768 == 0 && !going())
            return cancelled();
        bool ok = false;
        const int code = codeLine.trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QByteArrayView value = valueLine.trimmed();
        if (code == 0) {
            if (entity) {
                figures.entity(*entity);
                entity.reset();
                if (figures.stopped())
                    return cancelled();
            }
            if (value == "EOF") {
                ended = !inSection;
                if (!ended)
                    break;
            } else if (value == "SECTION") {
                inSection = true;
            } else if (value == "ENDSEC") {
                inSection = inEntities = false;
            } else if (inEntities) {
                entity.emplace();
                entity->type = value;
                entity->line = lines.number();
            }
            continue;
        }
        if (code == 2 && inSection && !entity && value == "ENTITIES") {
            inEntities = true;
            continue;
        }
        if (!entity)
            continue;
        const int at = lines.number();
        switch (code) {
        case 10: {
            Vertex& v = entity->vertices.emplace_back();
            v.set(v.y, number(value), at, value);
            break;
        }
        case 20: {
            Vertex& v = entity->vertices.empty() ? entity->vertices.emplace_back() : entity->vertices.back();
            v.set(v.x, number(value), at, value);
            break;
        }
        case 11: {
            Vertex& v = entity->second.emplace();
            v.set(v.y, number(value), at, value);
            break;
        }
        case 21: {
            Vertex& v = entity->second ? *entity->second : entity->second.emplace();
            v.set(v.x, number(value), at, value);
            break;
        }
        case 70: entity->flags = value.toInt(); break;
        case 90:
            // A polyline's vertex count: its vertices are gathered without the list growing
            // (and copied) again and again, and a count the rest of the file cannot hold (a
            // vertex takes four lines) reserves no more than it can.
            if (entity->type == "LWPOLYLINE" && entity->vertices.empty()) {
                const qint64 room = (bytes.size() - lines.position()) / 8;
                entity->vertices.reserve(size_t(std::clamp<qint64>(value.toLongLong(), 0, room)));
            }
            break;
        default: break;
        }
    }
    if (!ended) {
        // A file cut short (a copy broken off, a save interrupted) may end inside a number:
        // what it holds is not the drawing, so nothing of it is taken.
        result.list = {};
        LineCursor counting(bytes);
        for (QByteArrayView line; counting.next(line);) {
        }
        result.refusal = truncatedDxfText(counting.number());
    }
    return result;
}

} // namespace kvx::coordinate_import
