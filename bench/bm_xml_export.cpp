// The electronic document of a large project: the plan section at its 300-copy limit with
// 100 points each (as BM_OpenProject), plus 300 copies of "Характеристики" (address, area,
// purpose, floor) and 300 of "Части" with 5 parts each; and that document validated against
// the published TP_v06.xsd, loaded once (its load time is the counter "schema_load_ms"); and
// that document opened again into the program's project (BM_OpenPlanXml: parsed, read into a
// new project of its version and made the open project).
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "export_project.h"
#include "mainwindow/project_link.h"
#include "platform/files.h"
#include "platform/scripted_prompts.h"
#include "platform/xml.h"
#include "shown_window.h"
#include "xmlexport/document_export.h"
#include "xmlexport/export_context.h"
#include "xmlexport/plan_xml_open.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <memory>
#include <string>
#include <vector>

using namespace kvx;

namespace {

using bench::ExportProject;

ExportProject& planProject()
{
    return bench::exportProject();
}

QString referenceDir()
{
    const QString set = qEnvironmentVariable("KVX_REFERENCE_DIR");
    return set.isEmpty() ? QStringLiteral(KVX_REFERENCE_DIR_DEFAULT) : set;
}

} // namespace

static void BM_ExportXml(benchmark::State& state)
{
    ExportProject& p = planProject();
    const xmlexport::ExportContext context = xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const xmlexport::BuiltDocument built = xmlexport::BuildElectronicDocument(*p.doc, context);
        bytes = built.xml.toBytes(QStringLiteral("UTF-8"), platform::XmlDocument::Layout::Indented).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["document_kb"] = double(bytes) / 1024;
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond);

namespace {

// What a writer is told to write, in order: an element begins (with its attributes and the
// namespaces it declares), a text, an element ends.
struct WriteStep {
    enum Kind { Start, Attribute, Text, End } kind;
    std::string name;
    std::string value;
};

void collectSteps(const platform::XmlNode& n, std::vector<WriteStep>& steps)
{
    for (const platform::XmlNode& c : n.children()) {
        if (c.isElement()) {
            steps.push_back({WriteStep::Start, c.name().toStdString(), {}});
            for (const auto& [prefix, uri] : c.namespaceDeclarations())
                steps.push_back(
                    {WriteStep::Attribute,
                     (prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix).toStdString(),
                     uri.toStdString()});
            for (const platform::XmlAttribute& a : c.attributes())
                steps.push_back({WriteStep::Attribute, a.name.toStdString(), a.value.toStdString()});
            collectSteps(c, steps);
            steps.push_back({WriteStep::End, {}, {}});
        } else if (c.kind() == platform::XmlNode::Kind::Text) {
            steps.push_back({WriteStep::Text, {}, c.text().toStdString()});
        }
    }
}

const xmlChar* xml(const std::string& s)
{
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

} // namespace

// The same document written by libxml2's text writer alone, from its elements, attributes and
// texts collected once beforehand: what writing those bytes costs without building anything.
static void BM_ExportXmlBareWriter(benchmark::State& state)
{
    ExportProject& p = planProject();
    const xmlexport::BuiltDocument built =
        xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan));
    std::vector<WriteStep> steps;
    collectSteps(built.xml.node(), steps);
    qsizetype bytes = 0;
    for (auto _ : state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, BAD_CAST "  "); // as the program's indented layout
        xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
        for (const WriteStep& s : steps) {
            switch (s.kind) {
            case WriteStep::Start: xmlTextWriterStartElement(w, xml(s.name)); break;
            case WriteStep::Attribute: xmlTextWriterWriteAttribute(w, xml(s.name), xml(s.value)); break;
            case WriteStep::Text: xmlTextWriterWriteString(w, xml(s.value)); break;
            case WriteStep::End: xmlTextWriterEndElement(w); break;
            }
        }
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
        bytes = xmlBufferLength(buffer);
        benchmark::DoNotOptimize(bytes);
        xmlBufferFree(buffer);
    }
    state.counters["document_kb"] = double(bytes) / 1024;
}
BENCHMARK(BM_ExportXmlBareWriter)->Unit(benchmark::kMillisecond);

