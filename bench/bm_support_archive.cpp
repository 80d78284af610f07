// The support window's archive: a project of 300 plan copies with 100 points each (about
// 4 MB), a 5 MB electronic document and a 20 MB package, packed at deflate level 9 (the
// package, compressed already, is stored).
#include "bench_env.h"
#include "exchange/support_archive.h"
#include "large_project.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "project/project_fields.h"
#include "project/project_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace kvx;
using platform::Files;

// Times one whole round of the support archive: building it from the open document and the saved
// project file, reading its size and deleting it. The project, document and package are made
// before the loop and stay out of the time. The order of the setup matters, since both file paths
// must be in the fields before the project is saved. A failed save or build skips the benchmark,
// so no figures come from a partial run.
static void BM_SupportArchive(benchmark::State& state)
{
    bench::LargeProject p({QStringLiteral("План")}, 300);
    const int number = p.defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУНомерТочки"));
    const int x = p.defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУX"));
    const int y = p.defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУY"));
    // Values use a decimal comma and two padded digits: row 5 of copy 7 gives "н5", "400015,05"
    // and "2200007,05".
    p.fillTable(QStringLiteral("ЧУТочки"), 100, {number, x, y}, [&](int c, int r, int col) {
        if (col == number)
            return QStringLiteral("н%1").arg(r);
        if (col == x)
            return QStringLiteral("%1,%2").arg(400000 + r * 3).arg(r % 100, 2, 10, QChar(u'0'));
        return QStringLiteral("%1,%2").arg(2200000 + c).arg(r % 97, 2, 10, QChar(u'0'));
    });
    const QString folder = Files::join(bench::tempRoot(), QStringLiteral("support"));
    Files().createFolder(folder);
    Files().createFolder(Files::join(platform::ProgramFolder::path(), QStringLiteral("Архив")));
    const QString projectPath = Files::join(folder, QStringLiteral("Большой план.kvx"));
    const QString documentPath = Files::join(folder, QStringLiteral("GUOKS_план.xml"));
    const QString packagePath = Files::join(folder, QStringLiteral("GUOKS_план.zip"));
    QByteArray document = QStringLiteral("<Contour><Point X=\"400000.12\" Y=\"2200000.34\" Num=\"н1\"/></Contour>\r\n")
                              .toUtf8()
                              .repeated(5 * 1024 * 1024 / 70);
    document.resize(5 * 1024 * 1024);
    QByteArray package(20 * 1024 * 1024, '\0');
    // Random words do not compress, as with a real package, and the fixed seed gives the same
    // bytes in every run. The count is in 4-byte words, hence the division.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(package.data()), package.size() / 4);
    Files().writeBytesAtomically(documentPath, document);
    Files().writeBytesAtomically(packagePath, package);
    project::ProjectFields f(*p.doc);
    f.write(QStringLiteral("XMLПутьКФайлу"), 1, documentPath);
    f.write(QStringLiteral("XMLПутьКФайлуZIP"), 1, packagePath);
    if (!project::SaveProject(*p.doc, projectPath).saved) {
        state.SkipWithError("the project was not saved");
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        exchange::SupportArchive a = exchange::BuildSupportArchive(*p.doc, projectPath);
        if (a.path.isEmpty()) {
            // SkipWithError does not leave the loop by itself, so the return has to follow.
            state.SkipWithError("the archive was not written");
            return;
        }
        // Read before the removal below, while the file still exists; a failed lookup counts as 0.
        size = Files().fileSize(a.path).value_or(0);
        exchange::RemoveSupportArchive(a.path);
    }
    state.counters["project_mb"] = double(Files().fileSize(projectPath).value_or(0)) / (1024.0 * 1024.0);
    state.counters["archive_mb"] = double(size) / (1024.0 * 1024.0);
}
// Wall-clock time also counts the waits for the disk, which CPU time would miss.
BENCHMARK(BM_SupportArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
