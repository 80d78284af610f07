#pragma once
// The exchange window's image list: our own 16 × 16 pictures at the indices its toolbar and
// trees use.

#include <QIcon>

namespace kvx::exchange::widgets {

// The picture of an index; an empty icon for an index not in use.
QIcon exchangePicture(int index);

} // namespace kvx::exchange::widgets
