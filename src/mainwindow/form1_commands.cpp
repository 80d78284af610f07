// The window's own commands and the dispatch of its toolbar: a button or menu item runs the
// command of its key from the registry (frame/commands.h); a key without a command says that
// the command is not available yet, under the button's tool tip or the item's text. Keys are
// compared exactly; a key that is no button or item does nothing.

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/widgets/choice_dialog.h"
#include "mainwindow/form1.h"
#include "mainwindow/project_link.h"
#include "mainwindow/toolbar_layout.h"
#include "project/project_file.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace kvx::mainwindow {
namespace {

// The text of a menu item by its key, for the not-available message.
QString itemText(const QString& key)
{
    for (const ToolbarButton& b : ToolbarButtons())
        for (const ToolbarMenuItem& item : b.menu)
            if (item.key == key)
                return item.text.trimmed();
    return key;
}

// A drop-down button runs one of its menu's items; the others run the command of their own key.
QString commandOfButton(const QString& key)
{
    if (key == u"Print")
        return QStringLiteral("PrintOne");
    if (key == u"keyV")
        return QStringLiteral("keyVTP");
    if (key == u"keyEDS1")
        return QStringLiteral("keyEDSAll");
    return key;
}

} // namespace

void Form1::registerWindowCommands()
{
    auto add = [this](const char* key, frame::Command command) {
        frame::registerCommand(QString::fromLatin1(key), std::move(command), this);
    };
    add("New", [this] { newCommand(); });
    add("Open", [] { file::showOpenDialog(); });
    add("Save", [this] { SaveCommand(); });
    add("SaveAs", [this] { saveAsCommand(); });
    add("keyRed", [this] { editCommand(); });
    add("keyPod", [this] { toggleHintPanel(); });
    add("keyPortal", [this] { togglePortalPanel(); });
    add("keyChange", [this] { showVersionPopup(); });
    add("Undo", [this] { undoActiveField(); });
    add("keyExp", [this] { exportCommand(); });
    // Adding and deleting copies are the pages' own commands.
    add("RAdd", [this] { pages().ДобавитьРаздел(QString(), false); });
    add("RDel", [this] { pages().DeleteSection(QString()); });
    // Items of no menu of this toolbar, kept for the windows that send them.
    add("keyChange02", [] { file::changeSchemaVersion(2); });
    add("keyChange03", [] { file::changeSchemaVersion(3); });
}

void Form1::Toolbar1_ButtonClick(const QString& key)
{
    const ToolbarButton* b = toolbarButton(key);
    if (!b || b->key.isEmpty())
        return;
    frame::runCommandOrReport(commandOfButton(key), b->toolTip);
}

void Form1::Toolbar1_ButtonMenuClick(QAction* item)
{
    if (!item)
        return;
    const QString key = item->data().toString();
    if (!key.isEmpty() && !item->isSeparator() && item->text() != u"-") {
        // An import of an extract renumbers the tables it filled and takes the editors off.
        if (frame::runCommandOrReport(key, itemText(key)) && key == u"ImpXML") {
            document::RenumberAllGrids(doc());
            hideCellEditors();
        }
    }
    // The items after the "Open" menu's design items and its separator are recent files.
    QMenu* open = buttonMenu(QStringLiteral("Open"));
    if (open && open->actions().indexOf(item) > openMenuFixedCount())
        openRecentFile(item->text());
}

void Form1::Версия1_Click(int index)
{
    const QList<QAction*> items = Версия()->actions();
    if (index < 0 || index >= items.size())
        return;
    const QString code =
        doc().definitions().НайтиВКлассификаторе(items.at(index)->text(), QStringLiteral("dVersion"), false);
    int number = code.toInt();
    if (number == 0)
        number = -1;
    file::changeSchemaVersion(number);
    // A click ticks a checkable item by itself: the tick stays with the project's version.
    tickVersionMenu(doc().definitions().SchemaVersionCode);
}

void Form1::SaveCommand()
{
    file::saveCurrent();
}

