#include "import/extracts/widgets/services.h"

#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "editor/fields/table_rounding.h"
#include "frame/commands.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/building_contour.h"
#include "import/extracts/parcel_choice.h"
#include "import/extracts/widgets/extract_command.h"
#include "import/extracts/widgets/vib_nom.h"
#include "import/extracts/widgets/vib_uch.h"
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
            ParcelChoiceGlobals& g = parcelChoice();
            BuildingChoice choice;
            choice.ChoiceResult = ChooseCadastralNumbersToImport(g, parts);
            if (choice.ChoiceResult != ChoseNothing)
                for (const ChoiceItem& item : g.ParcelChoiceList)
                    choice.chosen.append(item.node);
            return choice;
        },
        mainwindow::importStartValues().insertion,
        [](int code) { editor::fields::округлениеТаблиц(document::document(), code); });
    frame::registerCommand(QStringLiteral("ImpXML"), [] { ImportCadastralExtract(shownPages(), platform::prompts()); });
}

} // namespace kvx::import_extracts::widgets
