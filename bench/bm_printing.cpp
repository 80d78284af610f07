// Printing a section at its 300-copy limit: every copy of "Характеристики" of a large version 06
// project filled into the program's template and written as an OpenDocument (BM_PrintDocument,
// no PDF beside), and 30 such documents converted into Word documents by one LibreOffice run
// (BM_ConvertPrintedDocuments; skipped without LibreOffice), 30 printed with their PDF beside,
// the conversion's run included (BM_PrintDocumentWithPdf; skipped likewise), and 30 of them
// joined into one (BM_JoinDocuments). BM_WritePrintedContent is what BM_PrintDocument is
// measured against: the bytes of those 300 documents, held in memory, written the way the print
// writes them (each into a temporary file, the batch synced once, then each put in place).
#include "bench_env.h"
#include "large_project.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "printing/document_join.h"
#include "printing/printed_documents.h"
#include "printing/template_lookup.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kvx;

namespace {

// Built at the first call and then shared by the benchmarks below, so a change one of them makes
// to the project is seen by those that run after it.
bench::LargeProject& printProject()
{
    static bench::LargeProject p = [] {
        bench::LargeProject lp({QStringLiteral("Характеристики")}, 300);
        const definitions::DefinitionStore& d = lp.defs;
        for (int c = 1; c <= 300; ++c) {
            // The identifiers are Cyrillic narrow literals, so they are decoded as UTF-8 before
            // the lookup. The handle's element code combines the copy c with the row found.
            auto set = [&](const char* id, const QString& v) {
                lp.doc->Элемент(document::elementCode(c, d.НомерЗакладки(QString::fromUtf8(id)))).setText(v);
            };
            set("ХКадНомер", QStringLiteral("77:01:0004012:%1").arg(c));
            set("ХАдресЗд", QStringLiteral("г. Москва, ул. Тверская, д. %1, кв. %2").arg(c % 40).arg(c));
            set("ХПлощадьЗд", QStringLiteral("%1,5").arg(30 + c % 50));
            set("ХНомерЭтаж", QString::number(1 + c % 9));
        }
        // With this box off, no PDF is made beside the documents. BM_PrintDocumentWithPdf turns it
        // on for its own run.
        lp.doc->Элемент(document::elementCode(1, d.НомерЗакладки(QStringLiteral("МПДокументыPDF")))).setChecked(false);
        lp.fillTable(QStringLiteral("ХРанееНомер"), 3, {1, 2, 3, 4}, [](int copy, int row, int column) {
            return QStringLiteral("%1-%2-%3").arg(copy).arg(row).arg(column);
        });
        return lp;
    }();
    return p;
}

// Pairs of section number and copy number, counted from 1. The project is built with 300 copies,
// so count must not go above that.
QList<std::pair<int, int>> copies(int count)
{
    const int s = printProject().defs.НомерРаздела(QStringLiteral("Характеристики"));
    QList<std::pair<int, int>> out;
    for (int c = 1; c <= count; ++c)
        out.append({s, c});
    return out;
}

} // namespace

