#pragma once
// The pictures of the viewer's toolbar keys (its image list `imlToolbarIcons`), drawn by the
// program.

#include <QIcon>
#include <QString>

namespace kvx::viewer {

// The picture of a key of the viewer's toolbar; an empty icon for another key.
QIcon viewerToolbarIcon(const QString& key);

} // namespace kvx::viewer
