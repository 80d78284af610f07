// Any bytes as an extract: loading never expands an entity or crashes, recognition always
// gives an outcome, and the passport readers of every form read whatever parses without
// touching a project; the ordinate readers of every vocabulary and the building contour's
// reader only append, closing what they read; the choice lists offer only nodes that exist;
// the parcel readers and the first-generation land import run end to end with scripted choices.
#include "definitions/definition_store.h"
#include "fuzz_check.h"
#include "import/extracts/building_contour.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/ordinate_readers.h"
#include "import/extracts/parcel_choice.h"
#include "land_block_check.h"
#include "land_import_check.h"
#include "land_new_plan_check.h"

#include <cstdint>

using namespace kvx;
using namespace kvx::import_extracts;

namespace {

// The spatial descriptions of the document (and its root), at most a few dozen.
QList<platform::XmlNode> containers(const platform::XmlDocument& doc)
{
    QList<platform::XmlNode> out = {doc.root()};
    QList<platform::XmlNode> stack = {doc.root()};
    while (!stack.isEmpty() && out.size() < 48) {
        const platform::XmlNode n = stack.takeLast();
        for (const platform::XmlNode& c : n.childElements()) {
            const QString name = c.localName();
            if (name == u"Entity_Spatial" || name == u"EntitySpatial" || name == u"entity_spatial")
                out << c;
            stack << c;
        }
    }
    return out;
}

void readGeometry(const platform::XmlDocument& doc)
{
    for (const platform::XmlNode& c : containers(doc)) {
        ImportPointBuffer buffer;
        for (OrdinateVocabulary v :
             {OrdinateVocabulary::Spatial, OrdinateVocabulary::Newer, OrdinateVocabulary::LowerCase}) {
            const qint32 before = buffer.ImportedPointCount();
            ReadOrdinates(c, QStringLiteral("К"), v, buffer);
            CHECK(buffer.ImportedPointCount() >= before);
            for (qint32 i = before; i < buffer.ImportedPointCount(); ++i)
                CHECK(buffer.DrawingPointArray[size_t(i)].ContourDesignation == u"К");
        }
        for (bool newNames : {true, false}) {
            const qint32 before = buffer.ImportedPointCount();
            ReadContourPoints(c, buildingContourPath(newNames), newNames, buffer);
            CHECK(buffer.ImportedPointCount() >= before);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static definitions::DefinitionStore defs = [] {
        definitions::DefinitionStore d;
        d.LoadDefinitionTables();
        return d;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LoadedExtract loaded = loadExtract(bytes);
    CHECK(loaded.document.isNull() != loaded.error.isEmpty());
    if (loaded.document.isNull())
        return 0;
    readGeometry(loaded.document);
    const ExtractRecognition kind = recogniseExtract(loaded.document);
    CHECK((kind.importer == ExtractImporter::Refused) != kind.refusal.isEmpty());
    // Offers name nodes of their own, in strictly growing index order.
    for (bool newest : {false, true}) {
        int last = -1;
        for (const ChoiceItem& item : listParcels(loaded.document, newest)) {
            CHECK(!item.node.isNull() && item.index > last && !item.caption.isEmpty());
            last = item.index;
        }
    }
    checkBlockStep(loaded.document);
    checkNewTerritoryPlan(loaded.document);
    checkLandEntries(defs, loaded.document);
    land_import_check::check(loaded.document, bytes);
    const qsizetype children = loaded.document.root().childElements().size();
    for (const ChoiceItem& item : listCadastralNumbers(loaded.document.root()))
        CHECK(item.index >= 0 && item.index < children && !item.node.isNull());
    for (int version : {2, 3, 6}) {
        defs.applySchemaVersion(version);
        for (const PassportReading& r :
             {readPassportNew(loaded.document, false, defs), readPassportNew(loaded.document, true, defs),
              readPassportOld(loaded.document, defs)}) {
            CHECK(r.hasFlat || r.sections.isEmpty());
            for (const SectionWrites& s : r.sections)
                for (const SectionWriteItem& item : s.items)
                    if (const auto* f = std::get_if<FieldWrite>(&item))
                        CHECK(f->row >= 0 && f->row < defs.fieldRowCount());
        }
    }
    return 0;
}
