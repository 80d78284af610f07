// The coordinate-system table of the source data from the coordinate systems the location
// copies name, each described from the remembered list of the table's first column.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"

#include <QSet>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;

namespace {

// Names are compared whole, without regard to letter case.
QString nameKey(const QString& name)
{
    return name.toCaseFolded();
}

// The text after the first "|" of the first item that is the name followed by " |".
std::optional<QString> descriptionOf(const QStringList& pickList, const QString& name)
{
    const QString head = name + QStringLiteral(" |");
    for (const QString& item : pickList)
        if (item.startsWith(head, Qt::CaseInsensitive))
            return item.mid(item.indexOf(u'|') + 1).trimmed();
    return std::nullopt;
}

} // namespace

Outcome listCoordinateSystems(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!target)
        return Outcome::Done;
    if (!clearOrKeep(doc, *target, tableFillText(doc, t.fieldRow), ctx))
        return Outcome::Stopped;
    hideCellEditors();

    QStringList pickList;
    const int firstColumn = d.НомерНачальныйТаблицы(t.fieldId);
    if (firstColumn >= 0 && calculationServices().columnPickList)
        pickList = calculationServices().columnPickList(firstColumn);

    QSet<QString> listed;
    for (int r = 1; r < target->rows(); ++r)
        if (const QString v = frame::CleanCellText(target->textMatrix(r, 1), true); !v.isEmpty())
            listed.insert(nameKey(v));

    bool appended = false;
    bool named = false;
    const int section = d.НомерРаздела(document::sections::Location);
    const int systemRow = d.НомерЗакладки(QStringLiteral("МСистемаКоординат"));
    for (int c : doc.sectionCopies().addedCopies(section)) {
        if (systemRow < 0)
            break;
        const QString v = frame::CleanCellText(doc.Элемент(document::elementCode(c, systemRow)).text(), true);
        if (v.isEmpty())
            continue;
        named = true;
        if (listed.contains(nameKey(v)))
            continue;
        listed.insert(nameKey(v));
        appendToFirstColumn(*target, v);
        if (const std::optional<QString> description = descriptionOf(pickList, v))
            target->setTextMatrix(target->rows() - 1, 2, *description);
        appended = true;
    }
    if (!appended) {
        // Nothing to add: the user is told why the table stays as it was.
        ctx.prompts.information(named ? NoNewCoordinateSystemText : NoCoordinateSystemText);
    }
    return finishAppendedList(doc, *target, appended, ctx);
}

} // namespace kvx::calculation
