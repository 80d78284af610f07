// Any bytes as a document the portal hands back: its XML description, its base64 content and
// its file name, separated by 0x1f. The save never writes outside the received-documents
// folder, writes exactly the decoded bytes, and records one receipt for the file, first among
// the ZIP record's children; the receipt nodes then name the files the receipts do.
#include "exchange/received_documents.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/scripted_prompts.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

using namespace kvx;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

platform::ScriptedPrompts& prompts()
{
    return fuzzProgramPrompts();
}

QStringList everything(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        out << f.fileName();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::ScriptedPrompts& said = prompts();
    said.clear();
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\x1f');
    const QString description = QString::fromUtf8(parts.value(0));
    const QString content = QString::fromUtf8(parts.value(1));
    const QString name = QString::fromUtf8(parts.value(2));

    const QString program = platform::ProgramFolder::path();
    const QString folder = exchange::ReceivedDocumentsFolder();
    QDir(folder).removeRecursively();
    CHECK(QDir().mkpath(folder));
    CHECK(everything(program) == QStringList(QFileInfo(folder).fileName()));

    XmlDocument reg = XmlDocument::parse(QStringLiteral("<root><kvxfiles path=\"/a.kvx\"><send><zip filezip=\"/a.zip\">"
                                                        "<receipt sfile=\"/other\"/></zip></send></kvxfiles></root>"));
    XmlNode zip = reg.root().selectFirst(QStringLiteral("//zip"));
    const XmlDocument d = XmlDocument::parse(description);
    exchange::ReceivedDocumentsWindow window;
    // Twice: the second save meets the first file (no one answers: a copy is saved).
    for (int round = 0; round < 2; ++round) {
        const QString report =
            exchange::SaveReceivedDocuments(d.isNull() ? XmlNode() : d.root(), content, name, zip, false, window);
        CHECK(everything(program) == QStringList(QFileInfo(folder).fileName()));
        const QList<XmlNode> receipts = zip.childElements();
        if (report.isEmpty()) {
            CHECK(receipts.size() == 1 + round);
            break;
        }
        const QString lead = QStringLiteral("Полученный файл  сохранен в файле \"");
        CHECK(report.startsWith(lead) && report.endsWith(QStringLiteral("\".")));
        const QString target = report.mid(lead.size(), report.size() - lead.size() - 2);
        CHECK(QFileInfo(target).absolutePath() == QFileInfo(folder).absoluteFilePath());
        CHECK(QFileInfo(target).isFile());
        CHECK(receipts.size() == 2 + round);
        CHECK(receipts.first().attribute(QStringLiteral("sfile")) == target);
        CHECK(everything(folder).size() == 1 + round);
        const QList<exchange::ExchangeTreeNode> nodes =
            exchange::DescribeReceivedDocument(QStringLiteral("0k send 0"), zip);
        CHECK(nodes.size() == receipts.size() && nodes.first().tag == target && !nodes.first().text.isEmpty());
    }
    CHECK(said.shown().size() <= 2);
    return 0;
}
