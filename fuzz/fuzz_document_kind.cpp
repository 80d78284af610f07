// Any bytes as a file the document editor opens: decoded, recognised, searched and compared as
// the editor does. Nothing crashes; a decoded file writes back its bytes; a kind is one of the
// known codes and names its caption exactly when it is not 0; a text's own line ends never
// count as a change.
#include "fuzz_check.h"
#include "xmltools/document_kind.h"
#include "xmltools/document_text.h"

#include <cstdint>

using namespace kvx::xmltools;

namespace {

bool knownKind(XmlDocumentKind k)
{
    for (XmlDocumentKind known : {0, 1, 2, 3, 4, 5, 6, 7, 8, 77})
        if (k == known)
            return true;
    return false;
}

void checkFacts(const DocumentFacts& facts)
{
    CHECK(knownKind(facts.kind));
    CHECK(facts.isXml || facts.kind == kinds::None);
    CHECK(kindCaptionPrefix(facts.kind).isEmpty() == (facts.kind == kinds::None));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodedText decoded = decodeDocumentBytes(bytes);
    if (!decoded.isUtf8 || bytes.isValidUtf8())
        CHECK(encodeDocumentText(decoded.text, decoded.isUtf8) == bytes);
    checkFacts(recogniseBytes(bytes));
    // The check reads the text as shown.
    checkFacts(recogniseDocument(kvx::platform::XmlDocument::parse(decoded.text)));

    const QString& text = decoded.text;
    const QString lf = withLineEnds(text, u"\n");
    CHECK(!differsBeyondLineEnds(text, lf));
    CHECK(!differsForChangeMark(lf, text));
    CHECK(lineEndOf(withLineEnds(lf, lineEndOf(text))) == lineEndOf(text) || !lf.contains(u'\n'));
    if (text.size() > 4) {
        const qsizetype at = qsizetype(data[0]) % (text.size() - 2);
        const QString needle = text.mid(at, 2);
        // The editor's selection never cuts a character written as a surrogate pair.
        if (needle.front().isLowSurrogate() || needle.back().isHighSurrogate())
            return 0;
        const qsizetype found = findWithWrap(text, needle, qsizetype(data[size - 1]) % text.size());
        CHECK(found >= 0 && found + needle.size() <= text.size());
        CHECK(QStringView(text).sliced(found, needle.size()).compare(needle, Qt::CaseInsensitive) == 0);
    }
    return 0;
}
