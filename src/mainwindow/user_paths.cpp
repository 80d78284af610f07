/*
 * Moves the user's folders between the settings store and memory and picks the folder where an
 * import starts. defaults() derives the folders from the program folder, and load() passes them as
 * the fallbacks of the stored values. load() only returns a value: it must be assigned to
 * userPaths() before importStartFolder() can see it.
 */
#include "mainwindow/user_paths.h"

#include "frame/names.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"

#include <QFileInfo>

namespace kvx::mainwindow {
namespace {

QString get(const char* key, const QString& fallback)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, UserSection, QString::fromLatin1(key), fallback);
}

void put(const char* key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, UserSection, QString::fromLatin1(key), value);
}

} // namespace

UserPathSettings UserPathSettings::defaults(const QString& programFolder)
{
    auto in = [&](const QString& name) { return platform::Files::join(programFolder, name); };
    UserPathSettings p;
    p.sOpenPath = in(frame::PlansFolderName);
    p.sOpenRisPath = in(QStringLiteral("Растры"));
    p.sImpPath = in(QStringLiteral("Импорт"));
    p.sExpPath = in(QStringLiteral("Экспорт"));
    p.sTmpPath = in(frame::TemplatesFolderName);
    p.sOpenXMLPath = in(QStringLiteral("Экспорт"));
    p.sOpenZIPPath = in(QStringLiteral("Архив"));
    p.sTxtLineW = QStringLiteral("0,5");
    return p;
}

UserPathSettings UserPathSettings::load(const QString& programFolder)
{
    const UserPathSettings d = defaults(programFolder);
    UserPathSettings p;
    p.sOpenPath = get("sOpenPath", d.sOpenPath);
    p.sOpenRisPath = get("sOpenRisPath", d.sOpenRisPath);
    p.sImpPath = get("sImpPath", d.sImpPath);
    p.sExpPath = get("sExpPath", d.sExpPath);
    p.sTmpPath = get("sTmpPath", d.sTmpPath);
    p.sOpenXMLPath = get("sOpenXMLPath", d.sOpenXMLPath);
    p.sOpenZIPPath = get("sOpenZIPPath", d.sOpenZIPPath);
    p.sTxtLineW = get("sTxtLineW", d.sTxtLineW);
    return p;
}

// The key strings must match those in load(), or a saved value would not be read back.
void UserPathSettings::save() const
{
    put("sOpenPath", sOpenPath);
    put("sOpenRisPath", sOpenRisPath);
    put("sImpPath", sImpPath);
    put("sExpPath", sExpPath);
    put("sTmpPath", sTmpPath);
    put("sOpenXMLPath", sOpenXMLPath);
    put("sTxtLineW", sTxtLineW);
}

UserPathSettings& userPaths()
{
    // Starts with empty strings, not with the defaults.
    static UserPathSettings p;
    return p;
}

ImportStartValues& importStartValues()
{
    static ImportStartValues v;
    return v;
}

QString importStartFolder()
{
    // The remembered folder may have been removed or renamed since, so it is used only while it
    // exists as a folder.
    const QString last = userPaths().sImpPath;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString program = platform::ProgramFolder::path();
    const QString imports = platform::Files::join(program, QStringLiteral("Импорт"));
    return QFileInfo(imports).isDir() ? imports : program;
}

} // namespace kvx::mainwindow
