// The tab layout of the nested-record window: the main editor's page layout (page_layout.h)
// with the window's differences as its options (no toolbar and a button row in settings
// mode, the hint panel right under the tab strip, the declarant views), the tab switch, the
// resize, the table height and the move to the next field.
#include "frame/settings_keys.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested-editor/widgets/frm_md_multi_page.h"

#include "editor/pages/section_pages.h"
#include "frame/numbers.h"
#include "nested-editor/editing/widgets/section_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/record_rules.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kvx::nested_editor {

namespace pages = editor::pages;
using document::SectionCopyTables;
namespace kinds = document::kinds;

namespace {

// The settings window has no toolbar: its page starts that much higher.
constexpr int RecordTop = 100;
constexpr int SettingsTop = -300;

} // namespace

// Rounds the edges instead of the width and height, so rectangles that share an edge in twips also
// share it in pixels. At 15 twips per pixel, neighbours 0 to 22 and 22 to 44 become 0 to 1 and 1
// to 3; rounding each width would give 1 and 1 and lose a pixel.
QRect frmMDMulti::toPixels(const frame::TwipRect& r) const
{
    const double tpp = twipsPerPixel();
    const int left = int(std::lround(r.left / tpp));
    const int top = int(std::lround(r.top / tpp));
    return QRect(left, top, int(std::lround(r.right() / tpp)) - left, int(std::lround(r.bottom() / tpp)) - top);
}

void frmMDMulti::placeBars()
{
    // isVisibleTo is true for a bar that is not hidden itself even while the window is not on
    // screen yet, so the bars get their place before the first show.
    if (toolbar_->isVisibleTo(this))
        toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
    if (sb1_->isVisibleTo(this)) {
        const int h = sb1_->sizeHint().height();
        sb1_->setGeometry(0, height() - h, width(), h);
    }
}

void frmMDMulti::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The bars are placed here as well as in ShowTab, because Form_Resize does nothing until the
    // load has completed.
    placeBars();
    Form_Resize();
}

