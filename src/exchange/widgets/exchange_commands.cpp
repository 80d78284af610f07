/*
 * Carries the exchange commands of the main window and the portal panel to the exchange window and
 * brings both up to date after the register changes. The open project's path and the title
 * section's archive are handed over by setting find and findZip on the window, together with the
 * stored expansion flags in msWQ; its Form_Activate consumes them. A formed archive goes the other
 * way: it is written to the register first, and then the panel's status and an open window are
 * refreshed from it. The exchange window is looked up through frmExchange::loaded(), which is null
 * while none is open.
 */
#include "exchange/widgets/exchange_commands.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "exchange/exchange_trees.h"
#include "exchange/register_writer.h"
#include "exchange/send_status.h"
#include "exchange/widgets/frm_exchange.h"
#include "exchange/widgets/frm_portal.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QLabel>
#include <QTreeWidget>

namespace kvx::exchange::widgets {
namespace {

// The archive of the title section, "-" counting as none.
QString currentArchive()
{
    document::Document& doc = document::document();
    const int row = doc.definitions().НомерЗакладки(QStringLiteral("XMLПутьКФайлуZIP"));
    return frame::CleanCellText(doc.Элемент(row).text(), true);
}

// A Boolean the window stored as text ("True", "False"); "0" when it never did.
bool storedFlag(const QString& key)
{
    // The text is tested before the number: "True" in any case is true at once, while "False"
    // fails toInt and so gives false. A stored "-1" or "1" is true, "0" is false.
    const QString v =
        platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Setting"), key, QStringLiteral("0"))
            .trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const int n = v.toInt(&number);
    return number && n != 0;
}

} // namespace

void ShowExchangeWindow()
{
    const QString path = CurrentProjectFilePath();
    const std::array<bool, 2> flags{storedFlag(QStringLiteral("expandfile")), storedFlag(QStringLiteral("expandsend"))};
    frmExchange* w = frmExchange::loaded();
    if (!w)
        w = new frmExchange(frame::programWindow().dialogParent()); // it goes with the main window
    // These are set after construction, because the window's Form_Load clears find, and before
    // show(), because the activation that follows runs Form_Activate, which reads them.
    w->find = path;
    w->findZip = currentArchive();
    w->msWQ = flags;
    // Shown, the window is activated; then once more, now with its paths consumed.
    w->show();
    w->raise();
    w->activateWindow();
    // Two calls matter when there is an archive but no project path: the first only refills the
    // archive list and clears findZip, and the expansion flags, which wait until both paths are
    // empty, are applied by the second.
    w->Form_Activate();
    w->Form_Activate();
}

void SendCommand(int code)
{
    const QString path = CurrentProjectFilePath();
    if (frame::hasProgramWindow())
        frame::programWindow().pressToolbarButton(QStringLiteral("keyMail"));
    else
        ShowExchangeWindow();
    frmExchange* w = frmExchange::loaded();
    if (!w)
        return;
    // Form_Activate turns these into a selection, at once for code 3 below, otherwise when the
    // window is next activated.
    w->find = path;
    w->findZip = currentArchive();
    if (code == 1)
        w->Toolbar1_ButtonClick(QStringLiteral("keyRefresh"));
    if (code == 3) {
        // Run directly so that the trees already show the project and its archive; the current
        // node of trFiles is then the archive the question names.
        w->Form_Activate();
        QTreeWidgetItem* node = w->trFiles->currentItem();
        if (node && node->text(0) != NoArchiveText) {
            const QString tag = frmExchange::tagOf(node);
            // Either separator may come last: "C:\out/a.zip" gives the folder "C:\out". A bare
            // "a.zip" gives cut -1 and an empty folder.
            const qsizetype cut = std::max(tag.lastIndexOf(u'/'), tag.lastIndexOf(u'\\'));
            const QString folder = cut < 0 ? QString() : tag.left(cut);
            const platform::Answer a = platform::prompts().question(
                QStringLiteral("Отправить ZIP-архив \"") + node->text(0) + QStringLiteral("\", сохраненный в папке \"")
                    + folder + QStringLiteral("\"?"),
                platform::MessageButtons::YesNo);
            if (a == platform::Answer::Yes)
                w->Toolbar1_ButtonClick(QStringLiteral("keySend"));
        } else {
            platform::prompts().error(
                QStringLiteral("Отправка невозможна, т.к. ZIP-архив не сформирован и/или путь к нему не введен в поле "
                               "\"Имя файла ZIP-архива\" в разделе \"Титульный\"."));
        }
    }
    // Looked up again instead of using w, which would dangle if the window had been closed and
    // deleted during a prompt.
    if (frmExchange* shown = frmExchange::loaded()) {
        shown->raise();
        shown->activateWindow();
    }
}

void RefreshSendStatus()
{
    frmPortal* panel = frmPortal::current();
    if (!panel)
        return;
    const SendStatus s = ShowSendStatus(CurrentProjectFilePath());
    panel->lblSendUpd->setText(s.counts());
    // The widget's own font is copied and put back, so only the weight changes.
    QFont f = panel->lblSendUpd->font();
    f.setBold(s.bold());
    panel->lblSendUpd->setFont(f);
    panel->status->setText(s.text);
}

QString RecordFormedPackage(const QString& archive, const QString& previous)
{
    const QString project = CurrentProjectFilePath();
    // The register lists archives under the project's path, so a project without a file has no
    // entry to hang the archive on.
    if (project.isEmpty() || !platform::Files().fileExists(project))
        return QStringLiteral("проект не сохранен в файл");
    const FormedPackage package{project, archive, previous, QDateTime::currentDateTime()};
    const RegisterWrite w = WriteRegister([&package](platform::XmlDocument& d) { return RecordPackage(d, package); });
    if (w.written)
        ShowRegisterWritten();
    // Empty on success; the caller gets the reason as text and no message is shown here.
    return w.failure;
}

void ShowRegisterWritten()
{
    RefreshSendStatus();
    if (frmExchange* w = frmExchange::loaded())
        w->rebuildTrees();
}

void releasePortalButton()
{
    editor::pages::SectionPages* pages = editor::pages::programPages();
    if (!pages)
        return;
    // The button and the panel's flag change before Form_Resize, so the layout is computed with
    // the panel already marked as hidden.
    frame::programWindow().setToolbarButtonChecked(QStringLiteral("keyPortal"), false);
    pages->setPortalPanelShown(false);
    pages->Form_Resize();
}

} // namespace kvx::exchange::widgets
