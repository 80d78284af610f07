// Random bytes through the object-file reader: nothing crashes; a refused file lists no
// parcel, and the points of every listed parcel are read.
#include "coordinate-import/wfz_reader.h"

#include "import_list_check.h"

#include <cstdint>

using namespace kvx::coordinate_import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const WfzParcels parcels = readWfzParcels(bytes);
    CHECK(parcels.refusal.isEmpty() != parcels.parcels.isEmpty());
    for (const WfzParcel& p : parcels.parcels) {
        const WfzPoints points = readWfzPoints(bytes, p.number);
        CHECK(p.number != 0 || !points.refusal.isEmpty());
        checkImportList(points.list, false);
    }
    return 0;
}
