#pragma once
// The cells of the first table of a word-processor document and of the first sheet of a
// spreadsheet, read from the files themselves: no office program runs the document, so no
// macro of it can run and the file is never written. ".docx" and ".xlsx" are read from
// their packages; a ".doc" or ".xls" is first converted to ".docx" or ".xlsx" by LibreOffice
// without a window, in a temporary folder with a profile of its own, under a time limit, so
// a damaged legacy file can at worst stop that child. (FreeXL was tried for ".xls": its
// reader overran a buffer on a crafted file within seconds of fuzzing.)

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kvx::platform {

struct OfficeCell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // a text cell's text; a number cell's as the file wrote it, when it did
};

// Cells by row and column, both from 1; a cell never set is empty.
class OfficeTable {
public:
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    const OfficeCell& cell(int row, int column) const;
    void setCell(int row, int column, OfficeCell cell);
    // Makes the table at least this large (rows or columns that hold only empty cells).
    void extendTo(int rows, int columns);

private:
    int rows_ = 0;
    int columns_ = 0;
    QHash<quint64, OfficeCell> cells_;
};

struct OfficeTableResult {
    enum class Status {
        Ok,
        NoTable,     // the document holds no table (a spreadsheet no sheet)
        Unreadable,  // damaged, or the conversion failed
        NotDocument, // neither a package nor a legacy file of its kind (a text file named ".doc")
        NoConverter, // a ".doc" and no LibreOffice to convert it
    };
    Status status = Status::Unreadable;
    OfficeTable table;
};

class OfficeTables {
public:
    // Excel's limits; cells beyond them are not read.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    // The first table of a ".doc" or ".docx" file (told apart by content, not by name); a
    // cell's text is the text of its paragraphs run together.
    static OfficeTableResult firstWordTable(const QString& path);
    // The first sheet of an ".xls" or ".xlsx" file (told apart by content).
    static OfficeTableResult firstSheet(const QString& path);

    static OfficeTableResult docxFirstTable(const QByteArray& docx);
    static OfficeTableResult xlsxFirstSheet(const QByteArray& xlsx);

    // The LibreOffice program that converts ".doc" and ".xls" files; empty when none is installed.
    // KVX_SOFFICE names another one (tests).
    static QString converterProgram();
    // The file converted by LibreOffice into the format of `extension` (without the dot:
    // "docx", "xlsx", and "doc" or "xls" as the tests make their legacy files); false when the
    // conversion failed or ran too long.
    static bool convertWithLibreOffice(const QString& path, const QString& extension, QByteArray& out,
                                       int timeLimitMs = 120000);
};

} // namespace kvx::platform
