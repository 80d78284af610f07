#pragma once
// The user's folders (UserPathSettings), read at start-up and kept current by the file dialogs
// of every window for the rest of the run.

#include <QString>

namespace kvx::frame {

// The settings store section of the user's folders, panels and recent files.
inline const QString UserSection = QStringLiteral("User");

// Read at start-up from section "User", each key falling back to its folder under the program
// folder; the file dialogs keep them current; written back at shutdown, all but the ZIP folder.
struct UserPathSettings {
    QString sOpenPath;    // project files
    QString sOpenRisPath; // raster pictures
    QString sImpPath;     // import files
    QString sExpPath;     // exported files
    QString sTmpPath;     // document templates
    QString sOpenXMLPath; // XML files
    QString sOpenZIPPath; // ZIP packages
    QString sTxtLineW;    // line width in millimetres, decimal comma ("0,5")

    static UserPathSettings defaults(const QString& programFolder);
    static UserPathSettings load(const QString& programFolder);
    void save() const;
};
UserPathSettings& userPaths();

} // namespace kvx::frame
