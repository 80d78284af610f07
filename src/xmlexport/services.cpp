#include "xmlexport/services.h"

#include "document/document.h"
#include "document/section_keys.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "platform/files.h"
#include "project/project_file.h"
#include "xmlexport/plan_xml_open.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <algorithm>
#include <functional>

namespace kvx::xmlexport {

namespace {

// The act of the shown copy of "Акт", else of its first.
int shownActCopy()
{
    const frame::ProgramWindow& window = frame::programWindow();
    return window.selectedSectionKey() == document::sections::Act ? std::max(1, window.selectedSectionCopy()) : 1;
}

QString projectPath()
{
    return project::projectFileState().OpenedProjectPath;
}

// The project is saved first when its setting says so; the document is named after its file.
// The export and the packing write the paths of what they made into the project: a project
// whose file held every change before is saved again by the same setting, so that its file
// names the document just written, which a later packing takes.
void savedAround(const std::function<void()>& run)
{
    document::Document& doc = document::document();
    project::SaveBeforeOutput(doc);
    const bool saved = !doc.modified() && platform::Files().fileExists(project::projectFilePath(doc));
    run();
    if (saved)
        project::SaveBeforeOutput(doc);
}

void exportOf(int kind)
{
    savedAround([kind] { экспортXMLvibor(kind, document::document(), projectPath(), shownActCopy()); });
}

void packageOf(ExportKind kind)
{
    savedAround([kind] {
        if (kind == ExportKind::Act)
            АрхивироватьXMLАкт(document::document(), projectPath(), shownActCopy());
        else
            АрхивироватьXML(document::document(), projectPath());
    });
}

} // namespace

void registerServices()
{
    for (const char* key : {"keyVTP", "all_InXML"})
        frame::registerCommand(QString::fromLatin1(key), [] { exportOf(0); });
    frame::registerCommand(QStringLiteral("keyVAct"), [] { exportOf(1); });
    for (const char* key : {"keyZip", "keyZipTP"})
        frame::registerCommand(QString::fromLatin1(key), [] { packageOf(ExportKind::Plan); });
    frame::registerCommand(QStringLiteral("keyZipAct"), [] { packageOf(ExportKind::Act); });
    project::projectFileHooks().openTechnicalPlanXml = [](const QString& path) { OpenTechnicalPlanXml(path); };
}

} // namespace kvx::xmlexport
