/*
 * Pulls picture registrations out of another project's text and lists the section copies that can
 * be offered from it. ReadOtherProjectRasters makes one pass over the lines: section lines fill
 * the copy counts and added flags, raster lines fill the record table, and each section key is
 * first turned into an index of the given definitions. RasterCopyItems walks such a table but gets
 * counts and flags through callbacks, so it is not tied to otherFileSections. Reading clears
 * nothing beforehand, so leftovers of an earlier read stay unless the caller empties them.
 */
#include "document/other_file_rasters.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "platform/text_codec.h"

namespace kvx::document {

namespace {

const QString SectionKeyword = QStringLiteral("Раздел");

int sectionOf(const definitions::DefinitionStore& defs, const QString& key)
{
    // The index must fit both the fixed tables and the current section set; anything else becomes
    // -1, which the callers skip.
    const int s = defs.НомерРаздела(key);
    return s >= 0 && s < RasterRecordTable::Sections && s < defs.sectionCount() ? s : -1;
}

} // namespace

OtherFileSections& otherFileSections()
{
    static OtherFileSections s;
    return s;
}

void ReadOtherProjectRasters(const QString& text, const definitions::DefinitionStore& defs,
                             const QString& programFolder, RasterRecordTable& rasters, OtherFileSections& sections,
                             const std::function<void(const QString&)>& progress)
{
    const QStringList lines = platform::TextCodec::splitLines(text);
    // At least 1, so that a file under 50 lines does not report on every line; with 100 lines the
    // step is 2 and every third line reports.
    const int step = std::max<qsizetype>(1, lines.size() / 50);
    int counter = 0;
    int shown = 0;
    for (const QString& line : lines) {
        if (++counter > step && shown < 50) {
            counter = 0;
            ++shown;
            if (progress)
                progress(QStringLiteral("Открытие файла: ") + QString::number(2 * shown) + QStringLiteral("% ")
                         + QString(shown, u':') + QString(50 - shown, u'.'));
        }
        if (line.isEmpty())
            continue;
        const QStringList f = frame::SplitQuotedStrings(line);
        if (f.isEmpty())
            continue;
        if (f[0] == SectionKeyword) {
            const int s = sectionOf(defs, f.value(1));
            const std::optional<int> count = frame::readWholeNumber(f.value(2));
            // The upper limit also keeps the flag loop below inside its array of 301 entries.
            if (s < 0 || !count || *count < 1 || *count > RasterRecordTable::LastCopy)
                continue;
            sections.OtherFileCopyCounts[size_t(s)] = *count;
            // Copy 1 is in field 3, copy 2 in field 4 and so on. A missing field reads as an empty
            // string, hence not added; flags above the count are left as they were.
            for (int c = 1; c <= *count; ++c)
                sections.OtherFileCopyAdded[size_t(s)][size_t(c)] = f.value(c + 2) == u"1";
        } else if (f[0] == RasterRecordKeyword) {
            const std::optional<RasterLine> r = parseRasterRecord(f, programFolder);
            if (!r)
                continue;
            const int s = sectionOf(defs, r->sectionKey);
            // A later record for the same section and copy replaces the earlier one.
            if (RasterRecord* target = s < 0 ? nullptr : rasters.find(s, r->copy))
                *target = r->record;
        }
    }
}

QList<RasterCopyItem> RasterCopyItems(const definitions::DefinitionStore& defs, const RasterRecordTable& rasters,
                                      const std::function<int(int section)>& copyCount,
                                      const std::function<bool(int section, int copy)>& added)
{
    QList<RasterCopyItem> items;
    const int last = std::min<int>(defs.sectionCount(), RasterRecordTable::Sections);
    for (int s = 0; s < last; ++s) {
        // Capped because the callback may return more than the table holds.
        const int count = std::min(copyCount(s), RasterRecordTable::LastCopy);
        for (int c = 1; c <= count; ++c) {
            const RasterRecord* r = rasters.find(s, c);
            if (!added(s, c) || !r || !r->Registered)
                continue;
            items.append({withCopyNumber(defs.SectionTabCaptions.value(s), c), s, c});
        }
    }
    return items;
}

} // namespace kvx::document
