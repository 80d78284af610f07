/*
 * Fills two look-up tables from the XSD files around a schema and answers queries on them.
 * readClassifierSchemas goes through the direct subfolders and then the base folder; readFolder
 * sorts and filters each listing, and readFile takes the namespace declarations of the schema
 * element and the enumeration values of its global simple types. Each table is a set of parallel
 * lists, so an entry is one index across them. Reading order matters, because the first prefix
 * read for a URI is kept.
 */
#include "xmltools/schema_tables.h"

#include "platform/files.h"

#include <algorithm>

namespace kvx::xmltools {

using platform::Files;
using platform::XmlNode;

QString SchemaNamespaceTable::NamespacePrefix(const QString& uri) const
{
    const qsizetype i = uris.indexOf(uri);
    if (i < 0 || prefixes[i] == u"xs")
        return {};
    return prefixes[i];
}

bool SchemaNamespaceTable::IsKnownNamespace(const QString& uri) const
{
    return uris.contains(uri);
}

QString ClassifierValueTable::ПолучитьКоммент(const QString& value, const QString& typeName)
{
    const qsizetype u = values.size() - 1;
    for (qsizetype i = 0; i <= u; ++i) {
        // The scan starts at the remembered entry and wraps: with 5 values and position 3 it
        // visits 3, 4, 0, 1, 2, since j = 5 becomes 5 - 4 - 1 = 0. Values asked for in file order
        // are therefore found after a step or two.
        qsizetype j = i + position;
        if (j > u)
            j = j - u - 1;
        // A position well beyond the table's end is still out of range after one wrap.
        if (j < 0 || j > u)
            continue;
        if (values[j] == value && (typeName.isEmpty() || typeNames[j] == typeName)) {
            position = qint32(j);
            return comments[j];
        }
    }
    return {};
}

QString classifierBaseFolder(const QString& schemaPath, int choice)
{
    const QString own = Files::parentFolder(schemaPath);
    return choice == 9 || choice == 13 ? Files::parentFolder(own) : own;
}

namespace {

// A folder listing in the order the analyser reads it: by name ignoring case, then as written.
void sortByName(QStringList& paths)
{
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        const int c = Files::fileName(a).compare(Files::fileName(b), Qt::CaseInsensitive);
        // The case-sensitive tie-break gives names that differ only in case a fixed order, which
        // the first-prefix rule depends on.
        return c != 0 ? c < 0 : Files::fileName(a) < Files::fileName(b);
    });
}

const platform::XmlNamespaces& xs()
{
    static const platform::XmlNamespaces n{{QStringLiteral("xs"), XmlSchemaNamespace}};
    return n;
}

void readFile(const QString& path, SchemaFiles& files, SchemaNamespaceTable& namespaces, ClassifierValueTable& values)
{
    const platform::XmlDocument doc = files.document(path);
    if (doc.isNull())
        return;
    const XmlNode schema = doc.node().selectFirst(QStringLiteral("//xs:schema"), xs());
    if (schema.isNull())
        return;
    for (const auto& [prefix, uri] : schema.namespaceDeclarations()) {
        if (namespaces.IsKnownNamespace(uri))
            continue;
        namespaces.prefixes.append(prefix);
        namespaces.uris.append(uri);
    }
    QString typeName;
    for (const XmlNode& type : doc.node().select(QStringLiteral("//xs:schema/xs:simpleType"), xs())) {
        if (const std::optional<QString> name = type.attribute(QStringLiteral("name")))
            typeName = *name;
        for (const XmlNode& e : type.select(QStringLiteral("xs:restriction/xs:enumeration"), xs())) {
            const std::optional<QString> value = e.attribute(QStringLiteral("value"));
            if (!value)
                continue;
            const XmlNode doc = e.selectFirst(QStringLiteral("xs:annotation/xs:documentation"), xs());
            values.typeNames.append(typeName);
            values.values.append(*value);
            // An entry without a documentation element gets the value itself as its comment.
            values.comments.append(doc.isNull() ? *value : doc.text());
        }
    }
}

void readFolder(const QString& folder, SchemaFiles& files, SchemaNamespaceTable& namespaces,
                ClassifierValueTable& values)
{
    QStringList paths = Files().filesIn(folder);
    sortByName(paths);
    for (const QString& path : paths)
        if (Files::extension(path).toUpper() == u"XSD")
            readFile(path, files, namespaces, values);
}

} // namespace

void readClassifierSchemas(const QString& baseFolder, SchemaFiles& files, SchemaNamespaceTable& namespaces,
                           ClassifierValueTable& values)
{
    // This also resets the remembered position; the namespace table is not cleared, so prefixes
    // already in it win.
    values = ClassifierValueTable();
    QStringList subfolders = Files().foldersIn(baseFolder);
    sortByName(subfolders);
    for (const QString& sub : subfolders)
        readFolder(sub, files, namespaces, values);
    readFolder(baseFolder, files, namespaces, values);
}

} // namespace kvx::xmltools
