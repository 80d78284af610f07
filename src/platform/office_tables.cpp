/*
 * Turns the first table of a Word file or the first sheet of an Excel file into a sparse
 * OfficeTable. firstWordTable and firstSheet hand their path to readEitherForm, which looks at the
 * leading bytes and passes on the package bytes, converting a legacy file first. docxFirstTable
 * and xlsxFirstSheet then open the bytes with OfficePackageReader, parse the XML parts through
 * packagePart and fill the table cell by cell. Elements are matched by local name, so the prefixes
 * a file uses do not matter. A failure comes back as a Status with an empty table.
 */
#include "platform/office_tables.h"

#include "platform/office_documents.h"
#include "platform/xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace kvx::platform {

// Row and column are packed into one 64-bit key, the row in the upper half: row 2, column 3 gives
// 2 * 2^32 + 3 = 8589934595. The casts to quint32 keep a negative column from spreading its sign
// bits over the row. The reference points into the hash or at the shared empty cell, so do not
// hold it across a setCell.
const OfficeCell& OfficeTable::cell(int row, int column) const
{
    static const OfficeCell empty;
    const auto it = cells_.constFind((quint64(quint32(row)) << 32) | quint32(column));
    return it == cells_.cend() ? empty : *it;
}

void OfficeTable::setCell(int row, int column, OfficeCell cell)
{
    // Positions count from 1, so 0 or less is dropped silently and neither stores a cell nor grows
    // the table.
    if (row < 1 || column < 1)
        return;
    extendTo(row, column);
    // A second cell at the same position replaces the first.
    cells_.insert((quint64(quint32(row)) << 32) | quint32(column), std::move(cell));
}

// Only ever grows: a smaller value, such as the 0 columns docxFirstTable passes for a new row,
// leaves that dimension as it is.
void OfficeTable::extendTo(int rows, int columns)
{
    rows_ = std::max(rows_, rows);
    columns_ = std::max(columns_, columns);
}

namespace {

using Status = OfficeTableResult::Status;

OfficeTableResult failed(Status status)
{
    OfficeTableResult r;
    r.status = status;
    return r;
}

// Checks only the signature that starts a ZIP's first entry; whether the rest is readable shows
// when the package is opened.
bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

// The parts of a package are read up to this size, whatever size their headers claim: a
// table of a plan's points is a few megabytes, and a bomb is stopped before it costs much.
constexpr qint64 PartLimit = qint64(64) * 1024 * 1024;

// Depth-first walk over elements by local name, without building lists of the whole tree.
template <typename F>
void forEachElement(const XmlNode& node, const F& visit)
{
    // The visitor's result steers the walk: true goes down into the child, false skips what is
    // below it, and the siblings follow either way. The starting node itself is not visited.
    for (const XmlNode& child : node.childElements())
        if (visit(child))
            forEachElement(child, visit);
}

// Finds the first match in document order, below the node and not the node itself; a null node
// when there is none.
XmlNode firstDescendant(const XmlNode& node, const QString& localName)
{
    XmlNode found;
    forEachElement(node, [&](const XmlNode& e) {
        // Returning false does not end the walk, it only stops the descent, so siblings are still
        // visited after a hit. Without this check a later match would overwrite the first.
        if (found)
            return false;
        if (e.localName() == localName) {
            found = e;
            return false;
        }
        return true;
    });
    return found;
}

// The text of a table cell: the text runs of its paragraphs (tabs as tab characters),
// nested tables left out.
QString wordCellText(const XmlNode& cell)
{
    QString text;
    forEachElement(cell, [&](const XmlNode& e) {
        const QString name = e.localName();
        if (name == u"tbl")
            return false;
        if (name == u"t")
            text += e.text();
        else if (name == u"tab")
            text += u'\t';
        return true;
    });
    return text;
}

// Reads the letters of a reference as a number in base 26 with A as 1: "AB12" gives 1 * 26 + 2 =
// 28 and stops at the digit. "XFD" gives exactly 16384, the last column allowed. No leading letter
// gives 0, which the caller treats as no column.
int columnIndexOf(QStringView reference)
{
    int column = 0;
    for (QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        // Tested at each letter, so a long run of letters cannot overflow the int.
        if (column > OfficeTables::MaxColumns)
            return 0;
    }
    return column;
}

// The digits after the letters: "AB12" gives 12. Missing digits, trailing characters or a number
// too big for an int give 0, which matches no row.
int rowIndexOf(QStringView reference)
{
    qsizetype i = 0;
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    return ok ? row : 0;
}

// Resolves a relationship's target to an entry name, which has no leading slash:
// "/xl/worksheets/a.xml" loses its slash, while "worksheets/a.xml" with the base "xl/" becomes
// "xl/worksheets/a.xml". cleanPath folds any ".." steps, as entry names are compared as text.
QString packageTarget(const QString& base, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(base + target);
}

// A part of the package parsed; null when it is missing or is no XML document.
XmlDocument packagePart(const OfficePackageReader& package, const QString& name)
{
    // The last argument ignores case in the entry name. An entry that is missing, damaged or over
    // PartLimit gives nullopt and so a null document.
    const std::optional<QByteArray> bytes = package.entry(name, PartLimit, true);
    if (!bytes)
        return {};
    XmlDocument doc = XmlDocument::parseBytes(*bytes);
    return doc.isNull() || doc.root().isNull() ? XmlDocument() : doc;
}

} // namespace

