/*
 * Builds hint texts from the definition store's parallel lists, where one index describes one
 * hint. Section, field and column hints each assemble a heading and an indented body, and the
 * latter two find their text through найтиПодсказку. A missing hint is an empty string up to
 * hintPanelText, which turns it into a visible message and prepares line breaks for display.
 */
#include "mainwindow/field_hints.h"

#include "definitions/definition_store.h"

namespace kvx::mainwindow {
namespace {

const QString Indent = QStringLiteral("    ");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString найтиПодсказку(const definitions::DefinitionStore& defs, const QString& id)
{
    // The first row with this id wins, and the comparison is case-sensitive.
    const qsizetype i = defs.HintFieldId.indexOf(id);
    return i < 0 ? QString() : defs.HintText.value(i);
}

QString sectionOverviewHint(const definitions::DefinitionStore& defs, const QString& sectionKey)
{
    QString s;
    for (int i = 0; i < defs.GuidanceTextTable::rowCount(); ++i) {
        if (defs.HintSectionKey.value(i) != sectionKey)
            continue;
        const QString id = defs.HintFieldId.value(i);
        const QString text = defs.HintText.value(i);
        // A row without a field id is text about the section itself: it is added without heading
        // or blank line, and skipped if empty.
        if (id.isEmpty()) {
            if (!text.isEmpty())
                s += Indent + text;
            continue;
        }
        if (!s.isEmpty())
            s += CrLf + CrLf;
        s += QStringLiteral("# ");
        // An id that НомерЗакладки finds is headed by that row's caption; a negative result means
        // the row is treated as a table, with the heading stored beside the hint.
        const int row = defs.НомерЗакладки(id);
        if (row >= 0)
            s += defs.Caption.value(row) + CrLf;
        else
            s += QStringLiteral("Таблица: ") + defs.HintHeading.value(i) + CrLf;
        s += Indent + text;
    }
    return s;
}

QString fieldHint(const definitions::DefinitionStore& defs, int fieldRow, const QString& caption)
{
    const QString t = найтиПодсказку(defs, defs.FieldId.value(fieldRow));
    return t.isEmpty() ? QString() : caption + CrLf + Indent + t;
}

QString columnHint(const definitions::DefinitionStore& defs, int tableRow, int gridColumn)
{
    const int first = defs.НомерНачальныйТаблицы(defs.FieldId.value(tableRow));
    if (first < 0 || gridColumn < 1)
        return {};
    // A table's columns lie in consecutive rows and gridColumn counts from 1: with `first` at 10,
    // column 3 is row 12.
    const int columnRow = first + gridColumn - 1;
    // A column number past the table's end would land in the next table's rows, or beyond the
    // list; both give an empty hint.
    if (columnRow >= defs.columnRowCount() || defs.TableId.value(columnRow).compare(defs.FieldId.value(tableRow), Qt::CaseInsensitive) != 0)
        return {};
    const QString t = найтиПодсказку(defs, defs.ColumnId.value(columnRow));
    if (t.isEmpty())
        return {};
    return QStringLiteral("Таблица: ") + defs.Caption.value(tableRow) + QStringLiteral(" - ") +
           defs.ColumnCaption.value(columnRow) + CrLf + Indent + t;
}

QString hintPanelText(const QString& hint)
{
    if (hint.isEmpty())
        return QStringLiteral("Подсказка не найдена.");
    // Line breaks of any form count once, so no stray CR is left before the new CR LF.
    QString s = hint;
    s.replace(CrLf, QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    // The indent goes after each break, so the first line keeps its own start: "a\r\nb" becomes
    // "a\nb" and then "a", CR LF, four spaces, "b".
    s.replace(u'\n', CrLf + Indent);
    s.remove(u'\t');
    return s;
}

} // namespace kvx::mainwindow
