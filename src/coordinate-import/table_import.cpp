#include "coordinate-import/table_import.h"

#include "frame/numbers.h"

namespace kvx::coordinate_import {

using platform::OfficeCell;
using platform::OfficeTable;
using platform::OfficeTableResult;

namespace {

// The whole number a box holds as the dialog reads it (0 when it holds none).
int boxNumber(const QString& text)
{
    const double v = frame::roundHalfToEven(frame::LeadingNumber(text));
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : int(v);
}

bool outsideRows(const QString& text)
{
    const double v = frame::LeadingNumber(text);
    return v == 0 || v > 65536;
}

QString cellText(const OfficeCell& cell)
{
    if (cell.kind == OfficeCell::Kind::Number)
        return frame::formatNumber(cell.number);
    return cell.text;
}

bool isEmptyCell(const OfficeCell& cell)
{
    return cell.kind == OfficeCell::Kind::Empty || (cell.kind == OfficeCell::Kind::Text && cell.text.isEmpty());
}

// Word keeps a paragraph mark and an end-of-cell mark in a cell's text.
QString designationText(const OfficeCell& cell)
{
    QString text = cellText(cell);
    text.remove(QChar(13));
    text.remove(QChar(7));
    return text;
}

} // namespace

TableDialogCheck checkTableDialog(const TableDialogInput& input, const TableImportSettings& previous)
{
    TableDialogCheck check;
    check.settings = previous;
    auto fail = [&](const char16_t* text) {
        check.message = QString::fromUtf16(text);
        return check;
    };
    if (input.FromWord) {
        if (frame::LeadingNumber(input.Columns[0]) == 0)
            return fail(u"Не выбран столбец для ввода координаты X.");
        if (frame::LeadingNumber(input.Columns[1]) == 0)
            return fail(u"Не выбран столбец для ввода координаты Y.");
    } else {
        const QString x = input.Columns[0].trimmed(), y = input.Columns[1].trimmed(), name = input.Columns[2].trimmed();
        if (x.isEmpty())
            return fail(u"Не выбран столбец для ввода координаты X.");
        if (y.isEmpty())
            return fail(u"Не выбран столбец для ввода координаты Y.");
        if (x.size() > 2)
            return fail(u"Некорректное наименование столбца для ввода координаты X.");
        if (y.size() > 2)
            return fail(u"Некорректное наименование столбца для ввода координаты Y.");
        if (name.size() > 2)
            return fail(u"Некорректное наименование столбца для ввода наименований точек.");
        if (x == y)
            return fail(u"Столбцы для ввода координат X и Y совпадают.");
    }
    if (outsideRows(input.StartRow))
        return fail(u"Некорректный номер начальной строки.");
    if (!input.ToTableEnd) {
        if (outsideRows(input.EndRow))
            return fail(u"Некорректный номер конечной строки.");
        if (frame::LeadingNumber(input.StartRow) > frame::LeadingNumber(input.EndRow))
            return fail(u"Номер конечной строки меньше, чем номер начальной строки.");
    }
    for (int i = 0; i < 3; ++i) {
        if (input.FromWord)
            check.settings.ColumnNumber[i] = boxNumber(input.Columns[i]);
        else
            check.settings.ColumnLetter[i] = input.Columns[i];
    }
    check.settings.StartRow = boxNumber(input.StartRow);
    check.settings.EndRow = boxNumber(input.EndRow);
    check.settings.ToTableEnd = input.ToTableEnd;
    return check;
}

int columnOfLetters(QStringView letters)
{
    letters = letters.trimmed();
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        column = column * 26 + (u - u'A' + 1);
    }
    return column;
}

std::optional<double> cellNumber(const OfficeCell& cell)
{
    if (cell.kind == OfficeCell::Kind::Number)
        return readCoordinate(cell.number);
    if (cell.kind == OfficeCell::Kind::Empty)
        return std::nullopt;
    // Word keeps its paragraph and end-of-cell marks in a cell's text.
    QString text = cell.text;
    text.remove(QChar(13));
    text.remove(QChar(7));
    return readCoordinate(text);
}

namespace {

// A row of the range that gives no point although it holds something (a header, "X", "nan")
// is counted by its number, its filled cells standing for its text.
void skipRow(TableReadResult& result, const OfficeTable& table, int row)
{
    QStringList texts;
    for (int c = 1; c <= table.columnCount() && texts.size() < 8; ++c)
        if (const OfficeCell& cell = table.cell(row, c); !isEmptyCell(cell))
            texts << designationText(cell);
    if (!texts.isEmpty())
        result.list.skipped.add(row, texts.join(u' '));
}

} // namespace

