// Random bytes as a word-processor package and as a spreadsheet package (what a legacy ".doc"
// or ".xls" becomes once converted), then through the table readers: nothing crashes, what is
// read stays within the readers' limits, and every point is a coordinate by the readers' rule.
// Bytes that are no ZIP file are packed as the parts themselves, so that the mutations reach
// the XML readers instead of failing the package's checksums: the whole as the document's body,
// and up to the first NUL as the sheet, after it as its shared strings.
#include "coordinate-import/table_import.h"
#include "platform/office_documents.h"
#include "platform/office_tables.h"

#include "import_list_check.h"

#include <cstdint>

using namespace kvx;
using platform::OfficePackage;
using platform::OfficeTableResult;
using platform::OfficeTables;

namespace {

void checkTable(const OfficeTableResult& r)
{
    CHECK(r.table.rowCount() <= OfficeTables::MaxRows && r.table.columnCount() <= OfficeTables::MaxColumns);
    if (r.status != OfficeTableResult::Status::Ok)
        CHECK(r.table.rowCount() == 0);
}

QByteArray packed(const QList<std::pair<QString, QByteArray>>& parts)
{
    OfficePackage p;
    for (const auto& [name, bytes] : parts)
        p.setEntry(name, bytes);
    return p.toBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray docx = bytes, xlsx = bytes;
    if (!bytes.startsWith("PK")) {
        docx = packed({{QStringLiteral("word/document.xml"), bytes}});
        const qsizetype nul = bytes.indexOf('\0');
        xlsx = packed({{QStringLiteral("xl/workbook.xml"),
                        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>"
                        "<sheet name=\"1\" sheetId=\"1\"/></sheets></workbook>"},
                       {QStringLiteral("xl/worksheets/sheet1.xml"), nul < 0 ? bytes : bytes.left(nul)},
                       {QStringLiteral("xl/sharedStrings.xml"), nul < 0 ? QByteArray() : bytes.mid(nul + 1)}});
    }
    coordinate_import::TableImportSettings settings;
    settings.StartRow = 1;

    const OfficeTableResult word = OfficeTables::docxFirstTable(docx);
    checkTable(word);
    checkImportList(coordinate_import::readWordTable(word, settings).list, false);
    CHECK(settings.EndRow <= 100);

    const OfficeTableResult sheet = OfficeTables::xlsxFirstSheet(xlsx);
    checkTable(sheet);
    checkImportList(coordinate_import::readExcelSheet(sheet.table, settings).list, false);
    settings.ToTableEnd = false;
    checkImportList(coordinate_import::readExcelSheet(sheet.table, settings).list, false);
    return 0;
}
