/*
 * Adds and deletes copies of the section whose tab is selected. Both commands read that tab before
 * anything changes, let the document's copy operations decide, and then bring the grids, tab strip
 * and page into line with the outcome. The view remembers which copy is on show, so the copy is
 * set before it is laid out. A command that goes through marks the record modified and reports in
 * the status bar; a refused one returns before either.
 */
#include "nested-editor/editing/widgets/section_commands.h"

#include "document/copy_operations.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"

#include <algorithm>
#include <optional>

namespace kvx::nested_editor::editing {

using document::CopyDeletion;
using document::SectionCopyAdded;
using TabLayout = NestedRecordView::TabLayout;

namespace {

// Returned by value because both commands still use the tag after RebuildTabs has replaced the
// list it came from. Empty for no selection (-1) and for an index past the end.
std::optional<RecordTab> selectedTab(const NestedRecord& record)
{
    const int i = record.view().selectedTab();
    if (i < 0 || i >= int(record.tabs().size()))
        return std::nullopt;
    return record.tabs()[i];
}

// The tab searched from the last one back.
int lastTabOf(const NestedRecord& record, const QString& tag)
{
    for (int i = int(record.tabs().size()) - 1; i >= 0; --i)
        if (record.tabs()[i].tag == tag)
            return i;
    return -1;
}

void markModified(NestedRecord& record)
{
    record.setNoSaveM(true);
    nested_editor::ЗаголовокОкна(record);
}

} // namespace

void ДобавитьРаздел(NestedRecord& record, const QString&, bool quiet)
{
    document::Document& doc = record.document();
    NestedRecordView& view = record.view();
    if (document::sectionTabsFull(doc, quiet))
        return;
    const std::optional<RecordTab> tab = selectedTab(record);
    if (!tab)
        return;
    const int s = int(record.kindKeys().indexOf(tab->tag));
    const SectionCopyAdded added =
        document::addCopyOfSection(doc, s, tab->copy(), [&view](const QString& text) { view.showStatus(text); });
    if (added.result != SectionCopyAdded::Result::Added)
        return;
    // The added copy has no page yet. The old copy is hidden while the view still points at it;
    // then the new one is built and the tabs are made again to include it.
    if (added.newPage) {
        view.showShownCopy(TabLayout::Hide);
        record.FillSectionGrid(true, s);
        record.RebuildTabs();
    } else {
        // The copy's page was there: its lists anew, so that none lists an item twice.
        document::clearFreeComboLists(doc, s, added.count);
        nested_editor::ОткрытьСписки(record, true, s);
    }
    // The copy just added, whatever its number: the newest copy may be one without a tab.
    view.setShownSectionCopy(added.copy);
    view.showShownCopy(TabLayout::Plain);
    markModified(record);
    view.showStatus(document::SectionAddedStatus);
    view.selectTab(lastTabOf(record, tab->tag));
}

void DeleteSection(NestedRecord& record)
{
    document::Document& doc = record.document();
    NestedRecordView& view = record.view();
    const std::optional<RecordTab> tab = selectedTab(record);
    if (!tab)
        return;
    const int s = record.SectionIndexByTag(tab->tag);
    const int copy = tab->copy();
    const CopyDeletion plan =
        document::planSectionCopyDeletion(doc, s, copy, true, [&view](const QString& text) { view.showStatus(text); });
    if (plan == CopyDeletion::LastCopyEmptied) {
        // Its tab stays and shows the copy emptied, as not added.
        doc.sectionCopies().setAdded(s, copy, false);
        record.очиститьВкладку(tab->tag, copy);
        document::forgetSectionCopy(doc, s, copy);
        view.showShownCopy(TabLayout::NotAdded);
    } else if (plan == CopyDeletion::Removed) {
        record.очиститьВкладку(tab->tag, copy);
        document::forgetSectionCopy(doc, s, copy);
        // Hidden while the copy still counts as added; the tabs are rebuilt only after that mark
        // is gone.
        view.showShownCopy(TabLayout::Hide);
        doc.sectionCopies().setAdded(s, copy, false);
        // Section -1 builds no copy and only renews the lists and tool tips.
        record.FillSectionGrid(true, -1);
        record.RebuildTabs();
        // If the tabs of copies 1 and 3 remain after copy 2 is deleted, the search from the end
        // finds copy 3.
        const int next = lastTabOf(record, tab->tag);
        if (next >= 0)
            view.setShownSectionCopy(record.tabs()[next].copy());
        view.showShownCopy(TabLayout::Plain);
    } else {
        return;
    }
    markModified(record);
    view.showStatus(document::SectionDeletedStatus);
    // An emptied last copy keeps its tab, so only a removal has to select another one.
    if (plan == CopyDeletion::Removed)
        view.selectTab(lastTabOf(record, tab->tag));
}

// The section and copy serve the question only. The adding works on the selected tab, so the copy
// asked about must be the one selected.
void ConfirmOptionalSection(NestedRecord& record, int section, int copy)
{
    if (document::askToAddOptionalSection(record.document(), section, copy))
        editing::ДобавитьРаздел(record, QString(), false);
}

} // namespace kvx::nested_editor::editing
