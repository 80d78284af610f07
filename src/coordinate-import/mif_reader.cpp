#include "coordinate-import/mif_reader.h"

#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>

#include <limits>
#include <optional>
#include <vector>

namespace kvx::coordinate_import {

QString findMidFile(const QString& mifPath)
{
    const QString exact = mifPath.left(mifPath.size() - 3) + QStringLiteral("mid");
    if (QFileInfo(exact).isFile())
        return exact;
    const QFileInfo info(exact);
    const QDir folder = info.dir();
    const QString wanted = info.fileName();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

namespace {

// A count read from the file: a huge, negative or non-numeric value must not overflow the int.
int countIn(QStringView text)
{
    const double v = frame::LeadingNumber(text);
    if (!(v > 0))
        return 0;
    return v >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(v);
}

// The attribute delimiter named in the header (the character in quotes after DELIMITER),
// read before tabs become spaces, so a Tab named there stays a Tab.
QString delimiterOf(const QString& rawText)
{
    const int at = rawText.indexOf(QLatin1String("DELIMITER"), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const int open = rawText.indexOf(u'"', at + 9);
        const int close = open >= 0 ? rawText.indexOf(u'"', open + 1) : -1;
        if (close > open + 1)
            return rawText.mid(open + 1, close - open - 1);
    }
    return QStringLiteral("\t");
}

// An attribute row split at the delimiter outside double quotes; a value in quotes loses
// them, and a doubled quote inside stands for one.
QStringList splitRow(QStringView row, const QString& delimiter)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size();) {
        const QChar c = row[i];
        if (c == u'"') {
            if (quoted && i + 1 < row.size() && row[i + 1] == u'"') {
                field += u'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && row.mid(i).startsWith(delimiter)) {
            fields << field;
            field.clear();
            i += delimiter.size();
            continue;
        }
        field += c;
        ++i;
    }
    fields << field;
    return fields;
}

// The coordinates of a line after its first `skipItems` items, items split at spaces, each
// read by the readers' one rule: nothing unless the first `needed` of them are coordinates.
std::optional<std::vector<double>> coordinatesOf(QStringView line, int skipItems, size_t needed)
{
    std::vector<double> values;
    int item = 0;
    for (QStringView token : line.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (item++ < skipItems)
            continue;
        const std::optional<double> v = readCoordinate(token);
        if (!v)
            break;
        values.push_back(*v);
        if (values.size() == needed)
            return values;
    }
    return std::nullopt;
}

struct MifText {
    QString rawText;
    QString text;                   // tabs as spaces, runs of spaces collapsed
    std::vector<QStringView> lines; // of `text`, trimmed
};

MifText splitMif(QByteArrayView mif)
{
    MifText t;
    t.rawText = platform::TextCodec::decodeText(mif);
    t.text = t.rawText;
    t.text.replace(u'\t', u' ');
    t.text = frame::CollapseSpaces(t.text);
    t.lines = platform::TextCodec::splitLineViews(t.text);
    for (QStringView& line : t.lines)
        line = line.trimmed();
    return t;
}

bool startsWith(QStringView line, const char* word)
{
    // A line of numbers begins with no keyword: an ASCII character other than the keyword's
    // first letter, in either case, matches it in no case.
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; };
    if (line.isEmpty() || (line.front().unicode() < 0x80 && upper(line.front().unicode()) != upper(char16_t(word[0]))))
        return false;
    return line.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

bool isCountedFigure(QStringView line)
{
    for (const char* kind : {"PLINE", "REGION", "POINT", "LINE", "ARC", "RECT", "ROUNDRECT", "ELLIPSE"})
        if (startsWith(line, kind))
            return true;
    return false;
}

// The attribute values of the current figure: its row split once.
class Attributes {
public:
    Attributes(QByteArrayView mid, const QString& delimiter, const MifChoices& choices)
        : choices_(choices), delimiter_(delimiter)
    {
        if (mid.isEmpty())
            return;
        const QString text = platform::TextCodec::decodeText(mid);
        for (QStringView row : platform::TextCodec::splitLineViews(text))
            rows_.push_back(row.toString());
    }

    void select(int object)
    {
        if (object == object_)
            return;
        object_ = object;
        fields_.clear();
        if (object >= 0 && object < int(rows_.size()))
            fields_ = splitRow(rows_[size_t(object)], delimiter_);
    }
    QString value(int column) const
    {
        return column >= 1 && column <= fields_.size() ? fields_[column - 1] : QString();
    }
    QString pointName() const { return value(choices_.PointNameColumn); }
    QString contourName() const { return value(choices_.ContourNameColumn); }
    QString note() const { return value(choices_.NoteColumn); }

private:
    const MifChoices& choices_;
    QString delimiter_;
    std::vector<QString> rows_;
    int object_ = -2;
    QStringList fields_;
};

// The figures of the data lines, fed one line at a time with the figure it belongs to:
// regions with their rings, polylines (single or of several sections), lines, ellipses and
// rectangles, each a contour of the list.
class FigureReader {
public:
    FigureReader(ImportPointList& list, PointAppender& appender, Attributes& attributes)
        : list_(list), appender_(appender), attributes_(attributes)
    {}

    void read(QStringView line, int object, int number)
    {
        line_ = line;
        number_ = number;
        attributes_.select(object);
        contourName_ = attributes_.contourName();
        note_ = attributes_.note();
        regionLine(line);
        if (polylineLine(line))
            return;
        simpleFigure(line);
    }

private:
    void closeContour()
    {
        for (size_t i = size_t(std::max(0, list_.contourStarts.back())); i < list_.points.size(); ++i)
            list_.points[i].KeepContourOrder = false;
    }

    // The line gives no point: it is counted, the figure keeps the rest.
    void skip() { list_.skipped.add(number_, line_); }

    // A vertex of a polyline section or of a single polyline; the last one closes the
    // figure when it returns to the first point.
    void polylineVertex(QStringView line, int left)
    {
        const std::optional<std::vector<double>> v = coordinatesOf(line, 0, 2);
        if (!v)
            return skip();
        const double x = (*v)[1], y = (*v)[0];
        bool open = true;
        if (left == 1) {
            open = false;
            const drawing::PointRecord* first = appender_.contourFirst();
            if (first && first->X == x && first->Y == y)
                closeContour();
        }
        appender_.append(x, y, {}, 0, contourName_, note_, open);
    }

    // Regions and the sections of a multi-section polyline.
    void regionLine(QStringView line)
    {
        if (startsWith(line, "REGION")) {
            multiSection_ = false;
            ringsLeft_ = line.size() <= 6 ? 1 : countIn(line.mid(6).trimmed());
            if (ringsLeft_ <= 0)
                ringsLeft_ = 1;
            expectCount_ = true;
        } else if (expectCount_) {
            verticesLeft_ = countIn(line);
            --ringsLeft_;
            expectCount_ = verticesLeft_ == 0 && ringsLeft_ > 0;
            appender_.startContour();
        } else if (verticesLeft_ > 0) {
            if (multiSection_) {
                polylineVertex(line, verticesLeft_);
            } else if (const std::optional<std::vector<double>> v = coordinatesOf(line, 0, 2)) {
                appender_.append((*v)[1], (*v)[0], {}, 0, contourName_, note_, false);
            } else {
                skip();
            }
            --verticesLeft_;
            if (verticesLeft_ == 0) {
                if (ringsLeft_ > 0)
                    expectCount_ = true;
                else
                    multiSection_ = false;
            }
        }
    }

    // Single polylines; their count stands on the keyword line or on the next one. True when
    // the line was the polyline's.
    bool polylineLine(QStringView line)
    {
        if (startsWith(line, "PLINE") && !multiSection_) {
            if (line.contains(QLatin1String("MULTIPLE"), Qt::CaseInsensitive)) {
                multiSection_ = true;
                ringsLeft_ = int(std::min(frame::DigitsValue(line), 1e9));
                if (ringsLeft_ <= 0)
                    ringsLeft_ = 1;
                expectCount_ = true;
            } else {
                appender_.startContour();
                const QStringView rest = line.mid(5).trimmed();
                plineLeft_ = countIn(rest);
                expectPlineCount_ = rest.isEmpty();
            }
            return true;
        }
        if (expectPlineCount_) {
            expectPlineCount_ = false;
            plineLeft_ = countIn(line);
            return true;
        }
        if (plineLeft_ > 0) {
            polylineVertex(line, plineLeft_);
            --plineLeft_;
            return true;
        }
        return false;
    }

    // Lines, ellipses and rectangles: a figure on one line.
    void simpleFigure(QStringView line)
    {
        const bool line2 = startsWith(line, "LINE"), ellipse = !line2 && startsWith(line, "ELLIPSE");
        const bool rect = !line2 && !ellipse && (startsWith(line, "RECT") || startsWith(line, "ROUNDRECT"));
        if (!line2 && !ellipse && !rect)
            return;
        const std::optional<std::vector<double>> corners = coordinatesOf(line, 1, 4);
        if (!corners)
            return skip();
        const std::vector<double>& v = *corners;
        if (line2) {
            appender_.startContour();
            appender_.append(v[1], v[0], {}, 0, contourName_, note_, true);
            appender_.append(v[3], v[2], {}, 0, contourName_, note_, true);
        } else if (ellipse) {
            const double e1 = v[0], n1 = v[1], e2 = v[2], n2 = v[3];
            const double radius = frame::roundHalfToEven(std::max(std::abs(n2 - n1), std::abs(e2 - e1)) / 2, 2);
            appender_.startContour();
            appender_.append((n1 + n2) / 2, (e1 + e2) / 2, attributes_.pointName(), radius, contourName_, note_, true);
        } else {
            const double e1 = v[0], n1 = v[1], e2 = v[2], n2 = v[3];
            appender_.startContour();
            for (const auto& [x, y] : {std::pair{n1, e1}, {n2, e1}, {n2, e2}, {n1, e2}, {n1, e1}})
                appender_.append(x, y, {}, 0, contourName_, note_, true);
        }
    }

    ImportPointList& list_;
    PointAppender& appender_;
    Attributes& attributes_;
    QStringView line_;
    int number_ = 0;
    QString contourName_;
    QString note_;
    int ringsLeft_ = 0;
    int verticesLeft_ = 0;
    int plineLeft_ = 0;
    bool expectCount_ = false;
    bool multiSection_ = false;
    bool expectPlineCount_ = false;
};

// Where a POINT line's object stands; nothing when its coordinates are none.
std::optional<PositionKey> pointPlace(QStringView line)
{
    const std::optional<std::vector<double>> v = coordinatesOf(line, 1, 2);
    if (!v)
        return std::nullopt;
    return PositionKey{(*v)[1], (*v)[0]};
}

// The POINT objects of the data lines, walked by `forEachDataLine`: each names the vertices it
// lies on, and stands as a point of its own unless it lies on one and those are skipped. Only
// the vertices at `pointPlaces`, where the objects stand, can be named.
template <typename Walk>
void readPointObjects(ImportPointList& list, PointAppender& appender, Attributes& attributes,
                      const ReadContext& context, const QSet<PositionKey>& pointPlaces, const Walk& forEachDataLine)
{
    QMultiHash<PositionKey, int> byPosition;
    for (int i = 0; i < int(list.points.size()); ++i)
        if (const PositionKey key{list.points[size_t(i)].X, list.points[size_t(i)].Y}; pointPlaces.contains(key))
            byPosition.insert(key, i);
    forEachDataLine([&](QStringView line, int object, int number) {
        if (!startsWith(line, "POINT"))
            return;
        const std::optional<PositionKey> place = pointPlace(line);
        if (!place) {
            list.skipped.add(number, line);
            return;
        }
        attributes.select(object);
        const QString name = attributes.pointName();
        const QString note = attributes.note();
        const PositionKey key = *place;
        const double x = key.x, y = key.y;
        bool coincides = false;
        for (auto it = byPosition.constFind(key); it != byPosition.cend() && it.key() == key; ++it) {
            drawing::PointRecord& p = list.points[size_t(*it)];
            coincides = true;
            if (context.SkipPointsOnVertices)
                appendNote(p.ExtraText1, note);
            if (!name.isEmpty()) {
                p.Designation = appender.pool().designationAt(p.X, p.Y, name);
                appender.pool().add(p);
            }
        }
        if (context.SkipPointsOnVertices && coincides)
            return;
        appender.startContour();
        if (appender.append(x, y, name, 0, attributes.contourName(), note, true))
            byPosition.insert(key, list.lastIndex());
    });
}

} // namespace

MifChoices mifChoices(const MifDialogResults& results)
{
    auto position = [](const QString& text) {
        const std::optional<int> n = frame::readWholeNumber(text);
        return n && *n > 0 && text.trimmed() == QString::number(*n) ? *n : 0;
    };
    return {position(results.MifPointNameColumn), position(results.MifContourNameColumn),
            position(results.MifNoteColumn)};
}

MifAttributes readMifAttributes(QByteArrayView mif, QByteArrayView mid, bool midExists)
{
    MifAttributes a;
    const MifText t = splitMif(mif);
    a.delimiter = delimiterOf(t.rawText);
    if (!midExists || mid.isEmpty())
        return a;
    a.present = true;
    const QString midText = platform::TextCodec::decodeText(mid);
    const std::vector<QStringView> rows = platform::TextCodec::splitLineViews(midText);
    const int count = rows.empty() ? 1 : std::max<int>(1, int(splitRow(rows.front(), a.delimiter).size()));
    int declared = 0;
    size_t header = 0;
    for (size_t i = 0; i < t.lines.size(); ++i)
        if (startsWith(t.lines[i], "COLUMNS")) {
            declared = int(std::min(frame::DigitsValue(t.lines[i]), 1e6));
            header = i;
            break;
        }
    for (int k = 1; k <= count; ++k) {
        QString name;
        if (k <= declared && header + size_t(k) < t.lines.size()) {
            name = t.lines[header + size_t(k)].toString();
            const int space = int(name.indexOf(u' '));
            if (space >= 0)
                name.truncate(space);
        }
        a.columns << (name.isEmpty() ? QString::number(k) : name);
    }
    return a;
}

ImportPointList readMif(QByteArrayView mif, QByteArrayView mid, const MifChoices& choices, const ReadContext& context)
{
    ImportPointList list;
    PointAppender appender(list, context);
    const MifText t = splitMif(mif);
    Attributes attributes(mid, delimiterOf(t.rawText), choices);
    appender.reserve(t.lines.size());

    // Both passes walk the lines from DATA on and count the figures the attribute rows
    // belong to, in file order. The progress counts the lines of both.
    size_t walked = 0;
    bool stopped = false;
    auto forEachDataLine = [&](const auto& visit) {
        int object = -1;
        bool inData = false;
        for (size_t i = 0; i < t.lines.size(); ++i) {
            const QStringView line = t.lines[i];
            if (context.progress && ++walked % 32768 == 0
                && !context.progress(qint64(walked), qint64(2 * t.lines.size()))) {
                stopped = true;
                return;
            }
            if (startsWith(line, "DATA"))
                inData = true;
            if (!inData)
                continue;
            if (isCountedFigure(line))
                ++object;
            visit(line, object, int(i) + 1);
        }
    };

    // First pass: the figures, and where the POINT objects stand.
    FigureReader figures(list, appender, attributes);
    QSet<PositionKey> pointPlaces;
    forEachDataLine([&](QStringView line, int object, int number) {
        figures.read(line, object, number);
        if (startsWith(line, "POINT"))
            if (const std::optional<PositionKey> place = pointPlace(line))
                pointPlaces.insert(*place);
    });

    // Second pass: POINT objects name the vertices they lie on.
    const auto cancelled = [] {
        ImportPointList none;
        none.cancelled = true;
        return none;
    };
    if (stopped)
        return cancelled();
    readPointObjects(list, appender, attributes, context, pointPlaces, forEachDataLine);
    // Returned as it is, not through a conditional, which would copy every record.
    if (stopped)
        return cancelled();
    return list;
}

} // namespace kvx::coordinate_import