// Two sections are at work here: the selected tab gives the one whose heights set the scroll
// range, while the key names the one to lay out. When they differ, the layout runs with its
// section marked as not selected, which is how TS1_Click takes the old section off the page. The
// copy is a reference, so a caller's 0 stays 1 afterwards.
void frmMDMulti::ShowTab(const QString& key, int& copy, bool)
{
    if (isMinimized())
        return;
    const int sec = record_.SectionIndexByTag(ts1_->tabData(ts1_->currentIndex()).toString());
    if (sec < 0)
        return;
    if (copy == 0)
        copy = 1;
    placeBars();

    // The frame, the scroll bars, the hint panel and the settings buttons.
    const bool settings = record_.settingsMode();
    pages::FrameOptions options;
    options.top = settings ? SettingsTop : RecordTop;
    options.buttonRow = settings;
    options.hintPanelGap = 0;
    QAction* pod = actions_.value(QStringLiteral("keyPod"));
    // In settings mode the hint panel stays hidden whatever the state of its button.
    const bool hint = pod && pod->isChecked() && !settings;
    pages::PanelSizes sizes;
    const pages::FrameLayout f = pages::layoutFrame(int(std::lround(innerWidth())), int(std::lround(innerHeight())),
                                                    hint, false, sizes, options);
    // A window too small for a control leaves it where it was.
    auto place = [this](QWidget* w, const frame::TwipRect& r) {
        if (r.width >= 0 && r.height >= 0)
            w->setGeometry(toPixels(r));
    };
    place(tabPanel_, f.tabStrip);
    if (f.tabStrip.width >= 0) {
        QRect strip = toPixels(f.tabStrip);
        // The panel behind takes the whole strip rectangle; the tab bar itself grows no higher
        // than its own size hint.
        strip.setHeight(std::min(strip.height(), ts1_->sizeHint().height()));
        ts1_->setGeometry(strip);
    }
    place(frame1_, f.frame);
    frame1_->raise();
    for (auto& [index, page] : pages_)
        page->container->setGeometry(frame1_->rect());
    frm2_->setVisible(hint);
    if (hint) {
        place(frm2_, f.hintPanel);
        const frame::TwipRect text{f.hintText.left, f.hintText.top, f.hintText.width, f.hintText.height};
        place(text11_, text);
    }
    if (f.buttonsShown) {
        place(okButton_, f.okButton);
        place(cancelButton_, f.cancelButton);
        place(helpButton_, f.helpButton);
    }
    place(vs1_, f.pageScroll);
    place(vsfg_, f.tableSpin);

    const pages::ColumnGeometry g = pages::columnGeometry(std::max(0, f.frame.width));
    bool reset = false;
    record_.ApplyColumnWidths(g.fullWidth, reset, false);

    // Row heights and the scroll range of the selected tab's section.
    const DeclarantView view = record_.declarantView();
    const auto& storeFirst = record_.SectionFirstFieldRow();
    // A section runs from its own first row up to the first row of the next, so both tables are
    // also read at t + 1. With starts 0, 5 and 12, section 1 holds rows 5 to 11. An active
    // declarant view brings its own starts.
    auto firstRow = [&](int t) { return view.active ? view.firstRow[size_t(t)] : storeFirst[size_t(t)]; };
    const int rowCount = int(record_.sIM().size());
    const int tabs = std::min(int(record_.kindKeys().size()), SectionCopyTables::MaxSections);
    if (sec < tabs) {
        const pages::FontMeasurer measurer(font(), twipsPerPixel());
        QList<int> heights;
        const int end = std::min(firstRow(sec + 1), rowCount);
        for (int r = firstRow(sec); r < end; ++r) {
            // Skipped rows are neither measured nor counted in the scroll range.
            if (!view.skipped.empty() && view.skipped[size_t(r)])
                continue;
            // A row with 0 in iHM keeps the height it has; the others are measured for the current
            // column geometry. layOutCopy reads these heights from iHtM, so this loop has to come
            // first.
            if (record_.iHM().value(r) != 0)
                record_.iHtM()[r] =
                    pages::fieldRowHeight(measurer, pages::fieldLabelCaption(record_.sEM()[r], record_.sCM()[r]),
                                          record_.shm()[r], record_.iHM()[r], g);
            heights.append(record_.iHtM().value(r));
        }
        const pages::ScrollRange range = pages::pageScrollRange(heights, f.frame.height);
        // The value a narrower range moves lays out the same page as this call.
        const QSignalBlocker quiet(vs1_);
        // The new range may pull the value back, for example from 14 to 10 when the maximum drops
        // to 10. layOutCopy reads the value afterwards, so the range must be set before it runs.
        vs1_->setPageStep(range.largeChange);
        vs1_->setRange(0, range.max);
    }
    УбратьКомбо();

    // An unknown key gives -1: no copy is laid out, but the frame, the scroll range and the steps
    // below are still done.
    const int t = int(record_.kindKeys().indexOf(key));
    if (t >= 0 && t < tabs)
        layOutCopy(t, copy, sec, view, g, f.frame.height);
    // The other declarant view's rows are hidden whole.
    for (int r : view.hiddenRows) {
        const int code = document::elementCode(copy, r);
        for (int part = 0; part <= 3; ++part) {
            // The state is reset even where no widget has been made, because the record's rules
            // read the state and not the widget.
            record_.setControlState(code, part, {});
            if (auto* w = qobject_cast<QWidget*>(record_.document().widget(code, part)))
                w->hide();
        }
    }

    // These run after the layout, which rewrites the shown and enabled states of the rows and
    // would otherwise overwrite what they set.
    applyKindPersonalRule(record_);
    UpdateFieldAvailability(record_, 0);
    watchGrids();
    УбратьКомбо();
    reset = false;
    record_.ApplyColumnWidths(-1, reset, false);
}

