// A declaration holder's values one character per blank cell of the printed form.

#include "calculated-fields/declaration.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"

#include <QDate>

namespace kvx::calculated_fields {

namespace {

// Endings of the cell names, cell 1 at index 0. The list must be at least as long as the largest
// cell count in SplitColumns, now 21.
const char16_t* const BlankCellWords[] = {
    u"Один",       u"Два",         u"Три",        u"Четыре",       u"Пять",         u"Шесть",      u"Семь",
    u"Восемь",     u"Девять",      u"Десять",     u"Одиннадцать",  u"Двенадцать",   u"Тринадцать", u"Четырнадцать",
    u"Пятнадцать", u"Шестнадцать", u"Семнадцать", u"Восемнадцать", u"Девятнадцать", u"Двадцать",   u"ДвадцатьОдин",
};

// `column` serves twice: as the table column to read and as the beginning of the cell names, so
// "ДФЛИндекс" fills "ДФЛИндексОдин" to "ДФЛИндексШесть".
struct SplitColumn {
    bool person;
    const char16_t* column;
    int cells;
};
const SplitColumn SplitColumns[] = {
    {true, u"ДФЛИндекс", 6},    {true, u"ДФЛАдресДом", 4},   {true, u"ДФЛАдресКорп", 2}, {true, u"ДФЛАдресКв", 4},
    {false, u"ДЮЛОГРН", 15},    {false, u"ДЮЛИНН", 14},      {false, u"ДЮЛРН", 21},      {false, u"ДЮЛИндекс", 6},
    {false, u"ДЮЛАдресДом", 4}, {false, u"ДЮЛАдресКорп", 3},
};

// In the order of the characters of a ddMMyyyy text, since the date loop pairs them by index.
const char16_t* const DateSuffixes[] = {u"ЧислоОдин", u"ЧислоДва", u"МесяцОдин", u"МесяцДва",
                                        u"ГодОдин",   u"ГодДва",   u"ГодТри",    u"ГодЧетыре"};

// Reaches the cells of one declaration copy in the calculated-value store: a cell's code is the
// copy's base plus the field's row. For a cell without a code, reading gives an empty text and
// writing does nothing.
class BlankCells {
public:
    BlankCells(document::Document& doc, int copyBase) : doc_(doc), copyBase_(copyBase) {}

    QString text(const QString& id) const
    {
        const int c = code(id);
        return c < 0 ? QString() : doc_.calculatedValues().text(c);
    }
    void set(const QString& id, const QString& text)
    {
        if (const int c = code(id); c >= 0)
            doc_.calculatedValues().setText(c, text);
    }

private:
    // A cell the definitions lack has no code.
    int code(const QString& id) const
    {
        const int row = doc_.definitions().НомерЗакладки(id);
        return row < 0 || copyBase_ < 0 ? -1 : copyBase_ + row;
    }
    document::Document& doc_;
    int copyBase_;
};

} // namespace

// Spreads one row of the person or organisation table over single-character cells. A missing table
// or column reads as empty, and the cells are still written, so nothing from an earlier run stays
// behind.
void SplitDeclarationIntoBlankCells(document::Document& doc, bool isPerson, int tableRow, int copyBase)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const QString table = isPerson ? QStringLiteral("ФизЛицо") : QStringLiteral("ЮрЛицо");
    const int tableField = d.НомерЗакладки(table);
    const document::FlexGrid* g = tableField < 0 ? nullptr : doc.Элемент(copyBase + tableField, 0).grid();
    const auto cell = [&](const QString& column) {
        const int col = d.НомерГрафы(table, column);
        return g && col > 0 ? frame::trimSpaces(g->textMatrix(tableRow, col)) : QString();
    };
    BlankCells cells(doc, copyBase);
    for (const SplitColumn& s : SplitColumns) {
        if (s.person != isPerson)
            continue;
        const QString column = QString::fromUtf16(s.column);
        const QString v = cell(column);
        // Cells past the value's end are left empty; characters past the last cell join it.
        for (int j = 1; j <= std::max<int>(s.cells, int(v.size())); ++j) {
            // Cells within the count are set, not appended to, which also resets the last cell
            // before any overflow is added. In the 4 cells of "ДФЛАдресДом", "12345А" becomes "1",
            // "2", "3" and "45А".
            if (j <= s.cells) {
                cells.set(column + QString::fromUtf16(BlankCellWords[j - 1]),
                          j <= v.size() ? QString(v[j - 1]) : QString());
            } else {
                const QString last = column + QString::fromUtf16(BlankCellWords[s.cells - 1]);
                cells.set(last, cells.text(last) + v[j - 1]);
            }
        }
    }
    // The two date columns below belong to the organisation table only.
    if (isPerson)
        return;
    for (const char16_t* id : {u"ДЮЛДата", u"ДЮЛДатаРег"}) {
        const QString column = QString::fromUtf16(id);
        const QString v = cell(column);
        QString date;
        if (!v.isEmpty() && v != u"-") {
            // The date is parsed from its year-first form and written day first: 2024-03-05
            // becomes "05032024", so the cells read 0, 5, 0, 3, 2, 0, 2, 4.
            const QDate day = QDate::fromString(frame::NormalizeDate(v), QStringLiteral("yyyy-MM-dd"));
            // A text that is no date keeps the dashes.
            date = day.isValid() ? day.toString(QStringLiteral("ddMMyyyy")) : QString();
        }
        // All eight cells are written either way. Unlike the columns above, a missing date fills
        // them with dashes rather than leaving them empty.
        for (int k = 0; k < 8; ++k)
            cells.set(column + QString::fromUtf16(DateSuffixes[k]),
                      date.isEmpty() ? QStringLiteral("-") : date.mid(k, 1));
    }
}

} // namespace kvx::calculated_fields
