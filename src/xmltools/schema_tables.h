#pragma once
// The two tables the schema analyser fills from the XSD files beside the schema it shows: the
// namespace prefixes those files declare, and the enumeration values of their simple types
// with the documentation of each value (the classifiers' texts).

#include "xmltools/schema_model.h"

#include <QString>
#include <QStringList>

namespace kvx::xmltools {

// `SchemaNamespaceTable`: one prefix per namespace URI, the first declaration read keeping it.
struct SchemaNamespaceTable {
    QStringList prefixes;
    QStringList uris;

    // The prefix of the URI; "" for "xs", for a URI not in the table and for an empty table.
    QString NamespacePrefix(const QString& uri) const;
    bool IsKnownNamespace(const QString& uri) const;
};

// `ClassifierValueTable`: per enumeration value its simple type's name, the value and its
// comment; a type's values lie next to each other, in the order of the file.
struct ClassifierValueTable {
    QStringList typeNames;
    QStringList values;
    QStringList comments;
    // The index of the entry the last successful look-up found.
    qint32 position = 0;

    // The comment of the value (of that type, unless the type name is empty), looked for from
    // the remembered position on, round past the end; "" when there is none.
    QString ПолучитьКоммент(const QString& value, const QString& typeName);
};

// The folder whose XSD files, those of its direct subfolders first, give the tables: the
// folder above the schema's own for the first inspection act (9) and the statement (13), the
// schema's own for every other choice.
QString classifierBaseFolder(const QString& schemaPath, int choice);

// Reads the XSD files of the folder's direct subfolders, then its own, each listing sorted by
// name ignoring case, into the tables. A file that does not load or has no "xs:schema" is
// passed over. Each file is parsed once through `files`.
void readClassifierSchemas(const QString& baseFolder, SchemaFiles& files, SchemaNamespaceTable& namespaces,
                           ClassifierValueTable& values);

} // namespace kvx::xmltools
