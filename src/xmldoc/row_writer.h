#pragma once
// Writing one row of a section table into the electronic document being built: each column's
// cell, checked and normalised, goes to the element or attribute its XML path names; an
// empty cell removes what the template held for it or, in a required column, is reported.
// Attached files, position records and addresses get their own steps. Findings go to the
// XML-export protocol; nothing is raised to the caller.

#include "definitions/definition_store.h"
#include "document/flex_grid.h"
#include "platform/xml.h"

#include <QString>
#include <QStringList>

namespace kvx::xmldoc {

// The XML paths and flags of the table columns in the document being written, by column
// descriptor (the column's row in the column table).
struct ColumnXmlDescriptorLists {
    // The column's paths, one per document context, joined by single blanks; a path may end
    // in "/@" and an attribute name. Empty: the column is not written.
    QStringList PathList;
    // One flag per path, joined by single blanks: "1" the column is required there.
    QStringList RequiredList;
    // "1": a position record that cannot be copied is an error, else its element goes.
    QStringList StructureRequired;
};

// What the electronic-document export sets before it writes the rows of its tables.
struct ExportValues {
    QString ObjectElementName;  // the object's element, such as "Flat"
    ColumnXmlDescriptorLists ColumnXmlDescriptors;
    QString CurrentSectionCaption;  // every finding names it
    QString ExportSectionKey;       // the section exported, such as "План"
    // Attached files are written by their path in the ZIP package: PackageFolderPrefix and
    // the file name. Off, full paths are written and reported.
    bool ReplaceFullPaths = true;
    QString PackageFolderPrefix;  // "images\"
};

// The column table's row of the n-th column (from 1) of the table field at fieldRow; -1 when
// the table has fewer columns.
qint32 FindColumnDescriptor(qint32 fieldRow, qint32 n,
                            const definitions::DefinitionStore& defs = definitions::definitions());

// Writes grid row j of `tabl`, the table field at field row num, whose XML path in the
// current document context is `stroka`. The columns are written from the last to the first.
// In row mode the row's element is child number vsego (from 1) of elemMain's child elements;
// when nod names the object's sub-objects, each cell goes to the sub-object element (a child
// of elemMain, in version 2 of its parent) whose first attribute holds the row's first cell.
// Should a removal take elemMain itself, elemMain becomes null and the rest of the row is
// only checked.
void AddStroka(const QString& stroka, const document::FlexGrid& tabl, qint32 j, const QString& nod,
               platform::XmlNode& elemMain, qint32 vsego, qint32 num, const ExportValues& values,
               const definitions::DefinitionStore& defs = definitions::definitions());

} // namespace kvx::xmldoc
