#pragma once
// The geometry of the section pages, in twips (1/1440 inch), as pure functions: the frame and
// panels of the page area, the two columns of a page, the height of a field row, the range of
// the page scroll bar and the places of the rows of one section copy. The widgets take the
// results and convert them to pixels only when they apply them.

#include "document/column_widths.h"
#include "frame/twip_rect.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace kvx::editor::pages {

using frame::TwipRect;

// A length set on a control becomes whole twips, halves to the even neighbour.
int roundTwips(double twips);

// ---- Frame and panels -------------------------------------------------------------------

// Design sizes the layout keeps.
struct PanelSizes {
    int hintPanelHeight = 1500;   // Frm2
    int portalPanelHeight = 1120; // frmPortal
    int tableSpinHeight = 480;    // VSFg
};
inline constexpr int HintTextTop = 240;
inline constexpr int HintTextHeight = 1155;
inline constexpr int ScrollBarWidth = 275;

// Where a window's page area differs from the main window's. The nested editor's settings
// window has no toolbar (its page starts 400 higher) and a row of dialog buttons under the
// tab strip.
struct FrameOptions {
    int top = 100;          // offset of the tab strip (top + 420) and the frame (top + 800)
    bool buttonRow = false; // "OK", "Отмена", "Помощь" under the tab strip
    int hintPanelGap = 80;  // between the tab strip and the hint panel
};
inline constexpr int DialogButtonWidth = 1100;
inline constexpr int DialogButtonHeight = 315;
inline constexpr int DialogButtonGap = 150;

struct FrameLayout {
    TwipRect tabStrip;   // TS1
    TwipRect frame;      // Frame1, the page
    TwipRect pageScroll; // VS1
    TwipRect tableSpin;  // VSFg
    bool hintShown = false;
    TwipRect hintPanel; // Frm2
    TwipRect hintText;  // Text11, inside Frm2
    bool portalShown = false;
    TwipRect portalPanel; // frmPortal (its height kept)
    bool buttonsShown = false;
    TwipRect okButton, cancelButton, helpButton; // 150 under the tab strip, right-aligned
};

// The page area of a window whose client area is `width` x `height`, with or without the
// hint panel and the portal panel. A tab strip that would get a negative height gets 0.
FrameLayout layoutFrame(int width, int height, bool hintPanel, bool portalPanel, const PanelSizes& sizes = {},
                        const FrameOptions& options = {});

// ---- The columns of a page ----------------------------------------------------------------

inline constexpr int FirstRowTop = 300;
inline constexpr int LineHeight = 315; // one text line or table row
inline constexpr int RowGap = 100;
inline constexpr int HintGap = 50;
inline constexpr int FieldButtonWidth = 975;
inline constexpr int DateWidthLimit = 1335;
inline constexpr int LabelLeft = 100;

struct ColumnGeometry {
    double labelLeft = LabelLeft;
    double labelWidth = 0;
    double inputLeft = 0;
    double inputWidth = 0;
    double fullWidth = 0; // tables, separators without a caption
};
// From the width of the page frame: half for the captions, half for the inputs, less margins.
ColumnGeometry columnGeometry(double frameWidth);

// ---- Row heights --------------------------------------------------------------------------

struct TextExtent {
    double width = 0;  // the widest line
    double height = 0; // all lines
};

// Measures texts in the window's font, in twips.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextExtent extent(const QString& text) const = 0;
    // The height the text takes when its words wrap at `width`; 0 when the measurer cannot
    // tell. It keeps a row from being lower than its wrapped caption or hint.
    virtual double wrappedHeight(const QString& /*text*/, double /*width*/) const { return 0; }
};

// Lines a text of `textWidth` takes in a column of `columnWidth`: both rounded (halves to
// even), divided without remainder, plus one. One line in a column narrower than a twip.
int lineCount(double textWidth, double columnWidth);

// The height of a field row: the caption's lines in the label column, or the value control
// (`sizeCurrent` lines and `valueExtra` twips: a table's caption row taller than a line) with
// the hint under it, whichever is higher.
int fieldRowHeight(const TextMeasurer& measurer, const QString& caption, const QString& hint, int sizeCurrent,
                   const ColumnGeometry& geometry, int valueExtra = 0);

// ---- Scroll range -----------------------------------------------------------------------

struct ScrollRange {
    int max = 0;
    int largeChange = 1;
};
// The rows of a section (their heights, 0 for a row that takes none) against the height of
// the frame: as many rows as fit, counted from the last one up, stay on the last screen.
ScrollRange pageScrollRange(const QList<int>& rowHeights, double frameHeight);

// ---- The rows of one section copy -------------------------------------------------------

enum class RowShape {
    Plain,          // text kinds with a text box only, and any kind without its own rule
    TextWithButton, // "Обзор", "Шрифт", "Цвет", "Исправить", "ИсправитьОКАТО"
    Choice,         // "Выбор": a locked text box; the button chooses and removes the value
    Separator,
    Table,
    Combo,
    DateTime,
    Check,
    Label,     // "Надпись": its caption label is its value
    NoControl, // "Расчет", "ТекстН": nothing is placed
};
RowShape rowShapeOf(const QString& kind);
// The value control is never shown ("Исправить", "ТекстН") or there is none ("Расчет").
bool valueControlHidden(const QString& kind);

struct RowInput {
    RowShape shape = RowShape::Plain;
    int sizeCurrent = 1;
    int height = 0;     // FieldLayoutSize
    int valueExtra = 0; // a table: the twips its caption row takes beyond a line
    bool hasHint = false;
    bool captionBlank = false; // separators: the caption label's text trimmed is empty
    bool actionOne = false;    // the action code reads as 1: shown but not editable
    bool skipped = false;      // left out of the page (a declarant kind not chosen): hidden, no room
};

// A length of -1 in a placed rectangle keeps the control's own size.
struct RowLayout {
    bool shown = false;
    bool hintShown = false; // a hint with room under the value control
    TwipRect caption;
    TwipRect value; // a separator: a line from (left, top) `width` long
    TwipRect hint;
    TwipRect button;
    std::optional<bool> captionEnabled, valueEnabled, valueLocked, hintEnabled, buttonEnabled;
    std::optional<bool> headerGrey; // tables: the fixed cells' text in the shadow colour
};

struct PageInput {
    ColumnGeometry geometry;
    double frameHeight = 0;
    int scrollValue = 0;          // VS1: the first row that may show
    bool selectedSection = false; // the section laid out is the one of the selected tab
    bool hidePage = false;        // PageHideFlag
    bool added = false;           // the copy is added
};

struct PageLayout {
    std::vector<RowLayout> rows;
    int lastVisible = -1; // index of the last row that stayed shown, -1 when none
};

// Places the rows: from the row at the scroll position on, skipped rows left out, as long as
// they fit into the frame. The row at the scroll position is shown even when it is higher than the frame, so
// that a tall table stays reachable. Only shown rows get places and availability.
PageLayout layoutRows(const std::vector<RowInput>& rows, const PageInput& input);

// ---- Table column widths (document/column_widths.h) --------------------------------------

using document::columnPercent;
using document::columnWidth;
using document::rowNumberColumnWidth;

} // namespace kvx::editor::pages
