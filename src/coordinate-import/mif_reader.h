#pragma once
// The reader of MIF figure files with their ".mid" attribute rows.

#include "coordinate-import/import_points.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kvx::coordinate_import {

// The attribute file beside a ".mif": the same name with the extension "mid" in any letter
// case (a file system that tells case apart holds "A.MID" as often as "a.mid"). Empty when
// there is none.
QString findMidFile(const QString& mifPath);

// What the columns dialog lists: the attribute columns named by the header's COLUMNS
// section, or numbered where it names none, as many as the first attribute row has values.
struct MifAttributes {
    bool present = false; // the attribute file exists and holds text
    QString delimiter;    // of the attribute rows (Tab when the header names none)
    QStringList columns;  // item k - 1 is column k
};
MifAttributes readMifAttributes(QByteArrayView mif, QByteArrayView mid, bool midExists);

// The columns chosen in the dialog, 1-based; 0 takes none.
struct MifChoices {
    int PointNameColumn = 1;
    int ContourNameColumn = 0;
    int NoteColumn = 0;
};

// What the columns dialog leaves for the run (its part of ImportDialogResults): each list's
// position as decimal text ("0" for "(нет)"), or its text when the dialog was asked for texts.
struct MifDialogResults {
    QString MifPointNameColumn;
    QString MifContourNameColumn;
    QString MifNoteColumn;
    bool MifAutoNumberContours = false;
};
// The columns the reader takes from them: a position as it is, "(нет)" and any other text none.
MifChoices mifChoices(const MifDialogResults& results);

// The figures of the file (regions, polylines, lines, rectangles, ellipses) become contours,
// then every POINT object names the vertices it lies on or becomes a contour of its own.
// The ".mid" bytes are empty when there is no attribute file.
ImportPointList readMif(QByteArrayView mif, QByteArrayView mid, const MifChoices& choices, const ReadContext& context);

} // namespace kvx::coordinate_import