// Describes each row of section t as a RowInput, lets layoutRows decide what fits, then writes the
// result to the record's control states and, where widgets exist, to the widgets. The argument sec
// is the selected tab's section.
void frmMDMulti::layOutCopy(int t, int copy, int sec, const DeclarantView& view, const pages::ColumnGeometry& g,
                            double frameHeight)
{
    document::Document& doc = record_.document();
    const SectionCopyTables& tables = doc.sectionCopies();
    const int count = tables.copyCount(t);
    // With a count of 0 or 1, each valid copy number passes; with a count of 3, copy 4 is turned
    // away.
    if (!(count <= 1 || copy <= count) || !SectionCopyTables::isCopy(copy))
        return;
    const bool added = tables.added(t, copy);
    if (!added && copy > 1 && !ybratM)
        return; // a copy without a tab keeps its controls as they are

    const auto& storeFirst = record_.SectionFirstFieldRow();
    const int rowCount = int(record_.sIM().size());
    const int first = view.active ? view.firstRow[size_t(t)] : storeFirst[size_t(t)];
    const int end = std::min(view.active ? view.firstRow[size_t(t + 1)] : storeFirst[size_t(t + 1)], rowCount);
    std::vector<pages::RowInput> inputs;
    inputs.reserve(size_t(std::max(0, end - first)));
    for (int r = first; r < end; ++r) {
        pages::RowInput in;
        const QString& kind = record_.sEM()[r];
        in.shape = pages::rowShapeOf(kind);
        in.sizeCurrent = record_.iHM().value(r);
        in.height = record_.iHtM().value(r);
        in.hasHint = !record_.shm()[r].isEmpty();
        in.captionBlank = pages::fieldLabelCaption(kind, record_.sCM()[r]).trimmed().isEmpty();
        // The added zero gives an empty redM a digit to read, so it counts as 0, while "1" becomes
        // "01" and still counts as 1.
        in.actionOne = frame::LeadingNumber(QString(u'0' + record_.redM()[r])) == 1;
        in.skipped = !view.skipped.empty() && view.skipped[size_t(r)];
        inputs.push_back(in);
    }

    // The first row that may show: the scroll position, or for "Declarant03" the rows of the
    // chosen kind, and at the end of the range the signing date.
    int start = vs1_->value();
    // Value 0 is tested first, so a page whose maximum is also 0 starts at the top and not at the
    // date.
    if (record_.IsDeclarant03) {
        if (vs1_->value() == 0)
            start = 0;
        else if (vs1_->value() == vs1_->maximum())
            start = record_.НомерЗакладки(QStringLiteral("Declarant/GKN1:IncomingDate"));
        else
            start = vs1_->value() + view.firstChosenRow - 1 + first;
        // Makes the row relative to the section, as the inputs are. With first 40 and
        // firstChosenRow 6, scroll value 3 gives 3 + 6 - 1 + 40 - 40 = 8, and a date in row 70
        // gives 30.
        start -= first;
    }
    pages::PageInput input;
    input.geometry = g;
    input.frameHeight = frameHeight;
    input.scrollValue = start;
    input.selectedSection = t == sec;
    input.hidePage = nadomneM;
    input.added = added;
    const pages::PageLayout result = pages::layoutRows(inputs, input);

    const bool anyShown = result.lastVisible >= 0;
    // Widgets are made only when a row shows, so hiding a copy that was never on show creates
    // none. This must come before the search below, which then finds the new page.
    if (anyShown)
        makeFieldControls(t, copy);
    const auto it = pages_.find(SectionCopyTables::flatIndex(t, copy));
    Page* page = it == pages_.end() ? nullptr : it->second.get();
    const double tpp = twipsPerPixel();
    for (size_t i = 0; i < inputs.size(); ++i) {
        const int row = first + int(i);
        const int code = document::elementCode(copy, row);
        const pages::RowLayout& r = result.rows[i];
        const QString& kind = record_.sEM()[row];
        // What the record's rules read of the field, with or without widgets.
        ControlState value = record_.controlState(code, 0);
        // Some kinds show a row without a value control; their caption can still be shown.
        value.shown = r.shown && !pages::valueControlHidden(kind);
        // An empty optional means the layout has no say, and the earlier state stays. The same
        // holds for the caption, hint and button below.
        value.enabled = r.valueEnabled.value_or(value.enabled);
        value.locked = r.valueLocked.value_or(value.locked);
        record_.setControlState(code, 0, value);
        ControlState caption = record_.controlState(code, 1);
        caption.shown = r.shown;
        caption.enabled = r.captionEnabled.value_or(caption.enabled);
        record_.setControlState(code, 1, caption);
        ControlState hint = record_.controlState(code, 2);
        hint.shown = r.hintShown;
        hint.enabled = r.hintEnabled.value_or(hint.enabled);
        record_.setControlState(code, 2, hint);
        ControlState button = record_.controlState(code, 3);
        button.shown = r.shown && document::hasFieldButton(kind, document::FieldKindSet::NestedEditor);
        button.enabled = r.buttonEnabled.value_or(button.enabled);
        record_.setControlState(code, 3, button);

        // The widgets are found by absolute row, without assuming that the page starts at first:
        // with a page firstRow of 40, row 43 is fields[3]. A row outside the page has its state
        // set but no widget to place.
        const int index = row - (page ? page->firstRow : 0);
        if (page && index >= 0 && index < int(page->fields.size()))
            pages::applyRowLayout(page->fields[size_t(index)], kind, inputs[i], r, tpp, g.inputWidth);
    }
    if (page) {
        page->container->setGeometry(frame1_->rect());
        page->container->setVisible(anyShown);
    }
    if (anyShown) {
        // lastVisible counts from the section's first row: 7 with first 40 is row 47. A pass that
        // only hides rows leaves the code as it was, so MoveToNextField still sees the last field
        // really shown.
        LastVisibleFieldCode = document::elementCode(copy, first + result.lastVisible);
        // One page shows at a time: the one just laid out.
        for (auto& [index, other] : pages_)
            if (other.get() != page)
                other->container->hide();
    }
}

