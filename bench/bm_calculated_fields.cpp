// The full computation of the calculated fields on a large project: the plan section at its
// 300-copy limit with 100 points each, and 300 copies each of the characteristics (an address
// and 10 earlier numbers), the act and the declaration, in versions 06 and 03.
#include "address/address_type_lists.h"
#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "document/document.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace kvx;

namespace {

// Every characteristics copy gets this same text, so the address work is equal from copy to copy.
const QString Address = QStringLiteral(
    "<Address><Region>40!Калужская обл</Region><District Name=\"Дзержинский\" Type=\"р-н\"/>"
    "<City Name=\"Кондрово\" Type=\"г\"/><Street Name=\"Новая\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/>"
    "<Apartment Value=\"12\" Type=\"кв\"/><Other>во дворе</Other></Address>");

// The constructor leaves a filled document that the benchmark then only computes on. The member
// order matters: doc is made from defs, and members are destroyed in reverse, so doc goes first.
struct CalculationProject {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    explicit CalculationProject(int version)
    {
        address::FillAddressTypeWords();
        defs.LoadDefinitionTables();
        // The version is applied before the document is made and before any section, row or column
        // number is looked up, so those numbers belong to the requested version.
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
        auto& sections = doc->sectionCopies();
        for (const char16_t* key : {u"План", u"Характеристики", u"Акт", u"Декларация"}) {
            const int s = defs.НомерРаздела(QString::fromUtf16(key));
            // Copies count from 1. With four sections at 300 copies each, 1,200 section copies are
            // marked as added before buildCopies runs.
            sections.setCopyCount(s, 300);
            for (int c = 1; c <= 300; ++c)
                sections.setAdded(s, c, true);
        }
        doc->buildCopies();
        // Looks the row up by its identifier on each call, so no row number is fixed here for one
        // version. The copy must already be built.
        auto field = [&](const char16_t* id, int copy) {
            return doc->Элемент(document::elementCode(copy, defs.НомерЗакладки(QString::fromUtf16(id))));
        };
        auto col = [&](const char16_t* table, const char16_t* column) {
            return defs.НомерГрафы(QString::fromUtf16(table), QString::fromUtf16(column));
        };
        for (int c = 1; c <= 300; ++c) {
            document::FlexGrid* points = field(u"ЧУТочки", c).grid();
            // Row 0 is the heading, so 101 rows leave 1 to 100 for the points.
            points->setRows(101);
            for (int r = 1; r <= 100; ++r) {
                points->setTextMatrix(r, col(u"ЧУТочки", u"ЧУНомерТочки"), QStringLiteral("н%1").arg(r));
                // X grows by 3 per row, from 400003,00 to 400300,00, while Y depends on the copy
                // alone, so the points of one copy lie on a straight line.
                points->setTextMatrix(r, col(u"ЧУТочки", u"ЧУX"), QStringLiteral("%1,00").arg(400000 + r * 3));
                points->setTextMatrix(r, col(u"ЧУТочки", u"ЧУY"), QStringLiteral("%1,00").arg(2200000 + c));
            }
            field(u"ЧАдресXML", c).setText(Address);
            document::FlexGrid* numbers = field(u"ХРанееНомер", c).grid();
            numbers->setRows(11);
            for (int r = 1; r <= 10; ++r) {
                // Copy and row both enter the number, as in 40:01:7:2 for copy 7, row 2, so none
                // repeats across the project.
                numbers->setTextMatrix(r, col(u"ХРанееНомер", u"ХНомер"), QStringLiteral("40:01:%1:%2").arg(c).arg(r));
                numbers->setTextMatrix(r, col(u"ХРанееНомер", u"ХДата"), QStringLiteral("01.02.2003"));
                numbers->setTextMatrix(r, col(u"ХРанееНомер", u"ХОрганизация"), QStringLiteral("БТИ"));
            }
            field(u"ХНазнЗд", c).setText(QStringLiteral("жилое"));
            field(u"АктВидЗак", c).setText(QStringLiteral("Физическое лицо"));
            field(u"АктФЛФам", c).setText(QStringLiteral("Иванов"));
            field(u"АктФЛИмя", c).setText(QStringLiteral("Иван"));
            field(u"АктКИФИО", c).setText(QStringLiteral("Петров"));
            field(u"АктКИАдресПочта", c).setText(QStringLiteral("г. Тверь"));
            field(u"ДАдресМОТип", c).setText(QStringLiteral("г"));
            field(u"ДАдресМО", c).setText(QStringLiteral("Калуга"));
            field(u"ДРФ", c).setText(QStringLiteral("Субъект РФ"));
        }
    }
};

CalculationProject& project(int version)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; keeping one project per version means the costly filling happens once.
    static std::map<int, std::unique_ptr<CalculationProject>> projects;
    // A reference to the map's slot, which is empty on the first request, so the assignment below
    // stores the project for later calls.
    auto& p = projects[version];
    if (!p)
        p = std::make_unique<CalculationProject>(version);
    return *p;
}

} // namespace

static void BM_ComputeCalculatedFields(benchmark::State& state)
{
    // Fetched ahead of the loop, so building the project is not timed.
    CalculationProject& p = project(int(state.range(0)));
    // Nothing is reset between iterations: each pass after the first starts from the document as
    // the previous one left it.
    for (auto _ : state)
        calculated_fields::ComputeAllCalculatedFields(*p.doc);
}
BENCHMARK(BM_ComputeCalculatedFields)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond);
