#pragma once
// The project files worked on last, most recent first: ten entries "LastFiles0" ...
// "LastFiles9" of section "User" in the settings store, free slots after the used ones.

#include <QString>
#include <QStringList>

namespace kvx::mainwindow {

inline constexpr int RecentFileCount = 10;

// The ten stored entries, empty texts for free slots.
QStringList readRecentFiles();
// Writes all ten keys.
void writeRecentFiles(const QStringList& entries);

// The list after `current` became the open project: it stands first, its older occurrence
// (compared exactly, letter case included) drops out and so does the tenth entry otherwise.
QStringList withRecentFile(const QString& current, const QStringList& stored);

// The file a recent-file item stands for: a name without the project extension gets ".kvx",
// a name without a folder lies in the plans folder. Empty for an empty item.
QString recentFileTarget(const QString& itemText, const QString& programFolder);

} // namespace kvx::mainwindow