void Form1::saveAsCommand()
{
    file::saveAs();
}

void Form1::newCommand()
{
    document::Document& d = doc();
    d.setLoading(true);
    file::createNew();
    const int code = d.definitions().SchemaVersionCode;
    if (definitions::remindsOfNewVersion(code))
        definitions::PromptNewSchemaVersion();
    d.setLoading(false);
}

void Form1::editCommand()
{
    editor::fields::CellEditing& editing = editor::fields::cellEditing();
    // The edit target of the last edit command (a nested-record field and its display field)
    // is the cell editing's; a new command starts without one.
    editing.EditedRecordCode = -1;
    editing.EditedDisplayCode = -1;
    const QString active = activeControlName();
    static const QStringList floating = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                         QStringLiteral("CmT")};
    if (!floating.contains(active)) {
        const definitions::DefinitionStore& defs = doc().definitions();
        const int code = activeControlCode();
        if (code >= 0) {
            const int r = document::fieldRowOf(code);
            const QString kind = defs.FieldKind.value(r);
            if (r + 1 < defs.fieldRowCount()
                && ((kind == document::kinds::Record && defs.ActionCode.value(r + 1) == QLatin1String("1"))
                    || kind == document::kinds::RecordOkato)) {
                editor::fields::fieldActions().RunFieldButton(code);
                return;
            }
            if (r >= 1 && defs.ActionCode.value(r) == QLatin1String("1")
                && defs.FieldKind.value(r - 1) == document::kinds::Record) {
                if (auto* b = qobject_cast<QWidget*>(doc().Элемент(code - 1, 3).widget()))
                    b->setFocus();
                editor::fields::fieldActions().RunFieldButton(code - 1);
                return;
            }
        }
    }
    bool copy = false;
    editing.Редактирование(copy, false, false);
    hideCellEditors();
}

void Form1::undoActiveField()
{
    // The box's own one-level undo: the program keeps no undo history of its own.
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->lineEdit())
            combo->lineEdit()->undo();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->undo();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->undo();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->undo();
    }
}

const QStringList& Form1::exportCommandKeys()
{
    static const QStringList keys = {QStringLiteral("keyVTP"), QStringLiteral("keyVAct"), QStringLiteral("keyZipTP"),
                                     QStringLiteral("keyZipAct")};
    return keys;
}

void Form1::exportCommand()
{
    // The one entry to the exports: the electronic documents and their packages.
    const QStringList& keys = exportCommandKeys();
    QString chosen;
    frame::DialogAccepted() = false;
    frame::DialogMode() = frame::ChoiceModeCopyFrom;
    {
        frame::frmInput dialog(this);
        dialog.setWindowTitle(itemText(QStringLiteral("keyExp")));
        dialog.Frame6->setTitle(QStringLiteral("Выберите, что экспортировать:"));
        for (int i = 0; i < keys.size(); ++i)
            dialog.Est->addItem(itemText(keys.at(i)), i);
        dialog.Est->setCurrentIndex(0);
        dialog.exec();
        if (frame::DialogAccepted())
            chosen = keys.value(frame::DialogMode());
    }
    frame::DialogMode() = 0;
    if (!chosen.isEmpty())
        frame::runCommandOrReport(chosen, itemText(chosen));
}

void Form1::toggleHintPanel()
{
    const bool on = buttonPressed(QStringLiteral("keyPod"));
    pages().setHintPanelShown(on);
    pages().Form_Resize();
    if (on)
        Подсказка(-2);
}

void Form1::togglePortalPanel()
{
    const bool on = buttonPressed(QStringLiteral("keyPortal"));
    pages().setPortalPanelShown(on);
    pages().Form_Resize();
    if (on)
        project::refreshSendStatus();
}

void Form1::showVersionPopup()
{
    const QToolButton* b = button(QStringLiteral("keyChange"));
    const QPoint at = b ? b->mapToGlobal(QPoint(0, b->height())) : mapToGlobal(QPoint(0, 0));
    Версия()->popup(at);
}

} // namespace kvx::mainwindow
