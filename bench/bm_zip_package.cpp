// The ZIP package of a plan with 100 attached files of 500 KB each, listed in its table and
// named by its document: Arg 0 scans and drawings (pdf, jpg: stored), Arg 1 XML documents
// (deflated).
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/files.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/zip_package.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kvx;
using platform::Files;

namespace {

// Times the packing of an electronic document together with its 100 attached files. The
// constructor writes the files to disk, lists their full paths in the project's table and names
// them in a small document, then stores the paths of the document and the package in the fields.
// The benchmark only packs that finished project, so none of the preparation is timed. The flag
// chooses between repetitive text and random bytes.
struct PackageProject {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    explicit PackageProject(bool text)
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        test::ProjectFiller fill(*doc);
        fill.open(6);
        // Each kind has its own folder, so the files of one argument never mix with those of the
        // other.
        const QString folder =
            Files::join(bench::tempRoot(), text ? QStringLiteral("xml-files") : QStringLiteral("scans"));
        Files().createFolder(folder);
        QList<QStringList> rows;
        QString named;
        for (int i = 1; i <= 100; ++i) {
            // The number goes into the joined name, and odd numbers become pdf: 1 gives "скан
            // 1.pdf", 2 gives "скан 2.jpg".
            const QString name = (text ? QStringLiteral("документ %1.xml")
                                       : QStringLiteral("скан %1.") + QString::fromLatin1(i % 2 ? "pdf" : "jpg"))
                                     .arg(i);
            QByteArray bytes;
            if (text) {
                bytes = QStringLiteral("<Документ номер=\"%1\">Сведения об объекте недвижимости</Документ>\r\n")
                            .arg(i)
                            .toUtf8()
                            .repeated(500 * 1024 / 80);
                // The repeat overshoots and this cuts it to size: for file 1 the line takes 115
                // bytes in UTF-8, so 6,400 of them make 736,000 bytes, cut to 512,000. The last
                // line may end in the middle.
                bytes.resize(500 * 1024);
            } else {
                bytes.resize(500 * 1024);
                // Seeded by the file's number, so the scans differ from one another but are the
                // same in every run.
                QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            }
            Files().writeBytesAtomically(Files::join(folder, name), bytes);
            rows << QStringList{Files::join(folder, name), QString()};
            named += QStringLiteral("<AppliedFile Kind=\"01\" Name=\"Images\\") + name + QStringLiteral("\"/>");
        }
        fill.setRows(QStringLiteral("XMLДопФайлы"), {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")},
                     rows);
        const QString document = Files::join(folder, QStringLiteral("GUOKS_план.xml"));
        // Written after the loop, once the list of names is complete.
        Files().writeBytesAtomically(document, (QStringLiteral("<TP><Flat><Appendix><AppliedFiles>") + named
                                                + QStringLiteral("</AppliedFiles></Appendix></Flat></TP>"))
                                                   .toUtf8());
        fill.set(QStringLiteral("XMLПутьКФайлу"), document);
        fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
        fill.set(QStringLiteral("XMLПутьКФайлуZIP"), Files::join(bench::tempRoot(), QStringLiteral("пакет.zip")));
    }
};

} // namespace

static void BM_ZipPackage(benchmark::State& state)
{
    PackageProject p(state.range(0) == 1);
    qint64 size = 0;
    for (auto _ : state) {
        const xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(*p.doc, xmlexport::ExportKind::Plan);
        if (!o.written) {
            state.SkipWithError("the package was not written");
            return;
        }
        size = Files().fileSize(o.path).value_or(0);
    }
    state.counters["archive_mb"] = double(size) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ZipPackage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
