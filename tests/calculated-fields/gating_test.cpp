// Which steps of the computation run, and which of them write, for every pair of switches and
// every schema version code.

#include "calculated_fixture.h"

using namespace kvx::calculated_fields;
using kvx::test::CalculatedTest;

namespace {

QString g8(const char* s)
{
    return QString::fromUtf8(s);
}

// The order matters: a version's position here is its index into the steps of each Expected entry.
// A new version needs a string in each entry and a larger bound in the loop of the first test.
const int Versions[] = {2, 3, 5, 6, 33, 63};

// Steps 1 to 15 as "1" (runs) and "0", per version above; the transfer comes from version 03.
const struct {
    // The switch pair that an entry stands for. In its strings the first character is step 1:
    // "100000000000010", for version 02 with act alone, means that steps 1 and 14 run.
    bool act, transfer;
    const char* steps[6];
} Expected[] = {
    {false,
     false,
     {"111110000011011", "111101101110101", "111100001110101", "101100000110101", "111101001110101",
      "111100000110101"}},
    {true,
     false,
     {"100000000000010", "100000000000100", "100000000000100", "100000000000100", "100000000000100",
      "100000000000100"}},
    {false,
     true,
     {"100000000011010", "100000011110000", "100000011110000", "100000010110000", "100000011110000",
      "100000010110000"}},
    {true,
     true,
     {"100000000000010", "100000010000000", "100000010000000", "100000010000000", "100000010000000",
      "100000010000000"}},
};

std::string stepString(const CalculationSteps& s)
{
    std::string text;
    // Bits are numbered from 1 like the steps, so bit 0 is not looked at. A change of
    // LastCalculationStep changes the length of the text, and the comparisons with the
    // 15-character strings then fail.
    for (int step = 1; step <= LastCalculationStep; ++step)
        text += s.test(size_t(step)) ? '1' : '0';
    return text;
}

TEST(CalculationGates, StepsForEverySwitchPairAndVersion)
{
    // Four switch pairs by six versions give 24 combinations. The third value passed, 3, is the
    // version a transfer comes from.
    for (const auto& e : Expected)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(stepString(StepsToRun({e.act, e.transfer, 3}, Versions[i])), e.steps[i])
                << "act " << e.act << " transfer " << e.transfer << " version " << Versions[i];
    // The title page's number follows a transfer only from the older versions.
    const auto titleNumber = [](int from) {
        // Varies the version transferred from, while the target stays version 03.
        return StepsToRun({false, true, from}, 3).test(size_t(CalculationStep::TitleCadastralNumber));
    };
    EXPECT_TRUE(titleNumber(5));
    EXPECT_TRUE(titleNumber(33));
    EXPECT_FALSE(titleNumber(6));
    EXPECT_FALSE(titleNumber(63));
}

// A field one step (or two exclusive by version) writes and nothing else does.
struct Probe {
    // The field is expected to change if at least one of these steps runs, and to keep its value
    // otherwise.
    std::initializer_list<CalculationStep> steps;
    const char* section; // added as copy 1 first, or null
    const char* field;
    const char* source; // a source field given a value, or null
};
// A field that a version lacks is passed over, so the same list serves all six versions. Where two
// steps are named, either of them accounts for the change.
const Probe Probes[] = {
    {{CalculationStep::DerivedFields}, nullptr, "ЗИПолный", "ЗИ"},
    {{CalculationStep::BuildingReference}, "Характеристики", "ХКадНомерЗУРасч", "ХКадНомерЗУ"},
    {{CalculationStep::ActLines}, "Акт", "АктЗакПолный", nullptr},
    {{CalculationStep::DeclarationMarks}, "Декларация", "ДРФОдин", nullptr},
    {{CalculationStep::LegacyAddressTexts, CalculationStep::AddressXmlTexts},
     "Характеристики",
     "ХАдресЗдНеИное",
     nullptr},
    {{CalculationStep::EngineerTransfer}, nullptr, "КИТип", nullptr},
    {{CalculationStep::TitleCadastralNumber}, "Характеристики", "ХКадНомер", "ТЛКадНомер"},
    {{CalculationStep::SourceDataTexts}, nullptr, "ИДСистемаКоординат", nullptr},
    {{CalculationStep::CustomerFields}, nullptr, "ЗакКР", nullptr},
    {{CalculationStep::EngineerFields, CalculationStep::EngineerFieldsByKind}, nullptr, "КИАдресПочта", nullptr},
    {{CalculationStep::NumbersAndTitle}, "Характеристики", "ХКадНомерДоП", nullptr},
};

class Gating : public CalculatedTest {};

TEST_F(Gating, OnlyTheStepsThatRunWrite)
{
    // The test checks whether this mark was overwritten, not what was written instead.
    const QString sentinel = g8("#");
    for (const auto& e : Expected) {
        for (int version : Versions) {
            SCOPED_TRACE("act " + std::to_string(e.act) + " transfer " + std::to_string(e.transfer) + " version "
                         + std::to_string(version));
            // Reopened for each combination, so that nothing written in the previous round is
            // taken for a result of this one.
            open(version);
            for (const Probe& p : Probes) {
                if (p.section)
                    addCopy(g8(p.section));
                // A negative number means that the version has no such field, and setting it is
                // skipped. The source gets its value before the mark goes into the target field.
                if (p.source && defs().НомерЗакладки(g8(p.source)) >= 0)
                    set(g8(p.source), g8("N"));
                if (defs().НомерЗакладки(g8(p.field)) >= 0)
                    set(g8(p.field), sentinel);
            }
            set(g8("МПАдресБезПреф"), g8("1"));
            // Set again in each round, because a step that runs leaves it false and the next round
            // could not tell a reset from an old value.
            OmitAddressTypes() = true;
            const QString instruments = g8("ИДСредстваИзмерений");
            const int approval = defs().НомерГрафы(instruments, g8("ИДССертификатПрибора"));
            // The column ИДССертификатНом tells whether this version's instrument table takes
            // part. If it does, row 1 gets the mark in the column ИДССертификатПрибора.
            const bool hasInstruments = defs().НомерГрафы(instruments, g8("ИДССертификатНом")) > 0;
            if (hasInstruments)
                grid(instruments).setTextMatrix(1, approval, sentinel);
            const QString sourceTable = version == 2 ? g8("ИДДокументы") : g8("ИДГеоОснова");
            // Version 02 is probed through another table and column than the later versions. Where
            // the column is not found, the check at the end is left out.
            const int textColumn =
                defs().НомерГрафы(sourceTable, version == 2 ? g8("ИДДРеквДокумента") : g8("ИДГНазвП"));
            // The step for the source documents is recognised by a changed number of columns, so
            // the count is taken before the computation.
            const int columnsBefore = textColumn > 0 ? grid(sourceTable).cols() : 0;

            const CalculationSteps steps = StepsToRun({e.act, e.transfer, 3}, version);
            // True if one or more of the listed steps is in the set worked out for this round.
            auto runs = [&](std::initializer_list<CalculationStep> list) {
                bool any = false;
                for (CalculationStep s : list)
                    any = any || steps.test(size_t(s));
                return any;
            };
            compute(e.act, e.transfer, 3);

            for (const Probe& p : Probes) {
                if (defs().НомерЗакладки(g8(p.field)) < 0)
                    continue;
                // The project's derived fields give the building reference of version 06 themselves.
                if (p.steps.begin()[0] == CalculationStep::BuildingReference && (version == 6 || version == 63))
                    continue;
                // This works in both directions: a step that runs must replace the mark, and a
                // field whose steps do not run must still hold it.
                EXPECT_EQ(get(g8(p.field)) != sentinel, runs(p.steps)) << p.field;
            }
            // Either of two steps may reset the setting; if neither runs, it must still be true.
            EXPECT_EQ(OmitAddressTypes() == false,
                      runs({CalculationStep::LegacyAddressTexts, CalculationStep::AddressTypeSetting}));
            if (hasInstruments) {
                EXPECT_EQ(grid(instruments).textMatrix(1, approval) != sentinel,
                          runs({CalculationStep::SourceDataTexts}));
            }
            if (textColumn > 0) {
                // A changed column count has to go with the step, and an unchanged one with its
                // absence.
                EXPECT_EQ(grid(sourceTable).cols() != columnsBefore, runs({CalculationStep::SourceDocuments}));
            }
        }
    }
}

} // namespace
