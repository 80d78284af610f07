#pragma once
// How the document editor reads, compares, searches and writes back a text file. A file is
// UTF-8 when it begins with the byte-order mark; an XML document (a declaration, or markup from
// its first character) when its bytes are valid UTF-8 and its declaration names UTF-8 or it
// has none; any other text as platform TextCodec tells a user's text file (valid UTF-8 with
// Cyrillic letters), else it is windows-1251, an empty file too. The mark stays the text's
// first character, so a file is written back as it was read.
//
// The editor shows line breaks as LF; a file keeps its own line end (CR LF, LF or CR).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kvx::xmltools {

struct DecodedText {
    QString text;
    bool isUtf8 = false;
};
DecodedText decodeDocumentBytes(QByteArrayView bytes);

// Whether the bytes are no text: a NUL byte, or control characters (other than tab, line
// ends and form feed) more than half of the bytes.
bool looksBinary(QByteArrayView bytes);

// The encoding an XML declaration at the very start of the bytes names; empty when there is no
// declaration or it names none.
QString declaredEncoding(QByteArrayView bytes);

// The first line end of a text: "\r\n", "\n" or "\r"; "\r\n" for a text without one.
QString lineEndOf(QStringView text);
// Every line end of the text made `lineEnd` (CR LF, a lone LF and a lone CR each count as one).
QString withLineEnds(QStringView text, QStringView lineEnd);
// Whether two texts differ other than in the form of their line ends.
bool differsBeyondLineEnds(QStringView a, QStringView b);

// The change mark's test: the shown text and the saved one differ once both have CR LF line
// ends and are trimmed of trailing CR LF pairs (the last pair always, earlier ones while more
// than two characters remain), so line breaks added at the end alone mark nothing.
bool differsForChangeMark(QStringView shown, QStringView saved);

// The bytes of a text: UTF-8, or windows-1251 with `missing` receiving the characters that
// code page lacks (each once, in the order they come; they are written as "?").
QByteArray encodeDocumentText(QStringView text, bool utf8, QString* missing = nullptr);

// The search of the editor, without regard to letter case, forward with one wrap: from the
// selection's start (0-based), past an occurrence that begins right there, else from the text's
// start when nothing follows. The offset of the occurrence found, or -1.
qsizetype findWithWrap(QStringView text, QStringView searchText, qsizetype selectionStart);

} // namespace kvx::xmltools
