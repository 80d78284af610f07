/*
 * Reads and writes project fields by id and copy, and records in an optional protocol what a
 * rework of the project changed or could not place. Lookups go through code() and element(), which
 * turn an unknown field or copy into an empty handle, so the readers need no checks of their own.
 * The writers compare the value before and after and pass it to noteChange, or to noteLost when a
 * field took no text. entryFor then puts the section, field and column names of the active
 * definitions into the entry, so entries describe the definitions in force at the time of the
 * write.
 */
#include "project/project_fields.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "frame/text_normalisation.h"
#include "project/migration_protocol.h"

namespace kvx::project {

using definitions::DefinitionStore;

using document::ElementHandle;
using document::FlexGrid;

using frame::plainCaption;

// Keeps a reference and a bare pointer, so both the document and the protocol must outlive this
// object. With a null protocol the writes still happen and nothing is listed.
ProjectFields::ProjectFields(document::Document& doc, MigrationProtocol* protocol) : doc_(doc), protocol_(protocol) {}

DefinitionStore& ProjectFields::defs() const
{
    return doc_.definitions();
}

int ProjectFields::code(const QString& fieldId, int copy) const
{
    const int row = defs().НомерЗакладки(fieldId);
    // The copy is checked before the code is computed, so elementCode sees only copies from 1 to
    // MaxCopies and rows that exist.
    if (row < 0 || copy < 1 || copy > document::MaxCopies)
        return document::NoElement;
    return document::elementCode(copy, row);
}

ElementHandle ProjectFields::element(const QString& fieldId, int copy) const
{
    const int c = code(fieldId, copy);
    return c < 0 ? ElementHandle() : doc_.Элемент(c);
}

QString ProjectFields::raw(const QString& fieldId, int copy) const
{
    return element(fieldId, copy).text();
}

QString ProjectFields::clean(const QString& fieldId, int copy) const
{
    return frame::CleanCellText(raw(fieldId, copy), true);
}

bool ProjectFields::checked(const QString& fieldId, int copy) const
{
    return element(fieldId, copy).checked();
}

// Null when the element has no grid, so the result has to be tested before use, as writeCell does.
FlexGrid* ProjectFields::grid(const QString& tableId, int copy) const
{
    return element(tableId, copy).grid();
}

int ProjectFields::column(const QString& tableId, const QString& columnId) const
{
    return defs().НомерГрафы(tableId, columnId);
}

QList<int> ProjectFields::presentCopies(const QString& sectionKey) const
{
    QList<int> copies;
    const int s = defs().НомерРаздела(sectionKey);
    if (s < 0)
        return copies;
    // Tries every possible copy instead of stopping at the first absent one, because the numbers
    // may have gaps: copies 1 and 3 give {1, 3}.
    for (int c = 1; c <= document::MaxCopies; ++c)
        if (doc_.sectionCopies().added(s, c))
            copies << c;
    return copies;
}

bool ProjectFields::isPresent(const QString& sectionKey, int copy) const
{
    const int s = defs().НомерРаздела(sectionKey);
    return s >= 0 && doc_.sectionCopies().added(s, copy);
}

// A calculated field has no control to write to, so its text goes to the calculated values under
// the element code; any other field is set through its control. An element that is neither counts
// as not written.
void ProjectFields::write(const QString& fieldId, int copy, const QString& text)
{
    const int c = code(fieldId, copy);
    const ElementHandle h = c < 0 ? ElementHandle() : doc_.Элемент(c);
    const QString before = h.text();
    bool written = false;
    if (h.isText())
        written = doc_.calculatedValues().setText(c, text);
    else if (h.isControl())
        written = h.setText(text);
    if (!written) {
        // Only a text with content can be lost; failing to write an empty one is not worth an
        // entry.
        if (!text.isEmpty())
            noteLost(c < 0 ? -1 : document::fieldRowOf(c), fieldId, copy, text);
        return;
    }
    // The field is read again, so the entry shows what it holds now, which need not be the text
    // that was passed in. If nothing changed, noteChange adds no entry.
    noteChange(document::fieldRowOf(c), copy, 0, 0, before, element(fieldId, copy).text());
}

// With an empty source and "12" in the target, "12" stays; with "7" in the source, the target
// becomes "7" and the protocol shows both values.
void ProjectFields::copyField(const QString& from, const QString& to, int copy)
{
    const QString text = raw(from, copy);
    if (text.isEmpty() && !raw(to, copy).isEmpty())
        return;
    write(to, copy, text);
}

void ProjectFields::writeCell(const QString& tableId, int copy, int row, int col, const QString& text)
{
    FlexGrid* g = grid(tableId, copy);
    if (!g || !g->contains(row, col))
        return;
    const QString before = g->textMatrix(row, col);
    // A cell that already holds the text is not touched, and one that refuses it is not listed as
    // changed.
    if (before == text || !g->setTextMatrix(row, col, text))
        return;
    noteChange(defs().НомерЗакладки(tableId), copy, row, col, before, text);
}

// Grid row 0 stands for a plain field, in which case the column is not used.
void ProjectFields::noteChange(int fieldRow, int copy, int gridRow, int col, const QString& before,
                               const QString& after)
{
    if (!protocol_ || before == after || fieldRow < 0)
        return;
    MigrationEntry e = entryFor(fieldRow, copy, gridRow, col);
    e.before = before;
    e.after = after;
    protocol_->add(e);
}

void ProjectFields::noteNotConverted(const QString& fieldId, int copy, int gridRow, int col, const QString& value,
                                     const QString& reason)
{
    const int row = defs().НомерЗакладки(fieldId);
    if (!protocol_ || row < 0)
        return;
    MigrationEntry e = entryFor(row, copy, gridRow, col);
    // The value stays where it is, so only the old text and the reason are filled in, and no new
    // text.
    e.kind = MigrationEntry::Kind::NotConverted;
    e.before = value;
    e.reason = reason;
    protocol_->add(e);
}

// Looks names up with value(), which gives an empty text for a row outside the lists.
MigrationEntry ProjectFields::entryFor(int fieldRow, int copy, int gridRow, int col) const
{
    const DefinitionStore& d = defs();
    MigrationEntry e;
    e.sectionKey = d.SectionKey.value(fieldRow);
    e.copy = copy;
    e.fieldId = d.FieldId.value(fieldRow);
    e.gridRow = gridRow;
    if (gridRow > 0) {
        // Shown columns come first in a table's block, so grid column j is its j-th row.
        const int first = d.TableFirstColumnRow.value(fieldRow, -1);
        // Columns count from 1, so with the block starting at row 10, grid column 3 is row 12. The
        // test below makes sure that the row still belongs to this table; otherwise the bare
        // column number serves as the id.
        const int r = first < 0 ? -1 : first + col - 1;
        if (r >= 0 && r < d.columnRowCount() && d.TableId[r] == e.fieldId) {
            e.columnId = d.ColumnId[r];
            e.caption = plainCaption(d.ColumnCaption[r]);
        } else {
            e.columnId = QString::number(col);
        }
    } else {
        e.caption = plainCaption(d.Caption.value(fieldRow));
    }
    return e;
}

void ProjectFields::noteNotCarried(const QString& fieldId, int copy, const QString& value, const QString& reason)
{
    if (!protocol_)
        return;
    // The field may be unknown to the active definitions; its value is still listed, with an empty
    // section.
    const int row = defs().НомерЗакладки(fieldId);
    protocol_->addUnplaced({row >= 0 ? defs().SectionKey.value(row) : QString(), copy, fieldId, value}, reason);
}

void ProjectFields::noteLost(int fieldRow, const QString& fieldId, int copy, const QString& value)
{
    if (!protocol_)
        return;
    UnplacedValue v{fieldRow >= 0 ? defs().SectionKey.value(fieldRow) : QString(), copy, fieldId, value};
    // The reason says that the field is not filled in this copy of the section. It fits only a
    // field that was found; for an unknown field or a copy out of range the row is -1 and the
    // reason stays empty.
    protocol_->addUnplaced(v,
                           fieldRow >= 0 ? QStringLiteral("поле не заполняется в этом экземпляре раздела") : QString());
}

} // namespace kvx::project
