/*
 * Keeps the recently used project files in the settings store and turns a menu entry back into a
 * path. To record a file, the stored entries are read, passed with the current file through
 * withRecentFile, and written back.
 */
#include "mainwindow/recent_files.h"

#include "frame/names.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace kvx::mainwindow {
namespace {

QString key(int i)
{
    return QStringLiteral("LastFiles") + QString::number(i);
}

} // namespace

QStringList readRecentFiles()
{
    QStringList entries;
    for (int i = 0; i < RecentFileCount; ++i)
        entries << platform::SettingsStore::get(frame::ApplicationTitle, frame::UserSection, key(i));
    return entries;
}

void writeRecentFiles(const QStringList& entries)
{
    // Past the end of a short list value gives an empty text, so leftover keys are blanked.
    for (int i = 0; i < RecentFileCount; ++i)
        platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, key(i), entries.value(i));
}

QStringList withRecentFile(const QString& current, const QStringList& stored)
{
    QStringList work{current};
    for (int i = 0; i < RecentFileCount; ++i)
        work << stored.value(i);
    // The last occurrence counts, as the list is kept free of duplicates anyway.
    int k = 0;
    for (int i = 1; i <= RecentFileCount; ++i)
        if (work.at(i) == current)
            k = i;
    // With current B and stored A, B, C the work list is B, A, B, C; k is 2, and B, A, C remains.
    // Index 0 is never removed, as it is the new entry.
    if (k > 0)
        work.removeAt(k);
    return work.mid(0, RecentFileCount);
}

QString recentFileTarget(const QString& itemText, const QString& programFolder)
{
    QString path = itemText.trimmed();
    if (path.isEmpty())
        return {};
    if (!path.toUpper().contains(u'.' + frame::ProductShortCode))
        path += u'.' + frame::shortCodeLower();
    if (platform::Files::parentFolder(path).isEmpty())
        path = platform::Files::join(platform::Files::join(programFolder, frame::PlansFolderName), path);
    return path;
}

} // namespace kvx::mainwindow
