#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"

#include <QApplication>
#include <QTabBar>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// The version-06 definitions, and a project of 300 copies of "Декларация", its longest
// section that may have several copies.
struct Project {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<editor::pages::SectionPages> pages;
    int section = -1;

    Project()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        pages = std::make_unique<editor::pages::SectionPages>(*doc);
        pages->resize(1400, 900);
        pages->show();
        QCoreApplication::processEvents();
        section = defs.НомерРаздела(QStringLiteral("Декларация"));
    }

    // What opening the project does: unload, the copies as the file gives them, the build,
    // the first tab laid out.
    void open()
    {
        pages->UnloadFieldControls();
        document::SectionCopyTables& t = doc->sectionCopies();
        for (int c = 1; c <= 300; ++c)
            t.setAdded(section, c, true);
        t.setCopyCount(section, 300);
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        pages->TS1()->setCurrentIndex(0);
        pages->TS1_Click();
    }
};

} // namespace

// From the unload to the first tab shown, for a project of 300 copies of a section.
static void BM_BuildPages(benchmark::State& state)
{
    Project p;
    for (auto _ : state) {
        p.open();
        if (!p.pages->pageBuilt(0, 1) || p.pages->TS1()->count() < 300)
            state.SkipWithError("first page not shown");
    }
}
BENCHMARK(BM_BuildPages)->Unit(benchmark::kMillisecond);

// Switching to the tab of a copy whose page was never shown: its widgets are made, bound
// and laid out.
static void BM_SwitchTab(benchmark::State& state)
{
    Project p;
    p.open();
    QTabBar* tabs = p.pages->TS1();
    const int first = [&] {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabData(i).toString() == QStringLiteral("Декларация"))
                return i;
        return -1;
    }();
    int next = 0;
    for (auto _ : state) {
        if (next == 300) {
            state.PauseTiming();
            p.open();
            next = 0;
            state.ResumeTiming();
        }
        tabs->setCurrentIndex(first + next);
        ++next;
        if (!p.pages->pageBuilt(p.section, next))
            state.SkipWithError("page not built");
    }
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);
