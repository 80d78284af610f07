// The command dispatchers of the main window: one for the toolbar buttons, one for the items
// of the buttons' menus, each with its own table of keys. Keys are compared exactly; a key no
// table lists does nothing.

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/section_pages.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "mainwindow/project_link.h"
#include "mainwindow/toolbar_layout.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kvx::mainwindow {
namespace {

using Command = std::function<void(Form1&)>;

MainWindowServices& services() { return mainWindowServices(); }

QString buttonTip(const char* key) { return toolbarButton(QString::fromLatin1(key))->toolTip; }

// The text of a menu item by its key, for the not-available message.
QString itemText(const char* key)
{
    const QString k = QString::fromLatin1(key);
    for (const ToolbarButton& b : ToolbarButtons())
        for (const ToolbarMenuItem& item : b.menu)
            if (item.key == k)
                return item.text.trimmed();
    return k;
}

// A command that runs an operation of another subsystem.
template <typename F, typename... Args>
Command service(F MainWindowServices::*member, QString name, Args... args)
{
    return [member, name = std::move(name), args...](Form1&) { runOrReport(services().*member, name, args...); };
}

void sign(int mode, const QString& name) { runOrReport(services().Sign, name, mode, QString()); }

const QHash<QString, Command>& buttonCommands()
{
    static const QHash<QString, Command> table = [] {
        QHash<QString, Command> t;
        t.insert("New", [](Form1& f) { f.newCommand(); });
        t.insert("Open", [](Form1&) { file::showOpenDialog(); });
        t.insert("Save", [](Form1& f) { f.SaveCommand(); });
        t.insert("Print", service(&MainWindowServices::PrintCurrentSectionWord, buttonTip("Print")));
        t.insert("keySim", service(&MainWindowServices::ShowSymbolPicker, buttonTip("keySim")));
        t.insert("RowAdd", service(&MainWindowServices::ВставитьСтроку, buttonTip("RowAdd"), false));
        t.insert("RowDel", [](Form1&) {
            bool handled = false;
            runOrReport(services().УдалитьСтроку, buttonTip("RowDel"), false, std::ref(handled));
        });
        t.insert("Calculate", service(&MainWindowServices::Расчет, buttonTip("Calculate")));
        t.insert("RAdd", service(&MainWindowServices::ДобавитьРаздел, buttonTip("RAdd"), QString(), false));
        t.insert("RDel", service(&MainWindowServices::DeleteSection, buttonTip("RDel"), QString()));
        t.insert("Help", service(&MainWindowServices::OpenUserManual, buttonTip("Help")));
        t.insert("keyRed", [](Form1& f) { f.editCommand(); });
        t.insert("keyView", service(&MainWindowServices::ViewSectionDrawing, buttonTip("keyView")));
        t.insert("keyPod", [](Form1& f) { f.toggleHintPanel(); });
        t.insert("Copy", service(&MainWindowServices::CopySelectionToClipboard, buttonTip("Copy")));
        t.insert("Paste", service(&MainWindowServices::Вставить, buttonTip("Paste"), true));
        t.insert("Undo", service(&MainWindowServices::UndoActiveField, buttonTip("Undo")));
        t.insert("keyV", service(&MainWindowServices::экспортXMLvibor, buttonTip("keyV"), 0));
        t.insert("keyZip", service(&MainWindowServices::АрхивироватьXML, buttonTip("keyZip")));
        t.insert("keyEDS1", [](Form1&) { sign(4, buttonTip("keyEDS1")); });
        t.insert("keyParameters",
                 service(&MainWindowServices::Редактирование, buttonTip("keyParameters"), false, true, false));
        t.insert("keyMail", service(&MainWindowServices::ShowExchangeWindow, buttonTip("keyMail")));
        t.insert("keyPortal", [](Form1& f) { f.togglePortalPanel(); });
        t.insert("keyChange", [](Form1& f) { f.showVersionPopup(); });
        t.insert("keyCopyFrom", service(&MainWindowServices::CopyFrom, buttonTip("keyCopyFrom"), false));
        t.insert("keyCopyXML", service(&MainWindowServices::CopyFrom, buttonTip("keyCopyXML"), true));
        t.insert("keySendMail", service(&MainWindowServices::ShowSupportMail, buttonTip("keySendMail")));
        return t;
    }();
    return table;
}

const QHash<QString, Command>& menuCommands()
{
    static const QHash<QString, Command> table = [] {
        QHash<QString, Command> t;
        t.insert("Open", [](Form1&) { file::showOpenDialog(); });
        t.insert("OpenEdit", service(&MainWindowServices::OpenXmlEditor, itemText("OpenEdit")));
        t.insert("keyXCD", service(&MainWindowServices::OpenSchemaAnalyser, itemText("keyXCD")));
        t.insert("ImpToch", service(&MainWindowServices::ImportPointCoordinates, itemText("ImpToch")));
        t.insert("ImpXML", [](Form1& f) {
            MainWindowServices& s = services();
            if (!s.ImportCadastralExtract) {
                reportNotAvailable(itemText("ImpXML"));
                return;
            }
            s.ImportCadastralExtract();
            document::RenumberAllGrids(f.doc());
            if (s.УбратьКомбо)
                s.УбратьКомбо();
        });
        t.insert("InsPic", service(&MainWindowServices::InsertSectionRaster, itemText("InsPic")));
        t.insert("VstPic", service(&MainWindowServices::CopyRasterFromSection, itemText("VstPic")));
        t.insert("VstMP", service(&MainWindowServices::CopyRasterFromProjectFile, itemText("VstMP")));
        t.insert("ImpMI", service(&MainWindowServices::ImportMapInfoCoordinates, itemText("ImpMI")));
        t.insert("ImpPicMI", service(&MainWindowServices::ImportMapInfoWindowImage, itemText("ImpPicMI")));
        t.insert("Save", [](Form1& f) { f.SaveCommand(); });
        t.insert("SaveAs", [](Form1& f) { f.saveAsCommand(); });
        t.insert("keyExp", service(&MainWindowServices::ExportProject, itemText("keyExp")));
        t.insert("all_InXML", service(&MainWindowServices::экспортXMLvibor, itemText("all_InXML"), 0));
        t.insert("keyVTP", service(&MainWindowServices::экспортXMLvibor, itemText("keyVTP"), 0));
        t.insert("keyVAct", service(&MainWindowServices::экспортXMLvibor, itemText("keyVAct"), 1));
        t.insert("keyZip", service(&MainWindowServices::АрхивироватьXML, itemText("keyZip")));
        t.insert("keyZipTP", service(&MainWindowServices::АрхивироватьXML, itemText("keyZipTP")));
        t.insert("keyZipAct", service(&MainWindowServices::АрхивироватьXMLАкт, itemText("keyZipAct")));
        static const std::pair<const char*, int> signing[] = {
            {"keyEDS", 0}, {"keyEDSF", 0},   {"keyEDSMP", 1},  {"keyEDSReq", 2},
            {"keyEDSApp", 3}, {"keyEDSAll", 4}, {"keyEDSAct", 5}, {"keyEDSZipAct", 6},
        };
        for (const auto& [key, mode] : signing) {
            const QString name = itemText(key);
            const int m = mode;
            t.insert(QString::fromLatin1(key), [name, m](Form1&) { sign(m, name); });
        }
        t.insert("keyREDS", service(&MainWindowServices::VerifySignature, itemText("keyREDS")));
        t.insert("PrintOne", service(&MainWindowServices::PrintCurrentSectionWord, itemText("PrintOne")));
        t.insert("PrintOneEx", service(&MainWindowServices::PrintCurrentSectionExcel, itemText("PrintOneEx")));
        t.insert("PrintOneOO", service(&MainWindowServices::PrintCurrentSectionWriter, itemText("PrintOneOO")));
        t.insert("Print", service(&MainWindowServices::PrintDocumentsWord, itemText("Print")));
        t.insert("PrintOO", service(&MainWindowServices::PrintDocumentsWriter, itemText("PrintOO")));
        t.insert("wStick", service(&MainWindowServices::ВОдинДокументWord, itemText("wStick")));
        t.insert("wStickOO", service(&MainWindowServices::ВОдинДокументWriter, itemText("wStickOO")));
        t.insert("keyOpenTmp", service(&MainWindowServices::OpenDocumentTemplate, itemText("keyOpenTmp")));
        t.insert("keyPDF", service(&MainWindowServices::ConvertToPdf, itemText("keyPDF")));
        // Items of no menu of this toolbar, kept for the windows that send them.
        t.insert("keyChange02", service(&MainWindowServices::ChangeSchemaVersion, buttonTip("keyChange"), 2));
        t.insert("keyChange03", service(&MainWindowServices::ChangeSchemaVersion, buttonTip("keyChange"), 3));
        return t;
    }();
    return table;
}

} // namespace

