#pragma once
// The ordinate readers of the land extracts: the spatial description of one object (a parcel
// contour, a part, a member of a united land use, a block bound, a zone) becomes points of
// the import point buffer, each spatial element one closed contour, every point carrying the
// contour designation the caller gives. One reading with three vocabularies: the older
// attribute names with and without underscores, the newer extracts (no ordinal numbers, no
// renaming of a last point on the first), and the lower-case schema with child elements.
//
// The buffer only grows: a reader appends after what an earlier reader left, and an
// importer empties it explicitly for a new object.

#include "drawing/drawing_records.h"
#include "platform/xml.h"

#include <QString>

namespace kvx::import_extracts {

struct ImportPointBuffer {
    drawing::PointArray DrawingPointArray;
    // The points gathered since the importer last emptied the buffer.
    qint32 ImportedPointCount() const { return qint32(DrawingPointArray.size()); }
    void clear() { DrawingPointArray.clear(); }
};

enum class OrdinateVocabulary {
    Spatial,   // "Spatial_Element"/"SpatialElement", values as attributes of "Ordinate"
    Newer,     // the same names; "Ord_Nmb"/"OrdNmb" never designate, a last point is not renamed
    LowerCase, // "spatials_elements" runs, values as child elements "x", "y", "num_geopoint"
};

// Appends the points of the node's spatial elements to the buffer.
void ReadOrdinates(const platform::XmlNode& node, const QString& contourDesignation, OrdinateVocabulary vocabulary,
                   ImportPointBuffer& buffer);

inline void ReadSpatialElementOrdinates(const platform::XmlNode& node, const QString& contourDesignation,
                                        ImportPointBuffer& buffer)
{
    ReadOrdinates(node, contourDesignation, OrdinateVocabulary::Spatial, buffer);
}
inline void ReadSpatialElements(const platform::XmlNode& node, const QString& contourDesignation,
                                ImportPointBuffer& buffer)
{
    ReadOrdinates(node, contourDesignation, OrdinateVocabulary::Newer, buffer);
}
inline void ReadExtractOrdinates(const platform::XmlNode& node, const QString& contourDesignation,
                                 ImportPointBuffer& buffer)
{
    ReadOrdinates(node, contourDesignation, OrdinateVocabulary::LowerCase, buffer);
}

// Closes the contour points[first ...] read from a file: when its last point differs from the
// first in designation, X or Y, a copy of the first is appended (its contour designation
// given). With `renameOnFirst` a last point lying exactly on the first takes its designation
// instead. A contour of one point stays one point.
void CloseReadContour(drawing::PointArray& points, int first, const QString& contourDesignation, bool renameOnFirst);

} // namespace kvx::import_extracts
