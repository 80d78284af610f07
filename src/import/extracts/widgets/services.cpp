/*
 * Connects the import logic, which calls dialogs through hooks, to the actual windows.
 * registerServices fills the hooks and registers the menu command; a land import later arrives at
 * importLand, which builds a LandDialogs for the context's document and passes it on. The
 * insertion options and drawing styles come from the shared import start values, and dialogs take
 * their parent from the program window at the moment they open.
 */
#include "import/extracts/widgets/services.h"

#include "coordinate-import/import_start_values.h"
#include "coordinate-import/widgets/frm_im_koor.h"
#include "coordinate-import/widgets/frm_xml_dial.h"
#include "drawing/point_numbering.h"
#include "editor/fields/table_rounding.h"
#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/building_contour.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/parcel_choice.h"
#include "import/extracts/widgets/extract_command.h"
#include "import/extracts/widgets/vib_nom.h"
#include "import/extracts/widgets/vib_uch.h"
#include "platform/prompts.h"

namespace kvx::import_extracts::widgets {

namespace {

QWidget* dialogParent()
{
    return frame::programWindow().dialogParent();
}

} // namespace

// The rounding callback captures `doc` by reference, so the returned object must not outlive that
// document.
LandDialogs landDialogs(document::Document& doc)
{
    coordinate_import::ImportStartValues& values = coordinate_import::importStartValues();
    LandDialogs dialogs{values.insertion, values.style, {}, {}, {}, {}};
    // The inner `doc` is the callback's own argument and hides the outer one, so the point number
    // is computed for the document the caller passes.
    dialogs.insertionOptions = [](document::Document& doc, drawing::InsertionOptions& options) {
        return coordinate_import::ShowInsertionOptions(options, drawing::НомерТочкиБольш(doc), true, dialogParent());
    };
    dialogs.styles = [](drawing::ImportedGeometryStyle& style) {
        coordinate_import::ShowImportStyles(style, dialogParent());
    };
    dialogs.recentFiles = [] { frame::programWindow().addRecentFile(); };
    dialogs.roundTable = [&doc](int code) { editor::fields::округлениеТаблиц(doc, code); };
    return dialogs;
}

namespace {

ImportResult importLand(ImportContext& ctx, const platform::XmlDocument& extract, const ExtractRecognition& kind)
{
    // Built anew for each import, so the rounding callback is bound to the document of this
    // context. The object lives until ImportLandExtract returns.
    LandDialogs dialogs = landDialogs(ctx.doc);
    return ImportLandExtract(ctx, extract, kind, dialogs);
}

} // namespace

void registerServices()
{
    // Calls after the first return at once, so the hooks and the command are set a single time per
    // process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The tab count is read inside the callback, when the dialog opens. Reading it at registration
    // would freeze the number the 255-tab check relies on.
    choiceDialogHook() = [](ParcelChoiceGlobals& g) { showParcelChoiceDialog(g, frame::programWindow().tabCount()); };
    boundZoneDialogHook() = [](BoundZoneChoiceGlobals& g) {
        showBoundZoneDialog(g, frame::programWindow().tabCount());
    };
    // The building contour of a passport: its cadastral numbers chosen in the same dialog, the
    // points inserted with the options last confirmed in the run.
    installBuildingContour(
        [](const platform::XmlNode& parts) {
            // Fresh choice data for each call, so ticks from an earlier passport do not carry
            // over. The chosen nodes are copied out only if something was chosen; otherwise the
            // list stays empty next to ChoseNothing.
            ParcelChoiceGlobals g;
            BuildingChoice choice;
            choice.ChoiceResult = ChooseCadastralNumbersToImport(g, parts);
            if (choice.ChoiceResult != ChoseNothing)
                for (const ChoiceItem& item : g.ParcelChoiceList)
                    choice.chosen.append(item.node);
            return choice;
        },
        coordinate_import::importStartValues().insertion,
        [](int code) { editor::fields::округлениеТаблиц(document::document(), code); });
    landImportHook() = importLand;
    // The pages are looked up when the command runs. A null result is acceptable:
    // ImportCadastralExtract then works on the document and the program window's selection.
    frame::registerCommand(QStringLiteral("ImpXML"),
                           [] { ImportCadastralExtract(editor::pages::programPages(), platform::prompts()); });
}

} // namespace kvx::import_extracts::widgets
