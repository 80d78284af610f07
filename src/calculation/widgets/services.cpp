/*
 * Connects the calculation code to the window by filling service slots with lambdas that open
 * dialogs, popup menus and pick lists. The two choosers talk to the modal frmInput through the
 * shared state in `frame`: the request is written before the dialog is built, and the answer is
 * read back after `exec`. That state is global, so each chooser clears what it will read and sets
 * the mode back to 0 at the end.
 */
#include "calculation/widgets/services.h"

#include "calculated-fields/declaration.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/field_events.h"
#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/widgets/choice_dialog.h"
#include "platform/prompts.h"
#include "settings/editor_links.h"

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>

namespace kvx::calculation::widgets {

std::optional<int> chooseDeclarationCopy(const QList<CopyChoiceItem>& items)
{
    // Cleared first, or an OK left from an earlier dialog would pass for this one's.
    frame::DialogAccepted() = false;
    frame::DialogChoice() = 0;
    frame::DialogMode() = frame::ChoiceModeDeclaration;
    {
        frame::frmInput dialog;
        dialog.Cm1->clear();
        for (const CopyChoiceItem& item : items)
            dialog.Cm1->addItem(item.caption, item.copy);
        // With two or more items nothing is preselected, so the user has to pick one.
        dialog.Cm1->setCurrentIndex(items.size() == 1 ? 0 : -1);
        dialog.exec();
    }
    frame::DialogMode() = 0;
    if (!frame::DialogAccepted())
        return std::nullopt;
    return frame::DialogChoice();
}

std::optional<int> chooseCharacteristicsCopy(const QList<CopyChoiceItem>& items)
{
    frame::DialogAccepted() = false;
    frame::DialogMode() = frame::ChoiceModeCopyFrom;
    std::optional<int> chosen;
    {
        frame::frmInput dialog;
        dialog.setWindowTitle(QStringLiteral("Рассчитать из раздела..."));
        dialog.Frame6->setTitle(QStringLiteral("Выберите раздел из списка:"));
        for (const CopyChoiceItem& item : items)
            dialog.Est->addItem(item.caption, item.copy);
        dialog.Est->setCurrentIndex(items.isEmpty() ? -1 : 0);
        dialog.exec();
        // DialogMode carries the request in and the chosen copy out, so it counts as an answer
        // only after OK; after a cancel it could still be the requested mode.
        if (frame::DialogAccepted())
            chosen = frame::DialogMode();
    }
    // The chosen copy went back in DialogMode: no later dialog may take it for its mode.
    frame::DialogMode() = 0;
    return chosen;
}

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CalculationServices& s = calculationServices();
    s.chooseDeclarationCopy = [](const QList<CopyChoiceItem>& items) { return chooseDeclarationCopy(items); };
    s.chooseCharacteristicsCopy = [](const QList<CopyChoiceItem>& items) { return chooseCharacteristicsCopy(items); };
    // The document is looked up at each call, not bound at registration.
    editor::fields::fieldActions().services().fillEngineerConclusion = [](int code) {
        calculated_fields::FillEngineerConclusion(document::document(), code, platform::prompts());
    };
    s.showFieldPopupMenu = [](int code) {
        if (editor::pages::SectionPages* p = editor::pages::programPages()) {
            const QPoint at = QCursor::pos();
            p->events().showFieldPopupMenu(code, at.x(), at.y());
        }
    };
    s.columnPickList = [](int columnRow) {
        const settings::ColumnListEditors* lists = settings::editorLinks().columnLists;
        // No column lists, or a row without one, gives an empty pick list.
        return lists && lists->exists(columnRow) ? lists->items(columnRow) : QStringList();
    };
    // The template slot keeps a reference to this object, which must therefore outlive it.
    registerTextTemplateMenus(editor::fields::fieldActions());
}

} // namespace kvx::calculation::widgets
