// The program as started joins every hook slot of its subsystems: a slot left empty is either
// a gap nobody noticed or waits for a subsystem that is not built yet, and then it is on the
// short list below with the subsystem's name.
#include "program_fixture.h"

#include "calculation/calculation.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/passport_import.h"
#include "import/extracts/widgets/extract_command.h"
#include "import/extracts/widgets/services.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "printing/print_dialogs.h"
#include "project/project_file.h"
#include "settings/editor_links.h"
#include "support/hook_slots.h"
#include "xmlexport/zip_package.h"
#include "xmltools/document_commands.h"

#include <QHash>

#include <string>
#include <typeinfo>

using namespace kvx;

namespace {

class HookSlots : public test::ProgramTest {
protected:
    // Every slot of `hooks` that is empty, as "<struct> slot <index>", unless it waits.
    template <typename S>
    void check(const char* name, S& hooks)
    {
        test::forEachSlot(hooks, [&](bool filled, int index, const void* slot) {
            const QString place = QString::fromLatin1(name) + QStringLiteral(" slot ") + QString::number(index);
            if (waiting.contains(slot)) {
                if (filled)
                    nowFilled << place + QStringLiteral(" (") + waiting.value(slot) + u')';
                waiting.remove(slot);
            } else if (!filled) {
                unfilled << place;
            }
        });
    }

    QHash<const void*, QString> waiting; // slot -> the subsystem it waits for
    QStringList unfilled;
    QStringList nowFilled;
};

TEST_F(HookSlots, EverySlotIsFilledOrWaitsForANamedSubsystem)
{
    mainwindow::Form1& w = start();
    project::ProjectFileHooks& files = project::projectFileHooks();
    editor::pages::PageServices& pages = w.pages().services();
    editor::fields::CellEditingServices& cells = editor::fields::cellEditing().services();
    editor::fields::FieldActionServices& actions = editor::fields::fieldActions().services();
    const QString byDesign = QStringLiteral("empty by design: the editing's own default");
    waiting = {
        {&cells.statusText, byDesign},
        {&cells.refreshCaption, byDesign},
        {&cells.activeControl, byDesign},
        {&actions.runDialog, byDesign},
    };

    check("ProjectFileHooks", files);
    check("CalculationServices", calculation::calculationServices());
    check("NestedEditorServices", nested_editor::services());
    check("RecordSaveHooks", nested_editor::records::saveHooks());
    check("EditorLinks", settings::editorLinks());
    check("DocumentHooks", xmltools::documentHooks());
    check("PackageHooks", xmlexport::packageHooks());
    check("PageServices", pages);
    check("CellEditingServices", cells);
    check("FieldActionServices", actions);
    check("PrintDialogServices", printing::printDialogServices());
    import_extracts::CopyActions copies = import_extracts::widgets::pageCopyActions(w.pages());
    check("CopyActions", copies);
    // The land dialogs hold the run's options by reference: their hooks one by one.
    import_extracts::LandDialogs land = import_extracts::widgets::landDialogs(document::document());
    int index = 0;
    for (const bool filled :
         {bool(land.insertionOptions), bool(land.styles), bool(land.recentFiles), bool(land.roundTable)}) {
        if (!filled)
            unfilled << QStringLiteral("LandDialogs slot ") + QString::number(index);
        ++index;
    }

    EXPECT_EQ(unfilled, QStringList{}) << unfilled.join(u'\n').toStdString();
    // The list stays true: what is filled by now leaves it, and every entry is a slot walked.
    EXPECT_EQ(nowFilled, QStringList{}) << nowFilled.join(u'\n').toStdString();
    EXPECT_TRUE(waiting.isEmpty());
}

// The project's news reach the window, the user's lists and the portal panel: each of them is
// on the project's observer list of the started program.
TEST_F(HookSlots, TheWindowTheListsAndThePanelObserveTheProject)
{
    start();
    QStringList kinds;
    project::projectObservers().notify(
        [&](project::ProjectObserver* o) { kinds << QString::fromLatin1(typeid(*o).name()); });
    for (const char* kind : {"WindowLink", "UserLists", "SendStatusShown"}) {
        EXPECT_EQ(kinds.filter(QString::fromLatin1(kind)).size(), 1)
            << kind << " in " << kinds.join(u' ').toStdString();
    }
}

} // namespace
