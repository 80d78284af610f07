#include "import/extracts/widgets/services.h"

#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "import/extracts/widgets/extract_command.h"
#include "import/extracts/widgets/vib_uch.h"
#include "platform/prompts.h"

#include <QPointer>
#include <QTabBar>

namespace kvx::import_extracts::widgets {

namespace {

QPointer<editor::pages::SectionPages>& shownPages()
{
    static QPointer<editor::pages::SectionPages> p;
    return p;
}

} // namespace

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    editor::pages::addPagesConnector([](editor::pages::SectionPages& p) { shownPages() = &p; });
    choiceDialogHook() = [](ParcelChoiceGlobals& g) {
        showParcelChoiceDialog(g, shownPages() ? int(shownPages()->TS1()->count()) : 0);
    };
    frame::registerCommand(QStringLiteral("ImpXML"), [] { ImportCadastralExtract(shownPages(), platform::prompts()); });
}

} // namespace kvx::import_extracts::widgets
