// Random bytes as the other project file of a raster copy: the reading never crashes, writes
// only within the tables, and the copy dialog lists only registered records of added copies.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/other_file_rasters.h"
#include "platform/text_codec.h"

#include <cstdint>

using namespace kvx;

namespace {

// Built once on the first call and kept for the whole run, so the tables are not loaded again for
// each input. The version is applied after the tables are loaded.
definitions::DefinitionStore& defs()
{
    static definitions::DefinitionStore d = [] {
        definitions::DefinitionStore s;
        s.LoadDefinitionTables();
        s.applySchemaVersion(6);
        return s;
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static document::RasterRecordTable rasters;
    static document::OtherFileSections sections;
    // Both objects outlive an input. Without this reset, records and copy counts from the previous
    // input would still be there, and the checks below would judge a mix of two files.
    rasters.clear();
    sections = {};
    int steps = 0;
    document::ReadOtherProjectRasters(platform::TextCodec::decode(bytes), defs(), QStringLiteral("/nonexistent"),
                                      rasters, sections, [&](const QString&) { ++steps; });
    // Counts the calls of the progress callback, which must stay bounded however long the input
    // is.
    CHECK(steps <= 50);
    for (int count : sections.OtherFileCopyCounts)
        CHECK(count >= 0 && count <= document::RasterRecordTable::LastCopy);
    const auto items = document::RasterCopyItems(
        defs(), rasters, [&](int s) { return sections.OtherFileCopyCounts[size_t(s)]; },
        [&](int s, int c) { return sections.OtherFileCopyAdded[size_t(s)][size_t(c)]; });
    for (const document::RasterCopyItem& item : items) {
        const document::RasterRecord* r = rasters.find(item.section, item.copy);
        CHECK(r && r->Registered);
        // Copies count from 1: with a count of 3 an item may name copy 1, 2 or 3, and a section
        // with count 0 may have no item.
        CHECK(item.copy >= 1 && item.copy <= sections.OtherFileCopyCounts[size_t(item.section)]);
    }
    return 0;
}
