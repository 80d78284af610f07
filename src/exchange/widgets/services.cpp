/*
 * Connects the exchange module to the rest of the program: one call registers the mail command,
 * puts a portal panel on the section pages, and ties project status changes and written packages
 * to this module's functions.
 */
#include "exchange/widgets/services.h"

#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "exchange/widgets/exchange_commands.h"
#include "exchange/widgets/frm_portal.h"
#include "frame/commands.h"
#include "project/project_file.h"
#include "xmlexport/zip_package.h"

namespace kvx::exchange::widgets {
namespace {

// The portal panel shows the send status of the project the program holds.
class SendStatusShown final : public project::ProjectObserver {
public:
    void refreshSendStatus() override { RefreshSendStatus(); }
};

} // namespace

void registerServices()
{
    // Guards against a second call, which would add the observer and the pages connector twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    frame::registerCommand(QStringLiteral("keyMail"), [] { ShowExchangeWindow(); });
    editor::pages::addPagesConnector(
        [](editor::pages::SectionPages& pages) { pages.setPortalPanel(new frmPortal(&pages)); });
    // Static, so the address given to the observers stays valid after this call returns.
    static SendStatusShown status;
    project::projectObservers().add(&status);
    xmlexport::packageHooks().packageWritten = RecordFormedPackage;
}

} // namespace kvx::exchange::widgets
