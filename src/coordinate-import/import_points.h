#pragma once
// The point list a coordinate reader hands to the import command: the points in file order
// with the first index of every contour, and the append step the figure readers share.
//
// A point keeps its fields in the drawing's point record: KeepContourOrder marks a point of
// an open figure (a line, an open polyline, a lone point, a circle's centre), so the
// contour is neither turned nor closed; ExtraText1 holds its note; Symbol the radius of a
// circle or ellipse in metres, as text, which the point-type column shows.

#include "drawing/drawing_records.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace kvx::coordinate_import {

// A long import's progress: how far (of total) it got; false once the user has cancelled.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// The lines of a text file that gave no point although they hold something (a title, a
// header, a coordinate that is no number): how many, and the first of them.
struct SkippedLines {
    int count = 0;
    int firstLine = 0; // from 1
    QString firstText;
    void add(int line, QStringView text);
};
// "Пропущено строк без координат: N (первая - строка L: "text")." or nothing.
QString skippedLinesText(const SkippedLines& skipped);

struct ImportPointList {
    drawing::PointArray points;           // DrawingPointArray
    drawing::ContourStarts contourStarts; // ContourStartList
    SkippedLines skipped;
    bool cancelled = false; // the user stopped the reading: the list holds nothing

    int lastIndex() const { return int(points.size()) - 1; }
    bool isEmpty() const { return points.empty(); }
};

// Plan coordinates lie within this bound (metres, either axis).
inline constexpr double CoordinateBound = 1e9;
// The one rule of every coordinate reader (text, DXF, MIF, object files, tables). A coordinate
// field: the whole field a number written with a decimal point or comma (blanks between digit
// groups allowed), finite and within CoordinateBound; nothing for "X", "nan", "0x10", "1e309",
// "1.2.3" or a number of 400 digits. What gives no coordinate gives no point, and its line is
// counted in the list's SkippedLines.
std::optional<double> readCoordinate(QStringView field);
// A coordinate a file holds as a number (a spreadsheet's number cell): finite and within
// CoordinateBound.
std::optional<double> readCoordinate(double value);

// What the command gives the figure readers besides the file.
struct ReadContext {
    bool OneNumberForCoincident = false;
    bool SkipPointsOnVertices = true;
    bool HasRadiusColumn = false; // the target table shows a radius
    bool HasNoteColumn = false;   // the target table has a note column
    // The project's points (ProgramPointArray); with OneNumberForCoincident every appended
    // point joins it. Null: none.
    drawing::PointArray* ProgramPoints = nullptr;
    // Told how much of the file was read; may stop the reading. Empty: none.
    ImportProgress progress;
};

// A position as a hash key: the exact bits of both coordinates (0 and -0 alike).
struct PositionKey {
    double x = 0;
    double y = 0;
    friend bool operator==(PositionKey a, PositionKey b) { return a.x == b.x && a.y == b.y; }
};
size_t qHash(PositionKey key, size_t seed = 0);

// The project's point pool with the two look-ups the readers make, kept by hash so a large
// file is not matched point by point: the first entry at a position taken to 2 decimals
// (both sides rounded alike), and the first named entry at an exact position. The indexes are
// built only when OneNumberForCoincident asks for them.
class PointPool {
public:
    explicit PointPool(const ReadContext& context);

    // The designation for a point at (x, y) named `name`: with OneNumberForCoincident the
    // designation of the first pool entry at the rounded position, else `name`.
    QString designationNear(double x, double y, const QString& name) const;
    // With OneNumberForCoincident the designation of the first named entry exactly at the
    // position, or `name` when there is none; without it `name`.
    QString designationAt(double x, double y, const QString& name) const;
    void add(const drawing::PointRecord& point);
    void reserve(size_t more);

private:
    drawing::PointArray* pool_ = nullptr;
    bool indexed_ = false;
    drawing::PlaceTable<int> rounded_;
    drawing::PlaceTable<int> named_;
};

// The append step of the figure readers (AppendImportedPoint) with the contour starts.
class PointAppender {
public:
    PointAppender(ImportPointList& list, const ReadContext& context);

    // The next point appended starts a contour (a contour without points is never recorded).
    void startContour() { contourPending_ = true; }
    // The first point of the contour being appended; null before its first point.
    drawing::PointRecord* contourFirst();
    // Appends (x, y) unless it repeats the previous point of the current contour exactly;
    // false when dropped. The point joins the pool (with OneNumberForCoincident).
    bool append(double x, double y, const QString& name, double radius, const QString& contourName, const QString& note,
                bool openFigure);

    // Room for about this many more points in the list and the pool, so a large file is
    // not copied as they grow.
    void reserve(size_t points);

    PointPool& pool() { return pool_; }
    const ReadContext& context() const { return context_; }

private:
    ImportPointList& list_;
    const ReadContext& context_;
    PointPool pool_;
    bool contourPending_ = false;
};

// "a; b": a note added to the note a point already has.
void appendNote(QString& note, const QString& more);

} // namespace kvx::coordinate_import
