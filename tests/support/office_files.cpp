/*
 * Builds small Word and Excel files in memory and can write bytes to disk. The two document
 * builders turn lists of strings into XML parts and hand them as name and bytes pairs to one
 * libzip helper, which returns the finished archive as a byte array. Both share the helpers for
 * escaping, content types and the root relationship. The parts refer to one another by path and
 * relationship id, so a renamed part must be changed in every place that names it.
 */
#include "support/office_files.h"

#include <QFile>

#include <zip.h>

namespace kvx::test {
namespace {

// Covers the markup characters <, >, & and the double quote, so cell text such as "a<b" cannot
// break the XML around it.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The defaults cover parts by extension. The caller passes ready Override elements for parts that
// need a more specific type than plain XML.
QByteArray contentTypes(const QString& overrides)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1</Types>")
        .arg(overrides)
        .toUtf8();
}

// The target is relative to the package root and has no leading slash, unlike the part names in
// the content types.
QByteArray rootRelations(const QString& target)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                          "Target=\"%1\"/></Relationships>")
        .arg(target)
        .toUtf8();
}

// Takes a zero-based column and produces letters from the right, in a base 26 without a zero
// digit, hence the minus one in each step. Column 25 gives "Z"; column 27 becomes 28, yields "B",
// then 1 yields "A", so the name is "AB".
QString columnName(int column)
{
    QString name;
    for (++column; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

} // namespace

QByteArray zipPackage(const QList<std::pair<QString, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // Closing the archive releases its hold on the source; this extra reference keeps the buffer
    // alive so that it can be read back afterwards.
    zip_source_keep(target);
    QList<QByteArray> kept; // the entries' bytes live until the archive is written
    for (const auto& [name, bytes] : entries) {
        kept << bytes;
        // The last argument 0 leaves ownership of the bytes with the list. Growing the list moves
        // only the QByteArray handles, so the pointers given to libzip stay valid.
        zip_source_t* s = zip_source_buffer(archive, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        // With the overwrite flag a repeated name replaces the earlier entry instead of being
        // refused.
        zip_file_add(archive, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
    }
    // Entry data is read and the archive written here, so the result has its size and content only
    // after this call.
    zip_close(archive);
    QByteArray out;
    zip_stat_t st;
    // If the buffer cannot be examined or opened, the result stays empty.
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(target, out.data(), st.size);
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}

QByteArray docxWithTables(const QList<QList<QStringList>>& tables)
{
    QString body = QStringLiteral("<w:p><w:r><w:t>Координаты</w:t></w:r></w:p>");
    for (const QList<QStringList>& rows : tables) {
        body += QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>");
        for (const QStringList& row : rows) {
            body += QStringLiteral("<w:tr>");
            for (const QString& cell : row) {
                body += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>");
                // A line break in a cell starts a new paragraph. An empty cell still splits into
                // one empty string and so gets the paragraph that the format requires in each
                // cell.
                for (const QString& paragraph : cell.split(u'\n'))
                    body += QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>")
                                .arg(escaped(paragraph));
                body += QStringLiteral("</w:tc>");
            }
            body += QStringLiteral("</w:tr>");
        }
        // The empty paragraph separates neighbouring tables, which Word would otherwise join into
        // one.
        body += QStringLiteral("</w:tbl><w:p/>");
    }
    // The body goes in with a single substitution, so a "%1" inside cell text is left as it is.
    const QByteArray document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>%1</w:body></w:document>")
            .arg(body)
            .toUtf8();
    return zipPackage({
        {QStringLiteral("[Content_Types].xml"),
         contentTypes(QStringLiteral("<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"))},
        {QStringLiteral("_rels/.rels"), rootRelations(QStringLiteral("word/document.xml"))},
        {QStringLiteral("word/document.xml"), document},
    });
}

QByteArray xlsxWithSheet(const QList<QStringList>& rows)
{
    QStringList shared;
    QString data;
    for (int r = 0; r < rows.size(); ++r) {
        data += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            // An empty cell is left out, yet later cells keep their place because each reference
            // is computed from the column index.
            if (text.isEmpty())
                continue;
            const QString ref = columnName(c) + QString::number(r + 1);
            bool number = false;
            // The conversion follows the C locale: "1.5" becomes a numeric cell with its text
            // unchanged, while "1,5" becomes a shared string.
            text.toDouble(&number);
            if (number) {
                data += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, text);
            } else {
                // A leading apostrophe forces text: "'12" fails the number test and is stored as
                // the string "12". Only one apostrophe is removed.
                shared << (text.startsWith(u'\'') ? text.mid(1) : text);
                // The cell holds the zero-based index of the string just appended. Repeated texts
                // get entries of their own, so the list's size serves as both counts in the shared
                // strings part.
                data += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size() - 1);
            }
        }
        data += QStringLiteral("</row>");
    }
    QString strings;
    for (const QString& s : shared)
        strings += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(escaped(s));
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    return zipPackage({
        {QStringLiteral("[Content_Types].xml"),
         contentTypes(QStringLiteral("<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                                     "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                                     "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"))},
        {QStringLiteral("_rels/.rels"), rootRelations(QStringLiteral("xl/workbook.xml"))},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<workbook xmlns=\"%1\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
             .arg(main)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                        "Target=\"worksheets/sheet1.xml\"/>"
                        "<Relationship Id=\"rId2\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                        "Target=\"sharedStrings.xml\"/></Relationships>")
             .toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
             .arg(main, data)
             .toUtf8()},
        {QStringLiteral("xl/sharedStrings.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">%3</sst>")
             .arg(main)
             .arg(shared.size())
             .arg(strings)
             .toUtf8()},
    });
}

// Replaces existing content and returns false when the file cannot be opened or fewer bytes are
// accepted than given. It does not create missing directories.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace kvx::test
