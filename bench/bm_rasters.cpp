/*
 * Builds the text of a project file in memory, encodes it once, then times decoding it and
 * collecting its raster records. The definitions are loaded first because both the reader and the
 * closing check use them. After the loop the last copy's raster is looked up, so a pass that ended
 * early shows as an error.
 */
#include "definitions/definition_store.h"
#include "document/other_file_rasters.h"
#include "platform/text_codec.h"

#include <benchmark/benchmark.h>

using namespace kvx;

// The rasters of another project file of 300 "План" copies, each with its raster and 300
// point cells: about 90,000 records, decoded and read as the copy command reads them.
static void BM_ReadOtherProjectRasters(benchmark::State& state)
{
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    QStringList lines{QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"")};
    QString section = QStringLiteral("\"Раздел\",\"План\",\"300\"");
    for (int c = 1; c <= 300; ++c)
        section += QStringLiteral(",\"1\"");
    lines.append(section);
    for (int c = 1; c <= 300; ++c) {
        // One arg(c) fills both places marked %1, so copy 7 gets the number 7 and the picture план
        // 7.bmp.
        lines.append(QStringLiteral("\"Растр\",\"План\",\"%1\",\"1000\",\"800\",\"4900,5\",\"5900,5\",\"1950,25\","
                                    "\"2350,25\",\"5000\",\"2000\",\"100\",\"100\",\"5300\",\"2400\",\"400\",\"900\","
                                    "\"C:\\Растры\\план %1.bmp\"")
                         .arg(c));
        // The decimal comma stays inside the quotes: row 7 gives "400021,7", one field.
        for (int r = 1; r <= 300; ++r)
            lines.append(QStringLiteral("\"План\",\"%1\",\"ЧУТочки\",\"%2\",\"ЧУX\",\"%3,%4\"")
                             .arg(c)
                             .arg(r)
                             .arg(400000 + r * 3)
                             .arg(r % 100));
    }
    const QByteArray bytes = platform::TextCodec::encodeLines(lines);
    document::RasterRecordTable rasters;
    document::OtherFileSections sections;
    for (auto _ : state) {
        // Emptied in each pass, so the check after the loop sees only what the last pass read.
        rasters.clear();
        document::ReadOtherProjectRasters(platform::TextCodec::decode(bytes), defs, QStringLiteral("/prog"), rasters,
                                          sections, [](const QString& s) { benchmark::DoNotOptimize(s.size()); });
    }
    if (!rasters.find(defs.НомерРаздела(QStringLiteral("План")), 300)->Registered)
        state.SkipWithError("the last raster was not read");
    // Two heading lines and 301 lines for each of the 300 copies: 90,302.
    state.counters["records"] = double(lines.size());
}
BENCHMARK(BM_ReadOtherProjectRasters)->Unit(benchmark::kMillisecond);
