/*
 * Builds, lays out and switches the section pages of an editor window. BuildSectionPages fills the
 * document's copies and the tab strip; the widgets of a page come later, in ensurePage, when
 * layoutRows first finds a row to show. A tab switch files the old scroll position, hides the old
 * page and runs LayoutSectionPage, which measures the rows, sets the scroll range and places the
 * controls. The shown key and copy, the scroll value and the hide and quiet flags are shared by
 * these steps, and scroll bar signals can start a layout in the middle of them, so their order
 * matters.
 */
#include "editor/pages/section_pages.h"

#include "definitions/definition_store.h"
#include "definitions/field_hints.h"
#include "document/copy_operations.h"
#include "document/dependent_fields.h"
#include "document/grid_utilities.h"
#include "document/raster_record.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/field_controls.h"
#include "editor/pages/field_events.h"
#include "editor/pages/style_cell_delegate.h"
#include "frame/numbers.h"
#include "project/project_file.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvx::editor::pages {

using document::ControlFamily;
using document::SectionCopyTables;
namespace kinds = document::kinds;

namespace {

int flat(int section, int copy)
{
    return SectionCopyTables::flatIndex(section, copy);
}

// Copy 0 is accepted besides 1 to MaxCopies. Both tabScroll_ and pages_ are indexed through flat,
// so callers with an unchecked section, such as -1 for an unknown key, have to pass this test
// first.
bool validTableIndex(int section, int copy)
{
    return SectionCopyTables::isSection(section) && copy >= 0 && copy <= SectionCopyTables::MaxCopies;
}

// The caption a field's label shows.
QString labelCaption(const definitions::DefinitionStore& defs, int row)
{
    return fieldLabelCaption(defs.FieldKind[row], defs.Caption[row]);
}

// The strip of section tabs. Each tab a QTabBar is given lays out every tab before it again
// (it looks for the tab under the mouse, hidden or not): a whole strip of tabs is measured
// once, when its last tab is added.
class SectionTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    // Appends tabs of these captions and data.
    void addTabs(const QList<std::pair<QString, QVariant>>& tabs)
    {
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            // With three tabs the flag is set for the first two and down before the third is
            // added, so the third addTab measures all of them at their real size. A single tab is
            // measured directly.
            unmeasured_ = i + 1 < tabs.size();
            const int at = addTab(tabs[i].first);
            setTabData(at, tabs[i].second);
        }
        unmeasured_ = false;
    }

protected:
    QSize tabSizeHint(int index) const override { return unmeasured_ ? QSize(1, 1) : QTabBar::tabSizeHint(index); }
    QSize minimumTabSizeHint(int index) const override
    {
        return unmeasured_ ? QSize(1, 1) : QTabBar::minimumTabSizeHint(index);
    }

private:
    bool unmeasured_ = false; // the layouts made meanwhile are made again with the last tab
};

} // namespace

// ---- FontMeasurer -------------------------------------------------------------------------

FontMeasurer::FontMeasurer(const QFont& font, double twipsPerPixel) : font_(font), tpp_(twipsPerPixel) {}

// Takes the widest line and the font height times the number of lines. At 15 twips per pixel and a
// font height of 16 pixels, two lines give 480 twips. An empty text still splits into one empty
// line, so it has width 0 and the height of one line.
TextExtent FontMeasurer::extent(const QString& text) const
{
    const QFontMetrics fm(font_);
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = t.split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width * tpp_, double(fm.height()) * tpp_ * double(lines.size())};
}

