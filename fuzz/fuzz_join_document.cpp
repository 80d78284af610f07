// Random bytes as a printed document to join, after a good one and before it: nothing
// crashes; a refused document names its place and gives nothing to write, and an accepted
// join reads back as an OpenDocument text. Bytes that are no ZIP file are taken as the
// document's content.xml and styles.xml.
#include "platform/office_documents.h"
#include "printing/document_join.h"
#include "printing/odf_document.h"

#include "fuzz_check.h"
#include "template_input.h"

#include <cstdint>

using namespace kvx;

namespace {

// The parts refer to one another: the paragraph uses the automatic style P1 and its frame points
// at Pictures/a.png. A join therefore has a style name and a picture path to carry over, not just
// text. The picture's bytes are only the word "png", enough for an entry that is never decoded
// here.
QByteArray goodDocument()
{
    // Goes into the root element of both parts, so a prefix used in either one must be declared
    // here, or that part is no longer namespace-correct XML.
    const QString ns = QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                                      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    platform::OfficePackage p;
    p.setEntry(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    p.setEntry(QStringLiteral("content.xml"),
               (QStringLiteral("<office:document-content ") + ns
                + QStringLiteral("><office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\"/>"
                                 "</office:automatic-styles><office:body><office:text><text:p text:style-name=\"P1\">"
                                 "x<draw:frame><draw:image xlink:href=\"Pictures/a.png\"/></draw:frame></text:p>"
                                 "</office:text></office:body></office:document-content>"))
                   .toUtf8());
    p.setEntry(QStringLiteral("styles.xml"),
               (QStringLiteral("<office:document-styles ") + ns
                + QStringLiteral("><office:styles><style:style style:name=\"S\" style:family=\"paragraph\"/>"
                                 "</office:styles></office:document-styles>"))
                   .toUtf8());
    p.setEntry(QStringLiteral("Pictures/a.png"), "png");
    return p.toBytes();
}

void check(const QList<QByteArray>& documents)
{
    const printing::JoinedDocument joined = printing::joinOdfDocuments(documents);
    if (!joined.bytes) {
        // A result that is too large need not blame one document, so the index counts only without
        // that flag; for the two-document lists below it must then be 0 or 1.
        CHECK(joined.tooLarge || (joined.failedIndex >= 0 && joined.failedIndex < documents.size()));
        return;
    }
    CHECK(joined.failedIndex == -1);
    // Reads the package again from its written bytes, so the check covers what would reach the
    // disk; d is tested before its kind is read.
    const std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(*joined.bytes);
    CHECK(d && d->kind() == printing::OdfKind::Text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly 1048576 bytes still run; one more is skipped, which bounds the time of a single run.
    if (size > (1 << 20))
        return 0;
    // Built on the first run and shared by later ones; check takes its list as const, so the
    // document stays the same between inputs.
    static const QByteArray good = goodDocument();
    const QByteArray input =
        templatePackageOf(data, size, {QStringLiteral("content.xml"), QStringLiteral("styles.xml")});
    check({good, input});
    check({input, good});
    return 0;
}
