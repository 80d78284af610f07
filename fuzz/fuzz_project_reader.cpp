// Random bytes through the project reader: it never crashes or hangs, a refused file leaves the
// open project as it was, what it read stays within the tables' limits, and writing what it
// read, reading that and writing again gives the same file.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "project/project_file.h"

#include "fuzz_check.h"

#include <cstdint>

using namespace kvx;

namespace {

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    project::SectionCopyPrintFlags print;
    document::RasterRecordTable rasters;
    project::ProjectTables tables{&print, &rasters};

    State()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        doc->buildCopies();
    }
};

State& state()
{
    static State s;
    return s;
}

const QString ProgramFolder = QStringLiteral("/nonexistent/program");

// A record may place its cell a million rows down, and the reader allows it; a table that size
// takes seconds to write and read back under the sanitizers, so the fuzzer leaves such inputs
// out (the corpus replay still reads them).
[[maybe_unused]] bool namesAFarRow(QByteArrayView bytes)
{
    int digits = 0;
    for (const char c : bytes) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 5)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = state();
    document::Document& doc = *s.doc;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
#ifdef KVX_FUZZING
    if (namesAFarRow(bytes))
        return 0;
#endif

    const QByteArray before = project::writeProject(doc, s.tables);
    const int code = s.defs.SchemaVersionCode;
    const auto read = project::readProject(doc, bytes, s.tables, ProgramFolder);
    if (read.result == project::ReadOutcome::Result::NotAProjectFile) {
        CHECK(s.defs.SchemaVersionCode == code);
        CHECK(project::writeProject(doc, s.tables) == before);
        return 0;
    }

    const auto& sections = doc.sectionCopies();
    for (int sec = 0; sec < document::SectionCopyTables::MaxSections; ++sec)
        CHECK(sections.copyCount(sec) >= 0 && sections.copyCount(sec) <= document::SectionCopyTables::MaxCopies);
    doc.forEachGrid(
        [](int, document::FlexGrid& g) { CHECK(g.rows() >= 2 && g.rows() <= document::FlexGrid::MaxRows); });

    const QByteArray once = project::writeProject(doc, s.tables);
    CHECK(project::readProject(doc, once, s.tables, ProgramFolder).result == project::ReadOutcome::Result::Read);
    CHECK(project::writeProject(doc, s.tables) == once);
    return 0;
}
