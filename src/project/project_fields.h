#pragma once
// Field access by field id and copy for the routines that rework a whole project (the
// migration between schema versions, the derived document fields, the export and the
// calculated fields).
//
// A field that the active definitions lack, a copy that was never built and a grid that is
// not there read as empty and take no writes; the routines go on with their next step. With
// a protocol, every write that changes a value is listed there, and so is a value that had
// nowhere to go.

#include <QList>
#include <QString>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::document {
class Document;
class ElementHandle;
class FlexGrid;
} // namespace kvx::document

namespace kvx::project {

class MigrationProtocol;
struct MigrationEntry;

class ProjectFields {
public:
    explicit ProjectFields(document::Document& doc, MigrationProtocol* protocol = nullptr);

    document::Document& doc() const { return doc_; }
    definitions::DefinitionStore& defs() const;

    // The element code of a field in copy 1 ... 300; -1 when the field or the copy is not there.
    int code(const QString& fieldId, int copy = 1) const;
    document::ElementHandle element(const QString& fieldId, int copy = 1) const;

    // The field's text as it stands ("Расчет" fields: their stored text).
    QString raw(const QString& fieldId, int copy = 1) const;
    // The text through CleanCellText with a dash meaning empty.
    QString clean(const QString& fieldId, int copy = 1) const;
    bool checked(const QString& fieldId, int copy = 1) const;
    document::FlexGrid* grid(const QString& tableId, int copy = 1) const;
    // The 1-based grid column of a column of a table; 0 when there is none.
    int column(const QString& tableId, const QString& columnId) const;

    // The present copies of a section (SectionCopyAdded), ascending; none for a section
    // that the active set lacks.
    QList<int> presentCopies(const QString& sectionKey) const;
    bool isPresent(const QString& sectionKey, int copy) const;

    // Writes a field: the text of its value control, or the stored text of a "Расчет" field.
    void write(const QString& fieldId, int copy, const QString& text);
    // Copies the text of one field to another of the same copy. An empty source leaves a
    // filled target as it is: a move never erases what the target holds.
    void copyField(const QString& from, const QString& to, int copy = 1);
    void writeCell(const QString& tableId, int copy, int row, int col, const QString& text);
    // Lists a part of a field's value that the target version has no place for.
    void noteNotCarried(const QString& fieldId, int copy, const QString& value, const QString& reason);
    // Lists a value kept as it stands that the target version would hold otherwise (a cell:
    // gridRow 1 ... and its grid column).
    void noteNotConverted(const QString& fieldId, int copy, int gridRow, int col, const QString& value,
                          const QString& reason);

private:
    MigrationEntry entryFor(int fieldRow, int copy, int gridRow, int col) const;
    void noteChange(int fieldRow, int copy, int gridRow, int col, const QString& before, const QString& after);
    void noteLost(int fieldRow, const QString& fieldId, int copy, const QString& value);

    document::Document& doc_;
    MigrationProtocol* protocol_;
};

} // namespace kvx::project
