/*
 * Brings the cells of a table into the form their column's number format asks for and reduces
 * cells of dashes to one dash. A whole field, a range of its rows and a bare grid all end in
 * roundRows, which runs the number pass before the dash pass. CellRounding copies the formats once
 * and applies the same two steps to a single text without touching a grid. Both ways take the
 * rounding rule as a function pointer.
 */
#include "editor/fields/table_rounding.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/numbers.h"

#include <QVarLengthArray>

#include <algorithm>

namespace kvx::editor::fields {

namespace {

// roundedCellText's rule read in place: true with the rounded text in `out`, false when the
// text stays as it is. Every new cell of a long import passes here.
bool roundedInPlace(QStringView text, QStringView format, QString& out)
{
    // Empty: not rounded. "-2": running numbers, which keep whatever was typed ("5а").
    if (format.isEmpty() || format == u"-2" || text.isEmpty() || text == u"-")
        return false;
    // A copy with points for commas, so that "1,25" is read as 1.25. The view t points into it,
    // and up to 64 characters need no heap.
    QVarLengthArray<char16_t, 64> chars(text.utf16(), text.utf16() + text.size());
    std::replace(chars.begin(), chars.end(), u',', u'.');
    const QStringView t(chars.data(), chars.size());
    const double value = frame::LeadingNumber(t);
    // A value of 0 means a real zero or a text without a number, and neither gets decimals: "0,0"
    // with format "00" becomes "0.0".
    if (value == 0 || format == u"-1") {
        if (!text.contains(u','))
            return false;
        out = t.toString();
        return true;
    }
    // Any other format counts its characters as decimals, as the pattern "0." + format does.
    QString rounded = frame::formatFixed(value, int(format.size()));
    // The result is built from the value alone: with format "00", "3,14159" gives "3.14", and
    // whatever followed the number is dropped. Rounding "3.14" again changes nothing.
    if (rounded == text)
        return false;
    out = std::move(rounded);
    return true;
}

} // namespace

QString roundedCellText(const QString& text, const QString& format)
{
    QString out;
    return roundedInPlace(text, format, out) ? out : text;
}

namespace {

// After trimming, "- -" with a line break behind it passes; a blank text fails because no dash was
// seen, and so does a tab between two dashes.
bool isDash(QStringView text)
{
    // The text trimmed of white space (line breaks included), read in place: every table
    // cell passes here after each commit.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    bool dash = false;
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == u'-')
            dash = true;
        else if (text[i] != u' ')
            return false;
    }
    return dash;
}

} // namespace

bool isDashCell(const QString& text)
{
    return isDash(text);
}

namespace {

void roundRows(document::FlexGrid& grid, const document::Document& doc, int firstColumnRow, int firstRow, int lastRow,
               CellRoundingRule rule)
{
    const definitions::DefinitionStore& d = doc.definitions();
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.rows() - 1);
    // The earlier state is restored at the end, so a caller that had switched redrawing off keeps
    // it off.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    if (firstColumnRow >= 0) {
        for (int c = 1; c < grid.cols(); ++c) {
            // With firstColumnRow 12, grid column 3 takes entry 12 + 3 - 1 = 14.
            const int j = firstColumnRow + c - 1;
            if (j >= d.columnRowCount())
                break;
            const QString format = d.ColumnNumberFormat.value(j);
            if (format.isEmpty())
                continue;
            for (int r = firstRow; r <= lastRow; ++r) {
                const QString t = grid.textMatrix(r, c);
                const QString rounded = rule(t, format);
                if (rounded != t)
                    grid.setTextMatrix(r, c, rounded);
            }
        }
    }
    // The cells are read again here, so dashes that the rule itself produced are caught too.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c < grid.cols(); ++c) {
            const QString t = grid.textMatrix(r, c);
            if (t != QLatin1String("-") && isDashCell(t))
                grid.setTextMatrix(r, c, QStringLiteral("-"));
        }
    grid.setRedraw(redraw);
}

} // namespace

void roundTable(document::FlexGrid& grid, const document::Document& doc, int firstColumnRow, CellRoundingRule rule)
{
    roundRows(grid, doc, firstColumnRow, 1, grid.rows() - 1, rule);
}

void roundTableRows(document::Document& doc, int code, int firstRow, int lastRow, CellRoundingRule rule)
{
    document::FlexGrid* grid = doc.Элемент(code, 0).grid();
    if (!grid)
        return;
    // A field without an entry gives -1, which skips the number pass and leaves the dash pass.
    roundRows(*grid, doc, doc.definitions().TableFirstColumnRow.value(document::fieldRowOf(code), -1), firstRow,
              lastRow, rule);
}

CellRounding::CellRounding(const document::Document& doc, int code, CellRoundingRule rule) : rule_(rule)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const int firstColumnRow = d.TableFirstColumnRow.value(document::fieldRowOf(code), -1);
    if (firstColumnRow < 0)
        return;
    // Later changes of the definitions do not reach this copy.
    for (int j = firstColumnRow; j < d.columnRowCount(); ++j)
        formats_.append(d.ColumnNumberFormat.value(j));
}

bool CellRounding::round(int col, QStringView text, QString& out) const
{
    if (col < 1)
        return false;
    // Past the end of the list value() gives an empty format, which leaves the dash step alone.
    const QString format = formats_.value(col - 1);
    bool changed = false;
    // The default rule is recognised by its address and works on the view directly; another rule
    // needs a QString and is not called for an empty format.
    if (rule_ == roundedCellText) {
        changed = roundedInPlace(text, format, out);
    } else if (!format.isEmpty()) {
        const QString t = text.toString();
        QString rounded = rule_(t, format);
        if (rounded != t) {
            out = std::move(rounded);
            changed = true;
        }
    }
    const QStringView now = changed ? QStringView(out) : text;
    if (now != QLatin1String("-") && isDash(now)) {
        out = QStringLiteral("-");
        return true;
    }
    return changed;
}

void округлениеТаблиц(document::Document& doc, int code, CellRoundingRule rule)
{
    document::FlexGrid* grid = doc.Элемент(code, 0).grid();
    if (!grid)
        return;
    const int row = document::fieldRowOf(code);
    roundTable(*grid, doc, doc.definitions().TableFirstColumnRow.value(row, -1), rule);
}

} // namespace kvx::editor::fields
