/*
 * Registers the support window's command once; the main window is looked up when the command runs,
 * not at registration.
 */
#include "exchange/widgets/support_mail_services.h"

#include "exchange/widgets/frm_tp_mail.h"
#include "frame/commands.h"
#include "frame/program_window.h"

namespace kvx::exchange::widgets {

void registerSupportMailServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The pointer cast gives null if the program window is no QWidget.
    frame::registerCommand(QStringLiteral("keySendMail"),
                           [] { frmTPmail::open(dynamic_cast<QWidget*>(&frame::programWindow())); });
}

} // namespace kvx::exchange::widgets
