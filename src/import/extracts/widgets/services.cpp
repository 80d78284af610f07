#include "import/extracts/widgets/services.h"

#include "coordinate-import/widgets/frm_im_koor.h"
#include "coordinate-import/widgets/frm_xml_dial.h"
#include "drawing/point_numbering.h"
#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "editor/fields/table_rounding.h"
#include "frame/commands.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/building_contour.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/parcel_choice.h"
#include "import/extracts/widgets/extract_command.h"
#include "import/extracts/widgets/vib_nom.h"
#include "import/extracts/widgets/vib_uch.h"
#include "mainwindow/form1.h"
#include "mainwindow/user_paths.h"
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

QWidget* dialogParent()
{
    return shownPages() ? shownPages()->window() : nullptr;
}

// The land entries' dialogs: the insertion options and drawing styles of the run, the
// recent-files list of the main window.
ImportResult importLand(ImportContext& ctx, const platform::XmlDocument& extract, const ExtractRecognition& kind)
{
    mainwindow::ImportStartValues& values = mainwindow::importStartValues();
    LandDialogs dialogs{values.insertion, values.style, {}, {}, {}, {}, {}};
    dialogs.insertionOptions = [](document::Document& doc, drawing::InsertionOptions& options) {
        return coordinate_import::ShowInsertionOptions(options, drawing::НомерТочкиБольш(doc), true, dialogParent());
    };
    dialogs.styles = [](drawing::ImportedGeometryStyle& style) {
        coordinate_import::ShowImportStyles(style, dialogParent());
    };
    dialogs.hideCellEditors = [] {
        if (shownPages() && shownPages()->services().hideCellEditors)
            shownPages()->services().hideCellEditors();
    };
    dialogs.recentFiles = [] {
        if (auto* form = dynamic_cast<mainwindow::Form1*>(&frame::programWindow()))
            form->ПоследнийФайл();
    };
    document::Document& doc = ctx.doc;
    dialogs.roundTable = [&doc](int code) { editor::fields::округлениеТаблиц(doc, code); };
    return ImportLandExtract(ctx, extract, kind, dialogs);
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
    boundZoneDialogHook() = [](BoundZoneChoiceGlobals& g) {
        showBoundZoneDialog(g, shownPages() ? int(shownPages()->TS1()->count()) : 0);
    };
    // The building contour of a passport: its cadastral numbers chosen in the same dialog, the
    // points inserted with the options last confirmed in the run.
    installBuildingContour(
        [](const platform::XmlNode& parts) {
            ParcelChoiceGlobals g;
            BuildingChoice choice;
            choice.ChoiceResult = ChooseCadastralNumbersToImport(g, parts);
            if (choice.ChoiceResult != ChoseNothing)
                for (const ChoiceItem& item : g.ParcelChoiceList)
                    choice.chosen.append(item.node);
            return choice;
        },
        mainwindow::importStartValues().insertion,
        [](int code) { editor::fields::округлениеТаблиц(document::document(), code); });
    landImportHook() = importLand;
    frame::registerCommand(QStringLiteral("ImpXML"), [] { ImportCadastralExtract(shownPages(), platform::prompts()); });
}

} // namespace kvx::import_extracts::widgets
