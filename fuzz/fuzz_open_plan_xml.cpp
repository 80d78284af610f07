// Bytes as the XML document of a technical plan, opened into the program's project with the
// open command's reading. It never crashes or hangs; a refused document leaves the open
// project as it was, and an opened one is a project of the document's version that the
// export writes again.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/scripted_prompts.h"
#include "project/project_file.h"
#include "xmlexport/document_export.h"
#include "xmlexport/export_context.h"
#include "xmlexport/plan_xml_open.h"

#include <cstdint>
#include <memory>

using namespace kvx;

namespace {

platform::ScriptedPrompts* silentPrompts = nullptr;

document::Document& openProject()
{
    static bool ready = false;
    document::Document& doc = document::document();
    if (!ready) {
        qputenv("KVX_PROGRAM_DIR", "/nonexistent/program"); // the protocol goes nowhere
        definitions::definitions().LoadDefinitionTables();
        // Every message is answered with its default, unseen.
        auto silent = std::make_unique<platform::ScriptedPrompts>();
        silent->onUnexpected = [](const QString&) {};
        silentPrompts = silent.get();
        platform::installPrompts(std::move(silent));
        ready = true;
    }
    silentPrompts->clear();
    // A project of version 03 is open, so that an opened plan of another version shows.
    definitions::definitions().applySchemaVersion(3);
    doc.unload();
    doc.calculatedValues().clear();
    doc.buildCopies();
    doc.Элемент(doc.definitions().НомерЗакладки(QStringLiteral("КИФФам"))).setText(QStringLiteral("Прежний"));
    doc.setModified(false);
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    document::Document& doc = openProject();
    const QString before = project::writeProjectText(doc, project::ProjectTables{});
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const xmlexport::PlanOpenOutcome o =
        xmlexport::OpenTechnicalPlanXml(doc, bytes, QStringLiteral("/nonexistent/documents/plan.xml"));
    if (!o.opened) {
        CHECK(!o.refusal.isEmpty());
        CHECK(doc.definitions().SchemaVersionCode == 3);
        CHECK(!doc.modified());
        CHECK(project::writeProjectText(doc, project::ProjectTables{}) == before);
        return 0;
    }
    const int version = doc.definitions().SchemaVersionCode;
    CHECK(version == 6 || version == 3 || version == 2);
    CHECK(doc.modified());
    CHECK(project::projectFileState().askForFileName);
    const xmlexport::BuiltDocument again =
        xmlexport::BuildElectronicDocument(doc, xmlexport::exportContext(doc, xmlexport::ExportKind::Plan));
    CHECK(!again.xml.root().isNull());
    return 0;
}
