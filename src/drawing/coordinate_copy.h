#pragma once
// What the coordinate imports and the point-table copy of the Calculate command share: the
// drawing styles imported or copied points get, and the choice the coordinate copy dialog
// ("Копирование координат") leaves for the copy.

#include <QString>

namespace kvx::drawing {

// Item texts of the style lists. The flags: the style dialog was confirmed (cleared before it
// is shown), and the styles were already asked during the current extract import.
struct ImportedGeometryStyle {
    QString pointSymbol = QStringLiteral("окружн.");
    QString lineStyle = QStringLiteral("сплошная");
    QString pointColour = QStringLiteral("черный");
    QString lineColour = QStringLiteral("черный");
    bool StyleConfirmedFlag = false;
    bool StyleDialogShownFlag = false;
};

// The copy dialog's answer after OK. CopySource is the source table's field id, or "-4" for
// "Все разделы"; CopySourceNumber the copy number of its section (1 for the first copy).
struct CoordinateCopyChoice {
    QString CopySource;
    int CopySourceNumber = 1;
    bool CopyKeepSourceStyles = false;
    ImportedGeometryStyle style;
};

} // namespace kvx::drawing
