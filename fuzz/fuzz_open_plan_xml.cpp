// Bytes as the XML document of a technical plan, opened into the program's project with the
// open command's reading. It never crashes or hangs; a refused document leaves the open
// project as it was, and an opened one is a project of the document's version that the
// export writes again. Each element of the bytes, as a record, is written as the text of its
// edited copy, with the same files, read marks and address shown.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/scripted_prompts.h"
#include "project/address_text.h"
#include "project/project_file.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/read_marks.h"
#include "xmlexport/document_export.h"
#include "xmlexport/export_context.h"
#include "xmlexport/plan_xml_open.h"
#include "xmlexport/record_conform.h"

#include <cstdint>
#include <functional>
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

// Every element's read marks, in document order.
QList<std::pair<bool, QStringList>> marked(const platform::XmlNode& e, const xmldoc::ReadMarks& marks)
{
    QList<std::pair<bool, QStringList>> out;
    QStringList attributes;
    for (const platform::XmlAttribute& a : e.attributes())
        if (marks.hasAttribute(e, a.name))
            attributes << a.name;
    out.append({marks.hasText(e), attributes});
    for (const platform::XmlNode& c : e.childElements())
        out << marked(c, marks);
    return out;
}

// The record of each element (the first 200), whole and without its first child's and first
// attribute's parts, written in one walk and from its copy.
void recordsAsCopies(const QByteArray& bytes)
{
    const platform::XmlDocument xml = platform::XmlDocument::parseBytes(bytes);
    if (xml.isNull() || xml.root().isNull())
        return;
    const QString folder = QStringLiteral("/nonexistent/documents");
    int count = 0;
    std::function<void(const platform::XmlNode&)> visit = [&](const platform::XmlNode& e) {
        if (++count > 200)
            return;
        QStringList except;
        if (const platform::XmlNode first = e.firstChildElement(); !first.isNull()) {
            except << first.name();
            if (const platform::XmlNode below = first.firstChildElement(); !below.isNull())
                except << first.name() + u'/' + below.name()
                       << first.name() + u'/' + below.name() + QStringLiteral("/@a");
        }
        if (e.hasAttributes())
            except << u'@' + e.attributes().first().name;
        for (const QStringList& paths : {QStringList{}, except}) {
            xmldoc::ReadMarks copiedMarks;
            platform::XmlDocument record = xmldoc::ungraft(e, e.name(), paths, copiedMarks);
            xmlexport::detail::unconformRecord(record.root());
            QStringList copiedFiles;
            xmlexport::detail::recordFilesFromPackage(record.root(), folder,
                                                      [&](const QString& f) { copiedFiles << f; });
            xmldoc::ReadMarks marks;
            QStringList files;
            const QString text =
                xmlexport::detail::readRecordText(e, paths, marks, folder, [&](const QString& f) { files << f; });
            CHECK(text == record.root().toString());
            CHECK(files == copiedFiles);
            CHECK(marked(e, marks) == marked(e, copiedMarks));
            // The address shown beside a record is read from its text parsed again, as from the copy.
            const platform::XmlDocument reread = platform::XmlDocument::parse(text);
            for (const bool printType : {false, true})
                for (const bool typeFirst : {false, true}) {
                    QString copiedOther;
                    QString other;
                    CHECK(project::AddressXmlToText(reread, other, {printType, typeFirst})
                          == project::AddressXmlToText(record, copiedOther, {printType, typeFirst}));
                    CHECK(other == copiedOther);
                }
        }
        for (const platform::XmlNode& c : e.childElements())
            visit(c);
    };
    visit(xml.root());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    document::Document& doc = openProject();
    const QString before = project::writeProjectText(doc, project::ProjectTables{});
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    recordsAsCopies(bytes);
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
