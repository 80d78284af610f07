/*
 * Puts the trimmed file name and its separator before the title and version, which stand alone
 * when the box holds nothing but blanks.
 */
#include "mainwindow/window_caption.h"

#include "frame/names.h"
#include "platform/files.h"

namespace kvx::mainwindow {

QString captionText(const QString& textFile, bool modified)
{
    QString caption;
    const QString file = textFile.trimmed();
    if (!file.isEmpty())
        caption = platform::Files::fileName(file) + (modified ? QStringLiteral("* - ") : QStringLiteral(" - "));
    return caption + frame::ApplicationTitle + u' ' + frame::versionText();
}

} // namespace kvx::mainwindow
