/*
 * Turns the text and numbers of an import into points grouped by contour. `readCoordinate` decides
 * what counts as a coordinate, and SkippedLines counts the lines that gave none. PointAppender
 * drops immediate repeats, asks PointPool for the designation of a point already at that place,
 * then adds the new point to the pool and to the list. The pool works only with
 * OneNumberForCoincident set and a point list given; otherwise names pass through unchanged.
 */
#include "coordinate-import/import_points.h"

#include "frame/numbers.h"
#include "platform/allocator.h"

#include <QHashFunctions>

#include <charconv>
#include <cmath>

namespace kvx::coordinate_import {

void SkippedLines::add(int line, QStringView text)
{
    // A reader of two passes may tell a later line first.
    if (count++ == 0 || line < firstLine) {
        firstLine = line;
        // A long line is named by its start.
        firstText = text.trimmed().left(60).toString();
    }
}

QString skippedLinesText(const SkippedLines& skipped)
{
    if (skipped.count == 0)
        return {};
    // The file's own text goes in last, so a "%1" inside it is not taken for a placeholder by a
    // later `arg`.
    return QStringLiteral("Пропущено строк без координат: %1 (первая - строка %2: \"%3\").")
        .arg(skipped.count)
        .arg(skipped.firstLine)
        .arg(skipped.firstText);
}

std::optional<double> readCoordinate(double value)
{
    // NaN compares false with the bound, so it needs the separate finite test. The bound itself is
    // already refused.
    if (!std::isfinite(value) || std::fabs(value) >= CoordinateBound)
        return std::nullopt;
    return value;
}

// Blanks are dropped anywhere in the field and a comma becomes a point, so "1 234,56" is read as
// 1234.56, while "1,234.5" ends up with two points and is refused.
std::optional<double> readCoordinate(QStringView field)
{
    // The field's characters without its blanks, the comma as a point, in ASCII: a real
    // coordinate is far shorter than the buffer, and a longer field is none.
    constexpr qsizetype Room = 64;
    char ascii[Room];
    qsizetype n = 0;
    bool digit = false;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (c.isSpace())
            continue;
        if (n == Room)
            return std::nullopt;
        if (u >= u'0' && u <= u'9')
            digit = true;
        else if (!(u == u'.' || u == u',' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
            return std::nullopt;
        ascii[n++] = u == u',' ? '.' : char(u);
    }
    // Refuses "-" or "e" alone, and also an empty field: past this line `ascii` holds at least one
    // character, so `*first` may be read.
    if (!digit)
        return std::nullopt;
    const char* first = ascii;
    // `std::from_chars` accepts no leading plus.
    if (*first == '+')
        ++first;
    // The common form, digits with at most one point and 15 digits, is exact as a whole number
    // over a power of ten: the value std::from_chars would give, without its general walk.
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    {
        // Example: "-12,50" gives whole 1250, digits 4 and decimals 2, so 1250 / 100 = 12.5,
        // negated at the end.
        const char* c = first + (*first == '-' ? 1 : 0);
        quint64 whole = 0;
        int digits = 0, decimals = 0;
        bool point = false, plain = true;
        for (; c < ascii + n && plain; ++c) {
            if (*c >= '0' && *c <= '9') {
                whole = whole * 10 + quint64(*c - '0');
                ++digits;
                decimals += point ? 1 : 0;
            } else if (*c == '.' && !point) {
                point = true;
            } else {
                plain = false;
            }
        }
        // Up to 15 digits, both the whole number and the power of ten are exact doubles, so the
        // division rounds only once. The limit also discards a `whole` that wrapped round on a
        // long field and keeps `decimals` inside the table.
        if (plain && digits > 0 && digits <= 15) {
            const double v = double(whole) / PowersOfTen[decimals];
            return readCoordinate(*first == '-' ? -v : v);
        }
    }
    double v = 0;
    const auto [end, error] = std::from_chars(first, ascii + n, v);
    // Parsing stops at the first character that does not fit, so the whole field must be used up:
    // "12-5" stops after 12 and is refused.
    if (error != std::errc() || end != ascii + n)
        return std::nullopt;
    return readCoordinate(v);
}

size_t qHash(PositionKey key, size_t seed)
{
    // 0.0 and -0.0 compare equal and must hash alike.
    const double x = key.x == 0 ? 0.0 : key.x;
    const double y = key.y == 0 ? 0.0 : key.y;
    return qHashMulti(seed, x, y);
}

namespace {

// Positions that round to the same two decimals share a key: 10.001 and 10.004 both become 10.00.
PositionKey roundedKey(double x, double y)
{
    return {frame::roundHalfToEven(x, 2), frame::roundHalfToEven(y, 2)};
}

// The first index at each position is the one kept.
void keepFirst(drawing::PlaceTable<int>& table, PositionKey key, int i)
{
    if (const auto [first, added] = table.insert(key.x, key.y); added)
        *first = i;
}

int firstAt(const drawing::PlaceTable<int>& table, PositionKey key)
{
    const int* first = table.find(key.x, key.y);
    return first ? *first : -1;
}

} // namespace

// Two indexes are built over the pool: `rounded_` holds every point by its rounded position,
// `named_` only points with a designation, by exact position.
PointPool::PointPool(const ReadContext& context) : pool_(context.ProgramPoints)
{
    indexed_ = context.OneNumberForCoincident && pool_;
    if (!indexed_)
        return;
    for (int i = 0; i < int(pool_->size()); ++i) {
        const drawing::PointRecord& p = (*pool_)[size_t(i)];
        keepFirst(rounded_, roundedKey(p.X, p.Y), i);
        if (!p.Designation.isEmpty())
            keepFirst(named_, PositionKey{p.X, p.Y}, i);
    }
}

// Unnamed points are indexed here too, so a hit can return an empty designation in place of
// `name`.
QString PointPool::designationNear(double x, double y, const QString& name) const
{
    if (!indexed_)
        return name;
    const int i = firstAt(rounded_, roundedKey(x, y));
    return i < 0 ? name : (*pool_)[size_t(i)].Designation;
}

QString PointPool::designationAt(double x, double y, const QString& name) const
{
    if (!indexed_)
        return name;
    const int i = firstAt(named_, PositionKey{x, y});
    return i < 0 ? name : (*pool_)[size_t(i)].Designation;
}

void PointPool::add(const drawing::PointRecord& point)
{
    // Only the look-ups of OneNumberForCoincident read the pool, and the numbering refills
    // it from the tables before it reads it.
    if (!indexed_)
        return;
    drawing::PointRecord entry;
    entry.X = point.X;
    entry.Y = point.Y;
    entry.Designation = point.Designation;
    entry.Symbol = point.Symbol;
    pool_->push_back(std::move(entry));
    if (indexed_) {
        // Indexes are stored rather than pointers, because `push_back` may move the pool's
        // entries.
        const int i = int(pool_->size()) - 1;
        keepFirst(rounded_, roundedKey(point.X, point.Y), i);
        if (!point.Designation.isEmpty())
            keepFirst(named_, PositionKey{point.X, point.Y}, i);
    }
}

void PointPool::reserve(size_t more)
{
    if (indexed_) {
        pool_->reserve(pool_->size() + more);
        rounded_.reserve(rounded_.size() + more);
        named_.reserve(named_.size() + more);
    }
}

void PointAppender::reserve(size_t points)
{
    list_.points.reserve(list_.points.size() + points);
    // Must follow the reserve: the range is the still unused part of the buffer just allocated.
    platform::preferLargePages(list_.points.data() + list_.points.size(),
                               list_.points.data() + list_.points.capacity());
    pool_.reserve(points);
}

// The pool indexes ProgramPoints at this moment; points put there later by other code are not
// found.
PointAppender::PointAppender(ImportPointList& list, const ReadContext& context)
    : list_(list), context_(context), pool_(context)
{}

drawing::PointRecord* PointAppender::contourFirst()
{
    // While a contour is pending, the last recorded start still belongs to the previous one.
    if (contourPending_ || list_.contourStarts.empty())
        return nullptr;
    return drawing::pointAt(list_.points, list_.contourStarts.back());
}

bool PointAppender::append(double x, double y, const QString& name, double radius, const QString& contourName,
                           const QString& note, bool openFigure)
{
    // The start is recorded with the contour's first point, so a contour that receives none leaves
    // no entry.
    if (contourPending_) {
        list_.contourStarts.push_back(list_.lastIndex() + 1);
        contourPending_ = false;
    } else if (!list_.points.empty()) {
        const int contourStart = list_.contourStarts.empty() ? 0 : list_.contourStarts.back();
        const drawing::PointRecord& last = list_.points.back();
        // Only an exact repeat of the previous point in the same contour is dropped. In A, B, A
        // the closing A stays, and a new contour may begin where the last one ended.
        if (list_.lastIndex() >= contourStart && last.X == x && last.Y == y)
            return false;
    }
    drawing::PointRecord p;
    // Looked up before `pool_.add`, or the point would find itself. With the pool in use and "5"
    // at (10.001, 20), a point "7" at (10.004, 20) is named "5".
    p.Designation = pool_.designationNear(x, y, name);
    p.X = x;
    p.Y = y;
    if (context_.HasRadiusColumn && radius > 0)
        p.Symbol = frame::formatNumber(radius);
    p.ContourDesignation = contourName;
    appendNote(p.ExtraText1, note);
    p.KeepContourOrder = openFigure;
    // The pool copies from `p`, so this comes before `p` is moved into the list.
    pool_.add(p);
    list_.points.push_back(std::move(p));
    return true;
}

// "a" and "b" join as "a; b"; an empty part adds no separator.
void appendNote(QString& note, const QString& more)
{
    if (more.isEmpty())
        return;
    if (note.isEmpty())
        note = more;
    else
        note += QStringLiteral("; ") + more;
}

} // namespace kvx::coordinate_import
