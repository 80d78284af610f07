// Random bytes through the project reader: it never crashes or hangs, a refused file leaves the
// open project as it was, what it read stays within the tables' limits, the file read in blocks
// of any size gives the project its bytes give, and writing what it read, reading that and
// writing again gives the same file.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "project/project_file.h"
#include "project/project_file_io.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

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

// A record may place its cell a million rows down, or name a copy far beyond any plan's, and
// the reader allows it; a table or copy table that size takes seconds to write and read back
// under the sanitizers, so the fuzzer leaves such inputs out (the corpus replay still reads
// them). Only a record's copy and row fields count: a coordinate of six digits is no far row.
[[maybe_unused]] bool namesAFarRow(QByteArrayView bytes)
{
    for (QByteArrayView line : QByteArray::fromRawData(bytes.data(), bytes.size()).split('\n')) {
        int field = 0;
        qsizetype digits = 0;
        bool onlyDigits = true;
        for (const char c : line) {
            if (c == ',') {
                // The copy (or a section's count) is field 2 or 3, a cell's row field 4.
                if (field >= 1 && field <= 3 && onlyDigits && digits > 4)
                    return true;
                ++field;
                digits = 0;
                onlyDigits = true;
            } else if (c >= '0' && c <= '9') {
                ++digits;
            } else if (c != '"' && c != ' ' && c != '\r') {
                onlyDigits = false;
            }
        }
        if (field >= 1 && field <= 3 && onlyDigits && digits > 4)
            return true;
    }
    return false;
}

// The file as the program reads it, a block at a time; the block's size must not matter.
project::ReadOutcome readThroughFile(document::Document& doc, QByteArrayView bytes, qsizetype block,
                                     const project::ProjectTables& tables)
{
    static QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("project.kvx")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes.data(), bytes.size());
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    bool failed = false;
    const project::ReadOutcome read =
        project::file_io::readProjectFile(doc, file, tables, ProgramFolder, {}, failed, block);
    CHECK(!failed);
    return read;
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
    // Read in blocks of 1 to 64 bytes, the file gives the same project as its bytes.
    const qsizetype block = 1 + (size ? data[size - 1] % 64 : 0);
    CHECK(readThroughFile(doc, bytes, block, s.tables).result == read.result);
    CHECK(project::writeProject(doc, s.tables) == once);
    // What the program writes reads back whole: no line dropped or cleaned.
    const auto again = project::readProject(doc, once, s.tables, ProgramFolder);
    CHECK(again.result == project::ReadOutcome::Result::Read);
    CHECK(again.cleanedLines.isEmpty() && again.damagedLines.isEmpty());
    CHECK(project::writeProject(doc, s.tables) == once);
    return 0;
}
