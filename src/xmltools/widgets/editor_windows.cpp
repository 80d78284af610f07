/*
 * Opens document editor windows and decides which one receives which text. Modeless windows come
 * from newEditorWindow and free themselves on closing; a modal one lives on its caller's stack. A
 * file goes in through ОткрытьФайл, which prepares the window itself, while a text handed over
 * goes in through the window's fields, which must be filled before Form_Load reads them.
 */
#include "xmltools/widgets/editor_windows.h"

#include "frame/names.h"
#include "frame/program_window.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/frm_editor.h"

#include <QPointer>

namespace kvx::xmltools::widgets {

namespace {

// Returned by reference so that openTextFileInEditor can store a new window in it. The QPointer
// turns null once the window has deleted itself, and the next call then creates another.
QPointer<frmEditor>& sharedTemplateWindow()
{
    static QPointer<frmEditor> window;
    return window;
}

void bringUp(frmEditor& w)
{
    w.show();
    w.raise();
    w.activateWindow();
}

} // namespace

frmEditor* newEditorWindow()
{
    auto* w = new frmEditor;
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void OpenXmlEditor()
{
    const QString last =
        platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), xmlexport::LastDocumentKey);
    const bool lastThere = platform::Files().fileExists(last);
    const QString choose = QStringLiteral("выбрать файл открываемого документа");
    const QString empty = QStringLiteral("открыть пустое окно редактора");
    const QString legend =
        lastThere ? QStringLiteral("\"Да\" - открыть последний сформированный электронный документ, \"Нет\" - ")
                        + choose + QStringLiteral(", \"Отмена\" - ") + empty + u'.'
                  : QStringLiteral("\"Да\" - ") + choose + QStringLiteral(", \"Нет\" - ") + empty
                        + QStringLiteral(", \"Отмена\" - не открывать.");
    const platform::Answer a = platform::prompts().message(
        QStringLiteral("Нажмите для открытия редактора электронных документов: \n") + legend,
        platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel, platform::Answer::No, {});
    // What each answer opens: the last document, a chosen file, an empty window.
    enum class Opening { Last, Chosen, Empty, Nothing };
    // With a last document Yes, No and Cancel mean last, chosen and empty; without one they shift
    // to chosen, empty and nothing. The legend above must agree with these branches.
    Opening opening = Opening::Nothing;
    if (a == platform::Answer::Yes)
        opening = lastThere ? Opening::Last : Opening::Chosen;
    else if (a == platform::Answer::No)
        opening = lastThere ? Opening::Chosen : Opening::Empty;
    else if (lastThere)
        opening = Opening::Empty;
    if (opening == Opening::Nothing)
        return;
    frmEditor* w = newEditorWindow();
    if (opening == Opening::Last) {
        w->ОткрытьФайл(last);
        bringUp(*w);
    } else {
        // Loading first means that a file dialog cancelled in Открыть leaves a finished empty
        // window behind.
        w->Form_Load();
        bringUp(*w);
        if (opening == Opening::Chosen)
            w->Открыть();
        else
            w->Создать();
    }
    frame::programWindow().showStatus(QStringLiteral("Редактор XML открыт."));
}

frmEditor* templateWindow()
{
    return sharedTemplateWindow();
}

void openTextFileInEditor(const QString& path, bool newPlainTextWindow)
{
    if (newPlainTextWindow) {
        frmEditor* w = newEditorWindow();
        w->IsPlainText = true;
        w->IsUtf8 = false;
        w->ОткрытьФайл(path);
        bringUp(*w);
        return;
    }
    QPointer<frmEditor>& shared = sharedTemplateWindow();
    // ОткрытьФайл replaces the text without asking, so the question is put here. After Cancel or a
    // failed save the old text stays and the new path is dropped.
    if (!shared)
        shared = newEditorWindow();
    else if (!shared->askToSaveChanges()) {
        bringUp(*shared);
        return;
    }
    shared->ОткрытьФайл(path);
    bringUp(*shared);
}

void showTextInEditor(const settings::TextEditorRequest& request, int showMode)
{
    auto fill = [&request](frmEditor& w) {
        w.DocumentText = request.txt;
        w.FileFolder = request.sd;
        w.FileName = request.sfl;
        w.IsPlainText = request.sLog;
        w.IsUtf8 = request.sEncode;
        w.Form_Load();
    };
    if (showMode == 1) {
        // The window ends with this scope, so it must not get WA_DeleteOnClose, which would delete
        // it a second time.
        frmEditor w;
        fill(w);
        w.showModal();
        return;
    }
    frmEditor* w = newEditorWindow();
    fill(*w);
    bringUp(*w);
}

} // namespace kvx::xmltools::widgets
