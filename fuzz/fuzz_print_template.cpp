// Random bytes as a document template's package, read as a print reads one (the program's own
// limits), filled with a copy of a small project of
// version 06 (fields, a three-row table) and written again: nothing crashes, what is read stays
// within the reader's limits, and what is written is a package within them too, "mimetype"
// first and stored, without a macro library. Bytes that are no ZIP file are taken as the
// template's content.xml (a mutated part would fail its package's checksum).
#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/office_documents.h"
#include "printing/odf_document.h"
#include "printing/template_filling.h"

#include "fuzz_check.h"
#include "template_input.h"

#include <cstdint>
#include <memory>

using namespace kvx;

namespace {

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    int section = -1;

    State()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        section = defs.НомерРаздела(QStringLiteral("Характеристики"));
        doc->sectionCopies().setAdded(section, 1, true);
        doc->sectionCopies().setCopyCount(section, 1);
        doc->buildCopies();
        auto code = [&](const char* id) { return document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(id))); };
        doc->Элемент(code("ХКадНомер")).setText(QStringLiteral("77:01:0004012:1\r\n<ХКадНомер>  <sqrt>"));
        doc->Элемент(code("ТЛКадНомер")).setText(QStringLiteral("77:01:0004012:2"));
        document::FlexGrid* g = doc->Элемент(code("ХРанееНомер")).grid();
        CHECK(g != nullptr);
        g->setRows(4);
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c < g->cols(); ++c)
                g->setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    }
};

State& state()
{
    static State s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = templatePackageOf(data, size, {QStringLiteral("content.xml")});
    std::optional<printing::OdfDocument> templ = printing::OdfDocument::fromTemplateBytes(bytes);
    if (!templ)
        return 0;
    State& s = state();
    printing::OdfDocument d = templ->clone();
    printing::TemplateValues values(*s.doc);
    values.setCopy(s.section, 1);
    if (!printing::fillTemplate(d, values))
        return 0; // refused: the print writes nothing
    const QByteArray out = d.toBytes();

    CHECK(out.startsWith("PK\x03\x04"));
    CHECK(out.size() > 38 && out.mid(30, 8) == "mimetype" && out[8] == 0 && out[9] == 0); // first, stored
    // At most the entries read and the three parts a document always has; the parts may grow
    // by the values and rows filled in.
    const platform::OfficePackageLimits grown{printing::TemplatePackageLimits.maxEntries + 3, qint64(1) << 32,
                                              qint64(1) << 32};
    const std::optional<platform::OfficePackage> written = platform::OfficePackage::read(out, grown);
    CHECK(written.has_value());
    for (const auto& [name, entry] : written->entries())
        CHECK(!name.startsWith(QLatin1String("Basic/")) && !name.startsWith(QLatin1String("Scripts/")));
    CHECK(printing::OdfDocument::fromBytes(out, grown).has_value());
    return 0;
}
