#pragma once
// The drawing of a section copy, the point lists of the coordinate imports and what the
// viewer is handed: point and line records, the arrays that hold them for the whole run, and
// the viewer's hand-over values. The registrations of the rasters are document::RasterTable.
//
// Styles are kept as the texts the tables show (a vocabulary name, a radius, a colour number,
// frame/style_vocabularies.h) and are read only where they are drawn, written or printed.
// Coordinates are metres: X the northing, Y the easting.
//
// An array grows at its end and is emptied as a whole; an empty one measures -1
// (frame::SafeUBound), and so do frame::PointCount and frame::LineCount once
// registerServices() has run. An index kept in a record or a list (LineEndIndex, a contour
// start) may be stale after the array changed: it is read through pointAt() or contourSpan(),
// which check it.

#include "drawing/place_table.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace kvx::drawing {

// One point of a drawing or of a point list. The fields from KeepContourOrder on are filled
// only by the imports and by contour sorting; collected points leave them empty.
struct PointRecord {
    QString SourceTable;  // field id of the point table the point was read from
    int SourceRow = 0;    // its grid row (data rows from 1)
    int LineEndIndex = 0; // the point the line from this one ends at, set by the drawing pass
    bool Changed = false; // restyled in the viewer: written back to its row
    double X = 0;
    double Y = 0;
    QString Designation; // as the cell holds it
    QString ContourDesignation;
    QString Symbol;
    QString SymbolColour;
    QString LineStyle; // of the line to the point at LineEndIndex; "нет": none
    QString LineColour;
    bool LabelUnderline = false;
    bool LabelItalic = false;
    bool KeepContourOrder = false; // the contour is taken as it stands
    QString ExtraText1;
    QString ExtraText2;
    QString PrecisionText; // mean square error of the position
    QString XText;         // X and Y as the source wrote them
    QString YText;
    QString FixingText;
    int OrdinalNumber = 0;
    int SpatialUnitNumber = 0;
    int ImportGroup = 0;

    friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

// One connection line of a line table.
struct LineRecord {
    QString SourceTable;
    int SourceRow = 0;
    bool Changed = false;
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    QString LineStyle;
    QString LineColour;
    bool LabelLength = false; // the length is written beside the line
    double Length = 0;        // rounded to 2 decimals; 0 unless LabelLength

    friend bool operator==(const LineRecord&, const LineRecord&) = default;
};

using PointArray = std::vector<PointRecord>;
using LineArray = std::vector<LineRecord>;
// For each contour of a point array, the index of its first point.
using ContourStarts = std::vector<int>;

// One point of ProgramPointArray: its place and designation.
struct ProgramPoint {
    double X = 0;
    double Y = 0;
    QString Designation;

    friend bool operator==(const ProgramPoint&, const ProgramPoint&) = default;
};

// ProgramPointArray: the designated points of the project's point tables, which numbering
// looks up by place and by designation. It is indexed as it grows, so every look-up is one
// hash probe and still gives what a walk from the first element would: the first element at
// exactly that place (0 and -0 alike), the first one there with a designation, whether a
// designation is taken (letter case ignored).
class ProgramPoints {
public:
    using Points = std::vector<ProgramPoint>;

    const Points& records() const { return records_; }
    int size() const { return int(records_.size()); }
    bool empty() const { return records_.empty(); }
    const ProgramPoint& operator[](int i) const { return records_[size_t(i)]; }
    Points::const_iterator begin() const { return records_.begin(); }
    Points::const_iterator end() const { return records_.end(); }

    // Replaces the whole array.
    void assign(Points records);
    void clear() { assign({}); }
    // A new last element.
    void append(double x, double y, const QString& designation);
    // The same unless the designation is taken (designationTaken); says whether it appended.
    bool appendIfFree(double x, double y, const QString& designation);
    void reserve(size_t n);

    // Indices of the first element at (x, y), of the first one there whose Designation is not
    // empty; -1 when there is none.
    int firstAt(double x, double y) const;
    int firstDesignatedAt(double x, double y) const;
    // Some element's Designation equals `designation` ignoring letter case.
    bool designationTaken(const QString& designation) const;

private:
    struct Firsts {
        int any = -1;
        int designated = -1; // -1: none yet
    };
    void indexPlace(int i);
    // Notes a designation as taken; false when it was already.
    bool take(const QString& designation);

    Points records_;
    PlaceTable<Firsts> places_;
    // Designations that are a number, or "н" and a number, the most frequent ones, as bits
    // by number; every other one case-folded.
    std::vector<bool> numbers_[2]; // plain, with "н"
    QSet<QString> otherDesignations_;
};

// The module's data, one instance for the run.
struct DrawingData {
    PointArray DrawingPointArray; // the section copy being viewed, or an import in progress
    LineArray DrawingLineArray;
    ContourStarts ContourStartList;
    ProgramPoints ProgramPointArray; // the points of all point tables, for numbering
    // The section key of the main window's selected tab, as numbering last set it; read by the
    // gathering of ProgramPointArray.
    QString CurrentSectionKey;

    // Handed to the viewer and back.
    bool ViewerRasterMode = false; // the raster alone, for its registration
    int ViewerSection = 0;         // the section copy shown
    int ViewerCopy = 0;
    bool ViewerModified = false; // the user restyled something

    // Empties the two drawing arrays.
    void clearDrawing();
};

DrawingData& drawingData();

// The point an index names, nullptr when it is outside the array.
const PointRecord* pointAt(const PointArray& points, int index);
PointRecord* pointAt(PointArray& points, int index);

// The first and last point index of contour `c`: from its start to the point before the next
// contour's start, or to the array's last point. std::nullopt when `c` is no entry of the
// list or its points do not lie within the array in order (a list left from before the
// array changed).
struct ContourSpan {
    int first = 0;
    int last = 0;
};
std::optional<ContourSpan> contourSpan(const PointArray& points, const ContourStarts& starts, int c);

// Tells the frame how to measure the drawing arrays (frame::PointCount, frame::LineCount).
// Run once at start-up.
void registerServices();

} // namespace kvx::drawing
