/*
 * Turns a file's bytes into text and back, and compares and searches texts for the editor.
 * decodeDocumentBytes settles the encoding in steps, from the byte-order mark to the XML
 * declaration to the content itself, and returns a flag that encodeDocumentText takes when the
 * text is written back. The line-end functions treat CR LF, LF and CR as one break each, so that
 * the comparisons can ignore their form. The functions keep no state between calls.
 */
#include "xmltools/document_text.h"

#include "platform/text_codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace kvx::xmltools {

namespace {

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Markup from its first character on: XML, which is UTF-8 without a declaration.
bool looksLikeXml(QByteArrayView bytes)
{
    // The first byte that isn't blank decides; empty or wholly blank input is not markup.
    for (char c : bytes)
        if (!isXmlBlank(c))
            return c == '<';
    return false;
}

} // namespace

// Of 10 bytes, 5 control characters still pass as text (10 > 10 is false) and 6 do not. Empty
// input is text, as 0 > 0 is false.
bool looksBinary(QByteArrayView bytes)
{
    qsizetype control = 0;
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up, such as windows-1251 letters,
        // would be negative and count as control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return true;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            ++control;
    }
    return control * 2 > bytes.size();
}

// Works on raw bytes, since the encoding must be known before decoding. From <?xml version="1.0"
// encoding = 'UTF-8'?> it returns UTF-8: blanks around the equals sign are skipped and either
// quote is accepted if the same one closes the value.
QString declaredEncoding(QByteArrayView bytes)
{
    // The size test must come before bytes[5] is read. The blank required there keeps out names
    // that merely begin with "xml", such as <?xml-stylesheet.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !isXmlBlank(bytes[5]))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    // The search stays inside the declaration, so the word "encoding" later in the document can't
    // be taken for it.
    const QByteArrayView declaration = bytes.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    while (at < declaration.size() && isXmlBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    while (at < declaration.size() && isXmlBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0)
        return {};
    return QString::fromLatin1(declaration.sliced(at + 1, close - at - 1));
}

DecodedText decodeDocumentBytes(QByteArrayView bytes)
{
    // The mark is kept as the file holds it (Qt's plain decoding drops it).
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return {utf8(bytes), true};
    }
    // An XML document names its encoding, or is UTF-8 without a declaration.
    const QString encoding = declaredEncoding(bytes);
    if (!encoding.isEmpty() || looksLikeXml(bytes)) {
        const bool named = encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
                           || encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
        // A UTF-8 name alone isn't enough. Bytes that aren't valid UTF-8 go to TextCodec with the
        // flag false, as do documents that name another encoding.
        if (named && bytes.isValidUtf8())
            return {QString::fromUtf8(bytes), true};
        return {platform::TextCodec::decode(bytes), false};
    }
    // Any other text as the program reads every text file a user or another program wrote.
    if (platform::TextCodec::isUtf8Text(bytes))
        return {QString::fromUtf8(bytes), true};
    return {platform::TextCodec::decode(bytes), false};
}

// Only the first break is looked at, so a text with mixed breaks is described by its first one.
QString lineEndOf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

// Copies the stretches between breaks whole: "a\r\nb\rc" with "\n" becomes "a\nb\nc". LF followed
// by CR is two breaks, as only CR LF is a pair.
QString withLineEnds(QStringView text, QStringView lineEnd)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        out.append(text.sliced(from, i - from));
        out.append(lineEnd);
        // Steps over the LF of a pair, which would otherwise add a second break.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    out.append(text.sliced(from));
    return out;
}

bool differsBeyondLineEnds(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // A line end of either form counts as one character.
    auto next = [](QStringView t, qsizetype& k) -> char16_t {
        const char16_t c = t[k].unicode();
        ++k;
        if (c == u'\r') {
            if (k < t.size() && t[k] == u'\n')
                ++k;
            return u'\n';
        }
        return c;
    };
    while (i < a.size() && j < b.size())
        if (next(a, i) != next(b, j))
            return true;
    // One text ran out first; whatever is left in the other is a difference.
    return i < a.size() || j < b.size();
}

bool differsForChangeMark(QStringView shown, QStringView saved)
{
    auto trimmed = [](QStringView text) {
        QString t = withLineEnds(text, u"\r\n");
        if (t.endsWith(QLatin1String("\r\n"))) {
            t.chop(2);
            // The size limit makes very short texts special. "a\r\n\r\n" shrinks to "a", but
            // "\r\n\r\n" loses one pair and stops at "\r\n", so it still differs from an empty
            // text.
            while (t.size() > 2 && t.endsWith(QLatin1String("\r\n")))
                t.chop(2);
        }
        return t;
    };
    return trimmed(shown) != trimmed(saved);
}

QByteArray encodeDocumentText(QStringView text, bool utf8, QString* missing)
{
    if (missing)
        missing->clear();
    if (utf8)
        return text.toUtf8();
    bool lossless = true;
    QByteArray bytes = platform::TextCodec::encode(text, &lossless);
    if (!lossless && missing) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is tested and reported as one character; its halves alone would be
            // no valid character.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView c = text.sliced(i, n);
            if (!platform::TextCodec::canEncode(c) && !missing->contains(c))
                missing->append(c);
            i += n - 1;
        }
    }
    return bytes;
}

// In "abab" a search for "ab" from 0 skips the occurrence there and finds 2; from 2 nothing
// follows, so it wraps to 0. A sole occurrence is thus found again by the wrap.
qsizetype findWithWrap(QStringView text, QStringView searchText, qsizetype selectionStart)
{
    if (searchText.isEmpty())
        return -1;
    // Keeps a selection start left over from a longer text within range, as sliced requires.
    qsizetype start = std::clamp<qsizetype>(selectionStart, 0, text.size());
    if (text.sliced(start).startsWith(searchText, Qt::CaseInsensitive))
        start += searchText.size();
    qsizetype found = text.indexOf(searchText, start, Qt::CaseInsensitive);
    if (found < 0)
        found = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    return found;
}

} // namespace kvx::xmltools
