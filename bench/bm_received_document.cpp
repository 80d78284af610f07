// A document of 10 MB handed back by the portal, as base64 text in lines of 76 characters:
// decoded and saved into the received-documents folder, its receipt recorded.
#include "exchange/received_documents.h"

#include <QDir>

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

void BM_SaveReceivedDocument(benchmark::State& state)
{
    // Static, because the benchmark library may call this function several times while it settles
    // the iteration count; the text is built in the first call only.
    static const QString content = [] {
        QByteArray bytes(10 * 1024 * 1024, Qt::Uninitialized);
        // The product alone would repeat every 256 bytes; mixing in i >> 7 changes the pattern
        // every 128 bytes.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131) ^ (i >> 7));
        const QByteArray text = bytes.toBase64();
        QString lines;
        lines.reserve(text.size() + text.size() / 76 * 2);
        for (qsizetype i = 0; i < text.size(); i += 76)
            lines += QString::fromLatin1(text.mid(i, 76)) + QStringLiteral("\r\n");
        return lines;
    }();
    QDir().mkpath(exchange::ReceivedDocumentsFolder());
    const platform::XmlDocument description = platform::XmlDocument::parse(
        QStringLiteral("<doc><name>Выписка</name><date>2024-03-14T09:10:11+03:00</date><num>1</num></doc>"));
    platform::XmlDocument reg = platform::XmlDocument::parse(QStringLiteral("<root><zip filezip=\"/a.zip\"/></root>"));
    exchange::ReceivedDocumentsWindow window;
    // Each pass saves under the same file name, so the overwrite choice is set before the loop.
    window.OverwriteAllReceivedFiles = true;
    for (auto _ : state) {
        const QString report = exchange::SaveReceivedDocuments(
            description.root(), content, QStringLiteral("Выписка.pdf"), reg.root().firstChildElement(), false, window);
        benchmark::DoNotOptimize(report);
    }
    // The rate counts the characters of the base64 text with its line ends, about 14.3 million a
    // pass, and not the 10 MB they decode to.
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(BM_SaveReceivedDocument)->Unit(benchmark::kMillisecond);

} // namespace
