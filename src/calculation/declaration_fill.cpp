// The declaration filled from the plan: the declaration copy of the selected field takes the
// field pairs of the version from one characteristics copy, which the user chooses when there
// are several; the field-by-field work is the calculated fields' own.
#include "calculation/computations.h"

#include "calculated-fields/declaration.h"
#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/section_keys.h"
#include "frame/commands.h"

namespace kvx::calculation {

using document::Document;

namespace {

using document::sections::Characteristics;

QStringList idList(std::initializer_list<const char16_t*> ids)
{
    QStringList l;
    for (const char16_t* id : ids)
        l << QString::fromUtf16(id);
    return l;
}

} // namespace

// Targets come first, sources second, matched by position: both lists must keep the same length
// and order, so a pair is added or removed in both at once.
std::pair<QStringList, QStringList> declarationFillPairs(int v)
{
    // Eleven pairs. A source may repeat: ДКадНомерКв and ДКадНомерЗдания both read ХКадНомерТип.
    if (v == 6)
        return {idList({u"ДВид", u"ДНазначПом", u"ДВидПом", u"ДТипПом", u"ДПлощадь", u"ДНомКадКварт", u"ДЭтаж",
                        u"Днаимен", u"ДКадНомерПомещения", u"ДКадНомерКв", u"ДКадНомерЗдания"}),
                idList({u"ХВидОбъекта", u"ХНазнЗд", u"ХВидЖилПом", u"ХТидЖилПом", u"ХПлощадьЗд", u"ХКвартал",
                        u"ХНомерЭтаж", u"ХНаимОб", u"ТЛКадНомер", u"ХКадНомерТип", u"ХКадНомерТип"})};
    QStringList targets =
        idList({u"ДКадНомерКв", u"ДКадНомерЗдания", u"ДНазначПом", u"ДВидПом", u"ДПлощадь", u"ДНомКадКварт", u"ДЭтаж"});
    QStringList sources =
        idList({u"ХКадКомната", u"ХКадНомерЗУ", u"ХНазнЗд", u"ХВидЖилПом", u"ХПлощадьЗд", u"ХКвартал", u"ХНомерЭтаж"});
    // Version 3 keeps all seven pairs; any other version reaching here drops ДЭтаж with ХНомерЭтаж
    // and keeps six. The cut is made from the end, so that pair must stay last in both lists.
    if (v != 3) {
        targets.removeLast();
        sources.removeLast();
    }
    return {targets, sources};
}

Outcome fillDeclaration(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const CalculationServices& s = calculationServices();
    // The characteristics copies in tab order.
    const int section = doc.definitions().НомерРаздела(Characteristics);
    // Each item carries the real copy number, not its place in the list: if copy 2 of three is not
    // added, the items hold copies 1 and 3.
    QList<CopyChoiceItem> items;
    if (section >= 0)
        for (int c = 1; c <= std::max(1, doc.sectionCopies().copyCount(section)); ++c)
            if (doc.sectionCopies().added(section, c))
                items.append({document::sectionTabCaption(doc, section, c), c});

    // Stays -1 when no characteristics copy is added; the fill below still runs with it, and the
    // document is still marked modified.
    int sourceCopy = -1;
    if (items.size() == 1) {
        sourceCopy = items.first().copy;
    } else if (items.size() > 1) {
        // The service is needed only for a real choice; without it the computation stops before
        // anything is written.
        if (!s.chooseCharacteristicsCopy) {
            frame::reportNotAvailable(QStringLiteral("Рассчитать из раздела..."));
            return Outcome::Stopped;
        }
        const std::optional<int> chosen = s.chooseCharacteristicsCopy(items);
        if (!chosen)
            return Outcome::Stopped; // cancelled: nothing changes
        sourceCopy = *chosen;
    }
    const auto [targets, sources] = declarationFillPairs(doc.definitions().SchemaVersionCode);
    // The target copy is given by copyBase, the offset of its element codes, but the source by its
    // copy number.
    calculated_fields::FillDeclarationFromPlan(doc, targets, sources, t.copyBase, sourceCopy);
    ctx.markModified();
    return Outcome::Done;
}

} // namespace kvx::calculation
