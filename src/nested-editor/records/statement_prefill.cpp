#include "nested-editor/records/statement_prefill.h"

#include "document/document.h"
#include "document/element_codes.h"
#include "nested-editor/nested_record.h"

#include <optional>

namespace kvx::nested_editor::records {

namespace {

// The plan field each box of the record of changes speaks of; none for the parts (their
// section decides) and the owner's address (never touched).
struct ChangeBox {
    const char16_t* box;
    const char16_t* planField;
};
const ChangeBox ChangeBoxes[] = {
    {u"Flat/chArea", u"ХПлощадьЗд"},
    {u"Flat/chAddress", u"ЧАдресXML"},
    {u"Flat/chAssignation", u"ХНазнЗд"},
    {u"Flat/chLocation", u"НомерБезЭтажаXML"},
    {u"Flat/chLevel", u"НомерБезЭтажаXML"},
    {u"Flat/chParentCadastralNumber", u"ХКадНомерЗУ"},
    {u"Flat/chTypeAccommodations", u"ХВидЖилПом"},
};

const QString PartsBox = QStringLiteral("Flat/chParts");

QString planFieldOf(const QString& box)
{
    for (const ChangeBox& c : ChangeBoxes)
        if (box == QStringView(c.box))
            return QString::fromUtf16(c.planField);
    return {};
}

// A value the plan does not give: empty or exactly "-", as it stands.
bool givesNoValue(const QString& value)
{
    return value.isEmpty() || value == u"-";
}

// The value of a plan field in a copy; none when the plan's generation has no such field.
std::optional<QString> planValue(document::Document& plan, const QString& id, int copy)
{
    const int row = plan.definitions().НомерЗакладки(id);
    if (row < 0)
        return std::nullopt;
    return plan.Элемент(document::elementCode(copy, row), 0).text();
}

// The lowest added copy of a plan section, 0 when none is (or the section is not in the set).
int firstAddedCopy(document::Document& plan, const QString& key)
{
    const QList<int> copies = plan.sectionCopies().addedCopies(plan.definitions().НомерРаздела(key));
    return copies.isEmpty() ? 0 : copies.first();
}

void untick(NestedRecord& record, int row)
{
    if (row >= 0)
        record.Элемент(row, 0).setChecked(false);
}

void fillStatementKind(NestedRecord& record, document::Document& plan)
{
    const int type = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    const std::optional<QString> number = planValue(plan, QStringLiteral("ТЛКадНомер"), 1);
    if (type < 0 || !number)
        return;
    record.Элемент(type, 0).setText(givesNoValue(*number) ? QStringLiteral("Постановка на учет")
                                                          : QStringLiteral("Учет изменений"));
}

void fillChanges(NestedRecord& record, document::Document& plan)
{
    const int characteristics = firstAddedCopy(plan, QStringLiteral("Характеристики"));
    const int parts = firstAddedCopy(plan, QStringLiteral("Части"));
    if (characteristics == 0 && parts == 0)
        return;
    if (parts == 0)
        untick(record, record.НомерЗакладки(PartsBox));
    const int first = record.НомерЗакладки(QStringLiteral("Flat/chArea"));
    const int last = record.НомерЗакладки(QStringLiteral("Flat/chTypeAccommodations"));
    if (first < 0 || last < first)
        return;
    for (int row = first; row <= last; ++row) {
        const QString& box = record.sIM().value(row);
        if (characteristics == 0) {
            if (box != PartsBox)
                untick(record, row);
            continue;
        }
        const QString field = planFieldOf(box);
        if (field.isEmpty())
            continue;
        if (const std::optional<QString> value = planValue(plan, field, characteristics); value && givesNoValue(*value))
            untick(record, row);
    }
}

} // namespace

void FillStatementFromPlan(NestedRecord& record, document::Document& plan)
{
    if (record.kindKeys().value(0) == u"StatementGKN")
        fillStatementKind(record, plan);
    else
        fillChanges(record, plan);
}

} // namespace kvx::nested_editor::records
