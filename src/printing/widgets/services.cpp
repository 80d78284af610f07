/*
 * Plugs this folder's dialogs into the service tables that the field buttons and the printing code
 * call through. It has to run before those services are used.
 */
#include "printing/widgets/services.h"

#include "editor/fields/field_actions.h"
#include "frame/user_paths.h"
#include "platform/prompts.h"
#include "printing/print_dialogs.h"
#include "printing/section_pictures.h"
#include "printing/widgets/check_dialogs.h"
#include "printing/widgets/frm_font.h"

#include <QApplication>

namespace kvx::printing::widgets {

void registerServices()
{
    editor::fields::FieldActionServices& fields = editor::fields::fieldActions().services();
    // The document and the picture folder are looked up at each click, so the handler follows
    // whichever document the actions hold then.
    fields.browseSectionImage = [](int code, const QString& kind) {
        editor::fields::FieldActions& actions = editor::fields::fieldActions();
        BrowseSectionImage(actions.doc(), code, kind, platform::prompts(), frame::userPaths().sOpenRisPath);
    };
    fields.fontDialog = chooseFont;
    PrintDialogServices& dialogs = printDialogServices();
    // The dialog edits the caller's model in place, and the returned bool says whether OK closed
    // it.
    dialogs.showPrintSelection = [](PrintSelectionModel& model) {
        frmUrDial dialog(model, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.showJoin = [](JoinModel& model) {
        frmJoinDial dialog(model, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.chooseFont = chooseFont;
}

} // namespace kvx::printing::widgets
