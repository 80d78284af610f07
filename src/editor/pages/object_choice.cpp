/*
 * Builds the names a combo field may offer by walking the added copies of one section, keeping
 * those that fit the schema version and the combo's own section, and then taking out names chosen
 * in other copies of that section. Everything is read from the document at the time of the call
 * and nothing is kept, so a list is only as fresh as its call.
 */
#include "editor/pages/object_choice.h"

#include "definitions/definition_store.h"
#include "document/dependent_fields.h"
#include "document/section_keys.h"

namespace kvx::editor::pages {

using document::Document;
using document::SectionCopyTables;

namespace {

using document::sections::Characteristics;
using document::sections::Parts;

document::ElementHandle element(const Document& doc, int copy, int row)
{
    return document::readElement(doc, document::elementCode(copy, row));
}

} // namespace

QString objectName(int copy)
{
    // Copy 1 and anything below it get the bare name; the number starts with copy 2.
    return copy <= 1 ? Characteristics : Characteristics + QStringLiteral(" (%1)").arg(copy);
}

std::optional<QStringList> objectChoiceList(const Document& doc, int code)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const qint16 version = qint16(defs.SchemaVersionCode);
    // No list at all differs from an empty list, which means that no copy fits. A code that is not
    // an element, or whose row lies beyond the definitions, ends here too, before it can index
    // SectionKey.
    if (version == 2 || !document::isElementCode(code) || document::fieldRowOf(code) >= defs.fieldRowCount())
        return std::nullopt;
    const int row = document::fieldRowOf(code);
    const int ownCopy = document::copyOf(code);
    const QString& ownSection = defs.SectionKey[row];
    const SectionCopyTables& tables = doc.sectionCopies();

    const int s = defs.НомерРаздела(Characteristics);
    const int kindRow = defs.НомерЗакладки(QStringLiteral("ХВидОбъекта"));
    const int wholeRow = defs.НомерЗакладки(QStringLiteral("ХВсеСооружение"));
    QStringList candidates;
    for (int n = 1; n <= SectionCopyTables::MaxCopies; ++n) {
        if (!tables.added(s, n))
            continue;
        bool fits = true;
        if (version == 6) {
            const bool parking = kindRow >= 0 && element(doc, n, kindRow).text() == u"Машино-место";
            // For Parts a copy fits when it is not a parking space, for other sections when it is.
            // Without the kind field no copy counts as parking, so Parts gets them all and the
            // others none.
            fits = parking != (ownSection == Parts);
        } else if (version != 3) {
            const document::ElementHandle box = wholeRow >= 0 ? element(doc, n, wholeRow) : document::ElementHandle();
            // Only a checked box rules a copy out; a missing field or one of another control
            // family lets it through.
            fits = box.family() != document::ControlFamily::Ch || !box.checked();
        }
        if (fits)
            candidates << objectName(n);
    }
    if (candidates.isEmpty() || ownSection == document::sections::Plan || ownSection == u"Помещения")
        return candidates;

    const int own = defs.НомерРаздела(ownSection);
    for (int m = 1; m <= SectionCopyTables::MaxCopies; ++m) {
        // The combo's own copy is passed over, so its present choice stays in the list.
        if (m == ownCopy || !tables.added(own, m))
            continue;
        const QString chosen = element(doc, m, row).text();
        if (!chosen.isEmpty())
            candidates.removeAll(chosen);
    }
    return candidates;
}

} // namespace kvx::editor::pages