static void BM_ValidateXml(benchmark::State& state)
{
    const QString xsd = referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd");
    if (!platform::Files().fileExists(xsd)) {
        const std::string why =
            ("the published schemas are not in " + referenceDir() + " (set KVX_REFERENCE_DIR)").toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    ExportProject& p = planProject();
    const xmlexport::BuiltDocument built =
        xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan));
    QElapsedTimer timer;
    timer.start();
    const platform::XmlSchema schema = platform::XmlSchema::load(xsd);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    qsizetype errors = 0;
    for (auto _ : state) {
        errors = schema.validate(built.xml).size();
        benchmark::DoNotOptimize(errors);
    }
    state.counters["schema_load_ms"] = loadMs;
    state.counters["validity_errors"] = double(errors);
}
BENCHMARK(BM_ValidateXml)->Unit(benchmark::kMillisecond);

// The main window an earlier benchmark showed kept out of an open without one: it lets go of
// its pages over the old project first, as before every project the program replaces, and at
// the end shows a new project again.
class WindowSetAside {
public:
    WindowSetAside() : window_(bench::shownWindowIfAny())
    {
        if (!window_)
            return;
        window_->releasePages();
        mainwindow::file::disconnectWindow(*window_);
    }
    ~WindowSetAside()
    {
        document::document().unload();
        document::document().buildCopies();
        if (!window_)
            return;
        mainwindow::file::connectWindow(*window_);
        window_->applyVersionToWindow(definitions::definitions().SchemaVersionCode);
        window_->showNewProject();
    }
    WindowSetAside(const WindowSetAside&) = delete;
    WindowSetAside& operator=(const WindowSetAside&) = delete;

private:
    mainwindow::Form1* const window_;
};

static void BM_OpenPlanXml(benchmark::State& state)
{
    ExportProject& p = planProject();
    const QByteArray bytes =
        xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan))
            .xml.toBytes(QStringLiteral("UTF-8"), platform::XmlDocument::Layout::Indented);
    const WindowSetAside headless;
    // The open project as the program starts with it: version 06 applied, a new project.
    definitions::definitions().LoadDefinitionTables();
    definitions::definitions().applySchemaVersion(6);
    document::document().unload();
    document::document().buildCopies();
    const QString path = bench::tempRoot() + QStringLiteral("/План.xml");
    auto scripted = std::make_unique<platform::ScriptedPrompts>();
    platform::ScriptedPrompts* prompts = scripted.get();
    std::unique_ptr<platform::Prompts> previous = platform::installPrompts(std::move(scripted));
    int notCarried = 0;
    prompts->onUnexpected = [](const QString&) {}; // whatever the closing message asks
    for (auto _ : state) {
        prompts->clear();
        const xmlexport::PlanOpenOutcome o = xmlexport::OpenTechnicalPlanXml(document::document(), bytes, path);
        notCarried = o.notCarried;
        benchmark::DoNotOptimize(o.opened);
    }
    platform::installPrompts(std::move(previous));
    state.counters["document_kb"] = double(bytes.size()) / 1024;
    state.counters["not_carried"] = double(notCarried);
    state.counters["copies"] = double(document::document().sectionCopies().copyCount(
        document::document().definitions().НомерРаздела(QStringLiteral("Характеристики"))));
}
BENCHMARK(BM_OpenPlanXml)->Unit(benchmark::kMillisecond);

// What opening a plan's XML costs at the least: the same bytes parsed into a tree, freed.
static void BM_ParsePlanXml(benchmark::State& state)
{
    ExportProject& p = planProject();
    const QByteArray bytes =
        xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan))
            .xml.toBytes(QStringLiteral("UTF-8"), platform::XmlDocument::Layout::Indented);
    for (auto _ : state) {
        const platform::XmlDocument xml = platform::XmlDocument::parseBytes(bytes);
        if (xml.isNull())
            state.SkipWithError("not parsed");
    }
    state.counters["document_kb"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_ParsePlanXml)->Unit(benchmark::kMillisecond);
