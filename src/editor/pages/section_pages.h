#pragma once
// The section pages of the main editor: the tab strip `TS1` with one tab per section copy,
// the page frame `Frame1` with the fields of the copy shown, the page scroll bar `VS1`, the
// table-size spin `VSFg` and the hint panel `Frm2` with its text `Text11`. The main window
// embeds it as its central widget and places it by its own client area.
//
// The document holds the values of every copy. A page's widgets (value control by field
// kind, caption, hint, button) are made the first time its copy is laid out to be seen, bound
// to the document, and dropped by UnloadFieldControls. Lengths are computed in twips
// (page_layout.h) and set in pixels.
//
// The field events are served by FieldEvents (field_events.h), which the pages make and
// install on the document; adding, deleting and clearing section copies and the
// dependent-field rules are procedures of the pages.
//
// Opening a project or making a new one:
//     pages.UnloadFieldControls();          // a new document: the starting set of sections
//     ... read the project into document() ...
//     pages.BuildSectionPages(false, 0);    // tabs and the values of every copy with a page
//     pages.TS1()->setCurrentIndex(0);      // or TS1_Click(): lays out the selected page

#include "document/column_widths.h"
#include "document/document.h"
#include "editor/pages/cell_editor_host.h"
#include "editor/pages/field_controls.h"
#include "editor/pages/page_layout.h"
#include "editor/pages/page_services.h"
#include "editor/pages/page_wheel.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QScrollBar;
class QTabBar;

namespace kvx::editor::pages {

class FieldBinding;
class FieldEvents;
class GridContentWatch;

// Measures texts in a widget's font, in twips.
class FontMeasurer final : public TextMeasurer {
public:
    FontMeasurer(const QFont& font, double twipsPerPixel);
    TextExtent extent(const QString& text) const override;
    double wrappedHeight(const QString& text, double width) const override;

private:
    QFont font_;
    double tpp_;
};

class SectionPages : public QWidget, private document::DocumentObserver {
    Q_OBJECT
public:
    explicit SectionPages(QWidget* parent = nullptr); // on the program's document
    explicit SectionPages(document::Document& doc, QWidget* parent = nullptr);
    ~SectionPages() override;

    document::Document& doc() const { return doc_; }
    PageServices& services() { return services_; }
    // The editing over the fields and tables (cell_editor_host.h): the idle host until one is
    // joined, and again once it is given nullptr. A host takes itself off before it goes.
    CellEditorHost& cellEditorHost() const { return *cellHost_; }
    void setCellEditorHost(CellEditorHost* host);

    // ---- The procedures ------------------------------------------------------------------

    // Drops every page's widgets, sets the document to a new one (the starting set of
    // sections), empties the stored scroll positions and the other parts' per-copy tables,
    // puts up one tab per section and reads the column widths of the grid settings.
    void UnloadFieldControls();
    // Drops every page widget and grid view but keeps the document, so the document can be
    // replaced (a project read or made) and the pages built again from it.
    void ReleaseWidgets();
    // Full build (false, 0): tabs, the values and grid columns of every copy that has a page.
    // New copy (true, s): the newest copy of section s. (true, -1): the tabs only.
    void BuildSectionPages(bool onlyNewCopy, int section);
    // Places the page area and the rows of one copy of a section (0 counts as copy 1, and
    // the caller's variable is changed so).
    void LayoutSectionPage(const QString& sectionKey, int& copy);
    void LayoutShownPage() { LayoutSectionPage(ShownSectionKey, ShownSectionCopy); }
    // Column widths of the table fields (width -1: rescale after a resize).
    void ApplyColumnWidths(double width, bool& force, bool keepPercents);
    // The width of the grid of the first table field on a tab of an added copy, -1 when none.
    double FirstTableGridWidth() const;
    // The width in twips a table field's grid was last laid out at; nothing before that.
    std::optional<double> laidOutGridWidth(int code) const;

    // ---- Section copies ---------------------------------------------------------------------

    // Adds a copy of the section `key` (empty: the section of the selected tab; the variable
    // then receives that key) within the limits of 255 tabs and 300 copies of a section,
    // and one copy of a section that may have only one; `quiet` silences the tab limit's
    // message. The new copy's tab is selected.
    void ДобавитьРаздел(QString& key, bool quiet);
    void ДобавитьРаздел(const QString& key = {}, bool quiet = false);
    // The question asked on selecting the tab of a copy that is not added (setting
    // "QNewPart" of "User": "1" or absent asks; Cancel saves "0"). A copy below 1 becomes 1.
    void AskAddOptionalSection(int section, int& copy);
    // Deletes the copy of the selected tab (empty key: with the question and the refusals) or
    // of the last tab of section `key` (no question, no message box). A deleted copy keeps
    // nothing: its fields, check boxes, calculated values, raster and scroll position are
    // reset, so a copy of the same number added later starts empty.
    void DeleteSection(QString& key);
    void DeleteSection(const QString& key = {});
    // Empties every field of a section copy by its kind: tables cleared (unless every data
    // cell is empty or "-"), dates today, texts and combos empty; check boxes, captions,
    // separators and calculated values are kept.
    void очиститьВкладку(const QString& sectionKey, int copy);

    // ---- Fields -------------------------------------------------------------------------------

