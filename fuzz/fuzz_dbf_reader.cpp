// Any bytes as a DBF table: it opens or refuses, every value of every record it opens lies
// inside its field, and decoding them never fails.
#include "address/kladr_dbf.h"
#include "platform/text_codec.h"

#include <cstdint>
#include <cstdlib>

using kvx::address::DbfTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DbfTable table;
    QString error;
    if (!table.open(bytes, &error)) {
        if (error.isEmpty() || table.recordCount() != 0)
            std::abort();
        return 0;
    }
    const auto& fields = table.fields();
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        table.isDeleted(r);
        for (size_t f = 0; f < fields.size(); ++f) {
            const QByteArrayView v = table.value(r, int(f));
            if (v.size() > fields[f].length || v.data() < bytes.data()
                || v.data() + v.size() > bytes.data() + bytes.size())
                std::abort();
            if (kvx::platform::TextCodec::decodeCp866(v).size() != v.size())
                std::abort();
        }
    }
    return 0;
}
