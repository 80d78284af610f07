/*
 * Ties the user's folders to settings keys and holds one shared copy of them for the run.
 * defaults() builds the fallbacks under the program folder, load() lays the stored values over
 * them, and save() writes the fields back through the matching helper. A key must therefore be
 * spelled alike in load() and save(). userPaths() loads nothing by itself: its texts stay empty
 * until a caller assigns a loaded value.
 */
#include "frame/user_paths.h"

#include "frame/names.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace kvx::frame {
namespace {

QString storedPath(const char* key, const QString& fallback)
{
    return platform::SettingsStore::get(ApplicationTitle, UserSection, QString::fromLatin1(key), fallback);
}

void storePath(const char* key, const QString& value)
{
    platform::SettingsStore::save(ApplicationTitle, UserSection, QString::fromLatin1(key), value);
}

} // namespace

UserPathSettings UserPathSettings::defaults(const QString& programFolder)
{
    auto in = [&](const QString& name) { return platform::Files::join(programFolder, name); };
    UserPathSettings p;
    p.sOpenPath = in(PlansFolderName);
    p.sOpenRisPath = in(QStringLiteral("Растры"));
    p.sImpPath = in(QStringLiteral("Импорт"));
    p.sExpPath = in(QStringLiteral("Экспорт"));
    p.sTmpPath = in(TemplatesFolderName);
    // Starts out as the same folder as sExpPath, but has its own key, so the two can part later.
    p.sOpenXMLPath = in(QStringLiteral("Экспорт"));
    p.sOpenZIPPath = in(QStringLiteral("Архив"));
    // A number kept as text, so it is not joined to the program folder.
    p.sTxtLineW = QStringLiteral("0,5");
    return p;
}

UserPathSettings UserPathSettings::load(const QString& programFolder)
{
    const UserPathSettings d = defaults(programFolder);
    UserPathSettings p;
    p.sOpenPath = storedPath("sOpenPath", d.sOpenPath);
    p.sOpenRisPath = storedPath("sOpenRisPath", d.sOpenRisPath);
    p.sImpPath = storedPath("sImpPath", d.sImpPath);
    p.sExpPath = storedPath("sExpPath", d.sExpPath);
    p.sTmpPath = storedPath("sTmpPath", d.sTmpPath);
    p.sOpenXMLPath = storedPath("sOpenXMLPath", d.sOpenXMLPath);
    p.sOpenZIPPath = storedPath("sOpenZIPPath", d.sOpenZIPPath);
    p.sTxtLineW = storedPath("sTxtLineW", d.sTxtLineW);
    return p;
}

void UserPathSettings::save() const
{
    storePath("sOpenPath", sOpenPath);
    storePath("sOpenRisPath", sOpenRisPath);
    storePath("sImpPath", sImpPath);
    storePath("sExpPath", sExpPath);
    storePath("sTmpPath", sTmpPath);
    storePath("sOpenXMLPath", sOpenXMLPath);
    storePath("sTxtLineW", sTxtLineW);
}

UserPathSettings& userPaths()
{
    static UserPathSettings p;
    return p;
}

} // namespace kvx::frame
