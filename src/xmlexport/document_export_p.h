#pragma once
// The parts of the document's writer that its reader walks the other way: where the fields of a
// section copy go, how a table's columns make its rows, and the mappings the writer makes in
// code (the premises' purpose, the list of other enclosing objects), all in document_paths.cpp.
// A nested record's own rule, both ways, is in record_conform.h.

#include "document/section_keys.h"
#include "project/project_fields.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/row_writer.h"
#include "xmlexport/export_context.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace kvx::xmlexport::detail {

inline const QString& Characteristics = document::sections::Characteristics;

// The elements a field of section copy (key, copy) at `path` goes under: the root for a path
// outside the object's element; for "Характеристики" its copy's object; for "Части" and
// "Местоположение" the object the copy names, or the only one; for other sections every object.
QList<xmldoc::PlacedElement> anchorsFor(const ExportContext& context, project::ProjectFields& fields,
                                        const xmldoc::PlacedElement& root,
                                        const QMap<int, xmldoc::PlacedElement>& objects, const QString& sectionKey,
                                        int copy, const QString& path);

// The field of a "Части" or "Местоположение" copy that names its object ("Характеристики (2)").
QString objectFieldOf(const QString& sectionKey);

// How the rows of a table field are written in a context: each grid column's path, the
// columns that hold a record (their list names the record's display columns), and the row
// element all the columns' paths pass through.
struct TableLayout {
    xmldoc::ExportValues values;
    QStringList columnPaths;                      // element parts, one per written column
    QStringList columnAttributes;                 // the attribute each writes, empty for the element's text
    QList<QStringList> columnSteps;               // each path's steps below the row's element
    QList<std::pair<int, QString>> recordColumns; // grid column, path
    QList<int> writtenColumns;                    // grid columns with a path here
    QString rowPath;
    QString rowName;
    QString containerPath;
    bool isEmpty() const { return rowName.isEmpty(); }
};
TableLayout tableLayout(const definitions::DefinitionStore& defs, const ExportContext& context, int row,
                        const document::FlexGrid& grid, const QString& stroka);

// "a/b/@x": the element part "a/b" and the attribute "x".
std::pair<QString, QString> splitAttribute(const QString& path);
// "a/b/c": "a/b"; a path of one step: empty.
QString parentPath(const QString& path);
// Whether flag number `index` of a definition's space-separated flags is "1".
bool flagAt(const QString& flags, int index);

// The kind the writer gives an appended file that has none: "02" for an XML file, else "01".
QString appliedFileKind(const QString& name);

// One field holds the other enclosing objects' numbers, the schema one element each.
bool isNumberListPath(const QString& elementPart);
QString joinNumberList(const QStringList& numbers);

// The purpose of a premises and what the schema wants for it: the assignation's code and a
// mark beside it. The reading half: the purpose of a code and the marks set; empty when none.
struct Assignation {
    QString code;
    QString mark; // "TotalAssets", "AuxiliaryFlat" or empty
};
Assignation assignationOf(const QString& purpose);
QString purposeOf(const QString& code, const QStringList& marksSet);
inline const QStringList AssignationMarks{QStringLiteral("TotalAssets"), QStringLiteral("AuxiliaryFlat")};

} // namespace kvx::xmlexport::detail
