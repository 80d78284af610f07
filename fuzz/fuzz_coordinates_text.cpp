// Random bytes through the four plain-text coordinate readers: nothing crashes or hangs, no
// reader gives contours, every coordinate is a finite number within the plan's bound, and no
// more points and skipped lines come out than the text has lines.
#include "coordinate-import/text_readers.h"

#include "import_list_check.h"

#include <cmath>
#include <cstdint>

using namespace kvx::coordinate_import;

namespace {

void checkPoints(const ImportPointList& list, size_t lines)
{
    checkImportList(list, false);
    CHECK(list.contourStarts.empty());
    CHECK(list.points.size() + size_t(list.skipped.count) <= lines);
    for (const auto& p : list.points)
        CHECK(std::isfinite(p.X) && std::isfinite(p.Y) && std::fabs(p.X) < CoordinateBound
              && std::fabs(p.Y) < CoordinateBound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Lines are counted at every CR and LF, which counts CR LF twice: an upper bound.
    const size_t lines = size_t(bytes.count('\n') + bytes.count('\r')) + 1;
    checkPoints(readLeicaTob(bytes), lines);
    checkPoints(read2TA5(bytes), lines);
    const CsvResult csv = readCsv(bytes);
    CHECK(csv.refusal.isEmpty() || csv.list.isEmpty());
    checkPoints(csv.list, lines);

    // The dialog's choices from the first bytes: separator, flags, columns.
    TextImportSettings s;
    if (size >= 5) {
        s.TextSeparator = QChar(char16_t(data[0] ? data[0] : ' '));
        s.TextNamesColumnOn = data[1] & 1;
        s.TextTrimLeading = data[1] & 2;
        s.TextCollapseSpaces = data[1] & 4;
        for (int k = 0; k < 3; ++k)
            s.TextColumn[k] = data[2 + k] % 12;
    }
    checkPoints(readDelimitedText(bytes, s), lines);
    return 0;
}
