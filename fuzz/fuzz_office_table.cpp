// Random bytes as a word-processor package and as a spreadsheet package (what a legacy ".doc"
// or ".xls" becomes once converted), then through the table readers: nothing crashes and
// what is read stays within the readers' limits.
#include "coordinate-import/table_import.h"
#include "platform/office_tables.h"

#include "import_list_check.h"

#include <cstdint>

using namespace kvx;
using platform::OfficeTableResult;
using platform::OfficeTables;

namespace {

void checkTable(const OfficeTableResult& r)
{
    CHECK(r.table.rowCount() <= OfficeTables::MaxRows && r.table.columnCount() <= OfficeTables::MaxColumns);
    if (r.status != OfficeTableResult::Status::Ok)
        CHECK(r.table.rowCount() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    coordinate_import::TableImportSettings settings;
    settings.StartRow = 1;

    const OfficeTableResult word = OfficeTables::docxFirstTable(bytes);
    checkTable(word);
    checkImportList(coordinate_import::readWordTable(word, settings).list, false);
    CHECK(settings.EndRow <= 100);

    const OfficeTableResult sheet = OfficeTables::xlsxFirstSheet(bytes);
    checkTable(sheet);
    checkImportList(coordinate_import::readExcelSheet(sheet.table, settings).list, false);

    return 0;
}
