// The exchange register of a busy installation, 2,000 plans with 10,000 packages and their
// receipts (about 4 MB), read from its encrypted file, decrypted and parsed when the first
// reader asks for it; then what the exchange window's trees and the portal panel show of it,
// and one package the program formed written into it.
#include "bench_env.h"
#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/register_writer.h"
#include "exchange/send_status.h"
#include "platform/files.h"
#include "support/register_builder.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

QString busyRegister()
{
    QList<test::RegisterPlan> plans;
    for (int p = 0; p < 2000; ++p) {
        test::RegisterPlan plan;
        const QString name = QStringLiteral("Квартира %1").arg(p);
        plan.attributes = {{"path", QStringLiteral("/home/engineer/Планы КВХ/2024/") + name + QStringLiteral(".kvx")},
                           {"date_change", "12.03.2024 15:04:05"}};
        plan.sendId = QStringLiteral("%1").arg(p);
        for (int z = 0; z < 5; ++z) {
            test::RegisterZip zip;
            const QString num = QStringLiteral("Other-2024-%1").arg(p * 5 + z, 6, 10, QChar(u'0'));
            zip.attributes = {
                {"filezip", QStringLiteral("/home/engineer/Архив/") + name + QStringLiteral("_%1.zip").arg(z)},
                {"status", "Y"},
                {"statuscode", "0005"},
                {"num", num},
                {"textst", "Успешно."},
                {"sert", "Иванов И. И."},
                {"date_o", "12.03.2024 15:04:05"},
                {"datet", "14.03.2024 09:10:11"},
                {"sec", "25"},
                {"typereq", "Y"}};
            if (z % 2 == 0)
                zip.receipts = {
                    {{"sname", "Выписка из ЕГРН"},
                     {"sdate", "14.03.2024 09:10:11"},
                     {"snum", num},
                     {"sfile", QStringLiteral("/home/engineer/Полученные документы/") + num + QStringLiteral(".xml")}}};
            plan.sent.append(zip);
        }
        plans.append(plan);
    }
    return test::registerXml(plans, {{"major", "1"}, {"minor", "0"}, {"revision", "0"}});
}

void BM_OpenRegister(benchmark::State& state)
{
    static const qint64 bytes = [] {
        test::writeRegisterFile(exchange::RegisterFilePath(), busyRegister());
        return platform::Files().fileSize(exchange::RegisterFilePath()).value_or(0);
    }();
    for (auto _ : state) {
        state.PauseTiming(); // the first opening of a run has no register to free
        exchange::ForgetRegister();
        state.ResumeTiming();
        benchmark::DoNotOptimize(exchange::GetRegister(true));
        if (exchange::registerState() != exchange::RegisterState::Loaded)
            state.SkipWithError("the register did not open");
    }
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes);
}

const QString CurrentPlan = QStringLiteral("/home/engineer/Планы КВХ/2024/Квартира 1500.kvx");

// The register in memory, opened once.
platform::XmlDocument& busyDocument()
{
    static platform::XmlDocument d = platform::XmlDocument::parse(busyRegister());
    return d;
}

// Both node lists of the window's first fill, with the current plan's packages and receipts.
void BM_ExchangeTrees(benchmark::State& state)
{
    platform::XmlDocument& d = busyDocument();
    for (auto _ : state) {
        const exchange::PlanTree tree = exchange::FillExchangeTrees(d, CurrentPlan);
        const exchange::ZipList zips = exchange::ListZipRecords(d, tree.chosenKey, QString());
        // Five packages, three of them with a receipt.
        if (tree.nodes.size() != 2000 || zips.nodes.size() != 8)
            state.SkipWithError("the trees lost records");
        benchmark::DoNotOptimize(zips.chosen);
    }
}

void BM_SendStatus(benchmark::State& state)
{
    platform::XmlDocument& d = busyDocument();
    for (auto _ : state) {
        const exchange::SendStatus s = exchange::SendStatusOf(d, CurrentPlan);
        if (s.sent != 5)
            state.SkipWithError("the project's packages were not found");
        benchmark::DoNotOptimize(s.text);
    }
}

// A package formed for a plan the register does not know yet: the file read again, decrypted,
// parsed, the record added, written back sealed with its backup.
void BM_RecordPackage(benchmark::State& state)
{
    const QString path = exchange::RegisterFilePath();
    static const QByteArray busy = [&path] {
        test::writeRegisterFile(path, busyRegister());
        return platform::Files().readBytes(path).value_or(QByteArray());
    }();
    const exchange::FormedPackage package{QStringLiteral("/home/engineer/Планы КВХ/2024/Новая.kvx"),
                                          QStringLiteral("/home/engineer/Архив/Новая.zip"), QString(),
                                          QDateTime::currentDateTime()};
    for (auto _ : state) {
        state.PauseTiming();
        platform::Files().writeBytesAtomically(path, busy);
        state.ResumeTiming();
        const exchange::RegisterWrite w =
            exchange::WriteRegister([&](platform::XmlDocument& d) { return exchange::RecordPackage(d, package); });
        if (!w.written)
            state.SkipWithError(qPrintable(w.failure));
    }
    state.counters["MB"] = double(busy.size()) / 1e6;
}

} // namespace

BENCHMARK(BM_RecordPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendStatus)->Unit(benchmark::kMicrosecond);