// Takes the table's rows and cells by position, counting elements as they come, since they carry
// no numbers of their own as a sheet's do.
OfficeTableResult OfficeTables::docxFirstTable(const QByteArray& docx)
{
    const OfficePackageReader package(docx);
    const XmlDocument doc = packagePart(package, QStringLiteral("word/document.xml"));
    if (doc.isNull())
        return failed(Status::Unreadable);
    const XmlNode table = firstDescendant(doc.root(), QStringLiteral("tbl"));
    if (table.isNull())
        return failed(Status::NoTable);
    OfficeTableResult result;
    result.status = Status::Ok;
    int row = 0;
    // Only direct children count as rows, so the rows of a table nested in a cell do not mix with
    // these.
    for (const XmlNode& tr : table.childElements()) {
        if (tr.localName() != u"tr")
            continue;
        if (++row > MaxRows)
            break;
        int column = 0;
        // Counts the row even when it holds no cell.
        result.table.extendTo(row, 0);
        for (const XmlNode& tc : tr.childElements()) {
            if (tc.localName() != u"tc")
                continue;
            if (++column > MaxColumns)
                break;
            OfficeCell cell;
            cell.text = wordCellText(tc);
            // A cell without text is still stored, so blank cells at the end of a row count in the
            // table's width.
            cell.kind = cell.text.isEmpty() ? OfficeCell::Kind::Empty : OfficeCell::Kind::Text;
            result.table.setCell(row, column, std::move(cell));
        }
        result.table.extendTo(row, column);
    }
    return result;
}

// Follows the package's own links: the workbook names the first sheet and its relation id, the
// relationships lead from that id to the sheet's part, and the shared strings supply texts the
// cells refer to by index. The strings must be loaded before the cells are read.
OfficeTableResult OfficeTables::xlsxFirstSheet(const QByteArray& xlsx)
{
    const OfficePackageReader package(xlsx);
    const XmlDocument workbook = packagePart(package, QStringLiteral("xl/workbook.xml"));
    if (workbook.isNull())
        return failed(Status::Unreadable);
    const XmlNode sheet = firstDescendant(workbook.root(), QStringLiteral("sheet"));
    if (sheet.isNull())
        return failed(Status::NoTable);

    // The sheet's part through the workbook's relationships.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    // The id attribute is namespaced, so it is found by local name; "sheetId" is a different name
    // and does not match.
    QString relationId;
    for (const XmlAttribute& a : sheet.attributes())
        if (a.localName == u"id")
            relationId = a.value;
    // Without a relationships part or a matching id, the usual path set above stays in force.
    if (const XmlDocument relations = packagePart(package, QStringLiteral("xl/_rels/workbook.xml.rels")))
        for (const XmlNode& r : relations.root().childElements())
            if (r.attribute(QStringLiteral("Id")).value_or(QString()) == relationId)
                sheetPath =
                    packageTarget(QStringLiteral("xl/"), r.attribute(QStringLiteral("Target")).value_or(QString()));

    // A cell refers to its string by position, so an entry is added for each child even when its
    // text is empty; skipping one would shift all later indexes. A missing part is no failure, as
    // a sheet may hold only numbers.
    QStringList shared;
    if (const XmlDocument strings = packagePart(package, QStringLiteral("xl/sharedStrings.xml"))) {
        for (const XmlNode& si : strings.root().childElements()) {
            QString text;
            forEachElement(si, [&](const XmlNode& e) {
                if (e.localName() == u"rPh")
                    return false; // phonetic hints are not the cell's text
                if (e.localName() == u"t")
                    text += e.text();
                return true;
            });
            shared << text;
        }
    }

    const XmlDocument sheetDoc = packagePart(package, sheetPath);
    if (sheetDoc.isNull())
        return failed(Status::Unreadable);
    const XmlNode data = firstDescendant(sheetDoc.root(), QStringLiteral("sheetData"));
    OfficeTableResult result;
    result.status = Status::Ok;
    // A sheet part without cell data counts as an empty table, while a missing or broken part was
    // reported as Unreadable above.
    if (data.isNull())
        return result;
    int row = 0;
    for (const XmlNode& r : data.childElements()) {
        if (r.localName() != u"row")
            continue;
        const std::optional<QString> rowNumber = r.attribute(QStringLiteral("r"));
        // The row number is optional: after a row numbered 5, one without a number is row 6. Text
        // that is no number gives 0, which ends the reading below with the rows so far kept.
        row = rowNumber ? rowNumber->toInt() : row + 1;
        if (row < 1 || row > MaxRows)
            break;
        int column = 0;
        for (const XmlNode& c : r.childElements()) {
            if (c.localName() != u"c")
                continue;
            const std::optional<QString> reference = c.attribute(QStringLiteral("r"));
            // The same rule for columns: after "C2", a cell without a reference is column 4.
            column = reference ? columnIndexOf(*reference) : column + 1;
            // A reference naming another row than the one holding it is skipped, so a cell cannot
            // land outside its row.
            if (reference && rowIndexOf(*reference) != row)
                continue;
            if (column < 1 || column > MaxColumns)
                continue;
            const QString type = c.attribute(QStringLiteral("t")).value_or(QString());
            OfficeCell cell;
            QString value;
            bool hasValue = false;
            for (const XmlNode& part : c.childElements()) {
                if (part.localName() == u"v") {
                    value = part.text();
                    hasValue = true;
                } else if (part.localName() == u"is") {
                    forEachElement(part, [&](const XmlNode& e) {
                        if (e.localName() == u"t")
                            value += e.text();
                        // Phonetic hints are left out here too, as in the shared strings.
                        return e.localName() != u"rPh";
                    });
                    hasValue = true;
                }
            }
            // A cell that carries only formatting has no value; leaving it out keeps it from
            // widening the table.
            if (!hasValue)
                continue;
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index that is no number or lies outside the list gives an empty text, which
                // becomes an Empty cell further down.
                cell.text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
                cell.kind = OfficeCell::Kind::Text;
            } else if (type == u"str" || type == u"inlineStr" || type == u"e" || type == u"b") {
                cell.text = value;
                cell.kind = OfficeCell::Kind::Text;
            } else {
                // "nan" and "inf" read as numbers here; they are texts, as what the cell holds.
                bool ok = false;
                cell.number = value.trimmed().toDouble(&ok);
                ok = ok && std::isfinite(cell.number);
                cell.text = value;
                cell.kind = ok ? OfficeCell::Kind::Number : OfficeCell::Kind::Text;
                // Clears what a rejected value left behind, so a text cell never carries a NaN or
                // an infinity.
                if (!ok)
                    cell.number = 0;
            }
            if (cell.kind == OfficeCell::Kind::Text && cell.text.isEmpty())
                cell.kind = OfficeCell::Kind::Empty;
            result.table.setCell(row, column, std::move(cell));
        }
    }
    return result;
}

