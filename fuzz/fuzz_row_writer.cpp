// Random cell texts through the table-row writer on a fixed template: file lists, addresses,
// position records, numbers, dates and point designations. It never crashes or hangs, the
// document stays well-formed with its root, and writing the same row again is safe too.
#include "fuzz_check.h"

#include "definitions/definition_store.h"
#include "document/flex_grid.h"
#include "platform/xml.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/row_writer.h"

#include <QStringList>

#include <cstdint>

using namespace kvx;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Names the nesting of Template below, and is both the prefix of the column paths and the path
// given to AddStroka, so the three must change together.
const QString Stroka = QStringLiteral("STD_TP/Flat/Appendix");

// Eleven values joined by apostrophes, with one more at the end, so that records can be chained
// with plain +. An empty path leaves its field empty instead of naming the row element itself.
QString column(const QString& id, const QString& path, const QString& list = {}, const QString& format = {})
{
    // section, table, id, caption, width, kind, format, length, list, paths, flags
    return QStringList{QStringLiteral("Приложение"),
                       QStringLiteral("ТПрил"),
                       id,
                       id,
                       QStringLiteral("10"),
                       QString(),
                       format,
                       QStringLiteral("300"),
                       list,
                       path.isEmpty() ? QString() : Stroka + path,
                       QString()}
               .join(u'\'')
           + u'\'';
}

struct State {
    definitions::DefinitionStore defs;

    State()
    {
        qputenv("KVX_PROGRAM_DIR", "/nonexistent/program"); // findings go nowhere
        definitions::DefinitionTexts texts;
        // Twenty empty values, of which only those set below carry text; index 3 stays empty.
        QStringList field(20);
        field[0] = QStringLiteral("Приложение");
        field[1] = QStringLiteral("ТПрил");
        field[2] = QStringLiteral("Приложения");
        field[4] = QStringLiteral("Таблица");
        field[5] = QStringLiteral("5");
        texts.fields[2] = field.join(u'\'') + u'\'';
        // Section and table repeat field[0] and field[1]. The order of these fourteen records is
        // the order of the input's cells, and {} skips the list so that the next argument lands in
        // the format.
        texts.columns[2] = column("Дата документа", "/@Date") + column("Имя", "/Name") + column("Один", "/Wrap/Only")
                           + column("Адрес", "/Location", "dAddress")
                           + column("Этажи", "/PositionInObject", "ЧастиЭтажи")
                           + column("МсвНомТочки", "/Ordinate/@NumGeopoint", {}, "-2") + column("Вид", "/Kind", "dKind")
                           + column("Число", "/Num", {}, "00") + column("Как есть", "/Keep", {}, "-1")
                           + column("Файл", "/@File", "dVibratPDF") + column("ХНомер", "/Info/@a")
                           + column("ЗУУчНомерЕГРОКН", "/Info/@b") + column("Файлы", "/Images/Image/@Name")
                           + column("Адрес файла", "/Images/Image/@URL");
        // The two names here are the lists that the columns "Вид" and "Файл" refer to.
        texts.classifiers = QStringLiteral("dKind'01'Жилое''dVibratPDF'1'Выбрать''");
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
    }
};

State& state()
{
    // Built on the first call and kept for later inputs, so whatever an input changes in it must
    // be set again by the next one, as SchemaVersionCode is.
    static State s;
    return s;
}

// The first Appendix has an element for every column path, though Image starts without its Name
// and URL attributes; the second is bare, so nothing below it exists beforehand.
const QString Template = QStringLiteral(
    "<STD_TP><Flat><Appendix Date=\"\" File=\"\" N=\"1\"><Name/><Wrap><Only/></Wrap>"
    "<Location><Code_OKATO/><Code_KLADR/><Postal_Code/><Region/><District Name=\"\" Type=\"\"/><City Name=\"\" "
    "Type=\"\"/>"
    "<Urban_District Name=\"\" Type=\"\"/><Soviet_Village Name=\"\" Type=\"\"/><Locality Name=\"\" Type=\"\"/>"
    "<Street Name=\"\" Type=\"\"/><Level1 Type=\"\" Value=\"\"/><Level2 Type=\"\" Value=\"\"/><Level3 Type=\"\" "
    "Value=\"\"/>"
    "<Apartment Type=\"\" Value=\"\"/><Other/><Note/><Name_consolidation/></Location>"
    "<PositionInObject/><Ordinate NumGeopoint=\"\" PointPref=\"\"/><Info a=\"\" b=\"\"/><Kind/><Num/><Keep/><Spare/>"
    "<Images><Image/></Images></Appendix><Appendix N=\"2\"/></Flat></STD_TP>");

void checkWellFormed(const XmlDocument& doc)
{
    CHECK(!doc.root().isNull());
    // Texts of blanks alone may come back without them; what matters is that it parses.
    CHECK(!XmlDocument::parse(doc.toString()).isNull());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte holds the flags, so an empty input has nothing to read.
    if (size == 0)
        return 0;
    State& s = state();
    // Each of the low six bits switches one setting: 36 (4 + 32), for example, gives Sub_Flat and
    // the section "План", with version 6 and the rest off.
    const uint8_t flags = data[0];
    const QStringList cells =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)).split(u'\n');

    s.defs.SchemaVersionCode = flags & 2 ? 2 : 6;
    xmldoc::ExportValues values;
    values.ObjectElementName = QStringLiteral("Flat");
    values.CurrentSectionCaption = QStringLiteral("Приложение");
    values.ExportSectionKey = flags & 32 ? QStringLiteral("План") : QStringLiteral("Приложение");
    values.ReplaceFullPaths = flags & 1;
    values.PackageFolderPrefix = QStringLiteral("images\\");
    values.ColumnXmlDescriptors.PathList = s.defs.ColumnXmlPath;
    // One entry per column record, to stay in step with PathList; a flag applies to all columns at
    // once.
    values.ColumnXmlDescriptors.RequiredList = QStringList(s.defs.columnRowCount(), flags & 16 ? "1" : "0");
    values.ColumnXmlDescriptors.StructureRequired = QStringList(s.defs.columnRowCount(), flags & 8 ? "1" : "");

    // Row 0 holds captions and column 0 stays empty. Column 1 takes cells 0 and 14, column 14
    // takes cells 13 and 27; value() gives an empty text where the input has fewer.
    document::FlexGrid grid(3, 15);
    for (int i = 1; i < 15; ++i) {
        grid.setTextMatrix(0, i, s.defs.ColumnCaption.value(i - 1));
        grid.setTextMatrix(1, i, cells.value(i - 1));
        grid.setTextMatrix(2, i, cells.value(i + 13));
    }
    XmlDocument doc = XmlDocument::parse(Template);
    XmlNode flat = doc.root().firstChildElement();
    const QString nod = flags & 4 ? QStringLiteral("Sub_Flat") : QStringLiteral("Row");
    // Row 1 comes again last, to be written over nodes that earlier passes have already filled.
    for (int row : {1, 2, 1}) {
        // A fresh handle each time, because AddStroka can leave main null.
        XmlNode main = flat;
        xmldoc::AddStroka(Stroka, grid, row, nod, main, row, 0, values, s.defs);
        checkWellFormed(doc);
        if (main.isNull())
            break; // the row took its container with it
    }
    // Location may be gone by now, in which case there is no address to serialise.
    if (const XmlNode location = doc.node().selectFirst(QStringLiteral("//Location")))
        CHECK(!XmlDocument::parse(xmldoc::SerializeAddress(location)).isNull());
    return 0;
}