// ---- Tab switching and resizing ------------------------------------------------------------

void frmMDMulti::TS1_BeforeClick()
{
    // The remembered tag and caption name the tab being left, whatever the tab bar has as current
    // by now. This must run before TS1_Click, which replaces both and moves the scroll bar.
    const int copy = document::copyOfCaption(selectedCaption_);
    const int sec = record_.SectionIndexByTag(selectedTag_);
    if (SectionCopyTables::isSection(sec) && SectionCopyTables::isCopy(copy))
        record_.SavedScrollPosition[size_t(SectionCopyTables::flatIndex(sec, copy))] = vs1_->value();
}

// Takes the copy on show off the page first, then brings in the chosen one at its saved position.
// ShownSectionKey and ShownSectionCopy keep naming the old copy through the first half, because
// the hiding passes and VS1_Change work on whatever they name.
void frmMDMulti::TS1_Click()
{
    const int tab = ts1_->currentIndex();
    if (tab < 0)
        return;
    УбратьКомбо();
    HideFieldButtons();
    nadomneM = false;
    ybratM = true;
    const QString tag = ts1_->tabData(tab).toString();
    const QString caption = ts1_->tabText(tab);
    selectedTag_ = tag;
    selectedCaption_ = caption;
    const int sec = record_.SectionIndexByTag(tag);
    int copy = document::copyOfCaption(caption);

    // The copy on show is hidden at its position before the position goes back to the top;
    // the value's change lays it out once more, still hidden.
    if (vs1_->value() != 0) {
        nadomneM = true;
        ShowTab(ShownSectionKey, ShownSectionCopy);
        vs1_->setValue(0);
        nadomneM = false;
    }
    if (tag != ShownSectionKey && !ShownSectionKey.isEmpty()) {
        ShowTab(ShownSectionKey, ShownSectionCopy); // another section: none of its rows shows
    } else if (tag == ShownSectionKey && ShownSectionCopy != copy) {
        nadomneM = true;
        ShowTab(ShownSectionKey, ShownSectionCopy);
        nadomneM = false;
    }

    vs1_->setMinimum(0);
    // A provisional maximum, as large as the number of field rows, so that the range left by the
    // last layout does not cut the saved position short: with an old maximum of 4, a saved 9 would
    // end at 4. ShowTab then sets the real range.
    vs1_->setMaximum(int(record_.sCM().size()));
    const bool valid = SectionCopyTables::isSection(sec) && SectionCopyTables::isCopy(copy);
    const int saved = valid ? record_.SavedScrollPosition[size_t(SectionCopyTables::flatIndex(sec, copy))] : 0;
    // The bar stands at 0 here, so setting a saved 0 sends no change and the copy has to be laid
    // out by a direct call. For another section, a change sent by setValue still concerns the old
    // copy, whose rows stay hidden because its tab is no longer selected.
    if (saved == 0 || tag != ShownSectionKey) {
        if (vs1_->maximum() >= saved)
            vs1_->setValue(saved);
        frame1_->setTitle(sec >= 0 ? record_.kindTitles().value(sec) : QString());
        ShowTab(tag, copy);
        ShownSectionKey = tag;
        ShownSectionCopy = copy;
    } else if (vs1_->maximum() >= saved) {
        // The names are set before the value, since the change handler lays out the copy they
        // name. The saved position is not 0 while the bar is, so a change does follow. The section
        // is the same, so the frame title stays right.
        ShownSectionKey = tag;
        ShownSectionCopy = copy;
        vs1_->setValue(saved); // its change lays the chosen copy out there
    }
    ybratM = true;
    if (sec >= 0 && !bezvoprM)
        editing::ConfirmOptionalSection(record_, sec, copy);
}

