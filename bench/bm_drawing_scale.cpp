// F9 on the plan's scale field to the value written (BM_DrawingScale): a version-06 plan whose
// point table holds 10,000 points, its template an ".ott" of 20 frames, 5 of them marked
// "Чертеж". The conversion of the same template as a Word ".dot", which the first measurement
// of a Word template waits for (later ones read the converted copy kept in the cache), is
// BM_DrawingScaleWordConversion (skipped without LibreOffice).
#include "bench_env.h"
#include "calculation/calculation.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/program_window.h"
#include "plan_points.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "printing/drawing_scale.h"
#include "printing/printed_documents.h"
#include "printing/template_frames.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

const int Points = 10000;

// The focus in the scale field, as the main window would say.
struct ScaleFieldWindow : frame::ProgramWindow {
    // Stays -1 until preparePlan returns the element code of the scale field.
    int code = -1;
    QString status;
    // Keeps the latest message, by which the benchmark tells success from failure.
    void showStatus(const QString& text) override { status = text; }
    QString activeControlName() const override { return QStringLiteral("Text1"); }
    int activeControlCode() const override { return code; }
};

// Frame i is 100 + i mm wide and 150 - i mm high, so no two have the same size: frame 0 is 100 by
// 150, frame 19 is 119 by 131. Frames 0, 4, 8, 12 and 16 carry "Чертеж", the rest "Надпись".
QByteArray twentyFrames()
{
    platform::OfficePackage p;
    QString frames;
    for (int i = 0; i < 20; ++i)
        frames += QStringLiteral("<draw:frame svg:width=\"%1mm\" svg:height=\"%2mm\"><draw:text-box><text:p>%3</text:p>"
                                 "<text:p>Строка %4</text:p></draw:text-box></draw:frame>")
                      .arg(100 + i)
                      .arg(150 - i)
                      .arg(i % 4 == 0 ? QStringLiteral("Чертеж") : QStringLiteral("Надпись"))
                      .arg(i);
    const QString ns = QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                      "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"");
    // OpenDocument expects this entry first in the package.
    p.setEntry(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text-template");
    // LibreOffice converts only a package with its manifest.
    p.setEntry(QStringLiteral("META-INF/manifest.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
               "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
               "<manifest:file-entry manifest:full-path=\"/\" "
               "manifest:media-type=\"application/vnd.oasis.opendocument.text-template\"/>"
               "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
               "</manifest:manifest>");
    p.setEntry(QStringLiteral("content.xml"),
               (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + ns
                + QStringLiteral("><office:body><office:text><text:p>План</text:p><text:p>") + frames
                + QStringLiteral("</text:p></office:text></office:body></office:document-content>"))
                   .toUtf8());
    return p.toBytes();
}

// The program's project: "План" with its points, the template named in "ШБПлан".
int preparePlan(const QString& templateName)
{
    // Comes first, because the code below looks up field numbers and takes copy 1 of the section
    // from the program-wide definitions and document.
    bench::freshVersion6Plan();
    const definitions::DefinitionStore& defs = definitions::definitions();
    document::Document& doc = document::document();
    document::FlexGrid* g = doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУТочки")))).grid();
    g->setRows(Points + 1);
    for (int r = 1; r <= Points; ++r) {
        g->setTextMatrix(r, 2, QString::number(r));
        // The digits vary, but the points stay in a block of about 97 by 200: row 150 gives
        // "400053,50" and "2200003,59".
        g->setTextMatrix(r, 3, QStringLiteral("%1,%2").arg(400000 + r % 97).arg(r % 100, 2, 10, QChar(u'0')));
        g->setTextMatrix(r, 4, QStringLiteral("%1,%2").arg(2200000 + r / 50).arg(r % 91, 2, 10, QChar(u'0')));
    }
    // A bare file name without a folder; BM_DrawingScale writes the file of that name into the
    // templates folder beforehand.
    doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ШБПлан")))).setText(templateName);
    return document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУМасштаб")));
}

} // namespace

static void BM_DrawingScale(benchmark::State& state)
{
    const QString folder = printing::templatesFolder();
    QDir().mkpath(folder);
    platform::Files().writeBytesAtomically(folder + QStringLiteral("/Рамка.ott"), twentyFrames());
    ScaleFieldWindow window;
    window.code = preparePlan(QStringLiteral("Рамка.ott"));
    frame::setProgramWindow(&window);
    // The calculation reaches the printing code through this service, so it is set before the
    // loop.
    calculation::calculationServices().calculateDrawingScale = printing::CalculateDrawingScale;
    for (auto _ : state) {
        // Emptied so that the scale read after the loop cannot be left over from an earlier pass.
        document::document().Элемент(window.code).setText(QString());
        calculation::Расчет();
    }
    // The window is a local variable, so the program's pointer to it is cleared before the
    // function ends.
    frame::setProgramWindow(nullptr);
    // This is the last pass's message; without the expected beginning it counts as a failure, and
    // its own text becomes the error.
    if (!window.status.startsWith(QStringLiteral("Масштаб рассчитан: ")))
        state.SkipWithError(qPrintable(window.status));
    state.counters["scale"] = document::document().Элемент(window.code).text().toDouble();
    state.counters["points"] = Points;
}
BENCHMARK(BM_DrawingScale)->Unit(benchmark::kMillisecond);

static void BM_DrawingScaleWordConversion(benchmark::State& state)
{
    if (platform::OfficeDocuments::converterProgram().isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    const QString work = bench::tempRoot() + QStringLiteral("/scale-word");
    QDir().mkpath(work);
    platform::Files().writeBytesAtomically(work + QStringLiteral("/Рамка.ott"), twentyFrames());
    // The Word template is made once, before the loop, so this conversion is not timed.
    const platform::OfficeConversion dot =
        platform::OfficeDocuments::convert({work + QStringLiteral("/Рамка.ott")}, QStringLiteral("dot"), 120000);
    // Asking for value(0) also covers an empty result, so outputs[0] is dereferenced below only
    // when it holds bytes.
    if (!dot.ran() || !dot.outputs.value(0)) {
        state.SkipWithError("the template was not converted");
        return;
    }
    const QString path = work + QStringLiteral("/Рамка.dot");
    platform::Files().writeBytesAtomically(path, *dot.outputs[0]);
    // A cache of its own, emptied before every measurement.
    const QString cache = work + QStringLiteral("/cache");
    // Has to be set before the first read. The early returns above come before it and leave the
    // environment unchanged.
    qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
    double width = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, passes after the first would read the converted copy kept in the cache and
        // time no conversion. In the first pass the folder may not exist yet, which is no error.
        QDir(cache).removeRecursively();
        state.ResumeTiming();
        width = printing::readDrawingFrame(path, printing::PrintApplication::Word, QStringLiteral("План"),
                                           printing::frameMarkers(6))
                    .size.width;
    }
    // Benchmarks that run later in this process must not go on using this folder as their cache.
    qunsetenv("XDG_CACHE_HOME");
    if (width <= 0)
        state.SkipWithError("no frame was measured");
    state.counters["width_pt"] = width;
}
// The number of passes is fixed at three, since each one runs a whole conversion.
BENCHMARK(BM_DrawingScaleWordConversion)->Unit(benchmark::kMillisecond)->Iterations(3);
