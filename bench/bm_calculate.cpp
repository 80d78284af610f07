// The Calculate command's table computations on a large project: every multi-copy section of
// version 06 at 300 copies, the tables the computations read at 100 rows; the point copy
// takes its source as the coordinate copy dialog would give it. Each computation runs
// once per iteration on its target with "Да" answered; its processor time is its counter (ms),
// and so is the declaration filled from one characteristics copy.
// The tables a computation wrote are put back between the runs, untimed.
#include "bench_env.h"
#include "calculation/calculation.h"
#include "document/grid_emptiness.h"
#include "large_project.h"
#include "platform/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

using namespace kvx;

namespace {

struct CalculationProject : bench::LargeProject {
    CalculationProject() : LargeProject(multiCopySections(), 300)
    {
        // Distinct object numbers in every characteristics copy, so the merge over the copies
        // takes them all.
        fillTable(QStringLiteral("ХИДпомещения"), 100, {1},
                  [](int c, int r, int) { return QStringLiteral("77:%1:%2").arg(c).arg(r); });
        resetSources();
        // 100 points in each coordinate table of every location copy, named apart, so the
        // method and accuracy tables take every one: 60,000 rows.
        const auto points = [](const char* prefix) {
            return [prefix](int c, int r, int col) {
                switch (col) {
                case 1: return QStringLiteral("%1%2_%3").arg(QLatin1String(prefix)).arg(c).arg(r);
                case 4: return QStringLiteral("0,0%1").arg(3 + r % 7); // a few accuracies
                default: return QStringLiteral("%1,25").arg(1000 * col + r);
                }
            };
        };
        fillTable(QStringLiteral("МСвКоор"), 100, {1, 2, 3, 4}, points("m"));
        fillTable(QStringLiteral("МсвХарГраниц"), 100, {1, 2, 3, 4}, points("g"));
        // What the declaration fill reads: characteristics copy 1 and the customer record.
        const auto set = [&](const char* id, const char* text) {
            doc->Элемент(document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(id))))
                .setText(QString::fromUtf8(text));
        };
        set("ХНазнЗд", "жилое");
        set("ХПлощадьЗд", "45,3");
        set("ХКадНомерТип", "здания (сооружения)");
        set("ЧАдресXML", "<Address><Region>77!Москва</Region><City Name=\"Москва\" Type=\"г\"/>"
                         "<Street Name=\"Тверская\" Type=\"ул\"/><Level1 Value=\"7\" Type=\"д\"/>"
                         "<Apartment Value=\"12\" Type=\"кв\"/></Address>");
        set("ТЛЗаказчикXML",
            "<Clients><Person><FamilyName>Иванов</FamilyName><GroupSnils><XMLTextNode>нет</XMLTextNode>"
            "<Address><Region>77!Москва</Region></Address></GroupSnils></Person>"
            "<Organization><Name>ООО Ромашка</Name></Organization></Clients>");
        // The package's sources: in every parts copy 10 position records naming two plans,
        // and 100 appendix rows naming two files.
        fillTable(QStringLiteral("ОбразЧастиБ"), 10,
                  {defs.НомерГрафы(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиЭтажиXML"))},
                  [](int c, int r, int) {
                      return QStringLiteral("<PositionInObject><XMLTextNode>false</XMLTextNode><Levels><Level>"
                                            "<Position><Plans><Plan Name=\"part%1-%2a.pdf\"/><Plan "
                                            "Name=\"part%1-%2b.pdf\"/></Plans></Position></Level></Levels>"
                                            "</PositionInObject>")
                          .arg(c)
                          .arg(r);
                  });
        fillTable(QStringLiteral("СДПриложения"), 100,
                  {defs.НомерГрафы(QStringLiteral("СДПриложения"), QStringLiteral("СДокФайл"))},
                  [](int, int r, int) { return QStringLiteral("app%1a.pdf | app%1b.pdf").arg(r); });
    }
    // The source data's object list as it was made.
    void resetSources()
    {
        fillTable(QStringLiteral("ИДпомещения"), 100, {1},
                  [](int, int r, int) { return QStringLiteral("50:%1").arg(r); });
    }
};

qint64 threadNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The table computations and the target each runs on: one copy's tables, or a walk over the
// copies of a section.
struct TableTarget {
    const char* name;
    const char* fieldId;
    int copy;
};
const TableTarget Targets[] = {
    {"one_copy_ms", "ХИДпомещения", 1},          // from the source data's one table
    {"walk_300_ms", "ИДпомещения", 1},           // from every characteristics copy
    {"accuracy_60000_ms", "ИРТочностьТочек", 1}, // from both coordinate tables of every location copy
    {"point_copy_100_ms", "ЧУТочки", 1},         // the marks of the first location copy
    {"package_files_ms", "XMLДопФайлы", 1},      // the parts copies' position records, the appendix
};
// The targets emptied between the runs instead of asking.
const char* const EmptiedTargets[] = {"ИРТочностьТочек", "ЧУТочки"};

} // namespace

static void BM_CalculateAll(benchmark::State& state)
{
    static CalculationProject p;
    auto& prompts = dynamic_cast<platform::ScriptedPrompts&>(platform::prompts());
    calculation::CalculationContext ctx(*p.doc);
    std::vector<qint64> nanos(std::size(Targets), 0);
    std::vector<int> rows(std::size(Targets), 0);
    drawing::CoordinateCopyChoice marks;
    marks.CopySource = QStringLiteral("МСвКоор");
    calculation::calculationServices().chooseCoordinateCopy = [&marks](int, bool) { return marks; };
    // The declaration of copy 1 filled from characteristics copy 1.
    calculation::calculationServices().chooseCharacteristicsCopy = [](const QList<calculation::CopyChoiceItem>&) {
        return std::optional<int>(1);
    };
    const int declaration = document::elementCode(1, p.defs.НомерЗакладки(QStringLiteral("ДПлощадь")));
    qint64 declarationNanos = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(Targets); ++i) {
            const int row = p.defs.НомерЗакладки(QString::fromUtf8(Targets[i].fieldId));
            const int code = document::elementCode(Targets[i].copy, row);
            document::FlexGrid* g = p.doc->Элемент(code).grid();
            if (!g) {
                state.SkipWithError("no target");
                return;
            }
            if (!document::IsGridEmpty(g))
                prompts.answer(platform::Answer::Yes);
            const qint64 start = threadNanos();
            calculation::calculate(*p.doc, calculation::targetOf(*p.doc, code), ctx);
            nanos[i] += threadNanos() - start;
            rows[i] = g->rows() - 1;
        }
        const qint64 start = threadNanos();
        calculation::calculate(*p.doc, calculation::targetOf(*p.doc, declaration), ctx);
        declarationNanos += threadNanos() - start;
        state.PauseTiming();
        p.resetSources();
        for (const char* id : EmptiedTargets)
            p.doc->ОчиститьТаблицу(
                p.doc->Элемент(document::elementCode(1, p.defs.НомерЗакладки(QString::fromUtf8(id)))));
        state.ResumeTiming();
    }
    calculation::calculationServices().chooseCoordinateCopy = {};
    prompts.clear();
    state.counters["declaration_ms"] = double(declarationNanos) / 1e6 / double(state.iterations());
    for (size_t i = 0; i < std::size(Targets); ++i) {
        state.counters[Targets[i].name] = double(nanos[i]) / 1e6 / double(state.iterations());
        state.counters[std::string(Targets[i].name) + "_rows"] = rows[i];
    }
}
BENCHMARK(BM_CalculateAll)->Unit(benchmark::kMillisecond);
