#pragma once
// Consistency checks of the built-in definition data, for any generation. Every check returns
// its findings, one readable line each; no finding means the data pass.

#include "definitions/definition_tables.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kvx::test {

// The findings one per line, for a failure message.
inline std::string findingLines(const QStringList& findings)
{
    return findings.join(u'\n').toStdString();
}

// The call finds nothing.
#define EXPECT_NO_FINDINGS(call)                                                                                       \
    do {                                                                                                               \
        const QStringList f_ = (call);                                                                                 \
        EXPECT_TRUE(f_.isEmpty()) << kvx::test::findingLines(f_);                                                      \
    } while (false)

// An XSD schema with everything it includes, enough to tell whether a path such as
// "TP/Flat/Package/ExistFlat/@CadastralNumber" names an element or attribute it declares.
// Steps are matched by local name; "@" marks an attribute and may only be the last step.
class XsdModel {
public:
    // Reads the file and, recursively, the files of its xs:include and xs:import elements.
    static XsdModel load(const QString& schemaFile);

    bool isLoaded() const { return m_errors.isEmpty() && !m_elements.isEmpty(); }
    const QStringList& errors() const { return m_errors; }

    // Empty when the path is declared; otherwise where it leaves the schema.
    QString resolve(const QString& path) const;
    // Empty when the path is declared and names a value: an attribute, or an element without
    // child elements; otherwise why not.
    QString resolveValue(const QString& path) const;

private:
    struct Node {
        QString tag; // local name of the XSD construct: "element", "complexType", ...
        QHash<QString, QString> attrs;
        std::vector<int> children;
    };

    void loadFile(const QString& file);
    void collect(int node, std::vector<int>& elements, std::vector<int>& attributes, int depth) const;
    int typeOf(int element) const;
    // The declaration the path ends at (element or attribute), -1 with `why` when none.
    int declarationOf(const QString& path, QString& why) const;

    std::vector<Node> m_nodes;
    QHash<QString, int> m_types, m_elements, m_groups, m_attributeGroups, m_attributes;
    QSet<QString> m_files;
    QStringList m_errors;
};

// A path is well formed when its steps are names (an optional "prefix:" allowed), none is
// empty, only the last may begin with "@", and it begins with one of the given prefixes.
bool isWellFormedPath(const QString& path, const QStringList& allowedPrefixes);

// The section runs of a field table, as the tables hold them.
struct SectionCount {
    QString key;
    int firstRow;
    int rows;
};
QStringList checkSectionRuns(const definitions::FieldDefinitionTable& fields, const QList<SectionCount>& expected);

// Rows per field kind, every kind named; kinds not in `expected` are findings too.
QStringList checkKindCounts(const definitions::FieldDefinitionTable& fields, const QMap<QString, int>& expected);

// Field ids unique ignoring case and empty only on separators; sizes of the kinds without a
// control "0".
QStringList checkFieldRows(const definitions::FieldDefinitionTable& fields);

// The table fields and their columns: every table field has columns, the tables come in the
// order of their fields, each table is one block, column ids are unique within it, a column
// of width -1 is the last of its table, a hidden column of width 0 has no editor kind and
// lists only record columns (kind 20) of its table; widths and editor kinds are known values.
QStringList checkTableColumns(const definitions::FieldDefinitionTable& fields,
                              const definitions::TableColumnTable& columns);

// Every list name points at something: a drop-down (field kind "Комбо", column kind 10) at a
// classifier with rows; a nested record (field kind "Исправить", column kind 20) at a record
// kind; a hidden text or text field at a field of the same table, a classifier or a record
// kind.
QStringList checkListNames(const definitions::FieldDefinitionTable& fields,
                           const definitions::TableColumnTable& columns,
                           const definitions::ClassifierDictionary& classifiers, const QSet<QString>& recordKinds);

// Where the paths of a generation may begin, and the schema its technical-plan paths follow.
struct PathRules {
    QStringList planPrefixes;             // XmlPath and ColumnXmlPath
    QStringList actPrefixes;              // ActXmlPath
    QStringList importPrefixes;           // PassportPathV1, PassportPathV2, ExtractPath
    const XsdModel* planSchema = nullptr; // when set, every plan path must resolve in it
    // Field ids whose mandatory flag stands without a path (as the tables give it).
    QSet<QString> flagsWithoutPath;
};

// The technical-plan paths of the fields that hold one value (every kind but tables and
// nested records) end at an attribute or at an element without child elements: a value
// written to a complex element ("…/Assignation" for its code) makes the document invalid.
QStringList checkValuePaths(const definitions::FieldDefinitionTable& fields, const XsdModel& schema);

// Every path well formed, one mandatory flag ("0" or "1") per path where flags are given, and
// the technical-plan paths declared by the schema.
QStringList checkXmlPaths(const definitions::FieldDefinitionTable& fields, const definitions::TableColumnTable& columns,
                          const PathRules& rules);

// Rows per classifier, every classifier one block; classifiers not in `expected` are findings.
QStringList checkClassifierCounts(const definitions::ClassifierDictionary& classifiers,
                                  const QMap<QString, int>& expected);

// The rows of one classifier against the codes and texts of a published classifier schema
// (one xs:enumeration per code, the text in its documentation), in the schema's order.
// `overrides` holds the texts our own tables fix for a code.
QStringList checkClassifierAgainstSchema(const definitions::ClassifierDictionary& classifiers,
                                         const QString& classifier, const QString& schemaFile,
                                         const QHash<QString, QString>& overrides = {});

// Guidance records per section, in record order, and every key naming a field, table or
// column of one of `tables` (or being empty, for the whole section) unless listed in
// `keysWithoutField`.
struct GuidanceTables {
    const definitions::FieldDefinitionTable* fields;
    const definitions::TableColumnTable* columns;
};
QStringList checkGuidance(const definitions::GuidanceTextTable& guidance,
                          const QList<QPair<QString, int>>& recordsPerSection, const QList<GuidanceTables>& tables,
                          const QSet<QString>& keysWithoutField);

} // namespace kvx::test
