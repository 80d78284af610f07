// Random texts as stored nested records: through the record-text codec of the kinds whose root
// is renamed, shown as display texts, and opened as a declarant, a statement and a customers
// record (their tables filled) from a main window's field. A text that reads is stored as a
// text that reads again, a text is never shown as nothing, opening never changes the parent's
// text, and a table row that holds a record shows a text for it. Built again with the text
// grafted as a nested record (a declarant's document, a statement's declarant row), the record
// is stored as a text that reads.
#include "document/flex_grid.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/display_text.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"
#include "project/record_text.h"

#include <cstdint>

using namespace kvx;

namespace {

test::MainDocument& mainDocument()
{
    static test::MainDocument m;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000)
        return 0;
    fuzzProgramPrompts().clear();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* kind : {"Declarant", "Document", "Agent", "AttorneyDocument"}) {
        const QString k = QString::fromUtf8(kind);
        const project::Fragment f = project::Fragment::parseRecord(text, k);
        if (!f.usable())
            continue;
        const QString stored = f.recordText(k);
        CHECK(project::Fragment::parseRecord(stored, k).usable());
    }
    CHECK(text.isEmpty() || !nested_editor::records::XmlToDisplayText(text).isEmpty());
    nested_editor::records::XmlNodeToDisplayText(text);
    test::MainDocument& m = mainDocument();
    const int field = m.code("ТЛДокументXML");
    m.doc->Элемент(field).setText(text);
    const QString held = m.doc->Элемент(field).text();
    for (const char* kind : {"Declarant", "StatementGKN", "Clients2017"}) {
        nested_editor::NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(kind);
        p.qMain = field;
        p.kMain = m.code("ТЛДокумент");
        p.parentDocument = m.doc.get();
        nested_editor::NestedRecord record(p);
        if (record.DefineRecordKinds())
            continue;
        nested_editor::records::LoadRecord(record);
        CHECK(m.doc->Элемент(field).text() == held);
        for (const QString& table : {QStringLiteral("StatementGKN/Declarants"), QStringLiteral("Clients/Person")}) {
            const int row = record.НомерЗакладки(table);
            const document::FlexGrid* grid = row < 0 ? nullptr : record.Элемент(row).grid();
            for (int r = 1; grid && grid->cols() > 2 && r < grid->rows(); ++r)
                CHECK(grid->textMatrix(r, grid->cols() - 1).isEmpty()
                      || !grid->textMatrix(r, grid->cols() - 2).isEmpty());
        }
        if (p.sRVers == u"Declarant") {
            record.Элемент(record.НомерЗакладки(QStringLiteral("Declarant/Person/Document"))).setText(text);
        } else if (document::FlexGrid* grid =
                       record.Элемент(record.НомерЗакладки(QStringLiteral("StatementGKN/Declarants"))).grid()) {
            grid->setTextMatrix(1, 1, QStringLiteral("Заявитель"));
            grid->setTextMatrix(1, grid->cols() - 1, text);
        }
        nested_editor::records::RecordSaveContext save(record);
        const QString stored =
            nested_editor::records::storedRecordText(nested_editor::records::BuildRecordXml(save), save.kind);
        CHECK(stored.isEmpty() || project::Fragment::parseRecord(stored, save.kind).usable());
    }
    return 0;
}
