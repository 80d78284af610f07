// Random texts in the record fields of a version-06 project (the customers, the address, the
// position, a source document and the position of a part) through the whole electronic
// document. It never crashes or hangs, and the document stays well-formed with its root.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/xml.h"
#include "xmlexport/document_export.h"
#include "xmlexport/export_context.h"

#include <QStringList>

#include <cstdint>

using namespace kvx;

namespace {

struct Field {
    const char* table; // empty for a field
    const char* id;
    const char* section;
};

// The order is part of the input format: the text at position i goes into entry i, so moving an
// entry changes what a saved input tests.
const Field Fields[] = {
    {"", "ТЛЗаказчикXML", "Титульный"},         {"", "ЧАдресXML", "Характеристики"},
    {"", "НомерБезЭтажаXML", "Характеристики"}, {"ИДДокументы", "ИДДРеквДокументаXML", "Исходные"},
    {"ОбразЧастиБ", "ЧастиЭтажиXML", "Части"},
};

// Hands out the program's one shared document, emptied and rebuilt at each call so that no text of
// an earlier input remains. The definitions are loaded only at the first call, before any copy is
// built from them.
document::Document& project()
{
    static bool ready = false;
    document::Document& doc = document::document();
    if (!ready) {
        qputenv("KVX_PROGRAM_DIR", "/nonexistent/program"); // findings go nowhere
        definitions::definitions().LoadDefinitionTables();
        definitions::definitions().applySchemaVersion(6);
        ready = true;
    }
    doc.unload();
    doc.buildCopies();
    definitions::DefinitionStore& defs = doc.definitions();
    // Copy 1 of these sections is marked as added and then built, before the caller writes into
    // elements of copy 1.
    for (const char* section : {"Характеристики", "Части"}) {
        const int s = defs.НомерРаздела(QString::fromUtf8(section));
        doc.sectionCopies().setAdded(s, 1, true);
        doc.buildCopy(s, 1);
    }
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList texts = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
                                  .split(QStringLiteral("\n--\n"));
    document::Document& doc = project();
    definitions::DefinitionStore& defs = doc.definitions();
    for (qsizetype i = 0; i < std::ssize(Fields); ++i) {
        // Missing texts come out empty and surplus ones are ignored: "a\n--\nb" fills the first
        // two entries with a and b and the other three with nothing.
        const QString text = texts.value(i);
        const Field& f = Fields[i];
        if (!*f.table) {
            doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(f.id)))).setText(text);
            continue;
        }
        document::FlexGrid* grid =
            doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(f.table)))).grid();
        const int col = defs.НомерГрафы(QString::fromUtf8(f.table), QString::fromUtf8(f.id));
        // An entry whose table has no grid, or whose column is not found, is passed over.
        if (!grid || col <= 0)
            continue;
        // Leaves row 1 as the single row to fill, below row 0.
        grid->setRows(2);
        grid->setTextMatrix(1, col, text);
        // Keeps the row's first column filled even when the text is empty.
        grid->setTextMatrix(1, 1, QStringLiteral("x"));
    }
    const xmlexport::ExportContext context = xmlexport::exportContext(doc, xmlexport::ExportKind::Plan);
    const xmlexport::BuiltDocument built = xmlexport::BuildElectronicDocument(doc, context);
    CHECK(!built.xml.root().isNull());
    // Writing the tree out and parsing it again shows that the text form is well-formed, which a
    // root in memory alone does not prove.
    CHECK(!platform::XmlDocument::parse(built.xml.toString()).isNull());
    return 0;
}
