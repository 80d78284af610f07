// Random MIF and MID texts through the MIF reader, with and without the project's points and
// the vertex options: nothing crashes and the point list keeps its shape.
//
// Input: the ".mif" bytes, then after the first byte 0x01 the ".mid" bytes.
#include "coordinate-import/mif_reader.h"

#include "import_list_check.h"

#include <cstdint>

using namespace kvx::coordinate_import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\x01');
    const QByteArray mif = bytes.left(split), mid = split < 0 ? QByteArray() : bytes.mid(split + 1);
    const MifAttributes attributes = readMifAttributes(mif, mid, true);
    CHECK(!attributes.delimiter.isEmpty());
    CHECK(!attributes.present || !attributes.columns.isEmpty());

    kvx::drawing::PointArray pool(1);
    pool[0].Designation = QStringLiteral("н1");
    for (bool options : {false, true}) {
        ReadContext context;
        context.OneNumberForCoincident = options;
        context.SkipPointsOnVertices = options;
        context.HasRadiusColumn = options;
        context.ProgramPoints = &pool;
        const MifChoices choices{1, options ? 2 : 0, 3};
        checkImportList(readMif(mif, mid, choices, context), true);
    }
    return 0;
}
