#pragma once
// Writing one row of a section table into the electronic document being built: each column's
// cell, checked and normalised, goes to the element or attribute its XML path names; an
// empty cell removes what the template held for it or, in a required column, is reported.
// Attached files, position records and addresses get their own steps. Findings go to the
// XML-export protocol; nothing is raised to the caller.

#include "definitions/definition_store.h"
#include "document/flex_grid.h"
#include "platform/xml.h"
#include "xmldoc/read_marks.h"

#include <QString>
#include <QStringList>
#include <functional>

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

// What the row writer works out for a grid column of a table, the same for every row.
struct PlannedColumn {
    qint32 k = -1;       // the column descriptor
    QString path;        // the column's path in this document; empty: it is not written
    QString elementPath; // its element part, and the attribute it ends in ("a/b/@x")
    QString attribute;
    bool required = false; // the path's flag
    QString list;          // the column's list name
    bool fileList = false; // a list of files ("dVibrat...")
    bool address = false;  // an address of the old Location layout
};

// What the electronic-document export sets before it writes the rows of its tables.
struct ExportValues {
    QString ObjectElementName; // the object's element, such as "Flat"
    ColumnXmlDescriptorLists ColumnXmlDescriptors;
    QString CurrentSectionCaption; // every finding names it
    QString ExportSectionKey;      // the section exported, such as "План"
    // Attached files are written by their path in the ZIP package: PackageFolderPrefix and
    // the file name. Off, full paths are written and reported.
    bool ReplaceFullPaths = true;
    QString PackageFolderPrefix; // "images\"
    // PlanColumns of the table being written, made once by a writer of many of its rows; when
    // it does not fit the grid's columns, each row makes its own.
    QList<PlannedColumn> ColumnPlan;
    // DateColumns of the grid being written, likewise.
    QList<bool> DateColumns;
};

// The column table's row of the n-th column (from 1) of the table field at fieldRow; -1 when
// the table has fewer columns.
qint32 FindColumnDescriptor(qint32 fieldRow, qint32 n,
                            const definitions::DefinitionStore& defs = definitions::definitions());

// The plan of the `columns` grid columns (index 0 unused) of the table field at field row num
// whose path is `stroka`, by `values`' column descriptors.
QList<PlannedColumn> PlanColumns(const QString& stroka, qint32 columns, qint32 num, const ExportValues& values,
                                 const definitions::DefinitionStore& defs = definitions::definitions());

// Per grid column (index 0 unused): its caption in the grid's first row holds "дата", in any
// case; the row writer writes the column's values as dates.
QList<bool> DateColumns(const document::FlexGrid& tabl);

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

// What the reading half of AddStroka needs beside the writer's values.
struct RowReading {
    // The folder of the document: the files it names by their path in the ZIP package are
    // taken to lie there, as the package holds them.
    QString documentFolder;
    ReadMarks* marks = nullptr;
    // A value that does not fit its cell, with the element (and attribute) it came from; the
    // cell holds it all the same.
    std::function<void(const platform::XmlNode& element, const QString& attribute, const QString& value,
                       const QString& reason)>
        fault;
    // A file the document names, as the cell now holds it.
    std::function<void(const QString& path)> file;
};

// The reading half of AddStroka: the cells of grid row j of `tabl` from the row's element
// `row` (the element at `rowPath`), each column from the element or attribute its path names,
// as the writer turned it: codes back to their classifier's text (a factor's by the column
// before), dates and numbers to the pages' forms, file references to the files in the
// document's folder, a point's prefix before its number, an address element of the old
// Location layout back to its parts, a position record back to its record. What a column
// reads is marked read.
void ReadStroka(const QString& stroka, document::FlexGrid& tabl, qint32 j, const platform::XmlNode& row,
                const QString& rowPath, qint32 num, const ExportValues& values, const RowReading& reading,
                const definitions::DefinitionStore& defs = definitions::definitions());

// The reading half of a position record's check box ("XMLTextNode"), which the writer turns
// into the part it keeps: "Нет" (floors) before an element holding levels, else "Да".
void RestorePositionFlag(platform::XmlNode position);

// A file the document names by its path in the ZIP package ("Images\plan.jpg"), as it lies in
// the document's folder; a full path stays as it is.
QString FileOfPackagePath(const QString& name, const QString& documentFolder);

} // namespace kvx::xmldoc
