// The window's own keys, seen before the focused control's, and the commands they share with
// the toolbar: copy, undo, the edit command and the removal of the sender's certificate.

#include "nested-editor/widgets/frm_md_multi.h"

#include "document/document.h"
#include "editor/pages/field_bindings.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/settings_keys.h"
#include "frame/widgets/undo_edit.h"
#include "nested-editor/editing/widgets/calculate_focus.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/record_rules.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QKeyEvent>

namespace kvx::nested_editor {

namespace {

// The floating cell editors of the tables.
bool isCellEditorName(const QString& name)
{
    return name == u"CmU2" || name == u"ICm1" || name == u"txtEdit" || name == u"CmT";
}

} // namespace

bool frmMDMulti::eventFilter(QObject* watched, QEvent* event)
{
    // A key travels up from the focused control while it is not taken: it is seen once, at
    // the control that has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this
        && !unloaded_ && watched == (focusWidget() ? static_cast<QObject*>(focusWidget()) : this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int keyCode = editor::pages::fieldKeyCode(*key);
        if (keyCode != 0) {
            const bool escape = keyCode == 27 && editor::pages::fieldShiftState(key->modifiers()) == 0;
            Form_KeyDown(keyCode, editor::pages::fieldShiftState(key->modifiers()));
            // Esc has closed the window (or its question kept it): the dialog must not close it again.
            if (keyCode == 0 || escape)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmMDMulti::activeControlName() const
{
    const QWidget* w = focusWidget();
    return w ? w->objectName() : QString();
}

bool frmMDMulti::gridFocus() const
{
    const QString name = activeControlName();
    return name.startsWith(QLatin1String("FG")) || isCellEditorName(name);
}

void frmMDMulti::Form_KeyDown(int& keyCode, int shift)
{
    const KeyCommand command = formKeyCommand(keyCode, shift, gridFocus(), record_.settingsMode());
    switch (command) {
    case KeyCommand::None: return;
    case KeyCommand::Unload: reject(); return;
    case KeyCommand::Calculate: editing::calculateFocused(record_); break;
    case KeyCommand::Help: frame::RunHelpCommand(); break;
    case KeyCommand::InsertRows: editing::InsertGridRows(record_); break;
    case KeyCommand::DeleteRows:
        // It asks at most once: when it asked or acted the key goes no further.
        if (const document::RowDeletion done = editing::DeleteGridRows(record_, true); !done.asked && !done.changed)
            return;
        break;
    case KeyCommand::RemoveCertificate: removeCertificate(); return;
    case KeyCommand::Copy: copyCommand(); break;
    case KeyCommand::PasteByBox:
        // The focused text box pastes by itself when the command leaves it to the box.
        if (editing::Вставить(record_, false))
            return;
        break;
    case KeyCommand::Save: SaveAndClose(false); break;
    case KeyCommand::PasteItself: editing::Вставить(record_, true); break;
    }
    if (keyUsedUp(command))
        keyCode = 0;
}

// A password is never copied: the box shows it masked, and the clipboard would show it plain.
void frmMDMulti::copyCommand()
{
    const int code = ElementCodeOfControl(focusWidget());
    const int row = code >= 0 ? document::fieldRowOf(code) : -1;
    if (row >= 0 && row < int(record_.sEM().size()) && record_.sEM()[row] == u"Пароль") {
        showStatus(QStringLiteral("Копирование в буфер обмена не выполнено."));
        return;
    }
    editing::CopyFieldToClipboard(record_);
}

void frmMDMulti::removeCertificate()
{
    const QWidget* w = focusWidget();
    const QString name = w ? w->objectName() : QString();
    if (!name.startsWith(QLatin1String("Text")) || name.size() <= 4)
        return;
    const int code = ElementCodeOfControl(w);
    const int row = code >= 0 ? document::fieldRowOf(code) : -1;
    if (row < 0 || row >= int(record_.sIM().size()) || record_.sIM()[row] != frame::SenderCertificateKey)
        return;
    const document::ElementHandle box = record_.document().Элемент(code, 0);
    if (box.text().isEmpty())
        return;
    if (platform::prompts().question(QStringLiteral("Удалить сертификат?"), platform::MessageButtons::YesNo)
        == platform::Answer::Yes)
        box.setText(QString());
}

void frmMDMulti::UndoActiveControl()
{
    frame::UndoLastEdit(focusWidget());
}

void frmMDMulti::EditCommand()
{
    const QString name = activeControlName();
    const int code = isCellEditorName(name) ? -1 : ElementCodeOfControl(focusWidget());
    const EditTarget target = editCommandTarget(record_, code);
    switch (target.kind) {
    case EditTarget::FieldButton: editing::FieldButtonAction(record_, target.code); return;
    case EditTarget::TextOfButton:
        if (auto* button = qobject_cast<QWidget*>(record_.document().widget(target.code, 3)))
            button->setFocus();
        editing::FieldButtonAction(record_, target.code);
        return;
    case EditTarget::Record:
        editing::Редактирование(record_, false);
        УбратьКомбо();
        return;
    }
}

} // namespace kvx::nested_editor
