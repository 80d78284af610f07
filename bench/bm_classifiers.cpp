#include "definitions/definition_store.h"
#include "settings/classifier_picker.h"
#include "settings/classifier_tree.h"

#include <QComboBox>
#include <benchmark/benchmark.h>

using namespace kvx::settings;

namespace {

// The largest classifier of the built-in dictionary.
QString largestClassifier(const kvx::definitions::ClassifierDictionary& d)
{
    QHash<QString, int> counts;
    QString best;
    for (const QString& name : d.ClassifierName)
        if (++counts[name] > counts.value(best))
            best = name;
    return best;
}

// What the picker searches for, in turn: everything, one word, two words, a code beginning.
const QStringList Searches{QString(), QStringLiteral("паспорт"), QStringLiteral("иной документ"),
                           QStringLiteral("5584")};

} // namespace

// One search of the picker over the largest classifier, from the typed text to the tree:
// Arg 0 the model alone (match, parents, tree), Arg 1 the window (the model and its tree view).
static void BM_ClassifierSearch(benchmark::State& state)
{
    kvx::definitions::DefinitionStore& d = kvx::definitions::definitions();
    d.LoadDefinitionTables();
    const QString classifier = largestClassifier(d);
    const ClassifierRows rows =
        takeClassifierRows(d.ClassifierName, d.ClassifierCode, d.ClassifierText, classifier, {});
    state.SetLabel((classifier + QStringLiteral(", %1 rows").arg(rows.size())).toStdString());

    qsizetype i = 0;
    if (state.range(0) == 0) {
        // Made once for the rows, as the window makes it.
        const ClassifierSearchIndex index(rows);
        for (auto _ : state) {
            benchmark::DoNotOptimize(buildClassifierTree(rows, Searches[i], false, &index).nodes.size());
            i = (i + 1) % Searches.size();
        }
        return;
    }
    classifierPickerRequest() = {};
    classifierPickerRequest().classifier = classifier;
    frmClsf picker;
    picker.show();
    for (auto _ : state) {
        picker.cmFind->setEditText(Searches[i]);
        picker.searchNow();
        i = (i + 1) % Searches.size();
    }
    picker.reject();
}
BENCHMARK(BM_ClassifierSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
