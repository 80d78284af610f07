/*
 * Takes a snapshot of a project's field texts and hidden table cells when constructed and writes
 * back what differs when destroyed. Values are stored under element codes, so the destructor looks
 * each element up afresh instead of holding handles through the print. The document is held by
 * reference and must outlive the object.
 */
#include "printing/kept_project.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/program_window.h"

#include <algorithm>

namespace kvx::printing {

namespace {

// The grid columns of a table that its page does not show: hidden or no grid column by the
// definitions, or beyond them; a computation keeps its results there.
QList<int> hiddenColumns(const definitions::DefinitionStore& d, int tableRow, int cols)
{
    // Grid column c is described by definition row first + c - 1: with first = 40, column 3 is row
    // 42. The TableId check keeps a column past the table's end from picking up the next table's
    // definition. Without a first row every column from 1 counts as hidden.
    QList<int> hidden;
    const QString& table = d.FieldId.value(tableRow);
    const int first = d.TableFirstColumnRow.value(tableRow, -1);
    for (int c = 1; c < cols; ++c) {
        const int r = first < 0 ? -1 : first + c - 1;
        const bool defined =
            r >= 0 && r < d.columnRowCount() && d.TableId.value(r).compare(table, Qt::CaseInsensitive) == 0;
        if (!defined || d.ColumnWidthPercent.value(r) <= 0)
            hidden << c;
    }
    return hidden;
}

} // namespace

KeptProject::KeptProject(document::Document& doc) : doc_(doc), modified_(doc.modified())
{
    const definitions::DefinitionStore& d = doc.definitions();
    const document::SectionCopyTables& t = doc.sectionCopies();
    for (int row = 0; row < doc.fieldRowCount(); ++row) {
        const int section = doc.sectionOfRow(row);
        // A section whose copy count is 0 is still tried at copy 1; hasCopy then decides.
        for (int copy = 1; copy <= std::max(1, t.copyCount(section)); ++copy) {
            if (!doc.hasCopy(section, copy))
                continue;
            const int code = document::elementCode(copy, row);
            const document::ElementHandle h = doc.Элемент(code);
            using F = document::ControlFamily;
            const F f = h.family();
            if (!h.isControl() || (f != F::Text && f != F::TextM && f != F::Cm && f != F::DT && f != F::FG))
                continue;
            // Of a grid only the hidden columns are kept, so a change in a visible column is not
            // put back. Row 0 is left out, which puts row r at index r - 1.
            if (const document::FlexGrid* g = h.grid()) {
                HiddenColumns kept{code, g->cols(), hiddenColumns(d, row, g->cols()), {}};
                for (const int c : kept.columns) {
                    QStringList column;
                    for (int r = 1; r < g->rows(); ++r)
                        column << g->textMatrix(r, c);
                    kept.texts << column;
                }
                tables_ << kept;
            } else {
                texts_.append({code, h.text()});
            }
        }
    }
}

KeptProject::~KeptProject()
{
    // Put back as the reader sets values: no handler takes it for an edit.
    const bool loading = doc_.loading();
    doc_.setLoading(true);
    for (const auto& [code, text] : texts_)
        if (const document::ElementHandle h = doc_.Элемент(code); h.text() != text)
            h.setText(text);
    for (const HiddenColumns& kept : tables_) {
        document::FlexGrid* g = doc_.Элемент(kept.code).grid();
        if (!g)
            continue;
        // Columns added since are cut off first. Rows are neither added nor removed: only those
        // present both then and now are compared.
        if (g->cols() > kept.cols)
            g->setCols(kept.cols);
        for (qsizetype k = 0; k < kept.columns.size(); ++k)
            for (int r = 1; r < g->rows() && r <= kept.texts[k].size(); ++r)
                if (g->textView(r, kept.columns[k]) != kept.texts[k][r - 1])
                    g->setTextMatrix(r, kept.columns[k], kept.texts[k][r - 1]);
    }
    doc_.setLoading(loading);
    // Comes after the writes, so that nothing they do to the flag outlasts them.
    if (doc_.modified() != modified_) {
        doc_.setModified(modified_);
        frame::programWindow().refreshCaption();
    }
}

} // namespace kvx::printing
