// Any bytes decode and encode back to themselves; line splitting never loses text; a user's
// file that is not taken for UTF-8 reads as windows-1251, one that is reads as its UTF-8.
#include "platform/text_codec.h"

#include <cstdint>
#include <cstdlib>

using kvx::platform::TextCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = TextCodec::decode(bytes);
    bool lossless = false;
    if (TextCodec::encode(text, &lossless) != bytes || !lossless)
        std::abort();
    qsizetype chars = 0;
    for (const QString& line : TextCodec::splitLines(text)) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            std::abort();
        chars += line.size();
    }
    qsizetype breaks = 0;
    for (QChar c : text)
        breaks += (c == u'\r' || c == u'\n');
    if (chars + breaks != text.size())
        std::abort();
    const QString detected = TextCodec::decodeText(bytes);
    if (!TextCodec::isUtf8Text(bytes) && detected != text)
        std::abort();
    if (TextCodec::isCyrillicUtf8(bytes) && !bytes.startsWith("\xEF\xBB\xBF") && detected.toUtf8() != bytes)
        std::abort();
    return 0;
}
