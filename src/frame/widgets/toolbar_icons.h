#pragma once
// The pictures of the toolbar buttons (the image list `imlToolbarIcons`).

#include <QColor>
#include <QIcon>
#include <QString>

namespace kvx::frame {

// The icon of a button key; an empty icon for a key without one.
QIcon toolbarIcon(const QString& key);
// A small badge of the toolbar's kind: a rounded square of `colour` with a short white label.
QIcon badgeIcon(const QString& label, QRgb colour);
// The picture of "keyChange" for a schema version code: "06" for 6 and above (not 33), "05"
// for 5, "02" for 2, "03" otherwise.
QIcon versionIcon(int schemaVersionCode);

} // namespace kvx::frame
