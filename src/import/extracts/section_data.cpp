/*
 * Looks for content in one copy of a section by walking the definition rows that belong to it and
 * stopping at the first filled field. The overload taking a text only extracts the number and
 * passes it on.
 */
#include "import/extracts/section_data.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/numbers.h"

namespace kvx::import_extracts {

namespace kinds = document::kinds;

bool SectionHasData(document::Document& doc, const QString& copyText, const QString& sectionKey)
{
    return SectionHasData(doc, int(frame::DigitsValue(copyText)), sectionKey);
}

bool SectionHasData(document::Document& doc, int copy, const QString& sectionKey)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    // A text whose digits give 0, or a direct call with 0 or less, asks about the first copy.
    if (copy < 1)
        copy = 1;
    const int section = defs.НомерРаздела(sectionKey);
    // This comes before any element is fetched; an unknown section key also ends here as "no
    // data".
    if (section < 0 || !doc.hasCopy(section, copy))
        return false;
    for (int row = 0; row < defs.fieldRowCount(); ++row) {
        if (defs.SectionKey[row] != sectionKey)
            continue;
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::Label || kind == kinds::Separator || kind == kinds::CheckYes || kind == kinds::CheckNo
            || kind == kinds::Date || kind == kinds::Time)
            continue;
        // The definition row index together with the copy forms the code by which the field's
        // element is found.
        const document::ElementHandle h = doc.Элемент(document::elementCode(copy, row));
        if (kind == kinds::Table) {
            if (!document::IsGridEmpty(h.grid()))
                return true;
        } else if (!h.text().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace kvx::import_extracts
