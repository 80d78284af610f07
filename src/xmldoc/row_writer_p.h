#pragma once
// The parts of the table-row writer shared by its files: the cell check without findings,
// and the row being written with what its steps need.

#include "document/flex_grid.h"
#include "xmldoc/row_writer.h"

namespace kvx::xmldoc::detail {

// CheckCellValue, recording its findings only with `record`: the row writer reads some cells
// a second time (the sub-object key, the kind of a former number) and reports each once.
QString checkCellValue(qint32 index, const QString& value, bool isTableCell, qint32 row,
                       const definitions::DefinitionStore& defs, bool record);

// One call of AddStroka.
struct RowWriting {
    const QString& stroka;
    const document::FlexGrid& tabl;
    qint32 j;
    const QString& nod;
    platform::XmlNode& elemMain;
    qint32 vsego;
    qint32 num;
    const ExportValues& values;
    const definitions::DefinitionStore& defs;

    // The row's element: child number vsego (from 1) of elemMain; null when there is none.
    platform::XmlNode rowElement() const;
    // The caption of the table field, of a column descriptor.
    QString tableCaption() const;
    QString columnCaption(qint32 k) const;
    // The start shared by the findings about a cell: «таблица "{T}" в разделе "{S}"».
    QString tablePlace() const;
    // Removes a node from the document. Removing elemMain or an element above it leaves
    // elemMain null: the rest of the row is then not written, only checked.
    void remove(platform::XmlNode node) const;
};

// The file steps of the row writer.
void writeDocumentFiles(const RowWriting& w, qint32 k, const QString& v, bool nameColumn);
// The file reference of a "dVibrat..." column: the path to write, its findings recorded.
QString fileReference(const RowWriting& w, qint32 k, const QString& v);
// A position record copied into the target element.
void writePositionRecord(const RowWriting& w, qint32 k, platform::XmlNode target, const QString& v);

// The reading halves of the file steps: the names (or addresses) of a document's images joined
// by "|", and a position record from its element.
QString readDocumentFiles(const platform::XmlNode& images, bool nameColumn, const RowReading& reading);
QString readPositionRecord(const platform::XmlNode& element, const RowReading& reading);

} // namespace kvx::xmldoc::detail
