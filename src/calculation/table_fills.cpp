// Tables filled from the first column of a twin table (the act's document lists, the object
// lists of the source data and the characteristics) and the plan-file tables numbered from
// their position tables.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"

#include <QSet>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;
using platform::Answer;

// Appends the source's cleaned first-column values in row order. Values are not compared with
// those already in the target, so when its rows are kept a repeated value appears twice.
Outcome mergeActLists(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    const QString sourceId =
        t.fieldId == u"АктСДПриложения" ? QStringLiteral("АктИДДокументы") : QStringLiteral("АктСДПриложения");
    const FlexGrid* source = gridOf(doc, doc.definitions().НомерЗакладки(sourceId), t.copyBase);
    hideCellEditors();
    if (!target || !source)
        return Outcome::Done;
    bool asked = false;
    bool appended = false;
    const int rows = source->rows();
    for (int r = 1; r < rows; ++r) {
        const QString v = frame::CleanCellText(source->textMatrix(r, 1), false);
        if (v.isEmpty() || v == u"-")
            continue;
        // The question waits for the first usable value: a source holding only empty or "-" cells
        // neither asks nor clears anything.
        if (!asked) {
            asked = true;
            if (!clearOrKeep(doc, *target, tableFillText(doc, t.fieldRow), ctx))
                return Outcome::Stopped;
        }
        appendToFirstColumn(*target, v);
        appended = true;
    }
    // A confirmed question is followed by an append in the same pass, so this test also covers a
    // target that was cleared.
    if (appended) {
        document::NumberGridRows(*target, doc);
        ctx.markModified();
    }
    return Outcome::Done;
}

// Collects values from the added copies of the source section, leaving out those already present.
// Unlike the act's lists, the question comes before the source is read.
Outcome mergeObjectLists(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!target)
        return Outcome::Done;
    if (!clearOrKeep(doc, *target, tableFillText(doc, t.fieldRow), ctx))
        return Outcome::Stopped;
    const bool fromCharacteristics = t.fieldId == u"ИДпомещения";
    const int section =
        d.НомерРаздела(fromCharacteristics ? document::sections::Characteristics : document::sections::Source);
    const int sourceRow =
        d.НомерЗакладки(fromCharacteristics ? QStringLiteral("ХИДпомещения") : QStringLiteral("ИДпомещения"));

    // Values compared whole and exactly, as written after cleaning.
    QSet<QString> seen;
    // Filled after the clear-or-keep question, so that only values still in the target block new
    // ones.
    for (int r = 1; r < target->rows(); ++r)
        if (const QString v = frame::CleanCellText(target->textMatrix(r, 1), true); !v.isEmpty())
            seen.insert(v);

    bool appended = false;
    // The characteristics are searched through all possible copies, the source data only in copy
    // 1. A sourceRow below zero skips the loop, and nothing is appended.
    const int lastCopy = fromCharacteristics ? document::SectionCopyTables::MaxCopies : 1;
    for (int c = 1; c <= lastCopy && sourceRow >= 0; ++c) {
        if (!doc.sectionCopies().added(section, c))
            continue;
        const FlexGrid* source = gridOf(doc, sourceRow, document::elementCode(c, 0));
        if (!source || document::IsGridEmpty(source))
            continue;
        for (int r = 1; r < source->rows(); ++r) {
            const QString v = frame::CleanCellText(source->textMatrix(r, 1), true);
            if (v.isEmpty() || seen.contains(v))
                continue;
            // Recording the value at once also removes repeats within one source table and between
            // copies: with "A" kept, sources "A", "B", "B" add a single "B".
            seen.insert(v);
            appendToFirstColumn(*target, v);
            appended = true;
        }
    }
    return finishAppendedList(doc, *target, appended, ctx);
}

// Writes the row numbers of the position table into the first column of the plan-file table. The
// source's cells are not read, only its row count matters: 4 rows, heading included, give 1, 2 and
// 3.
Outcome numberPlanFiles(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const QString sourceId = t.fieldId == u"ЧастиФ" ? QStringLiteral("ЧастиП") : QStringLiteral("ХарактеристикиП");
    const FlexGrid* source = gridOf(doc, doc.definitions().НомерЗакладки(sourceId), t.copyBase);
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!target)
        return Outcome::Done;
    const QString question = QStringLiteral(
        "Таблица файлов планов не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", отменить "
        "расчет - \"Отмена\".");
    if (!clearOrKeep(doc, *target, question, ctx))
        return Outcome::Stopped;
    hideCellEditors();
    if (!source)
        return Outcome::Done;
    for (int j = 1; j < source->rows(); ++j) {
        const QString last = target->textMatrix(target->rows() - 1, 1);
        // A last row whose first cell is empty or "-" is reused, otherwise one is added. The check
        // runs again for each number, since the number just written fills the last row and the
        // next one needs its own.
        if (!last.isEmpty() && last != u"-")
            target->setRows(target->rows() + 1);
        target->setTextMatrix(target->rows() - 1, 1, QString::number(j));
    }
    // Runs once the rows are in place, so that the added ones are numbered too.
    document::NumberGridRows(*target, doc);
    ctx.markModified();
    return Outcome::Done;
}

} // namespace kvx::calculation