static void BM_PrintDocument(benchmark::State& state)
{
    bench::LargeProject& p = printProject();
    const QList<std::pair<int, int>> all = copies(300);
    // The folder is removed with its contents when the benchmark returns; all passes print into
    // the same one.
    QTemporaryDir out(bench::tempRoot() + QStringLiteral("/print-XXXXXX"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const printing::PrintOutcome o = printing::printCopies(*p.doc, printing::PrintApplication::Writer, all,
                                                               QStringLiteral("Проект"), out.path());
        // A pass counts only if there is a written file for each copy asked for. This also means
        // the list is not empty when last() is called.
        if (o.written.size() != all.size()) {
            state.SkipWithError("not every copy was written");
            return;
        }
        bytes = platform::Files().fileSize(o.written.last()).value_or(0);
    }
    state.counters["documents"] = double(all.size());
    state.counters["document_kb"] = double(bytes) / 1024;
}
BENCHMARK(BM_PrintDocument)->Unit(benchmark::kMillisecond);

static void BM_WritePrintedContent(benchmark::State& state)
{
    QTemporaryDir printed(bench::tempRoot() + QStringLiteral("/printed-XXXXXX"));
    // One untimed print supplies the real contents to write.
    const printing::PrintOutcome o = printing::printCopies(*printProject().doc, printing::PrintApplication::Writer,
                                                           copies(300), QStringLiteral("Проект"), printed.path());
    if (o.written.size() != 300) {
        state.SkipWithError("the first print did not give 300 documents");
        return;
    }
    const platform::Files files;
    QTemporaryDir out(bench::tempRoot() + QStringLiteral("/content-XXXXXX"));
    QList<platform::Files::FileBytes> documents;
    qint64 bytes = 0;
    for (const QString& path : o.written) {
        // Each document keeps its file name but is aimed at the second folder. Its bytes are read
        // here, so the loop below times writing alone.
        documents.append({out.filePath(platform::Files::fileName(path)), files.readBytes(path).value_or(QByteArray())});
        bytes += documents.last().bytes.size();
    }
    for (auto _ : state) {
        const QStringList failures = files.writeFilesAtomically(documents, platform::FileAccess::OwnerOnly);
        // The result holds one text per document, and an empty text means success. The size is
        // compared as well, because an empty list would otherwise pass as having no failures.
        if (failures.size() != documents.size()
            || std::any_of(failures.cbegin(), failures.cend(), [](const QString& f) { return !f.isEmpty(); })) {
            state.SkipWithError("a file was not written");
            return;
        }
    }
    state.counters["documents"] = double(documents.size());
    // This is the average over all the documents, while BM_PrintDocument reports the size of its
    // last one, so the two figures can differ slightly.
    state.counters["document_kb"] = double(bytes) / 1024 / double(documents.size());
}
BENCHMARK(BM_WritePrintedContent)->Unit(benchmark::kMillisecond);

static void BM_ConvertPrintedDocuments(benchmark::State& state)
{
    // Checked before the documents are printed, so that a machine without the converter skips the
    // benchmark at once.
    if (platform::OfficeDocuments::converterProgram().isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    QTemporaryDir out(bench::tempRoot() + QStringLiteral("/convert-XXXXXX"));
    const printing::PrintOutcome o = printing::printCopies(*printProject().doc, printing::PrintApplication::Writer,
                                                           copies(30), QStringLiteral("Проект"), out.path());
    for (auto _ : state) {
        const platform::OfficeConversion c =
            platform::OfficeDocuments::convert(o.written, QStringLiteral("doc"), 600000);
        int converted = 0;
        // Each output is optional, and one that is absent is a document that was not converted.
        // Adding has_value() counts those present, which must equal the number of documents sent.
        for (const auto& d : c.outputs)
            converted += d.has_value();
        if (converted != o.written.size()) {
            state.SkipWithError("not every document was converted");
            return;
        }
    }
    state.counters["documents"] = double(o.written.size());
}
// The fixed single iteration stops the library from repeating the long conversion to reach its
// minimum time.
BENCHMARK(BM_ConvertPrintedDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PrintDocumentWithPdf(benchmark::State& state)
{
    if (platform::OfficeDocuments::converterProgram().isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    bench::LargeProject& p = printProject();
    const document::ElementHandle pdf =
        p.doc->Элемент(document::elementCode(1, p.defs.НомерЗакладки(QStringLiteral("МПДокументыPDF"))));
    // This changes the shared project, so the box has to be cleared again after the loop.
    pdf.setChecked(true);
    QTemporaryDir out(bench::tempRoot() + QStringLiteral("/print-pdf-XXXXXX"));
    for (auto _ : state) {
        const printing::PrintOutcome o = printing::printCopies(*p.doc, printing::PrintApplication::Writer, copies(30),
                                                               QStringLiteral("Проект"), out.path());
        // The PDFs are counted in the folder itself and compared with the documents reported as
        // written.
        if (QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size() != o.written.size()) {
            state.SkipWithError("not every PDF was written");
            // Leaves the loop without returning, so that the box is still cleared below. Otherwise
            // the later print in BM_JoinDocuments would ask for PDFs too.
            break;
        }
    }
    pdf.setChecked(false);
    state.counters["documents"] = 30;
}
BENCHMARK(BM_PrintDocumentWithPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// 30 printed Writer documents of the project joined into one, without LibreOffice.
static void BM_JoinDocuments(benchmark::State& state)
{
    QTemporaryDir out(bench::tempRoot() + QStringLiteral("/join-XXXXXX"));
    // The 30 sources are printed once, outside the timing. Every pass joins the same files into
    // the same target.
    const printing::PrintOutcome o = printing::printCopies(*printProject().doc, printing::PrintApplication::Writer,
                                                           copies(30), QStringLiteral("Проект"), out.path());
    const QString target = out.filePath(QStringLiteral("Проект.odt"));
    for (auto _ : state) {
        if (!printing::joinDocumentFiles(o.written, target, true)) {
            state.SkipWithError("the documents were not joined");
            return;
        }
    }
    state.counters["documents"] = double(o.written.size());
    // The size is read after the loop, so it is that of the file the last pass left.
    state.counters["joined_kb"] = double(platform::Files().fileSize(target).value_or(0)) / 1024;
}
BENCHMARK(BM_JoinDocuments)->Unit(benchmark::kMillisecond);