// The width is cut to whole pixels, so 1000 twips at 15 per pixel wrap at 66. Under one pixel, or
// without text, the answer is 0, which TextMeasurer defines as "cannot tell". The rectangle is
// made very tall so that only its width limits the text.
double FontMeasurer::wrappedHeight(const QString& text, double width) const
{
    const int px = int(width / tpp_);
    if (px < 1 || text.isEmpty())
        return 0;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QFontMetrics fm(font_);
    return fm.boundingRect(QRect(0, 0, px, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, t).height() * tpp_;
}

// ---- SectionPages -------------------------------------------------------------------------

SectionPages::SectionPages(QWidget* parent) : SectionPages(document::document(), parent) {}

SectionPages::SectionPages(document::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), tabScroll_(size_t(flat(0, SectionCopyTables::MaxCopies + 1)), 0)
{
    setObjectName(QStringLiteral("SectionPages"));
    tabPanel_ = new QFrame(this);
    tabPanel_->setFrameShape(QFrame::StyledPanel);
    ts1_ = new SectionTabBar(this);
    ts1_->setObjectName(QStringLiteral("TS1"));
    ts1_->setFocusPolicy(Qt::StrongFocus);
    ts1_->setExpanding(false);
    ts1_->setUsesScrollButtons(true);
    ts1_->setElideMode(Qt::ElideNone);
    ts1_->setDrawBase(false);
    frame1_ = new QGroupBox(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    vs1_ = new QScrollBar(Qt::Vertical, this);
    vs1_->setObjectName(QStringLiteral("VS1"));
    vs1_->setSingleStep(1);
    vsfg_ = new QScrollBar(Qt::Vertical, this);
    vsfg_->setObjectName(QStringLiteral("VSFg"));
    vsfg_->setRange(0, 32767);
    // The middle of the range leaves room for steps both ways; VSFg_Change looks only at the
    // direction of a step. The value is set before the signal is connected below, so it resizes no
    // table.
    vsfg_->setValue(16384);
    frm2_ = new QGroupBox(this);
    frm2_->setObjectName(QStringLiteral("Frm2"));
    frm2_->hide();
    text11_ = new QPlainTextEdit(frm2_);
    text11_->setObjectName(QStringLiteral("Text11"));
    text11_->setReadOnly(true);

    wheel_ = std::make_unique<PageWheel>(doc_, *this, *ts1_, *vs1_, [this] { return EditedGridCode; });

    connect(ts1_, &QTabBar::currentChanged, this, &SectionPages::onTabChanged);
    connect(vs1_, &QScrollBar::valueChanged, this, [this] { LayoutShownPage(); });
    connect(vsfg_, &QScrollBar::valueChanged, this, [this] { VSFg_Change(); });
    doc_.addObserver(this);
    events_ = std::make_unique<FieldEvents>(*this);
    events_->install();
}

SectionPages::~SectionPages()
{
    // The program-wide pointer does not own the pages, so it must be emptied here or it would
    // outlive them.
    if (programPages() == this)
        setProgramPages(nullptr);
    cellHost_->releaseCellEditors(frame1_);
    doc_.removeObserver(this);
    // The window hooked in showEvent is remembered, so the same one is unhooked even if window()
    // would now return another.
    if (hookedWindow_)
        frame::UnhookFormWheel(hookedWindow_);
    clearPages();
    gridWatches_.clear();
}

// Twips are 1/1440 inch: 96 dpi gives 15 per pixel, 120 dpi gives 12. Without a usable dpi the
// value for 96 is taken, which also keeps the divisions by this result away from zero.
double SectionPages::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// A pair outside the table reads as position 0, so TS1_Click may ask with the section number of an
// unknown key.
int SectionPages::tabScrollPosition(int section, int copy) const
{
    return validTableIndex(section, copy) ? tabScroll_[size_t(flat(section, copy))] : 0;
}

bool SectionPages::pageBuilt(int section, int copy) const
{
    return pageWidget(section, copy) != nullptr;
}

// Returns nullptr both for a pair outside the table and for a page whose controls have not been
// needed yet. It never creates the page; ensurePage does that.
QWidget* SectionPages::pageWidget(int section, int copy) const
{
    if (!validTableIndex(section, copy))
        return nullptr;
    const auto it = pages_.find(flat(section, copy));
    return it == pages_.end() ? nullptr : it->second->container;
}

// bindings_ holds plain pointers to bindings owned by the fields of the pages, so it is emptied
// first. The fields go next and the container, with the child widgets, last.
void SectionPages::clearPages()
{
    bindings_.clear();
    for (auto& [key, page] : pages_) {
        page->fields.clear(); // the wrappers before their widgets
        delete page->container;
    }
    pages_.clear();
}

// A code whose page is not built has no binding, and the call does nothing.
void SectionPages::valueChanged(int code)
{
    if (FieldBinding* b = bindings_.value(code))
        b->refresh();
}

// ---- Unloading and building ---------------------------------------------------------------

void SectionPages::ReleaseWidgets()
{
    // The cell editors are put away while the tables they belong to still exist.
    cellHost_->hideCellEditors();
    clearPages();
    gridWatches_.clear(); // before the grids go
    gridWidths_.clear();
}

void SectionPages::UnloadFieldControls()
{
    // Bindings and grid watches refer to the document's elements, so they are released before the
    // document unloads them.
    ReleaseWidgets();
    doc_.unload();
    std::fill(tabScroll_.begin(), tabScroll_.end(), 0);
    // The per-copy tables of the other parts go with the pages: raster registrations, print choices.
    project::SectionCopyPrintFlag().clear();
    document::RasterTable().clear();
    cellHost_->hideCellEditors();
    rebuildTabs(true);
    definitions::ЗагрузитьНастройкиТаблиц(doc_.definitions());
}

// With `oneTabPerSection` each section gets a single tab for copy 1; otherwise there is one tab
// for each copy that has a page. Captions and keys are collected first so that addTabs can measure
// the strip once.
void SectionPages::rebuildTabs(bool oneTabPerSection)
{
    const definitions::DefinitionStore& defs = doc_.definitions();
    // Removing and adding tabs makes QTabBar emit currentChanged, for the first new tab even
    // before setTabData has given it its key. While this flag is set onTabChanged ignores the
    // signal, so no page is switched for a half-made strip.
    tabsQuiet_ = true;
    // A hidden strip does not lay its tabs out at every tab added.
    const bool hidden = ts1_->isHidden();
    ts1_->hide();
    while (ts1_->count() > 0)
        ts1_->removeTab(ts1_->count() - 1);
    const int sections = std::min(int(defs.SectionTabCaptions.size()), SectionCopyTables::MaxSections);
    QList<std::pair<QString, QVariant>> tabs;
    for (int s = 0; s < sections; ++s) {
        const QList<int> copies = oneTabPerSection ? QList<int>{1} : doc_.sectionCopies().copiesWithPage(s);
        for (int c : copies)
            tabs.append({document::sectionTabCaption(doc_, s, c), defs.SectionKeys.value(s)});
    }
    static_cast<SectionTabBar*>(ts1_)->addTabs(tabs);
    // The tab selected before stays selected when it is still there; otherwise the page shown
    // so far is still the one that the next tab switch leaves.
    const int kept = oneTabPerSection ? -1 : tabIndexOf(selectedTag_, document::copyOfCaption(selectedCaption_));
    if (kept >= 0 && ts1_->tabText(kept) == selectedCaption_)
        ts1_->setCurrentIndex(kept);
    ts1_->setVisible(!hidden);
    tabsQuiet_ = false;
    if (oneTabPerSection) {
        selectedTag_ = ts1_->tabData(ts1_->currentIndex()).toString();
        selectedCaption_ = ts1_->tabText(ts1_->currentIndex());
    }
}

// Copies the document already has are skipped, so their values are not built again.
void SectionPages::buildMissingCopies(double pageWidth)
{
    const int sections = std::min(doc_.definitions().sectionCount(), SectionCopyTables::MaxSections);
    for (int s = 0; s < sections; ++s)
        for (int c : doc_.sectionCopies().copiesWithPage(s))
            if (!doc_.hasCopy(s, c))
                buildCopyValues(s, c, pageWidth);
}

// A watch stays as long as its code has the same grid and is replaced when another grid took the
// code. The comparison is by address, and a new grid can land on an old address, which is why a
// full build empties the map beforehand.
void SectionPages::watchGrids()
{
    doc_.forEachGrid([this](int code, document::FlexGrid& grid) {
        std::unique_ptr<GridContentWatch>& w = gridWatches_[code];
        if (!w || w->grid() != &grid)
            w = std::make_unique<GridContentWatch>(doc_, grid, [this] { markModified(); });
    });
}

// Makes the values of one copy, then walks the section's rows: a combo with a list name is filled
// from its classifier, a table gets its column widths. The rows end where the next section begins,
// so SectionFirstFieldRow needs an entry after the last section; the end is also cut to the rows
// the document has. When buildCopy returns false nothing else is done.
void SectionPages::buildCopyValues(int section, int copy, double pageWidth)
{
    if (!doc_.buildCopy(section, copy))
        return;
    const definitions::DefinitionStore& defs = doc_.definitions();
    const int end = std::min(defs.SectionFirstFieldRow[size_t(section + 1)], doc_.fieldRowCount());
    for (int row = defs.SectionFirstFieldRow[size_t(section)]; row < end; ++row) {
        const int code = document::elementCode(copy, row);
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::Combo && !defs.ListName[row].isEmpty() && services_.fillClassifierCombo)
            services_.fillClassifierCombo(doc_.Элемент(code, 0), defs.ListName[row]);
        else if (kind == kinds::Table)
            document::setColumnWidths(doc_, code, pageWidth);
    }
}

// A full build goes through each copy with a page; with `onlyNewCopy` just the newest copy of
// `section` is built. Section -1 with `onlyNewCopy`, as DeleteSection passes it, names no copy:
// only missing copies are made and the tabs and watches renewed.
void SectionPages::BuildSectionPages(bool onlyNewCopy, int section)
{
    definitions::DefinitionStore& defs = doc_.definitions();
    // The former state is put back at the end, so a build made during a longer load does not end
    // that load.
    const bool wasLoading = doc_.loading();
    doc_.setLoading(true);
    const double pageWidth = clientWidthTwips() - 400 - 575;
    if (!onlyNewCopy) {
        gridWatches_.clear(); // the grids may be new ones
        gridWidths_.setBuildWidth(pageWidth);
        const int sections = std::min(defs.sectionCount(), SectionCopyTables::MaxSections);
        for (int s = 0; s < sections; ++s)
            for (int c : doc_.sectionCopies().copiesWithPage(s))
                buildCopyValues(s, c, pageWidth);
    } else if (SectionCopyTables::isSection(section) && section < defs.sectionCount()) {
        // The newest copy is the one numbered like the count: with three copies, copy 3 is built
        // and can take over widths from copies 1 and 2.
        const int copy = doc_.sectionCopies().copyCount(section);
        buildCopyValues(section, copy, pageWidth);
        // Widths the user gave an earlier copy's tables hold for the new one as well.
        if (keepColumnWidths() && copy > 1)
            document::InheritColumnWidths(doc_, gridWidths_, section, copy, pageWidth, document::EarlierCopies::All);
    }
    // A copy that has a tab again (copy 1 of a section whose copies were all deleted) has its
    // values.
    buildMissingCopies(pageWidth);
    rebuildTabs(false);
    if (!onlyNewCopy) {
        if (services_.openLists)
            services_.openLists(false, section);
        if (services_.openTableLists)
            services_.openTableLists();
    } else if (section >= 0 && services_.openLists) {
        services_.openLists(true, section);
    }
    // SetTabToolTips: each tab shows its section's full caption.
    for (int i = 0; i < ts1_->count(); ++i) {
        const int s = defs.НомерРаздела(ts1_->tabData(i).toString());
        if (s >= 0)
            ts1_->setTabToolTip(i, defs.SectionTitles.value(s));
    }
    // Grids new in this build get their watch only after their values, lists and widths are in, so
    // that filling them does not mark the document as modified.
    watchGrids();
    doc_.setLoading(wasLoading);
}

// Returns the page of a copy and creates its controls on first use. The fields are stored in row
// order from the section's first row without gaps; layoutRows relies on this when it pairs field i
// with row layout i.
SectionPages::Page& SectionPages::ensurePage(int section, int copy)
{
    std::unique_ptr<Page>& slot = pages_[flat(section, copy)];
    if (slot)
        return *slot;
    slot = std::make_unique<Page>();
    Page& page = *slot;
    const definitions::DefinitionStore& defs = doc_.definitions();
    page.container = new QWidget(frame1_);
    page.container->setGeometry(frame1_->rect());
    const double tpp = twipsPerPixel();
    const bool added = doc_.sectionCopies().added(section, copy);
    const int end = std::min(defs.SectionFirstFieldRow[size_t(section + 1)], doc_.fieldRowCount());
    const int first = defs.SectionFirstFieldRow[size_t(section)];
    // The end may be cut below the first row, and a negative difference turned into size_t would
    // ask for a huge reserve.
    page.fields.reserve(size_t(std::max(0, end - first)));
    for (int row = first; row < end; ++row) {
        Field f;
        f.row = row;
        f.code = document::elementCode(copy, row);
        FieldControlOptions fieldOptions;
        fieldOptions.traits = FieldTraits{defs.FieldKind[row], defs.FieldSizeCurrent.value(row), defs.MaxLength[row],
                                          defs.Highlight[row] == u"1", tpp};
        fieldOptions.caption = defs.Caption[row];
        fieldOptions.hint = defs.Hint[row];
        fieldOptions.toolTip = definitions::найтиПодсказку(defs, defs.FieldId[row]);
        fieldOptions.readOnly = defs.ActionCode[row] == u"1";
        fieldOptions.added = added;
        static_cast<FieldControls&>(f) = makeFieldControls(doc_, f.code, fieldOptions, page.container);
        // The binding itself stays in place when the field is moved into the page below, so the
        // pointer kept here remains valid until clearPages.
        if (f.binding)
            bindings_.insert(f.code, f.binding.get());
        page.fields.push_back(std::move(f));
    }
    return page;
}

// ---- Layout -------------------------------------------------------------------------------

int SectionPages::selectedSection() const
{
    // Without a current tab the key looked up is the empty string.
    return doc_.definitions().НомерРаздела(ts1_->tabData(ts1_->currentIndex()).toString());
}

// The client area of the window the pages lie in, below its menu bar.
static QRect clientArea(const QWidget* w)
{
    const QWidget* win = w->window();
    // QRect::bottom() is the last pixel row inside the rectangle: a menu bar 21 pixels high at 0
    // has bottom 20, so the client area starts at 21. A hidden menu bar takes no room.
    int top = 0;
    if (const auto* main = qobject_cast<const QMainWindow*>(win))
        if (const QWidget* menu = main->menuWidget(); menu && menu->isVisible())
            top = menu->geometry().bottom() + 1;
    return QRect(0, top, win->width(), std::max(0, win->height() - top));
}

int SectionPages::clientWidthTwips() const
{
    return int(std::lround(clientArea(this).width() * twipsPerPixel()));
}

int SectionPages::clientHeightTwips() const
{
    return int(std::lround(clientArea(this).height() * twipsPerPixel()));
}

// Converts from the client area of the window to pixels inside this widget. The edges are rounded,
// not the size, so that rectangles sharing an edge in twips still touch. At 15 twips per pixel,
// left 100 and width 100 give the edges 7 and 13, so a width of 6, where rounding the width alone
// would give 7.
QRect SectionPages::toPixels(const TwipRect& r) const
{
    const double tpp = twipsPerPixel();
    const QPoint offset = mapTo(window(), QPoint(0, 0)) - clientArea(this).topLeft();
    const int left = int(std::lround(r.left / tpp));
    const int top = int(std::lround(r.top / tpp));
    const int right = int(std::lround(r.right() / tpp));
    const int bottom = int(std::lround(r.bottom() / tpp));
    return QRect(left - offset.x(), top - offset.y(), std::max(0, right - left), std::max(0, bottom - top));
}

void SectionPages::layoutFrame()
{
    const double tpp = twipsPerPixel();
    PanelSizes sizes;
    // The panel's own height replaces the design height, so the page area is reckoned with the
    // room the panel really takes.
    if (portal_)
        sizes.portalPanelHeight = int(std::lround(portal_->height() * tpp));
    const bool portal = portalShown_ && portal_;
    frame_ = pages::layoutFrame(clientWidthTwips(), clientHeightTwips(), hintShown_, portal, sizes);
    // A very small window can give negative sizes here, and the column geometry, the scroll range
    // and the row placement all work from this rectangle.
    frame_.frame.width = std::max(0, frame_.frame.width);
    frame_.frame.height = std::max(0, frame_.frame.height);

    tabPanel_->setGeometry(toPixels(frame_.tabStrip));
    QRect strip = toPixels(frame_.tabStrip);
    // The tab bar gets no more height than it asks for; the rest of the area shows only the panel
    // behind it.
    strip.setHeight(std::min(strip.height(), ts1_->sizeHint().height()));
    ts1_->setGeometry(strip);
    frame1_->setGeometry(toPixels(frame_.frame));
    frame1_->raise();
    // Page containers are direct children of the frame and sit in no Qt layout, so each has to be
    // given the new size by hand.
    for (QObject* child : frame1_->children())
        if (auto* page = qobject_cast<QWidget*>(child))
            page->setGeometry(frame1_->rect());
    frm2_->setVisible(frame_.hintShown);
    if (frame_.hintShown) {
        frm2_->setGeometry(toPixels(frame_.hintPanel));
        // These coordinates are already relative to the hint panel, so they are only scaled;
        // toPixels would also take off the offset of this widget.
        const QRect t(int(std::lround(frame_.hintText.left / tpp)), int(std::lround(frame_.hintText.top / tpp)),
                      int(std::lround(frame_.hintText.width / tpp)), int(std::lround(frame_.hintText.height / tpp)));
        text11_->setGeometry(t);
    }
    if (portal_) {
        portal_->setVisible(portal);
        if (portal) {
            const QRect p = toPixels(frame_.portalPanel);
            // The pixel height is kept as it is, because a trip through twips and back could
            // change it by rounding.
            portal_->setGeometry(p.left(), p.top(), p.width(), portal_->height());
        }
    }
    vs1_->setGeometry(toPixels(frame_.pageScroll));
    vsfg_->setGeometry(toPixels(frame_.tableSpin));
}

// Lays out one copy's page. Copy 0 stands for copy 1 and is written back to the caller. The frame
// comes first, since columns, row heights and scroll range depend on its size, and the rows come
// after the range, because setting it can change the scroll value. A minimized window leaves the
// layout as it was.
void SectionPages::LayoutSectionPage(const QString& sectionKey, int& copy)
{
    if (copy == 0)
        copy = 1;
    if (window()->isMinimized())
        return;
    // `s` is the section of the selected tab, whose rows set the scroll range; `sec` below is the
    // section of the key, whose rows are placed. They differ when a page other than the selected
    // one is laid out.
    const int s = selectedSection();
    layoutFrame();
    const ColumnGeometry g = columnGeometry(frame_.frame.width);
    bool force = false;
    ApplyColumnWidths(g.fullWidth, force, false);

    definitions::DefinitionStore& defs = doc_.definitions();
    const int sections = std::min(defs.sectionCount(), SectionCopyTables::MaxSections);
    // Row heights and the scroll range of the selected section.
    if (s >= 0 && s < sections) {
        const FontMeasurer measurer(window()->font(), twipsPerPixel());
        const int first = defs.SectionFirstFieldRow[size_t(s)];
        const int end = std::min(defs.SectionFirstFieldRow[size_t(s + 1)], defs.fieldRowCount());
        QList<int> heights;
        heights.reserve(std::max(0, end - first));
        // The extra height of a table's caption row depends on the copy's own grid. When the key
        // names another section, `copy` does not count within the selected one, so its copy 1 is
        // measured.
        const int heightsCopy = defs.SectionKeys.value(s) == sectionKey ? copy : 1;
        for (int row = first; row < end; ++row) {
            // A row of size 0 is not measured and enters the scroll range with the height already
            // stored for it.
            if (defs.FieldSizeCurrent.value(row) != 0)
                defs.FieldLayoutSize[row] =
                    fieldRowHeight(measurer, labelCaption(defs, row), defs.Hint[row], defs.FieldSizeCurrent[row], g,
                                   tableCaptionExtra(document::elementCode(heightsCopy, row)));
            heights.append(defs.FieldLayoutSize.value(row));
        }
        const ScrollRange range = pageScrollRange(heights, frame_.frame.height);
        // If the bar stands at 12 and the new maximum is 8, setRange moves it to 8 and the nested
        // layout runs with 8. layoutRows below reads the scroll value afresh, so this outer pass
        // places the rows from the same position.
        vs1_->setPageStep(range.largeChange);
        vs1_->setRange(0, range.max); // a changed value lays the page out at once, inside this call
    }
    cellHost_->hideCellEditors();

    const int sec = int(defs.SectionKeys.indexOf(sectionKey));
    if (sec >= 0 && sec < sections)
        layoutRows(sec, copy, s);

    if (services_.fillPathSettings)
        services_.fillPathSettings(false);
    // Comes after the rows because both set the enabled state of the same controls, and the
    // dependent-field rules must have the last word.
    UpdateDependentFields(0);
    cellHost_->hideCellEditors();
    force = false;
    ApplyColumnWidths(-1, force, false);
}

// Places the controls of copy `copy` of section `sec`; `s` is the selected section. It collects
// one RowInput per row, lets pages::layoutRows decide the places, and applies them to the
// controls. Copy 1 is laid out even when it is not added, and `page.added` passes that state on.
void SectionPages::layoutRows(int sec, int copy, int s)
{
    const SectionCopyTables& tables = doc_.sectionCopies();
    const int count = tables.copyCount(sec);
    // With three copies, copy 4 is turned away here. With a count of 0 or 1 the number is not
    // compared with the count, only checked by isCopy.
    if (!(count <= 1 || copy <= count) || !SectionCopyTables::isCopy(copy))
        return;
    const bool added = tables.added(sec, copy);
    if (!added && copy >= 2 && !LayoutAllCopiesFlag)
        return; // a copy without a tab keeps its controls as they are

    const definitions::DefinitionStore& defs = doc_.definitions();
    const int first = defs.SectionFirstFieldRow[size_t(sec)];
    const int end = std::min(defs.SectionFirstFieldRow[size_t(sec + 1)], defs.fieldRowCount());
    std::vector<RowInput> inputs;
    inputs.reserve(size_t(std::max(0, end - first)));
    for (int row = first; row < end; ++row) {
        RowInput in;
        in.shape = rowShapeOf(defs.FieldKind[row]);
        in.sizeCurrent = defs.FieldSizeCurrent.value(row);
        // LayoutSectionPage measures the selected section only, so a page of another section is
        // placed with the heights stored earlier.
        in.height = defs.FieldLayoutSize.value(row);
        if (in.shape == RowShape::Table)
            in.valueExtra = tableCaptionExtra(document::elementCode(copy, row));
        in.hasHint = !defs.Hint[row].isEmpty();
        in.captionBlank = labelCaption(defs, row).trimmed().isEmpty();
        // The zero in front gives the parser a digit to start with: an empty code becomes "0" and
        // "1" becomes "01".
        in.actionOne = frame::LeadingNumber(QString(u'0' + defs.ActionCode[row])) == 1;
        inputs.push_back(in);
    }
    PageInput page;
    page.geometry = columnGeometry(frame_.frame.width);
    page.frameHeight = frame_.frame.height;
    page.scrollValue = vs1_->value();
    page.selectedSection = sec == s;
    page.hidePage = PageHideFlag;
    page.added = added;
    const PageLayout result = pages::layoutRows(inputs, page);
    const bool anyShown = result.lastVisible >= 0;

    QWidget* container = pageWidget(sec, copy);
    // Leaves before ensurePage, so a page with no row to show does not get its controls created
    // just to be hidden.
    if (!anyShown) {
        if (container)
            container->hide(); // every row of the page hidden
        return;
    }
    Page& built = ensurePage(sec, copy);
    const double tpp = twipsPerPixel();
    // Both lengths are checked because the fields were cut to the document's row count and the
    // layouts to that of the definitions.
    for (size_t i = 0; i < built.fields.size() && i < result.rows.size(); ++i) {
        Field& f = built.fields[i];
        const RowLayout& r = result.rows[i];
        applyRowLayout(f, defs.FieldKind[f.row], inputs[i], r, tpp, page.geometry.inputWidth);
        if (r.shown && inputs[i].shape == RowShape::Table && defs.ShadeRecordColumns.value(f.row) == u"1")
            if (document::FlexGrid* grid = doc_.Элемент(f.code, 0).grid()) {
                const document::BusyScope busy;
                document::NumberGridRows(*grid, doc_);
            }
    }
    built.container->setGeometry(frame1_->rect());
    built.container->show();
    // lastVisible counts from the section's first row: with first row 40 and lastVisible 5 the
    // code is that of row 45. MoveToNextField reads it to know how far the shown part of the page
    // reaches.
    LastVisibleCode = document::elementCode(copy, first + result.lastVisible);
}

// ---- Column widths ------------------------------------------------------------------------

int SectionPages::tableCaptionExtra(int code) const
{
    // A code without a grid gives 0, so LayoutSectionPage can ask for each row without looking at
    // its kind.
    const document::FlexGrid* grid = doc_.Элемент(code, 0).grid();
    return grid ? StyleCellDelegate::captionRowExtra(
               *grid, window()->font(), twipsPerPixel(),
               doc_.definitions().FieldSizeCurrent.value(document::fieldRowOf(code)))
                : 0;
}

double SectionPages::gridWidth(int code) const
{
    return gridWidths_.width(code);
}

std::optional<double> SectionPages::laidOutGridWidth(int code) const
{
    return gridWidths_.laidOut(code);
}

bool SectionPages::keepColumnWidths() const
{
    return document::keepsColumnWidths(doc_);
}

double SectionPages::FirstTableGridWidth() const
{
    QList<document::TabRef> tabs;
    for (int i = 0; i < ts1_->count(); ++i)
        tabs.append({ts1_->tabData(i).toString(), ts1_->tabText(i)});
    const definitions::DefinitionStore& defs = doc_.definitions();
    return document::FirstGridWidth(doc_, gridWidths_, tabs,
                                    [&defs](const QString& tag) { return defs.НомерРаздела(tag); });
}

// The width of the first table is handed over as a function, so it is worked out only if the
// document's routine asks for it. Nothing is done while the window is minimized.
void SectionPages::ApplyColumnWidths(double width, bool& force, bool keepPercents)
{
    if (window()->isMinimized())
        return;
    document::ApplyColumnWidths(doc_, gridWidths_, width, force, keepPercents, keepColumnWidths(), PrevGridWidth,
                                [this] { return FirstTableGridWidth(); });
}

// ---- Handlers -----------------------------------------------------------------------------

void SectionPages::onTabChanged(int)
{
    if (tabsQuiet_)
        return;
    // The scroll position has to be filed first: TS1_Click overwrites selectedTag_ and
    // selectedCaption_, which still name the tab being left.
    TS1_BeforeClick();
    TS1_Click();
}

// The strip has already moved to the new tab when this runs, so the tab being left is taken from
// the remembered key and caption. A key that belongs to no section stores nothing.
void SectionPages::TS1_BeforeClick()
{
    const int copy = document::copyOfCaption(selectedCaption_);
    const int s = doc_.definitions().НомерРаздела(selectedTag_);
    if (validTableIndex(s, copy))
        tabScroll_[size_t(flat(s, copy))] = vs1_->value();
}

// Switches the page in three stages: the scroll bar goes back to 0, the page shown so far is laid
// out as one to be left, and the page of the new tab is laid out at its stored position.
// ShownSectionKey and ShownSectionCopy name the old page until the last stage changes them.
void SectionPages::TS1_Click()
{
    cellHost_->hideCellEditors();
    PageHideFlag = false;
    // Lets layoutRows place a copy from 2 up that is not added, such as one whose tab stayed after
    // it was emptied.
    LayoutAllCopiesFlag = true;
    const int index = ts1_->currentIndex();
    const QString tag = ts1_->tabData(index).toString();
    const QString caption = ts1_->tabText(index);
    selectedTag_ = tag;
    selectedCaption_ = caption;
    const definitions::DefinitionStore& defs = doc_.definitions();

    if (vs1_->value() != 0) {
        // Setting the bar to 0 fires another layout while the old page is still the shown one. The
        // hide flag covers both passes, so the old page is not displayed again from its top.
        PageHideFlag = true;
        LayoutShownPage();
        vs1_->setValue(0);
        PageHideFlag = false;
    }
    const int shownCopy = ShownSectionCopy == 0 ? 1 : ShownSectionCopy;
    if (tag != ShownSectionKey && !ShownSectionKey.isEmpty()) {
        LayoutShownPage();
    } else if (tag == ShownSectionKey && shownCopy != document::copyOfCaption(caption)) {
        // Two copies of one section both count as the selected section, so only PageHideFlag can
        // tell layoutRows that this copy is being left.
        PageHideFlag = true;
        LayoutShownPage();
        PageHideFlag = false;
    }

    const int s = defs.НомерРаздела(tag);
    int copy = document::copyOfCaption(caption);
    vs1_->setMinimum(0);
    // Opens the range to the widest it could need. The bar still has the limit of the previous
    // page, and a stored position of 12 would not fit under a maximum of 5; LayoutSectionPage sets
    // the real range afterwards.
    vs1_->setMaximum(defs.fieldRowCount());
    const int stored = tabScrollPosition(s, copy);
    // Another section needs its title and an explicit layout. So does a stored position of 0: the
    // bar already stands at 0, and setting it again would send no signal to start a layout.
    if (tag != ShownSectionKey || stored == 0) {
        if (vs1_->maximum() >= stored)
            vs1_->setValue(stored);
        frame1_->setTitle(defs.SectionTitles.value(s));
        LayoutSectionPage(tag, copy);
        ShownSectionKey = tag;
        ShownSectionCopy = copy;
    } else if (vs1_->maximum() >= stored) {
        // The shown copy is changed before the bar is moved, because here the layout is started by
        // the bar's signal. The signal is certain: the bar stands at 0 and the stored position is
        // not 0.
        ShownSectionKey = tag;
        ShownSectionCopy = copy;
        vs1_->setValue(stored);
    }
    if (services_.showHint)
        services_.showHint(-3);
    LayoutAllCopiesFlag = true;
    // The question is for a tab the user chose. selectTabQuietly raises AddingSectionsFlag, so
    // tabs selected by code while copies are added or deleted do not ask.
    if (!doc_.sectionCopies().added(s, copy) && !AddingSectionsFlag)
        AskAddOptionalSection(s, copy);
}

// Makes the table edited last one line higher or lower, depending on whether the spin value rose
// or fell since the previous call. The size belongs to the field row, not to the copy, so the
// tables of the other copies change with it. Without a visible table only the value is remembered.
void SectionPages::VSFg_Change()
{
    if (TableSpinValue == 0)
        TableSpinValue = 16384;
    const int v = vsfg_->value();
    const QObject* grid = EditedGridCode > 0 ? doc_.widget(EditedGridCode, 0) : nullptr;
    const auto* w = qobject_cast<const QWidget*>(grid);
    if (w && w->isVisible()) {
        definitions::DefinitionStore& defs = doc_.definitions();
        const int row = document::fieldRowOf(EditedGridCode);
        const int before = defs.FieldSizeCurrent.value(row);
        // A rise from 16384 to 16385 takes size 6 to 7, a fall takes it to 5. At 25 a further rise
        // changes nothing, so nothing is saved; a size below 3 becomes 3 with either step.
        const int size = std::clamp(v >= TableSpinValue ? before + 1 : before - 1, 3, 25);
        defs.FieldSizeCurrent[row] = size;
        LayoutShownPage();
        // The user's layout is kept at once, not only when a project is saved.
        if (size != before && services_.saveGridSettings)
            services_.saveGridSettings();
    }
    TableSpinValue = v;
}

// Resizes that arrive before the form counts as loaded are ignored. The table width is taken
// before the layout changes it and kept in PrevGridWidth just for this one pass, where
// ApplyColumnWidths hands it on; 0 afterwards means there is none.
void SectionPages::Form_Resize()
{
    if (!FormLoadedFlag)
        return;
    PrevGridWidth = FirstTableGridWidth();
    LayoutShownPage();
    PrevGridWidth = 0;
}

// Only notes the state; the panel appears or goes with the next layoutFrame.
void SectionPages::setHintPanelShown(bool on)
{
    hintShown_ = on;
}

void SectionPages::setPortalPanel(QWidget* panel)
{
    portal_ = panel;
    // layoutFrame positions the panel in this widget's coordinates, so it has to be a child of it.
    // QWidget::setParent hides a widget, and the next layoutFrame shows it again if it is wanted.
    // A null panel is accepted and leaves the pages without one.
    if (portal_ && portal_->parentWidget() != this)
        portal_->setParent(this);
}

void SectionPages::setPortalPanelShown(bool on)
{
    portalShown_ = on;
}

void SectionPages::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void SectionPages::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The wheel is hooked at the first showing because only then is the window around the pages
    // settled; in the constructor window() could still be this widget itself. Later showings do
    // not hook it again.
    if (!hookedWindow_) {
        hookedWindow_ = window();
        frame::HookFormWheel(hookedWindow_, wheel_.get());
    }
}

