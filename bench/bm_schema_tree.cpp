// The schema analyser on the published TP_v06.xsd with its classifier files: from the files to
// the node list (BM_SchemaTree, counter "nodes"), the window loaded and shown ("window_ms"),
// a search that passes every node to find the last (BM_SchemaSearch), and the hint of a clicked
// node (BM_SchemaFieldMatch).
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "xmlexport/xml_export.h"
#include "xmltools/schema_tree.h"
#include "xmltools/widgets/frm_sh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

QString schemaFolder()
{
    const QString set = qEnvironmentVariable("KVX_REFERENCE_DIR");
    return (set.isEmpty() ? QStringLiteral(KVX_REFERENCE_DIR_DEFAULT) : set) + QStringLiteral("/schemas");
}

bool haveSchema(benchmark::State& state)
{
    if (platform::Files().fileExists(schemaFolder() + QStringLiteral("/TP_v06/TP_v06.xsd"))) {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      schemaFolder());
        return true;
    }
    const std::string why =
        ("the published schemas are not in " + schemaFolder() + " (set KVX_REFERENCE_DIR)").toStdString();
    state.SkipWithError(why.c_str());
    return false;
}

} // namespace

static void BM_SchemaTree(benchmark::State& state)
{
    if (!haveSchema(state))
        return;
    qsizetype nodes = 0;
    for (auto _ : state) {
        xmltools::SchemaAnalyser a(18);
        a.load();
        nodes = a.tree.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
    // The window as "keyXCD" opens it: loaded, then shown with its tree.
    QElapsedTimer timer;
    timer.start();
    frame::DialogMode() = 18;
    {
        xmltools::widgets::FrmSH w;
        w.Form_Load();
        w.show();
        QApplication::processEvents();
        state.counters["window_ms"] = double(timer.nsecsElapsed()) / 1e6;
    }
    frame::DialogMode() = 0;
}
BENCHMARK(BM_SchemaTree)->Unit(benchmark::kMillisecond);

static void BM_SchemaSearch(benchmark::State& state)
{
    if (!haveSchema(state))
        return;
    xmltools::SchemaAnalyser a(18);
    a.load();
    // A text only the last node holds, so that the search passes every node before it.
    xmltools::SchemaSearchState s;
    a.tree.add(QStringLiteral("bench"), a.tree.at(0).key, QStringLiteral("последний узел"),
               xmltools::SchemaNodeKind::Detail);
    qsizetype found = 0;
    for (auto _ : state) {
        s.text = QStringLiteral("ПОСЛЕДНИЙ");
        s.position = 1;
        s.tree = &a.tree;
        found = s.FindNextNodeText();
        benchmark::DoNotOptimize(found);
    }
    state.counters["nodes"] = double(a.tree.size());
    state.counters["found_at"] = double(found + 1);
}
BENCHMARK(BM_SchemaSearch)->Unit(benchmark::kMillisecond);

// A click on the node of a field's path: the path, its field and the hint in the box. The
// first click builds the map of the paths ("first_click_ms").
static void BM_SchemaFieldMatch(benchmark::State& state)
{
    if (!haveSchema(state))
        return;
    definitions::DefinitionStore& defs = definitions::definitions();
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    frame::DialogMode() = 18;
    xmltools::widgets::FrmSH w;
    w.Form_Load();
    frame::DialogMode() = 0;
    const QString path = defs.XmlPath.value(defs.НомерЗакладки(QStringLiteral("КИФФам")));
    qsizetype node = -1;
    for (qsizetype i = 0; i < w.analyser().tree.size() && node < 0; ++i)
        if (w.analyser().SchemaNodePath(i) == path)
            node = i;
    if (node < 0) {
        state.SkipWithError("no node of the field's path");
        return;
    }
    w.selectNode(node);
    QElapsedTimer timer;
    timer.start();
    w.TreeView1_Click();
    state.counters["first_click_ms"] = double(timer.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        w.TreeView1_Click();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SchemaFieldMatch)->Unit(benchmark::kMicrosecond);
