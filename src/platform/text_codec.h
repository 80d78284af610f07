#pragma once
// The program's text files are in the Cyrillic Windows code page (windows-1251).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvx::platform {

class TextCodec {
public:
    // Every byte has a character: the one byte windows-1251 leaves undefined (0x98)
    // decodes to U+0098, so any file decodes and encodes back to the same bytes.
    static QString decode(QByteArrayView bytes);
    // decode() into `out`, reusing its buffer: for readers that decode one line at a time.
    static void decodeInto(QByteArrayView bytes, QString& out);
    // Characters with no windows-1251 byte become "?"; `lossless` tells whether any did.
    static QByteArray encode(QStringView text, bool* lossless = nullptr);
    // encode() appended to `out`, piece by piece as a writer goes; false when any character
    // became "?". Pieces that split no surrogate pair give the bytes of the whole text.
    static bool appendEncoded(QStringView text, QByteArray& out);
    static bool appendEncoded(QLatin1StringView text, QByteArray& out);
    // The bytes written to `out`, which has room for text.size() of them: for writers that
    // keep their own buffer. `lossless` is cleared when any character became "?".
    static qsizetype encodeInto(QStringView text, char* out, bool& lossless);
    static qsizetype encodeInto(QLatin1StringView text, char* out, bool& lossless);
    static bool canEncode(QStringView text);
    // Whether the bytes are UTF-8 text with Cyrillic letters: a file of another program that
    // decodes here into nonsense. No windows-1251 Russian text is valid UTF-8.
    static bool isCyrillicUtf8(QByteArrayView bytes);
    // Whether a text file a user or another program wrote is UTF-8: it begins with the
    // byte-order mark, or it is valid UTF-8 with Cyrillic letters. Else it is windows-1251.
    static bool isUtf8Text(QByteArrayView bytes);
    // Such a file's text: UTF-8 (without its byte-order mark) when isUtf8Text, else windows-1251.
    // Every text import and template reader decodes through it.
    static QString decodeText(QByteArrayView bytes);

    // The DOS Cyrillic code page (CP866) of the address classifier's DBF release. Every byte
    // has a character, so any bytes decode and encode back to themselves.
    static QString decodeCp866(QByteArrayView bytes);
    static QByteArray encodeCp866(QStringView text, bool* lossless = nullptr);

    // Splits on CR LF, LF or a lone CR. A line end after the last line adds no empty line.
    static QStringList splitLines(QStringView text);
    // The same lines as views of the text, for readers that copy only what they keep.
    static std::vector<QStringView> splitLineViews(QStringView text);
    // The same cut of undecoded bytes: their line ends are the same in the decoded text.
    static std::vector<QByteArrayView> splitByteLines(QByteArrayView bytes);
    // Joins with CR LF after every line, as the program writes its files.
    static QString joinLines(const QStringList& lines);

    // Convenience: bytes of a windows-1251 file to lines, and lines to such bytes.
    static QStringList decodeLines(QByteArrayView bytes);
    static QByteArray encodeLines(const QStringList& lines, bool* lossless = nullptr)
    {
        return encode(joinLines(lines), lossless);
    }
};

} // namespace kvx::platform
