// Random bytes as a document template (".ott"), read as a print reads one (the program's own
// limits): its text frames read as Word, Writer and Excel
// read them, the drawing frame measured. Nothing crashes, and no size is negative or not a
// number. Bytes that are no ZIP file are taken as the template's content.xml and settings.xml
// (a mutated part would fail its package's checksum).
#include "platform/office_documents.h"
#include "printing/odf_document.h"
#include "printing/template_frames.h"

#include "fuzz_check.h"
#include "template_input.h"

#include <cmath>
#include <cstdint>

using namespace kvx;

namespace {

bool sizeIsSound(double v)
{
    return std::isfinite(v) && v >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        templatePackageOf(data, size, {QStringLiteral("content.xml"), QStringLiteral("settings.xml")});
    const std::optional<printing::OdfDocument> d = printing::OdfDocument::fromTemplateBytes(bytes);
    if (!d)
        return 0;
    for (const int version : {6, 3}) {
        const printing::FrameMarkers markers = printing::frameMarkers(version);
        for (const printing::PrintApplication app :
             {printing::PrintApplication::Word, printing::PrintApplication::Writer,
              printing::PrintApplication::Excel}) {
            const QList<printing::TemplateFrame> frames = printing::templateFrames(*d, app);
            for (const printing::TemplateFrame& f : frames) {
                CHECK(sizeIsSound(f.width) && sizeIsSound(f.height));
                CHECK(!f.node.isNull());
            }
            for (const QString& key : markers.sectionKeys) {
                const printing::FrameSize s = printing::drawingFrameSize(frames, app, key, markers);
                CHECK(sizeIsSound(s.width) && sizeIsSound(s.height));
            }
        }
    }
    return 0;
}
