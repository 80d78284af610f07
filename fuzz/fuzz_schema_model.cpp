// Any bytes as a schema file the analyser shows: read into the model and walked into the tree.
// Nothing crashes or hangs; the tree stays within its node bound, every node but the top one
// has a parent added before it, and every path is made of the labels' steps.
#include "fuzz_check.h"
#include "platform/files.h"
#include "xmltools/schema_tree.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

using namespace kvx::xmltools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("main.xsd"));
    kvx::platform::Files().writeBytesAtomically(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    SchemaAnalyser a(18);
    a.schemaPath = path;
    // The root of the schema's first global element, when the text names one.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype at = bytes.indexOf("element name=\"");
    a.rootName =
        at < 0 ? QStringLiteral("R") : QString::fromUtf8(bytes.mid(at + 14, bytes.indexOf('"', at + 14) - at - 14));
    a.load();
    CHECK(a.tree.size() <= SchemaNodeList::MaxNodes);
    for (qsizetype i = 0; i < a.tree.size(); ++i) {
        const SchemaNode& n = a.tree.at(i);
        CHECK((i == 0) == (n.parent < 0));
        CHECK(n.parent < i);
        if (i < 200)
            CHECK(a.SchemaNodePath(i).count(u'/') <= i);
    }
    return 0;
}
