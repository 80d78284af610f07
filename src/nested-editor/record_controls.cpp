// The controls of a nested record as data: the reset before a build, the build of the values,
// grid columns, list editors and tabs, the grids' formatting and column widths.
#include "nested-editor/nested_record.h"

#include "document/column_widths.h"
#include "document/copy_operations.h"
#include "document/grid_utilities.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "nested-editor/nested_editor_services.h"

#include <algorithm>

namespace kvx::nested_editor {

using document::SectionCopyTables;
namespace kinds = document::kinds;

document::Document& NestedRecord::programDocument()
{
    return document::document();
}

// When the reader returns no lines, the definitions keep the widths they already have, so the
// stored file is optional.
void ЗагрузитьНастройкиТаблиц(NestedRecord& record)
{
    if (const std::optional<QStringList> lines = frame::ReadStoredTextLines(nestedGridSizeFilePath()))
        document::applyColumnWidthLines(record.definitions(), *lines, true);
}

// Brings the record to the state before a build. Unloading the values ahead of the widgets would
// leave the widgets showing values that are gone. The stored column widths are read again here, so
// a build that follows starts from them. The tabs made here are one per kind with the plain
// caption; a full FillSectionGrid replaces them with one per copy.
void NestedRecord::ResetControls()
{
    // The widgets go before the values they show.
    view().releaseFieldControls();
    doc_->unload();
    std::fill(SavedScrollPosition.begin(), SavedScrollPosition.end(), 0);
    controlStates_.clear();
    gridWidths_.clear();
    ЗагрузитьНастройкиТаблиц(*this);
    view().hideCellEditors();
    tabs_.clear();
    const int sections = std::min(int(kindKeys().size()), SectionCopyTables::MaxSections);
    for (int s = 0; s < sections; ++s)
        tabs_.append({kindTabCaptions().value(s), kindKeys()[s], {}});
    view().tabsChanged();
}

// Runs in two ways. A full build goes through every copy that has a page and remakes the tabs.
// With onlyOne set, just the last copy of sectionIdx is built and the tab list stays as it is, so
// a new tab needs RebuildTabs. An index out of range builds no copy, yet the calls after the build
// still run.
void NestedRecord::FillSectionGrid(bool onlyOne, int sectionIdx)
{
    document::Document& doc = *doc_;
    definitions::DefinitionStore& defs = *defs_;
    // The former flag is put back at the end, so a call made during a longer load does not end
    // that load early.
    const bool wasLoading = doc.loading();
    doc.setLoading(true);
    // The width the tables are built for, as the window measures it.
    const float available = float(view().innerWidth()) - 400 - 575;
    // An inner width of 1500 gives 1500 - 400 - 575 = 525.
    const double width = available;
    const int sections = std::min(int(kindKeys().size()), SectionCopyTables::MaxSections);

    // The values of one copy, its combos' lists and its tables' columns.
    const auto build = [&](int s, int copy) {
        if (!doc.buildCopy(s, copy))
            return;
        // A section's rows end where the next section's begin: with starts 0, 5 and 12, section 1
        // covers rows 5 to 11. The start table therefore needs one entry past the last section,
        // and the row count caps the end.
        const int end = std::min(defs.SectionFirstFieldRow[size_t(s + 1)], doc.fieldRowCount());
        for (int row = defs.SectionFirstFieldRow[size_t(s)]; row < end; ++row) {
            const int code = document::elementCode(copy, row);
            const QString& kind = sEM()[row];
            if (kind == kinds::Combo && !idCSM()[row].isEmpty())
                ЗаполнитьСправочник(*this, doc.Элемент(code, 0), idCSM()[row]);
            else if (kind == kinds::Table)
                document::setColumnWidths(doc, code, width);
        }
    };

    if (!onlyOne) {
        gridWidths_.setBuildWidth(width);
        for (int s = 0; s < sections; ++s)
            for (const int c : doc.sectionCopies().copiesWithPage(s))
                build(s, c);
        setTabsFromCopies();
        for (int i = 0; i < defs.columnRowCount(); ++i)
            if (iWtM().value(i) != -1 && frame::LeadingNumber(ICmm()[i]) == 10)
                view().makeListEditor(i);
    } else if (sectionIdx >= 0 && sectionIdx < sections) {
        // The count serves as the number of the last copy, so a new copy must be counted before
        // this call. With a count of 3, copy 3 is built and can take widths from earlier copies;
        // copy 1 has none to take from.
        const int copy = doc.sectionCopies().copyCount(sectionIdx);
        build(sectionIdx, copy);
        if (copy > 1 && document::keepsColumnWidths(programDocument()))
            document::InheritColumnWidths(doc, gridWidths_, sectionIdx, copy, width,
                                          document::EarlierCopies::CopyOneOnlyForCopyTwo);
    }
    doc.setLoading(wasLoading);

    // Called after the loading flag is restored, so it runs under the caller's flag.
    ОткрытьСписки(*this, onlyOne, sectionIdx);
    if (!onlyOne)
        view().columnListEditorsBuilt();
    SetTabToolTips();
}

// Orders the tabs by section, then by copy. It does not tell the view; both callers go on to
// SetTabToolTips, which fills the empty tips and sends the notice.
void NestedRecord::setTabsFromCopies()
{
    tabs_.clear();
    const int sections = std::min(int(kindKeys().size()), SectionCopyTables::MaxSections);
    for (int s = 0; s < sections; ++s)
        for (const int c : doc_->sectionCopies().copiesWithPage(s))
            tabs_.append({document::withCopyNumber(kindTabCaptions().value(s), c), kindKeys()[s], {}});
}

void NestedRecord::RebuildTabs()
{
    setTabsFromCopies();
    SetTabToolTips();
}

void NestedRecord::SetTabToolTips()
{
    for (RecordTab& tab : tabs_) {
        // The tag is the kind's key, so all copies of a kind share one tip. A tag without a
        // section gets an empty tip.
        const int s = SectionIndexByTag(tab.tag);
        tab.toolTip = s >= 0 ? kindTitles().value(s) : QString();
    }
    view().tabsChanged();
}

int NestedRecord::FormatGrid(document::FlexGrid& grid)
{
    return document::NumberGridRows(grid, *doc_);
}

void NestedRecord::FormatAllGrids()
{
    doc_->forEachGrid([this](int, document::FlexGrid& grid) { FormatGrid(grid); });
}

double NestedRecord::FirstGridWidth()
{
    QList<document::TabRef> refs;
    for (const RecordTab& tab : tabs_)
        refs.append({tab.tag, tab.caption});
    return document::FirstGridWidth(*doc_, gridWidths_, refs,
                                    [this](const QString& tag) { return SectionIndexByTag(tag); });
}

void NestedRecord::ApplyColumnWidths(double gridWidth, bool& reset, bool keepCurrent)
{
    // Leaving here keeps the widths and the caller's reset flag untouched while the window is
    // minimised.
    if (view().minimised())
        return;
    document::ApplyColumnWidths(*doc_, gridWidths_, gridWidth, reset, keepCurrent,
                                document::keepsColumnWidths(programDocument()), PreviousGridWidth,
                                [this] { return FirstGridWidth(); });
}

} // namespace kvx::nested_editor
