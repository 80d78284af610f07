/*
 * Joins guidance rows with captions from the definition tables into ready hint texts. fieldHint
 * and columnHint turn a row number into an id, look it up with найтиПодсказку and put the caption
 * on top, while sectionOverviewHint walks the guidance rows itself. The store is only read, and an
 * empty string means "no hint" until hintPanelText replaces it with a fixed phrase.
 */
#include "definitions/field_hints.h"

#include "definitions/definition_store.h"

namespace kvx::definitions {
namespace {

const QString HintIndent = QStringLiteral("    ");
const QString HintLineBreak = QStringLiteral("\r\n");

} // namespace

QString найтиПодсказку(const DefinitionStore& defs, const QString& id)
{
    const qsizetype i = defs.HintFieldId.indexOf(id);
    return i < 0 ? QString() : defs.HintText.value(i);
}

QString sectionOverviewHint(const DefinitionStore& defs, const QString& sectionKey)
{
    QString s;
    // The qualified call counts guidance rows; the store also carries the columns of the field and
    // column tables.
    for (int i = 0; i < defs.GuidanceTextTable::rowCount(); ++i) {
        if (defs.HintSectionKey.value(i) != sectionKey)
            continue;
        const QString id = defs.HintFieldId.value(i);
        const QString text = defs.HintText.value(i);
        if (id.isEmpty()) {
            if (!text.isEmpty())
                s += HintIndent + text;
            continue;
        }
        // The gap goes before an entry, so the text neither starts nor ends with empty lines.
        if (!s.isEmpty())
            s += HintLineBreak + HintLineBreak;
        s += QStringLiteral("# ");
        // An id that is no field row is taken as a table and named by the guidance row's own
        // heading.
        const int row = defs.НомерЗакладки(id);
        if (row >= 0)
            s += defs.Caption.value(row) + HintLineBreak;
        else
            s += QStringLiteral("Таблица: ") + defs.HintHeading.value(i) + HintLineBreak;
        s += HintIndent + text;
    }
    return s;
}

QString fieldHint(const DefinitionStore& defs, int fieldRow, const QString& caption)
{
    const QString t = найтиПодсказку(defs, defs.FieldId.value(fieldRow));
    return t.isEmpty() ? QString() : caption + HintLineBreak + HintIndent + t;
}

QString fieldPanelHint(const DefinitionStore& defs, int fieldRow, const QString& caption)
{
    const QString guidance = fieldHint(defs, fieldRow, caption);
    if (!guidance.isEmpty())
        return guidance;
    // Without guidance the field still says what its definition's short hint says.
    const QString hint = defs.Hint.value(fieldRow).trimmed();
    return hint.isEmpty() ? QString() : caption + HintLineBreak + HintIndent + hint;
}

QString columnHint(const DefinitionStore& defs, int tableRow, int gridColumn)
{
    const int first = defs.НомерНачальныйТаблицы(defs.FieldId.value(tableRow));
    if (first < 0 || gridColumn < 1)
        return {};
    // Grid columns count from 1: with first = 40, grid column 3 is row 42. Past the table's last
    // column this lands in the next table's rows, which the TableId comparison below rejects.
    const int columnRow = first + gridColumn - 1;
    if (columnRow >= defs.columnRowCount()
        || defs.TableId.value(columnRow).compare(defs.FieldId.value(tableRow), Qt::CaseInsensitive) != 0)
        return {};
    const QString t = найтиПодсказку(defs, defs.ColumnId.value(columnRow));
    if (t.isEmpty())
        return {};
    return QStringLiteral("Таблица: ") + defs.Caption.value(tableRow) + QStringLiteral(" - ")
           + defs.ColumnCaption.value(columnRow) + HintLineBreak + HintIndent + t;
}

QString hintPanelText(const QString& hint)
{
    if (hint.isEmpty())
        return QStringLiteral("Подсказка не найдена.");
    // Line breaks of any form count once, so no stray CR is left before the new CR LF.
    QString s = hint;
    // CR LF must shrink to LF before lone CRs are converted, or each pair would count as two
    // breaks. "a\r\nb\rc" becomes "a\nb\nc", then three lines with the second and third indented.
    s.replace(HintLineBreak, QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(u'\n', HintLineBreak + HintIndent);
    s.remove(u'\t');
    return s;
}

} // namespace kvx::definitions