QString OfficeTables::converterProgram()
{
    return OfficeDocuments::converterProgram();
}

// Converts a single file; `out` is written only on success.
bool OfficeTables::convertWithLibreOffice(const QString& path, const QString& extension, QByteArray& out,
                                          int timeLimitMs)
{
    const OfficeConversion conversion = OfficeDocuments::convert({path}, extension, timeLimitMs);
    // value(0) gives nullopt for an empty list, so a run without outputs fails here and the index
    // below is valid.
    if (!conversion.ran() || !conversion.outputs.value(0))
        return false;
    out = *conversion.outputs[0];
    return true;
}

namespace {

// Whether the head of a file is that of a legacy office file LibreOffice is to convert: a
// compound document (".doc", ".xls"), a Word file saved as RTF, an Excel 2.1 to 4.0 sheet
// (its first record a BOF).
bool legacyOfficeHead(const QByteArray& head, bool word)
{
    // This signature is shared by both kinds, so it is accepted whichever kind was asked for.
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return true;
    if (word)
        return head.startsWith("{\\rtf");
    // The size test guards the read of the second byte; a file of one byte is no sheet.
    if (head.size() < 2 || head[0] != '\x09')
        return false;
    const char second = head[1];
    return second == '\x00' || second == '\x02' || second == '\x04' || second == '\x08';
}

// A file in one of two forms: a package is read by `package` from its bytes; a legacy file is
// converted into the package form `extension` first; anything else (a text file named ".doc")
// is no document of the kind, and no converter is run on it.
template <typename Package>
OfficeTableResult readEitherForm(const QString& path, const Package& package, const QString& extension)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Status::Unreadable);
    // Eight bytes cover the longest signature tested, the five of the RTF head; a shorter file
    // just gives fewer.
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04")) {
        // The head has been read already, and readAll goes on from the current position.
        file.seek(0);
        return package(file.readAll());
    }
    file.close();
    // Tested before the converter is looked for, so a text file is NotDocument even where
    // LibreOffice is absent.
    if (!legacyOfficeHead(head, extension == u"docx"))
        return failed(Status::NotDocument);
    if (OfficeTables::converterProgram().isEmpty())
        return failed(Status::NoConverter);
    QByteArray converted;
    // A converter that ends well may still leave something that is no package, so the result is
    // checked like any input.
    if (!OfficeTables::convertWithLibreOffice(path, extension, converted) || !isZip(converted))
        return failed(Status::Unreadable);
    return package(converted);
}

} // namespace

OfficeTableResult OfficeTables::firstWordTable(const QString& path)
{
    return readEitherForm(path, docxFirstTable, QStringLiteral("docx"));
}

OfficeTableResult OfficeTables::firstSheet(const QString& path)
{
    return readEitherForm(path, xlsxFirstSheet, QStringLiteral("xlsx"));
}

} // namespace kvx::platform
