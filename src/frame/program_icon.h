#pragma once
#include <QIcon>
#include <QPixmap>

namespace kvx::frame {
// The program's icon, painted at the asked size.
QPixmap programIcon(int size);
QIcon programWindowIcon();
} // namespace kvx::frame