    // The dependent-field rules of a master field's copy, or with 0 of every master of the
    // shown copy, applied to the widgets shown (dependent_fields.h). `userChoice`: the user
    // chose the master's value from its list.
    void UpdateDependentFields(int code, bool userChoice = false);
    // Enter in a field: the focus to the next field that is not a separator, scrolling the
    // page down while the next field is not shown yet.
    void MoveToNextField(int code);
    // Tab (or Shift+Tab) on a field control of the shown page: the focus to the next (previous)
    // field control that takes it, in the order of the fields, the page scrolled until that
    // control is shown. False when the focus is on no field control of the page or the page
    // has none further: the window moves the focus on by itself.
    bool TabToField(bool forward);
    // The document is modified: the flag and the caption's "* - " mark.
    void markModified();
    void showStatus(const QString& text);
    FieldEvents& events() const { return *events_; }

    // The tab of a section copy (copy 0: the last tab of the section), -1 when none.
    int tabIndexOf(const QString& sectionKey, int copy = 0) const;
    // The section key and copy of the selected tab.
    QString selectedTabKey() const;
    int selectedTabCopy() const;
    // Selects a tab as code does: the tab switch offers to add nothing.
    void selectTabQuietly(int index);

    // The handlers, for the main window's calls.
    void TS1_Click();
    void Form_Resize();
    void VSFg_Change();

    // The panels the toolbar toggles ("keyPod", "keyPortal"); the portal panel is the
    // exchange window's and is only placed here.
    void setHintPanelShown(bool on);
    bool hintPanelShown() const { return hintShown_; }
    void setPortalPanel(QWidget* panel);
    void setPortalPanelShown(bool on);

    // ---- Page state -----------------------------------------------------------------------

    QString ShownSectionKey;
    int ShownSectionCopy = 0;
    bool PageHideFlag = false;
    bool LayoutAllCopiesFlag = false;
    bool AddingSectionsFlag = false;
    double PrevGridWidth = 0;
    int EditedGridCode = 0; // the table whose cell was entered last (set by the cell editors)
    int TableSpinValue = 16384;
    int LastVisibleCode = 0;
    bool FormLoadedFlag = false; // set by the main window at the end of its load

    // The page scroll position last seen on a section copy; 0 outside the table.
    int tabScrollPosition(int section, int copy) const;

    QTabBar* TS1() const { return ts1_; }
    QGroupBox* Frame1() const { return frame1_; }
    QScrollBar* VS1() const { return vs1_; }
    QScrollBar* VSFg() const { return vsfg_; }
    QGroupBox* Frm2() const { return frm2_; }
    QPlainTextEdit* Text11() const { return text11_; }

    // What the window's mouse wheel works on.
    frame::WheelTarget& wheel() const { return *wheel_; }

    // Twips per pixel of this widget's screen.
    double twipsPerPixel() const;
    // What the table of that code grows by for its caption row (0 for another field).
    int tableCaptionExtra(int code) const;
    // Whether the widgets of a section copy's page were made.
    bool pageBuilt(int section, int copy) const;
    // The page container of a section copy, nullptr while it is not built.
    QWidget* pageWidget(int section, int copy) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Field : FieldControls {
        int row = 0;
        int code = 0;
    };
    struct Page {
        QWidget* container = nullptr;
        std::vector<Field> fields;
    };

    // DocumentObserver
    void valueChanged(int code) override;
    void unloading() override { ReleaseWidgets(); }
    void controlsDropped(const QString& report) override { showStatus(report); }

    void onTabChanged(int index);
    void TS1_BeforeClick();
    void rebuildTabs(bool oneTabPerSection);
    void buildMissingCopies(double pageWidth);
    void forgetCopy(int section, int copy);
    void watchGrids();
    void buildCopyValues(int section, int copy, double pageWidth);
    Page& ensurePage(int section, int copy);
    void layoutFrame();
    void layoutRows(int section, int copy, int selectedSection);
    double gridWidth(int code) const;
    bool keepColumnWidths() const; // the settings box "МПШиринаГраф"
    int selectedSection() const;
    void clearPages();
    QRect toPixels(const TwipRect& r) const;
    int clientWidthTwips() const;
    int clientHeightTwips() const;

    document::Document& doc_;
    PageServices services_;
    CellEditorHost* cellHost_ = &idleCellEditorHost();
    std::unique_ptr<FieldEvents> events_;
    std::unordered_map<int, std::unique_ptr<GridContentWatch>> gridWatches_; // by code
    QTabBar* ts1_ = nullptr;
    QFrame* tabPanel_ = nullptr; // the client area of the tab strip
    QGroupBox* frame1_ = nullptr;
    QScrollBar* vs1_ = nullptr;
    QScrollBar* vsfg_ = nullptr;
    QGroupBox* frm2_ = nullptr;
    QPlainTextEdit* text11_ = nullptr;
    QWidget* portal_ = nullptr;
    bool hintShown_ = false;
    bool portalShown_ = false;
    bool tabsQuiet_ = false; // the tabs are being rebuilt: no click
    QString selectedTag_;    // the tab selected before the current change
    QString selectedCaption_;
    std::vector<int> tabScroll_;                           // TabScrollPosition, index section + copy * 21
    std::unordered_map<int, std::unique_ptr<Page>> pages_; // by section + copy * 21
    QHash<int, FieldBinding*> bindings_;
    document::GridWidths gridWidths_;
    FrameLayout frame_; // the page area as last laid out, in twips
    std::unique_ptr<PageWheel> wheel_;
    QWidget* hookedWindow_ = nullptr;
};

} // namespace kvx::editor::pages
