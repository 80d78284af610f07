#include "editor/fields/table_rounding.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/numbers.h"

#include <algorithm>

namespace kvx::editor::fields {

QString roundedCellText(const QString& text, const QString& format)
{
    // Empty: not rounded. "-2": running numbers, which keep whatever was typed ("5а").
    if (format.isEmpty() || format == QLatin1String("-2"))
        return text;
    if (text.isEmpty() || text == QLatin1String("-"))
        return text;
    QString t = text;
    t.replace(u',', u'.');
    const double value = frame::LeadingNumber(t);
    if (value == 0 || format == QLatin1String("-1"))
        return t;
    // Any other format counts its characters as decimals, as the pattern "0." + format does.
    return frame::formatFixed(value, int(format.size()));
}

namespace {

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
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    if (firstColumnRow >= 0) {
        for (int c = 1; c < grid.cols(); ++c) {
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
    roundRows(*grid, doc, doc.definitions().TableFirstColumnRow.value(document::fieldRowOf(code), -1), firstRow,
              lastRow, rule);
}

CellRounding::CellRounding(const document::Document& doc, int code, CellRoundingRule rule) : rule_(rule)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const int firstColumnRow = d.TableFirstColumnRow.value(document::fieldRowOf(code), -1);
    if (firstColumnRow < 0)
        return;
    for (int j = firstColumnRow; j < d.columnRowCount(); ++j)
        formats_.append(d.ColumnNumberFormat.value(j));
}

bool CellRounding::round(int col, QStringView text, QString& out) const
{
    if (col < 1)
        return false;
    const QString format = formats_.value(col - 1);
    bool changed = false;
    const bool mainRule = rule_ == roundedCellText;
    // Running numbers keep their text under the main editor's rule.
    if (mainRule && !format.isEmpty() && format != QLatin1String("-2") && !text.isEmpty() && text != u"-"
        && text.size() <= 64) {
        // roundedCellText read in place: its commas made points in a buffer of its own.
        char16_t chars[64];
        std::replace_copy(text.utf16(), text.utf16() + text.size(), chars, u',', u'.');
        const QStringView t(chars, text.size());
        const double value = frame::LeadingNumber(t);
        if (value == 0 || format == QLatin1String("-1")) {
            if (text.contains(u',')) {
                out = t.toString();
                changed = true;
            }
        } else if (QString rounded = frame::formatFixed(value, int(format.size())); rounded != text) {
            out = std::move(rounded);
            changed = true;
        }
    } else if (!format.isEmpty() && !(mainRule && format == QLatin1String("-2"))) {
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
