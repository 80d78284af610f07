// Single fields copied from elsewhere in the project: the premises' number between the title
// and the characteristics, the act's object number and address, the act's engineer fields.
#include "calculation/computations.h"

#include "calculated-fields/act_engineer.h"
#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"

namespace kvx::calculation {

using document::Document;

namespace {

// The text of a field in the first copy of its section ("Расчет" fields: the stored text).
QString firstCopyText(Document& doc, const QString& fieldId)
{
    const int row = doc.definitions().НомерЗакладки(fieldId);
    return row < 0 ? QString() : doc.Элемент(row, 0).text();
}

bool absent(const QString& text)
{
    return text.isEmpty() || text == u"-";
}

} // namespace

Outcome copyPremisesNumber(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const QString source = t.fieldId == u"ТЛКадНомер" ? QStringLiteral("ХКадНомер") : QStringLiteral("ТЛКадНомер");
    doc.Элемент(t.code, 0).setText(firstCopyText(doc, source));
    ctx.markModified();
    return Outcome::Done;
}

Outcome copyActObject(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const bool number = t.fieldId == u"АктКадастровый";
    const QString cleaned = frame::CleanCellText(
        firstCopyText(doc, number ? QStringLiteral("ТЛКадНомер") : QStringLiteral("ХАдресЗд")), false);
    QString text = cleaned;
    if (absent(cleaned))
        text = number ? firstCopyText(doc, QStringLiteral("ХКадНомер")) : QString();
    doc.Элемент(t.code, 0).setText(text);
    ctx.markModified();
    return Outcome::Done;
}

Outcome copyActEngineer(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    calculated_fields::ComputeCalculatedFields(doc, {.actEngineerPass = true});
    const definitions::DefinitionStore& d = doc.definitions();
    bool changed = false;
    for (const calculated_fields::ActEngineerPair& p : calculated_fields::actEngineerPairs(doc)) {
        const document::ElementHandle h = doc.Элемент(t.copyBase + d.НомерЗакладки(p.act), 0);
        const QString text = frame::CleanCellText(firstCopyText(doc, p.title), false);
        // An engineer detail not entered leaves what the act holds.
        if (absent(text) || h.text() == text)
            continue;
        changed = h.setText(text) || changed;
    }
    if (changed)
        ctx.markModified();
    return Outcome::Done;
}

} // namespace kvx::calculation
