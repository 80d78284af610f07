/*
 * Computes the positions of an editor page in twips without touching a widget. layoutFrame()
 * divides the window, columnGeometry() splits the frame into captions and inputs, fieldRowHeight()
 * measures rows, and pageScrollRange() and layoutRows() turn those heights into a scroll range and
 * into placed rows. The row heights and the column geometry must come from the same frame width,
 * or captions and hints will not fit the boxes made for them.
 */
#include "editor/pages/page_layout.h"

#include "document/element_codes.h"
#include "frame/numbers.h"

#include <algorithm>

namespace kvx::editor::pages {

namespace kinds = document::kinds;

int roundTwips(double twips)
{
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return int(frame::roundHalfToEven(twips));
}

FrameLayout layoutFrame(int width, int height, bool hintPanel, bool portalPanel, const PanelSizes& sizes,
                        const FrameOptions& options)
{
    FrameLayout f;
    const int top = options.top;
    // The button row takes room only while the hint panel does not lie there.
    const bool band = options.buttonRow && !hintPanel;
    const int p = sizes.portalPanelHeight;
    const int hint = hintPanel ? sizes.hintPanelHeight : 0;
    f.hintShown = hintPanel;
    f.portalShown = portalPanel;
    // The portal panel pushes the strip down by its own height and takes the same height off it,
    // so the strip's lower edge stays where it is.
    if (portalPanel) {
        f.portalPanel = {100, 440, width - 200, p};
        f.tabStrip = {100, 570 + p, width - 200, height - 995 - p - hint};
    } else {
        // With top 0, height 6000, a button row and no panels, the strip is 6000 - 745 - 500 =
        // 4755 high.
        f.tabStrip = {100, top + 420, width - 200, height - 2 * top - 745 - hint - (band ? 500 : 0)};
    }
    // A small window would make the height negative; what is placed from the strip below relies on
    // the cut value.
    f.tabStrip.height = std::max(0, f.tabStrip.height);
    const int tabHeight = f.tabStrip.height; // as the strip took it
    f.frame = {200, portalPanel ? 950 + p : top + 800, width - 775, tabHeight - top - 375 - (band ? 400 : 0)};
    if (hintPanel) {
        f.hintPanel = {f.tabStrip.left, f.tabStrip.top + tabHeight + options.hintPanelGap, f.tabStrip.width,
                       sizes.hintPanelHeight};
        f.hintText = {f.hintPanel.left + 50, HintTextTop, f.hintPanel.width - 250, HintTextHeight};
    }
    // The spin's height is taken off the scroll bar and the spin starts where the bar ends, so the
    // two together reach the frame's lower edge.
    f.pageScroll = {f.frame.right() + 60, f.frame.top + 80, ScrollBarWidth,
                    f.frame.height - 80 - sizes.tableSpinHeight};
    f.tableSpin = {f.pageScroll.left, f.pageScroll.bottom(), f.pageScroll.width, sizes.tableSpinHeight};
    // Depends on the option alone: the buttons are placed even when the hint panel is shown and no
    // band was kept for them. They are laid from the right edge leftwards, each from the one
    // before.
    if (options.buttonRow) {
        f.buttonsShown = true;
        const int y = f.tabStrip.bottom() + DialogButtonGap;
        const int step = DialogButtonWidth + DialogButtonGap;
        f.helpButton = {f.tabStrip.right() - DialogButtonWidth, y, DialogButtonWidth, DialogButtonHeight};
        f.cancelButton = {f.helpButton.left - step, y, DialogButtonWidth, DialogButtonHeight};
        f.okButton = {f.cancelButton.left - step, y, DialogButtonWidth, DialogButtonHeight};
    }
    return f;
}

ColumnGeometry columnGeometry(double frameWidth)
{
    // A frame 10000 wide gives captions of 4800, inputs of 4800 starting at 5100, and a full width
    // of 9800.
    constexpr double share = 0.5;
    ColumnGeometry g;
    g.labelWidth = frameWidth * share - 200;
    g.inputLeft = frameWidth * share + 100;
    g.inputWidth = (1 - share) * frameWidth - 200;
    g.fullWidth = frameWidth - 200;
    return g;
}

int lineCount(double textWidth, double columnWidth)
{
    const double column = frame::roundHalfToEven(columnWidth);
    // Keeps a column that rounds to 0 out of the division below.
    if (column < 1)
        return 1;
    // The quotient is cut to a whole number and one line added: 2500 in a column of 1000 gives 3,
    // and a text of exactly 1000 gives 2, so the count errs on the high side.
    return int(frame::roundHalfToEven(textWidth) / column) + 1;
}

int fieldRowHeight(const TextMeasurer& measurer, const QString& caption, const QString& hint, int sizeCurrent,
                   const ColumnGeometry& geometry, int valueExtra)
{
    const TextExtent c = measurer.extent(caption);
    // The taller of two measures counts, the estimate by lines and the wrapped height. A caption
    // 200 high on 3 lines is 600, but a wrapped height of 650 would win.
    const double captionHeight = std::max(c.height * lineCount(c.width, geometry.labelWidth),
                                          measurer.wrappedHeight(caption, geometry.labelWidth));
    // placeRow() computes the value's height by the same sum; the two must agree for the hint to
    // fit under the value. A negative extra counts as 0.
    double inputHeight = double(sizeCurrent) * LineHeight + std::max(0, valueExtra);
    if (!hint.isEmpty()) {
        const TextExtent h = measurer.extent(hint);
        const double hintHeight = std::max(h.height * lineCount(h.width, geometry.inputWidth),
                                           measurer.wrappedHeight(hint, geometry.inputWidth));
        inputHeight += hintHeight + HintGap;
    }
    // Caption and input stand side by side, so the row takes the higher of them, not their sum.
    return roundTwips(inputHeight > captionHeight ? inputHeight : captionHeight);
}

ScrollRange pageScrollRange(const QList<int>& rowHeights, double frameHeight)
{
    // Counts from the last row upwards how many rows fill one screen. With ten rows of which the
    // last four fit, the result is 6, the row that then stands first, and a page step of 3, which
    // keeps one row in sight. The step does not go below 1.
    const int n = int(rowHeights.size());
    int fitting = 0;
    double total = FirstRowTop;
    for (int i = n - 1; i >= 0; --i) {
        // Rows without height take no gap either, but still count as fitting, since the scroll
        // value numbers all rows.
        if (rowHeights[i] != 0)
            total += rowHeights[i] + RowGap;
        if (total > frameHeight)
            break;
        ++fitting;
    }
    return {n - fitting, fitting > 1 ? fitting - 1 : 1};
}

RowShape rowShapeOf(const QString& kind)
{
    // The order matters: the kinds named above the button test keep their own shape even if they
    // have a field button. A kind that matches nothing becomes a plain field.
    if (kind == kinds::Choice)
        return RowShape::Choice;
    if (kind == kinds::Separator)
        return RowShape::Separator;
    if (kind == kinds::Table)
        return RowShape::Table;
    if (kind == kinds::Combo)
        return RowShape::Combo;
    if (kind == kinds::Date || kind == kinds::Time)
        return RowShape::DateTime;
    if (kind == kinds::CheckYes || kind == kinds::CheckNo)
        return RowShape::Check;
    if (document::hasFieldButton(kind))
        return RowShape::TextWithButton;
    if (kind == kinds::Calculated || kind == kinds::TextHidden)
        return RowShape::NoControl;
    if (kind == kinds::Label)
        return RowShape::Label;
    return RowShape::Plain;
}

bool valueControlHidden(const QString& kind)
{
    // The last two are the kinds that rowShapeOf() gives no control. Record does get a shape with
    // a control, so it has to be hidden through this test.
    return kind == kinds::Record || kind == kinds::TextHidden || kind == kinds::Calculated;
}

namespace {

// Places a shown row at `y`, with its availability.
void placeRow(const RowInput& in, const PageInput& page, int y, RowLayout& out)
{
    const ColumnGeometry& g = page.geometry;
    const int lines = in.sizeCurrent * LineHeight + std::max(0, in.valueExtra);
    const bool added = page.added;
    out.caption = {LabelLeft, y, roundTwips(g.labelWidth), in.height};
    // actionOne outweighs the section's state: the caption is disabled even when the section copy
    // is added.
    out.captionEnabled = in.actionOne ? false : added;
    switch (in.shape) {
    case RowShape::Separator:
        // Without a caption the line runs across the whole row; with one it starts at the input
        // column, clear of the text. Either way it lies half a line below the row's top.
        if (in.captionBlank)
            out.value = {LabelLeft, roundTwips(y + LineHeight / 2.0), roundTwips(g.fullWidth), 0};
        else
            out.value = {roundTwips(g.inputLeft), roundTwips(y + LineHeight / 2.0), roundTwips(g.labelWidth), 0};
        break;
    case RowShape::Table:
        out.value = {LabelLeft, y, roundTwips(g.fullWidth), lines};
        if (in.actionOne) {
            out.valueEnabled = false;
        } else {
            out.valueEnabled = added;
            out.headerGrey = !added;
        }
        break;
    case RowShape::Combo:
        out.value = {roundTwips(g.inputLeft), y, roundTwips(g.inputWidth), -1};
        out.valueLocked = false;
        out.valueEnabled = in.actionOne ? false : added;
        break;
    case RowShape::DateTime:
        out.value = {roundTwips(g.inputLeft), y, std::min(roundTwips(g.inputWidth), DateWidthLimit), lines};
        out.valueEnabled = in.actionOne ? false : added;
        break;
    case RowShape::Check:
        out.value = {roundTwips(g.inputLeft), y, -1, -1};
        out.valueEnabled = in.actionOne ? false : added;
        break;
    case RowShape::TextWithButton:
    case RowShape::Choice:
        // A choice box only shows the chosen value; its button chooses and removes it, also when
        // the field is read-only.
        out.value = {roundTwips(g.inputLeft), y, roundTwips(g.inputWidth - FieldButtonWidth), lines};
        // The button takes its width from the right end of the input column, so value and button
        // together are as wide as a plain field.
        out.button = {roundTwips(g.inputLeft + g.inputWidth - FieldButtonWidth), y, FieldButtonWidth, lines};
        out.valueLocked = in.shape == RowShape::Choice;
        out.valueEnabled = added;
        out.buttonEnabled = added;
        break;
    case RowShape::Plain:
        out.value = {roundTwips(g.inputLeft), y, roundTwips(g.inputWidth), lines};
        if (in.actionOne) {
            // The field is locked here, and valueEnabled keeps the value the row came with.
            out.valueLocked = true;
        } else {
            out.valueLocked = false;
            out.valueEnabled = added;
        }
        break;
    case RowShape::Label:
    case RowShape::NoControl: break;
    }
    // The hint gets what the row's height leaves under the value and the gap. Where a long caption
    // made the row higher, the hint box takes up the surplus.
    if (in.hasHint) {
        out.hint = {roundTwips(g.inputLeft), y + lines + HintGap, roundTwips(g.inputWidth),
                    in.height - lines - HintGap};
        out.hintEnabled = added;
    }
}

} // namespace

PageLayout layoutRows(const std::vector<RowInput>& rows, const PageInput& input)
{
    PageLayout page;
    page.rows.resize(rows.size());
    bool overflow = false;
    bool firstShown = true;
    // The scroll value is a row number, not a distance: the first row shown starts at this top
    // however far the page is scrolled.
    int y = FirstRowTop;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows that are not shown take no space and keep the default layout, but they hold their
        // place in page.rows, so indexes match the input.
        bool shown =
            input.selectedSection && !input.hidePage && int(i) >= input.scrollValue && !rows[i].skipped && !overflow;
        RowLayout& out = page.rows[i];
        if (shown) {
            placeRow(rows[i], input, y, out);
            // y is now the next row's top, so the gap counts against the frame as in
            // pageScrollRange(). A row of 400 at 1000 with a gap of 50 would need a frame of at
            // least 1450.
            y += rows[i].height + RowGap;
            // A row that ends below the frame is hidden with every row after it; the first row
            // of the screen stays, so that a row higher than the frame can still be reached.
            if (y > input.frameHeight) {
                overflow = true;
                shown = firstShown;
            }
            firstShown = false;
        }
        out.shown = shown;
        // Rows without height ("Расчет", "ТекстН") leave their hint no room.
        out.hintShown = shown && rows[i].hasHint && out.hint.height > 0;
        // Overwritten by each shown row, so the last one remains; with none shown the default
        // stays.
        if (shown)
            page.lastVisible = int(i);
    }
    return page;
}

} // namespace kvx::editor::pages
