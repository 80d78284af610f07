/*
 * Turns the text of a cell or field into the form the electronic document holds, and back into the
 * form the pages show. Both directions read the length limit and the number format from the
 * definition store, in the column table or the field table by isTableCell, and cut the text before
 * they look at the format. The way out can record findings in the protocol, while the way back
 * hands one reason to the caller. A value that does not fit is still returned, cut or as typed, so
 * the caller has something to write.
 */
#include "xmldoc/cell_values.h"

#include "frame/numbers.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "xmldoc/findings.h"
#include "xmldoc/row_writer_p.h"

#include <QStringList>

namespace kvx::xmldoc {

namespace {

using frame::isDigitChar;

// «50.01.1.27»: district and area of one or two digits, the zone type 0 to 3 or 30 to 39,
// the zone's number.
bool isZoneNumber(const QString& value)
{
    const QStringList parts = value.split(u'.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 3; ++i)
        if (parts[i].isEmpty() || parts[i].size() > 2)
            return false;
    if (parts[3].isEmpty())
        return false;
    // Each part has to come through the filter unchanged before the type is compared, since the
    // comparison with u'3' goes by character code and a sign sorting below the digits would pass
    // it.
    for (const QString& part : parts)
        if (part != frame::FilterNumberChars(part, 2))
            return false;
    const QString& type = parts[2];
    // «1» passes as a single digit up to 3 and «31» by its leading 3; «4» and «21» fail.
    return type.size() == 1 ? type[0] <= u'3' : type[0] == u'3';
}

QString zoneNumberMessage(const QString& column, const QString& table, const QString& value)
{
    return QStringLiteral("Некорректно заполнено поле ") + quoted(column) + QStringLiteral(" таблицы ") + quoted(table)
           + QStringLiteral(" в разделе ") + quoted(frame::CurrentSectionCaption)
           + QStringLiteral(". Введенное значение ") + quoted(value)
           + QStringLiteral(
               " не соответствует формату кадастрового номера зоны. Формат значения: «Кадастровый номер КО»."
               "«Кадастровый номер КР».«Номер типа зоны».Порядковый номер зоны в данном типе. Типы зоны: 0 - "
               "территория, 1 - ЗОУИТ, 2 - ТЗ, 3 - особая экономическая зона. Если это особая экономическая "
               "зона, то может указыватся код 3, 30,31..39");
}

// A blank that groups the digits of a number («12 345») has a digit on either side.
QString withoutDigitGroupBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The neighbours are looked up in the source text, not in out, so «1 234 567» loses both
        // blanks; a double blank stays, as each of the two has a blank beside it.
        if (text[i] == u' ' && i > 0 && i + 1 < text.size() && isDigitChar(text[i - 1]) && isDigitChar(text[i + 1]))
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

namespace detail {

QString checkCellValue(qint32 index, const QString& value, bool isTableCell, qint32 row,
                       const definitions::DefinitionStore& defs, bool record)
{
    if (value.isEmpty() || value == u"-")
        return value;
    QString result = value;
    bool whole = false;
    // toInt leaves whole false for an empty or non-numeric limit, and the text is then not cut.
    const int maxLength = (isTableCell ? defs.ColumnMaxLength.value(index) : defs.MaxLength.value(index)).toInt(&whole);
    if (whole && maxLength >= 0 && result.size() > maxLength)
        result.truncate(maxLength);
    const QString format = isTableCell ? defs.ColumnNumberFormat.value(index) : defs.NumberFormat.value(index);

    const QString columnId = isTableCell ? defs.ColumnId.value(index) : QString();
    // The captions are for the findings only: looked up when one is told.
    const auto caption = [&] { return isTableCell ? defs.ColumnCaption.value(index) : defs.Caption.value(index); };
    // TableId gives the identifier of the column's table, and that identifier's row in the field
    // table holds the caption.
    const auto tableCaption = [&] {
        return isTableCell ? defs.Caption.value(defs.НомерЗакладки(defs.TableId.value(index))) : QString();
    };
    // The test takes the uncut value, and a failure only adds a finding: the text still goes on to
    // the number handling below.
    if (record && columnId == u"ЗУУчНомерЕГРОКН" && !isZoneNumber(value))
        recordFinding(zoneNumberMessage(caption(), tableCaption(), value), false);

    if (format.isEmpty() || format == u"-2")
        return result; // running numbers are written as typed

    // An empty remainder, or a lone minus, is what counts as a number here.
    const QString rest = frame::FilterNumberChars(result, 1);
    if (rest.isEmpty() || rest == u"-") {
        // «12 345,60» becomes «12345.60»: the last zero survives because the text is edited, not
        // converted.
        if (format == u"-1")
            return withoutDigitGroupBlanks(result).replace(u',', u'.');
        // The length of the format is the number of decimals: with «00» a value of 0.125 comes out
        // as 0.12, the tie going to the even digit.
        const int decimals = int(format.size());
        return frame::formatFixed(frame::roundHalfToEven(frame::numberFromText(result), decimals), decimals);
    }
    // Reached only when the text is no plain number; a designation without a readable number falls
    // through to the finding.
    if (columnId == u"ИРТочка" || columnId == u"ИРТКадастрНомерЗемУч") {
        // A point's designation holds its number: «н5» is point 5.
        const std::optional<double> number =
            frame::readLeadingNumber(frame::FilterNumberChars(result, 0).replace(u',', u'.'));
        if (number)
            return frame::formatNumber(*number);
    }
    // Not a number: written as typed, never as a number made up from it.
    if (record) {
        // Only a table cell's message names a row; the value quoted is the text after the cut.
        const QString place = isTableCell
                                  ? QStringLiteral("Некорректно заполнена таблица ") + quoted(tableCaption())
                                        + QStringLiteral(" в разделе ") + quoted(frame::CurrentSectionCaption)
                                        + QStringLiteral(". Значение ") + quoted(result) + QStringLiteral(" поля ")
                                        + quoted(caption()) + QStringLiteral(" в строке ") + QString::number(row)
                                  : QStringLiteral("Некорректно заполнено поле ") + quoted(caption())
                                        + QStringLiteral(" в разделе ") + quoted(frame::CurrentSectionCaption)
                                        + QStringLiteral(". Значение ") + quoted(result);
        recordFinding(place + QStringLiteral(" не является числом"), false);
    }
    return result;
}

} // namespace detail

QString CheckCellValue(qint32 index, const QString& value, bool isTableCell, qint32 row,
                       const definitions::DefinitionStore& defs)
{
    return detail::checkCellValue(index, value, isTableCell, row, defs, true);
}

QString PageCellValue(qint32 index, const QString& value, bool isTableCell, QString* fault,
                      const definitions::DefinitionStore& defs)
{
    // Cleared first, because the test before the second message takes an empty string to mean that
    // nothing has been reported yet.
    if (fault)
        fault->clear();
    QString result = value;
    bool whole = false;
    const int maxLength = (isTableCell ? defs.ColumnMaxLength.value(index) : defs.MaxLength.value(index)).toInt(&whole);
    if (whole && maxLength >= 0 && result.size() > maxLength) {
        result.truncate(maxLength);
        if (fault)
            *fault = QStringLiteral("значение длиннее %1 символов, в проект записано начало значения").arg(maxLength);
    }
    const QString format = isTableCell ? defs.ColumnNumberFormat.value(index) : defs.NumberFormat.value(index);
    if (format.isEmpty() || format == u"-2" || result.isEmpty() || result == u"-")
        return result;
    const QString rest = frame::FilterNumberChars(result, 1);
    // Only the decimal sign changes, so «12.50» is shown as «12,50».
    if (rest.isEmpty() || rest == u"-")
        return result.replace(u'.', u',');
    // A length message already given stays, so the caller learns of the cut and not of the format.
    if (fault && fault->isEmpty())
        *fault = QStringLiteral("значение не является числом");
    return result;
}

} // namespace kvx::xmldoc
