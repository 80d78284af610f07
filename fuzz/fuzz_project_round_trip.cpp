// Any texts in a project's fields, cells and nested records, saved with the program's writer and
// opened with its reader: the project read equals the project written, up to the documented
// replacements (tests/support/project_round_trip.h), the file reads back with no line dropped
// or cleaned, and writing what was read gives the same file.
//
// Input: texts one after another, each a head of four bytes and its characters. Head byte 0:
// bits 0-1 how the characters are made of the bytes (UTF-16 units, one character per byte,
// UTF-8, windows-1251), bit 2 a cell (else a field), bit 3 a nested record's field, bit 4 the
// characters repeated into a long line (times the next byte's value and 64); bytes 1 and 2 the
// field or the table and its cell; byte 3 the count of bytes of characters.
#include "fuzz_check.h"
#include "support/project_round_trip.h"

#include <cstdint>
#include <cstdio>

using namespace kvx;

namespace {

test::RoundTripProject& roundTrip()
{
    static test::RoundTripProject p;
    return p;
}

QString textOf(int how, const uint8_t* data, size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    switch (how) {
    case 0: {
        QString text;
        for (size_t i = 0; i + 1 < size; i += 2)
            text += QChar(char16_t(data[i] | data[i + 1] << 8));
        return text;
    }
    case 1: return QString::fromLatin1(chars, qsizetype(size));
    case 2: return QString::fromUtf8(chars, qsizetype(size));
    default: return platform::TextCodec::decode(QByteArrayView(chars, qsizetype(size)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::RoundTripProject& p = roundTrip();
    p.start();
    for (size_t at = 0; at + 4 <= size;) {
        const uint8_t head = data[at];
        const int where = data[at + 1] | data[at + 2] << 8;
        const size_t length = std::min<size_t>(data[at + 3], size - at - 4);
        at += 4;
        QString text = textOf(head & 3, data + at, length);
        at += length;
        if ((head & 16) && at < size) {
            const QString piece = text;
            for (int times = 64 * data[at++]; times > 0; --times)
                text += piece;
        }
        if (head & 4) {
            if (!p.tables().empty())
                p.setCell(p.tables()[size_t(where) % p.tables().size()], 1 + (where >> 5), 1 + (where >> 2), text);
        } else {
            const std::vector<int>& fields = (head & 8) ? p.records() : p.fields();
            if (fields.empty())
                continue;
            const int code = fields[size_t(where) % fields.size()];
            if (head & 8)
                p.setRecord(code, text);
            else
                p.setField(code, text);
        }
    }
    const std::string difference = p.check();
    if (!difference.empty())
        std::fprintf(stderr, "%s\n", difference.c_str());
    CHECK(difference.empty());
    return 0;
}
