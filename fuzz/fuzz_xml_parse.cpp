// Any bytes: parsing never crashes or leaks, what parses serialises to text that parses to the
// same text, and namespace declarations are only ever inserted, in one place.
#include "frame/xml_node_path.h"
#include "platform/xml.h"

#include <cstdint>
#include <cstdlib>

using kvx::platform::XmlDocument;
using kvx::platform::XmlNode;

namespace {

void walk(const XmlNode& node, int depth)
{
    if (depth > 300)
        std::abort(); // the parser's depth limit holds
    (void)node.name();
    (void)node.localName();
    (void)node.namespaceUri();
    (void)node.attributes();
    for (const XmlNode& c : node.children())
        walk(c, depth + 1);
}

void checkRoundTrip(const XmlDocument& doc)
{
    if (doc.isNull())
        return;
    walk(doc.node(), 0);
    (void)kvx::frame::XmlNodePathEx(doc.node(), QStringLiteral("a/b"), 1);
    (void)doc.select(QStringLiteral("//*[@*]"));
    const QString text = doc.toString();
    const XmlDocument again = XmlDocument::parse(text);
    if (again.isNull() || again.toString() != text)
        std::abort();
    (void)doc.toBytes(QStringLiteral("windows-1251"));
}

void checkDeclarations(const QString& input)
{
    QString text = input;
    kvx::frame::WriteNamespaceDeclarations(text);
    if (text == input)
        return;
    qsizetype at = 0;
    while (at < input.size() && text[at] == input[at])
        ++at;
    const qsizetype added = text.size() - input.size();
    if (added <= 0 || QStringView(text).mid(at + added) != QStringView(input).mid(at))
        std::abort();
    // The insertion is a run of xmlns:P="P" only.
    const QString inserted = text.mid(at, added);
    if (!inserted.startsWith(QLatin1String(" xmlns:")) || inserted.count(u'"') % 2 != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkRoundTrip(XmlDocument::parseBytes(bytes));
    const QString text = QString::fromUtf8(bytes);
    checkRoundTrip(XmlDocument::parse(text));
    checkDeclarations(text);
    return 0;
}
