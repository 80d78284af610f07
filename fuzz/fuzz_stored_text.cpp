// Random lines through the splitter and the decoders, and random records through the writer
// and back: what the writer wrote splits into the same values, every line break of any form
// coming back as CR LF. Values holding the text "<ENTER>" read back as a line break there
// and take no part in the round trip.
#include "frame/stored_text.h"
#include "platform/text_codec.h"

#include <cstdint>
#include <cstdlib>

using namespace kvx::frame;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QString withCrLf(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = kvx::platform::TextCodec::decode(bytes);

    // Any line: the fields hold no more than the line, and a line without a quote has none.
    const QStringList fields = SplitQuotedStrings(text);
    qsizetype chars = 0;
    for (const QString& f : fields)
        chars += f.size();
    check(chars <= text.size());
    if (!text.contains(u'"'))
        check(fields.isEmpty());
    DecodeStoredText(text);

    // The input read as a record, values cut at the unit separator.
    const QStringList values = text.split(QChar(0x1F));
    const QString line = StoredTextLine(values);
    check(!line.contains(u'\r') && !line.contains(u'\n'));
    if (text.contains(QLatin1String("<ENTER>")))
        return 0;
    QStringList expected;
    for (const QString& v : values)
        expected.append(withCrLf(v));
    if (expected == QStringList{QString()})
        expected.append(QString()); // a record of one empty value reads as two
    check(StoredTextFields(line) == expected);

    // The list files' path: one value between quotes, decoded whole.
    const QString quoted = u'"' + EncodeStoredText(text) + u'"';
    check(DecodeStoredText(quoted.mid(1, quoted.size() - 2)) == withCrLf(text));
    return 0;
}