void Form1::Toolbar1_ButtonClick(const QString& key)
{
    const auto it = buttonCommands().find(key);
    if (it != buttonCommands().end())
        (*it)(*this);
}

void Form1::Toolbar1_ButtonMenuClick(QAction* item)
{
    if (!item)
        return;
    const auto it = menuCommands().find(item->data().toString());
    if (it != menuCommands().end())
        (*it)(*this);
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
    runOrReport(services().ChangeSchemaVersion, buttonTip("keyChange"), number);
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
    if (definitions::remindsOfNewVersion(code) && services().PromptNewSchemaVersion)
        services().PromptNewSchemaVersion();
    d.setLoading(false);
}

void Form1::editCommand()
{
    MainWindowServices& s = services();
    // The edit target of the last edit command (a nested-record field and its display field)
    // is the cell editing's; a new command starts without one.
    editor::fields::cellEditing().EditedRecordCode = -1;
    editor::fields::cellEditing().EditedDisplayCode = -1;
    const QString active = activeControlName();
    static const QStringList floating = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                         QStringLiteral("CmT")};
    if (!floating.contains(active)) {
        const definitions::DefinitionStore& defs = doc().definitions();
        int code = -1;
        for (const QWidget* w = focusWidget(); w && code < 0; w = w->parentWidget())
            code = doc().ЭлементНомер(w);
        if (code >= 0) {
            const int r = document::fieldRowOf(code);
            const QString kind = defs.FieldKind.value(r);
            if (r + 1 < defs.fieldRowCount() &&
                ((kind == document::kinds::Record && defs.ActionCode.value(r + 1) == QLatin1String("1")) ||
                 kind == document::kinds::RecordOkato)) {
                runOrReport(s.RunFieldButton, buttonTip("keyRed"), code);
                return;
            }
            if (r >= 1 && defs.ActionCode.value(r) == QLatin1String("1") &&
                defs.FieldKind.value(r - 1) == document::kinds::Record) {
                if (auto* b = qobject_cast<QWidget*>(doc().Элемент(code - 1, 3).widget()))
                    b->setFocus();
                runOrReport(s.RunFieldButton, buttonTip("keyRed"), code - 1);
                return;
            }
        }
    }
    if (!s.Редактирование) {
        reportNotAvailable(buttonTip("keyRed"));
        return;
    }
    s.Редактирование(false, false, false);
    if (s.УбратьКомбо)
        s.УбратьКомбо();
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
    if (on && services().RefreshSendStatus)
        services().RefreshSendStatus();
}

void Form1::showVersionPopup()
{
    const QToolButton* b = button(QStringLiteral("keyChange"));
    const QPoint at = b ? b->mapToGlobal(QPoint(0, b->height())) : mapToGlobal(QPoint(0, 0));
    Версия()->popup(at);
}

} // namespace kvx::mainwindow
