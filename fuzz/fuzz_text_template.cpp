// Random templates expanded over a small project of version 03: "Характеристики" with the
// copies 1 and 3, "Части" with 1 and 2 and their parts tables, the title's cadastral number.
// The expansion never crashes or hangs, and what it writes stays within the template's length
// times the copies and rows it can repeat over.
#include "calculation/text_templates.h"
#include "definitions/definition_store.h"
#include "document/document.h"

#include "fuzz_check.h"

#include <cstdint>
#include <memory>

using namespace kvx;

namespace {

constexpr qsizetype MaxCopies = 3;
constexpr qsizetype MaxRows = 3;

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    State()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(3);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
        add(QStringLiteral("Характеристики"), {1, 2, 3});
        add(QStringLiteral("Части"), {1, 2});
        doc->sectionCopies().setAdded(defs.НомерРаздела(QStringLiteral("Характеристики")), 2, false);
        set(QStringLiteral("ТЛКадНомер"), 1, QStringLiteral("77:01:0001001:1"));
        for (int c : {1, 3})
            set(QStringLiteral("ХКадНомер"), c, QStringLiteral("77:01:0001001:10%1").arg(c));
        for (int c : {1, 2}) {
            document::FlexGrid* g =
                doc->Элемент(document::elementCode(c, defs.НомерЗакладки(QStringLiteral("ОбразЧастиБ")))).grid();
            CHECK(g != nullptr);
            g->setRows(int(MaxRows) + 1 - c);
            for (int r = 1; r < g->rows(); ++r)
                for (int col = 1; col < g->cols(); ++col)
                    g->setTextMatrix(r, col, QStringLiteral("%1.%2").arg(r).arg(col));
        }
    }
    void add(const QString& key, std::initializer_list<int> copies)
    {
        const int s = defs.НомерРаздела(key);
        for (int c : copies) {
            doc->sectionCopies().setAdded(s, c, true);
            doc->sectionCopies().setCopyCount(s, std::max(doc->sectionCopies().copyCount(s), c));
            doc->buildCopy(s, c);
        }
    }
    void set(const QString& id, int copy, const QString& text)
    {
        CHECK(doc->Элемент(document::elementCode(copy, defs.НомерЗакладки(id))).setText(text));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static State s;
    if (size > 4096)
        return 0;
    const QString templ = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString out = calculation::ApplyTextTemplate(*s.doc, templ);
    // A character of the template gives at most a message or a value, repeated over the rows
    // of a table and the copies of a block and of a block nested in it.
    CHECK(out.size() <= (templ.size() + 1) * 128 * MaxCopies * MaxCopies * MaxRows);
    return 0;
}
