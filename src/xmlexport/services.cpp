#include "xmlexport/services.h"

#include "document/document.h"
#include "document/section_keys.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "project/project_file.h"
#include "xmlexport/plan_xml_open.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <algorithm>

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
void exportOf(int kind)
{
    project::SaveBeforeOutput(document::document());
    экспортXMLvibor(kind, document::document(), projectPath(), shownActCopy());
}

void packageOf(ExportKind kind)
{
    project::SaveBeforeOutput(document::document());
    if (kind == ExportKind::Act)
        АрхивироватьXMLАкт(document::document(), projectPath(), shownActCopy());
    else
        АрхивироватьXML(document::document(), projectPath());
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
