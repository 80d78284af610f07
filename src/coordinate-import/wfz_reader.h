#pragma once
// The reader of the sibling program's object files (".wfz"): the parcels of an inverse
// geodetic problem and the points of the parcel the user picks.

#include "coordinate-import/import_points.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kvx::coordinate_import {

struct WfzParcel {
    int number = 0;  // the record's parcel number
    QString caption; // the line after the record, as the choice list shows it
};

struct WfzParcels {
    QString refusal; // why the file is not imported; empty when it lists parcels
    QList<WfzParcel> parcels;
    // The parcel taken without asking: the only one's own number; 0 when the user chooses.
    int onlyParcel() const { return parcels.size() == 1 ? parcels.front().number : 0; }
};
WfzParcels readWfzParcels(QByteArrayView bytes);

struct WfzPoints {
    QString refusal; // no parcel chosen
    ImportPointList list;
};
// The points of the parcel, in file order; a point record whose parcel is no number belongs
// to none, and one of the parcel whose coordinates are none is counted among the skipped.
WfzPoints readWfzPoints(QByteArrayView bytes, int chosenParcel);

} // namespace kvx::coordinate_import
