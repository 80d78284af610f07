#pragma once
// The main window's caption: the open project's file name, its modified mark, the product
// name and version.

#include <QString>

namespace kvx::mainwindow {

// "План 1* - Сорвин: Dovadev evevedize 1.0.0" for a modified project in the box `textFile`,
// "План 1 - ..." once it is saved, only the product name and version while the box is empty.
QString captionText(const QString& textFile, bool modified);

} // namespace kvx::mainwindow
