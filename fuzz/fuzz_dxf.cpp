// Random bytes through the DXF reader: nothing crashes, a refused file gives no point, and
// the point list keeps its shape.
#include "coordinate-import/dxf_reader.h"

#include "import_list_check.h"

#include <cstdint>

using namespace kvx::coordinate_import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DxfResult r = readDxf(bytes, {});
    CHECK(r.refusal.isEmpty() || r.list.isEmpty());
    checkImportList(r.list, true);
    return 0;
}