TableReadResult readWordTable(const OfficeTableResult& document, TableImportSettings& settings)
{
    TableReadResult result;
    if (document.status != OfficeTableResult::Status::Ok) {
        if (document.status == OfficeTableResult::Status::NoTable)
            result.message = QStringLiteral("В данном документе нет таблиц.");
        return result;
    }
    const OfficeTable& table = document.table;
    if (table.rowCount() < settings.StartRow) {
        result.message = QStringLiteral("Номер начальной строки больше общего количества строк в таблице.");
        return result;
    }
    if (settings.ColumnNumber[0] > table.columnCount()) {
        result.message = QStringLiteral("Номер столбца X больше количества столбцов в таблице.");
        return result;
    }
    if (settings.ColumnNumber[1] > table.columnCount()) {
        result.message = QStringLiteral("Номер столбца Y больше количества столбцов в таблице.");
        return result;
    }
    if (settings.EndRow > table.rowCount())
        settings.EndRow = table.rowCount();
    const int last = settings.ToTableEnd ? table.rowCount() : settings.EndRow;
    for (int r = std::max(1, settings.StartRow); r <= last; ++r) {
        const std::optional<double> x = cellNumber(table.cell(r, settings.ColumnNumber[0]));
        const std::optional<double> y = cellNumber(table.cell(r, settings.ColumnNumber[1]));
        if (!x || !y) {
            skipRow(result, table, r);
            continue;
        }
        drawing::PointRecord p;
        if (settings.ColumnNumber[2] > 0)
            p.Designation = designationText(table.cell(r, settings.ColumnNumber[2]));
        p.X = *x;
        p.Y = *y;
        result.list.points.push_back(std::move(p));
    }
    return result;
}

TableReadResult readExcelSheet(const OfficeTable& sheet, const TableImportSettings& settings)
{
    TableReadResult result;
    const int xColumn = columnOfLetters(settings.ColumnLetter[0]);
    const int yColumn = columnOfLetters(settings.ColumnLetter[1]);
    const int nameColumn = columnOfLetters(settings.ColumnLetter[2]);
    const bool hasName = !settings.ColumnLetter[2].trimmed().isEmpty();
    // Reading to the first empty row stops at the sheet's end at the latest.
    const int last =
        settings.ToTableEnd ? sheet.rowCount() + 1 : std::min(settings.EndRow, platform::OfficeTables::MaxRows);
    for (int r = std::max(1, settings.StartRow); r <= last; ++r) {
        const OfficeCell& yCell = sheet.cell(r, yColumn);
        const bool blank = isEmptyCell(yCell) && (!hasName || isEmptyCell(sheet.cell(r, nameColumn)));
        if (blank) {
            if (settings.ToTableEnd)
                break;
            continue;
        }
        const std::optional<double> x = cellNumber(sheet.cell(r, xColumn));
        const std::optional<double> y = cellNumber(yCell);
        if (!x || !y) {
            skipRow(result, sheet, r);
            continue;
        }
        drawing::PointRecord p;
        if (hasName)
            p.Designation = cellText(sheet.cell(r, nameColumn));
        p.X = *x;
        p.Y = *y;
        result.list.points.push_back(std::move(p));
    }
    return result;
}

QString tableFileFailure(OfficeTableResult::Status status, bool fromWord)
{
    using Status = OfficeTableResult::Status;
    switch (status) {
    case Status::Ok: return {};
    case Status::NoTable: return fromWord ? QString() : QStringLiteral("В книге нет ни одного листа.");
    case Status::NoConverter:
        return fromWord
                   ? QStringLiteral("Для импорта из документов Microsoft Word (*.doc) нужна программа LibreOffice "
                                    "Writer. Установите пакет libreoffice-writer-nogui и повторите импорт.")
                   : QStringLiteral("Для импорта из книг Microsoft Excel (*.xls) нужна программа LibreOffice Calc. "
                                    "Установите пакет libreoffice-calc-nogui и повторите импорт.");
    case Status::NotDocument:
        return fromWord
                   ? QStringLiteral("Файл не является документом Microsoft Word (*.doc, *.docx): импорт из него не "
                                    "выполнен.")
                   : QStringLiteral("Файл не является книгой Microsoft Excel (*.xls, *.xlsx): импорт из него не "
                                    "выполнен.");
    case Status::Unreadable: break;
    }
    return fromWord
               ? QStringLiteral("Файл не удалось прочитать: он поврежден или не является документом Microsoft Word.")
               : QStringLiteral("Файл не удалось прочитать: он поврежден или не является книгой Microsoft Excel.");
}

} // namespace kvx::coordinate_import
