#include "xmlexport/services.h"

#include "document/document.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "project/project_file.h"
#include "xmlexport/xml_export.h"

#include <algorithm>

namespace kvx::xmlexport {

namespace {

void exportOf(int kind)
{
    const frame::ProgramWindow& window = frame::programWindow();
    const int actCopy = window.selectedSectionKey() == u"Акт" ? std::max(1, window.selectedSectionCopy()) : 1;
    экспортXMLvibor(kind, document::document(), project::projectFileState().OpenedProjectPath, actCopy);
}

} // namespace

void registerServices()
{
    for (const char* key : {"keyVTP", "all_InXML"})
        frame::registerCommand(QString::fromLatin1(key), [] { exportOf(0); });
    frame::registerCommand(QStringLiteral("keyVAct"), [] { exportOf(1); });
}

} // namespace kvx::xmlexport