// Sets the two mode flags for a single ShowTab and restores them on return. Hide mode is switched
// off for the other layouts even if it was on, while ybratM can only be turned on here, not off.
void frmMDMulti::showShownCopy(TabLayout how)
{
    const QScopedValueRollback hide(nadomneM, how == TabLayout::Hide);
    const QScopedValueRollback notAdded(ybratM, how == TabLayout::NotAdded || ybratM);
    ShowTab(ShownSectionKey, ShownSectionCopy);
}

void frmMDMulti::selectTab(int index)
{
    if (index < 0 || index >= ts1_->count())
        return;
    const QScopedValueRollback quiet(bezvoprM, true);
    // QTabBar sends no change when it is given the index it already has, so that case goes on to
    // refresh the remembered tab below. In the other case the switch runs inside setCurrentIndex,
    // while bezvoprM still holds back the question.
    if (ts1_->currentIndex() != index) {
        ts1_->setCurrentIndex(index); // the tab switch
        return;
    }
    // The tab under the selection changed with the strip: the switch away from it must save
    // the scroll position of the copy it shows now.
    selectedTag_ = ts1_->tabData(index).toString();
    selectedCaption_ = ts1_->tabText(index);
}

void frmMDMulti::Form_Resize()
{
    if (!loadCompleted_)
        return;
    // Taken before ShowTab applies new column widths, while the grid still has its old width; it
    // goes back to 0 at the end so that later layouts do not work from it.
    record_.PreviousGridWidth = record_.FirstGridWidth();
    ShowTab(ShownSectionKey, ShownSectionCopy, true);
    NestedEditorParameters& p = record_.parameters();
    if (p.setFocusOnLogin) {
        const int row = record_.НомерЗакладки(frame::LoginKey);
        // This follows ShowTab because the login field may get its widget only during that layout.
        // The request is cleared below even when no widget was found, so a later resize does not
        // move the focus.
        if (auto* w = qobject_cast<QWidget*>(record_.document().widget(document::elementCode(1, row), 0)))
            w->setFocus(Qt::OtherFocusReason);
    }
    p.setFocusOnLogin = false;
    record_.PreviousGridWidth = 0;
}

void frmMDMulti::VS1_Change()
{
    ShowTab(ShownSectionKey, ShownSectionCopy);
}

void frmMDMulti::VSFg_Change()
{
    const int code = record_.FGIndexM;
    const auto* grid = code > 0 ? qobject_cast<const QWidget*>(record_.document().widget(code, 0)) : nullptr;
    // A code of 0 or less, or a table whose widget is not made, counts as not visible. The record
    // handles the step and returns whether the page must be laid out again.
    if (record_.VSFg_Change(vsfg_->value(), grid && grid->isVisible()))
        ShowTab(ShownSectionKey, ShownSectionCopy);
}

void frmMDMulti::MoveToNextField(int code)
{
    // The last visible code is passed as a function because scrolling vs1_ lays the page out again
    // and changes it during the move; a plain value would go stale.
    pages::moveToNextField(
        record_.document(), code, [this] { return LastVisibleFieldCode; }, *vs1_);
}

} // namespace kvx::nested_editor