namespace {
// A static inside a function is made at its first use, so a connector can be registered at
// start-up whatever the order in which the libraries are initialized.
std::vector<std::function<void(SectionPages&)>>& pagesConnectors()
{
    static std::vector<std::function<void(SectionPages&)>> c;
    return c;
}

SectionPages*& programPagesSlot()
{
    static SectionPages* pages = nullptr;
    return pages;
}
} // namespace

void SectionPages::setCellEditorHost(CellEditorHost* host)
{
    // Null selects the idle host, so cellHost_ can be called everywhere without a check.
    cellHost_ = host ? host : &idleCellEditorHost();
}

// One shared host whose methods do nothing and whose showPopupMenu answers false. It keeps no
// state, so several sets of pages can use it at once.
CellEditorHost& idleCellEditorHost()
{
    struct Idle final : CellEditorHost {
        void enterCell(int) override {}
        void leaveCell(int) override {}
        void appendGridRow(int) override {}
        void insertGridRow() override {}
        void deleteGridRows(bool) override {}
        void editorComboKeyDown(int&) override {}
        void hideCellEditors() override {}
        void releaseCellEditors(QWidget*) override {}
        void runFieldButton(int) override {}
        void loadTemplateMenu(const QString&) override {}
        bool showPopupMenu(const QString&, int, bool, int, int) override { return false; }
    };
    static Idle idle;
    return idle;
}

void addPagesConnector(std::function<void(SectionPages&)> connect)
{
    // An empty function is dropped here, since calling it later in runPagesConnectors would throw.
    if (connect)
        pagesConnectors().push_back(std::move(connect));
}

// Runs the connectors in the order they were added. A connector must not add another one, because
// the list could be reallocated while it is being walked.
void runPagesConnectors(SectionPages& pages)
{
    for (const auto& connect : pagesConnectors())
        connect(pages);
}

SectionPages* programPages()
{
    return programPagesSlot();
}

// Ownership stays with the caller. The destructor of SectionPages resets the pointer only if it
// still names the pages being destroyed, so newer pages set meanwhile are kept.
void setProgramPages(SectionPages* pages)
{
    programPagesSlot() = pages;
}

} // namespace kvx::editor::pages
