// Signing the attached files of a large package: 100 files of 1 MB each with a GOST R
// 34.10-2012 (256 bit) key, each signature written beside its file. The digest dominates.
#include "bench_env.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "signing/file_signing.h"
#include "support/crypto_files.h"

#include <QDir>

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

void BM_SignFiles(benchmark::State& state)
{
    const QString folder = bench::tempRoot() + QStringLiteral("/signing");
    QDir().mkpath(folder);
    // Made once per process and kept, so a repeated run signs with the same key.
    static const test::TestKey made = test::makeTestKey(test::KeyKind::Gost2012, folder, QStringLiteral("signer"),
                                                        QStringLiteral("Подписант"), QStringLiteral("пароль"));
    // A container that cannot be read goes on as empty bytes, and the null test below decides
    // whether there is a key to sign with.
    const platform::PersonalKey key = platform::PersonalKey::fromPkcs12(
        platform::Files().readBytes(made.pkcs12).value_or(QByteArray()), made.password);
    if (key.isNull()) {
        state.SkipWithError("openssl could not make the key");
        return;
    }
    constexpr int Files = 100;
    constexpr qsizetype Size = 1 << 20;
    QStringList files;
    QByteArray bytes(Size, '\0');
    for (int f = 0; f < Files; ++f) {
        // Changes one byte in 64 and leaves the rest zero. The file number shifts the values, so
        // file 0 starts with 0 and file 1 with 1, and no two of the 100 files are alike.
        for (qsizetype i = 0; i < Size; i += 64)
            bytes[i] = char(f + i / 64);
        files << folder + QStringLiteral("/приложение %1.pdf").arg(f);
        platform::Files().writeBytesAtomically(files.last(), bytes);
    }
    for (auto _ : state) {
        const signing::SigningOutcome o = signing::SignWithKey(key, files, true);
        if (o.signedFiles != Files)
            state.SkipWithError("not every file was signed");
    }
    // 100 files of 1,048,576 bytes: 104,857,600 bytes a pass.
    state.SetBytesProcessed(state.iterations() * Files * Size);
}

} // namespace

// A fixed count in place of the library's own choice: three passes, 300 signatures in all.
BENCHMARK(BM_SignFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
