/*
 * Puts a document::Document into a known state for schema versions 02, 03 and 06, using fixed
 * sample texts. ProjectFiller::open comes first: it applies the version and rebuilds the section
 * copies, and then the versionNN functions write into them. Those functions pass through addCopy,
 * set and setRows, which turn string ids into definition rows and element codes for a given copy.
 * The versionNN functions drop the results of set and setRows, so a field that refuses its text
 * goes unnoticed unless the test calls set itself or checks the output.
 */
#pragma once
// Projects whose electronic documents the tests and benchmarks write: filled field by field
// as a user fills the pages, with the record texts the nested-record editor keeps.

#include "definitions/definition_store.h"
#include "document/document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::test {

// The records as the nested-record editor stores them.
namespace records {

// Two customers in one text, a person and an organization, so that a reader must handle both kinds
// and more than one client. The organization carries its XMLText before Name, while the person has
// it last, so lookups must not depend on the element order.
inline const QString Customers = QStringLiteral(
    "<Clients><Person><FamilyName>Петров</FamilyName><FirstName>Петр</FirstName><Patronymic>Петрович</Patronymic>"
    "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>12345678901</SNILS></GroupSnils>"
    "<XMLText>Петров Петр Петрович</XMLText></Person>"
    "<Organization><XMLText>3</XMLText><Name>Администрация города</Name><INN>6501000001</INN>"
    "<OGRN>1026500000001</OGRN></Organization></Clients>");

// The flag is "Нет" and the number on the plan, 12, sits inside Levels/Level; the Position
// directly under the root has an empty number. The plan is an absolute Windows path with Cyrillic
// letters, unlike the relative path in PlanPosition.
inline const QString FloorPosition =
    QStringLiteral("<PositionInObject><XMLTextNode>Нет</XMLTextNode><Position NumberOnPlan=\"\"/>"
                   "<Levels><Level Number=\"3\" Type=\"01\"><Position NumberOnPlan=\"12\"><Plans>"
                   "<Plan Name=\"C:\\Планы\\этаж3.jpg\" Scale=\"1:100\"/></Plans></Position>"
                   "<XMLText>этаж 3</XMLText></Level></Levels></PositionInObject>");

// The opposite case to FloorPosition: the flag is "Да", the number and plan sit in the Position
// directly under the root, and Levels is empty. version06Parts gives this same text to each part.
inline const QString PlanPosition =
    QStringLiteral("<PositionInObject><XMLTextNode>Да</XMLTextNode><Position NumberOnPlan=\"1\"><Plans>"
                   "<Plan Name=\"images\\plan.jpg\" Scale=\"1:200\"/></Plans></Position><Levels/></PositionInObject>");

// Here Level stands directly under PositionInObject, with no Levels around it, and its number is
// negative. The plan is a bare file name without a folder.
inline const QString ParkingPosition = QStringLiteral(
    "<PositionInObject><XMLTextNode>Нет</XMLTextNode><Level Number=\"-1\" Type=\"05\"><Position NumberOnPlan=\"7\">"
    "<Plans><Plan Name=\"парковка.jpg\" Scale=\"1:100\"/></Plans></Position>"
    "<XMLText>подземный этаж</XMLText></Level></PositionInObject>");

// Region holds a code and a name in one text, split by "!": 65 and "Сахалинская обл". The other
// parts keep type and name or value in separate attributes.
inline const QString Address = QStringLiteral(
    "<Address><KLADR>6500000100000</KLADR><OKATO>64401000000</OKATO><PostalCode>693000</PostalCode>"
    "<Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/>"
    "<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"12\"/><Apartment Type=\"кв\" Value=\"5\"/>"
    "</Address>");

// The date is in ISO form, 2019-05-01, and there is an attached file with a relative path.
// PlainDocument describes the same document with the date as 01.05.2019 and no file, so the pair
// covers both date forms.
inline const QString SourceDocument =
    QStringLiteral("<Document><CodeDocument>558101010000</CodeDocument><Name>Проектная документация</Name>"
                   "<Number>12-П</Number><Date>2019-05-01</Date><AppliedFile Name=\"images\\проект.pdf\"/>"
                   "<AdditionalMap><XMLTextNode>Нет</XMLTextNode><Scale>1:500</Scale></AdditionalMap></Document>");

// The child elements carry the Doc1: prefix, which the text itself does not declare, and there is
// no Name element. Keep the prefix when editing, as it is what sets this record apart from the
// other two documents.
inline const QString ActDocument =
    QStringLiteral("<Document><Doc1:CodeDocument>558101010000</Doc1:CodeDocument><Doc1:Number>7</Doc1:Number>"
                   "<Doc1:Date>2020-02-03</Doc1:Date></Document>");

// A single organization without XMLText. The quotes in the name are literal characters, escaped
// only for C++, and are valid as XML element content.
inline const QString Organisation =
    QStringLiteral("<Clients><Organization><Name>ООО \"Жилстрой\"</Name><INN>6501000001</INN><OGRN>1026500000001</OGRN>"
                   "</Organization></Clients>");

inline const QString PlainDocument =
    QStringLiteral("<Document><CodeDocument>558101010000</CodeDocument><Name>Проектная документация</Name>"
                   "<Number>12-П</Number><Date>01.05.2019</Date></Document>");

} // namespace records

// Fills a project of the program: fields through their controls, "Расчет" fields in the store.
class ProjectFiller {
public:
    // Only binds the references and leaves the document as it is; call open before filling.
    explicit ProjectFiller(document::Document& doc) : doc_(doc), defs_(doc.definitions()) {}

    // A new project of the version: the copies of its starting set.
    void open(int version)
    {
        // The version goes in before the copies are rebuilt, so that they are built under its
        // definitions. Clearing the calculated values last also drops anything the earlier steps
        // left there. leftEmpty is not reset, so it carries over to the next project opened with
        // the same filler.
        defs_.applySchemaVersion(version);
        doc_.unload();
        doc_.buildCopies();
        doc_.calculatedValues().clear();
    }
    void addCopy(const QString& section, int copy = 1)
    {
        // An unknown section name is ignored without a sign to the caller; later writes to its
        // fields are then what fails.
        const int s = defs_.НомерРаздела(section);
        if (s < 0)
            return;
        // The copy is marked and counted before it is built. The count is only raised, never
        // lowered: with a count of 1, asking for copy 3 makes it 3, but copy 2 is neither marked
        // as added nor built here.
        doc_.sectionCopies().setAdded(s, copy, true);
        if (doc_.sectionCopies().copyCount(s) < copy)
            doc_.sectionCopies().setCopyCount(s, copy);
        doc_.buildCopy(s, copy);
    }
    int code(const QString& id, int copy = 1) const
    {
        // Gives -1 for an id the definitions do not know. The callers pass that on to doc_.Элемент
        // and judge by the handle they get back.
        const int row = defs_.НомерЗакладки(id);
        return row < 0 ? -1 : document::elementCode(copy, row);
    }
    // Fields the filling functions pass over, as a user who leaves them empty.
    QStringList leftEmpty;

    // False when the field is not there or does not take the text.
    bool set(const QString& id, const QString& text, int copy = 1)
    {
        // The match is on the id alone, so a listed field is passed over in every copy. Only set
        // looks at this list: a table named in it is still filled by setRows.
        if (leftEmpty.contains(id))
            return false;
        const int c = code(id, copy);
        const document::ElementHandle h = doc_.Элемент(c);
        // A text element's value goes to the calculated values under the element code, not through
        // the handle, which is why open has to clear that store.
        if (h.isText())
            return doc_.calculatedValues().setText(c, text);
        // For this family only the exact text "1" checks the control; any other text, the empty
        // one included, unchecks it.
        if (h.family() == document::ControlFamily::Ch)
            return h.setChecked(text == u"1");
        return h.setText(text);
    }
    // Rows 1 ... of a table, by column id; the grid gets exactly these rows.
    bool setRows(const QString& table, const QStringList& columns, const QList<QStringList>& rows, int copy = 1)
    {
        // The table's copy must already be built with a grid, which is why the filling functions
        // call addCopy before they fill tables in added sections.
        document::FlexGrid* g = doc_.Элемент(code(table, copy)).grid();
        if (!g)
            return false;
        // Row 0 is left alone and data starts at row 1, hence the extra row: two records give a
        // grid of 3 rows. With no records the grid still keeps 2 rows and row 1 is not written.
        g->setRows(std::max<int>(2, int(rows.size()) + 1));
        for (int r = 0; r < rows.size(); ++r)
            for (int i = 0; i < columns.size() && i < rows[r].size(); ++i) {
                // Column 0 counts as a failure along with unknown ids. A failure stops the filling
                // at once, leaving the grid resized and the earlier cells written. Values beyond
                // the column list are ignored, and a short record leaves its remaining cells
                // untouched.
                const int col = defs_.НомерГрафы(table, columns[i]);
                if (col <= 0 || !g->setTextMatrix(r + 1, col, rows[r][i]))
                    return false;
            }
        return true;
    }

    // Version 06: the title page, the source documents and the appendix, as every plan has.
    void version06Title()
    {
        set(QStringLiteral("ТЛПодготовлен"), QStringLiteral("Созданием помещения в результате раздела"));
        set(QStringLiteral("ТЛЗаказчикXML"), records::Customers);
        set(QStringLiteral("КИФФам"), QStringLiteral("Иванов"));
        set(QStringLiteral("КИФИмя"), QStringLiteral("Иван"));
        set(QStringLiteral("КИДокФЮ"), QStringLiteral("12345"));
        set(QStringLiteral("КИТелефонКИ"), QStringLiteral("+7 4242 000000"));
        set(QStringLiteral("КИАдрес"), QStringLiteral("693000, г. Южно-Сахалинск, ул. Ленина, д. 1"));
        set(QStringLiteral("КИЭлАдрес"), QStringLiteral("ivanov@example.ru"));
        set(QStringLiteral("КИФСНИЛС"), QStringLiteral("11223344595"));
        set(QStringLiteral("КИСРО"), QStringLiteral("Ассоциация кадастровых инженеров"));
        set(QStringLiteral("ТитулДопИнформация"), QStringLiteral("15/2020"));
        set(QStringLiteral("ТитулДатаДоговора"), QStringLiteral("10.01.2020"));
        set(QStringLiteral("КИДатаИсп"), QStringLiteral("20.02.2020"));
        setRows(QStringLiteral("ИДДокументы"), {QStringLiteral("ИДокНаим"), QStringLiteral("ИДДРеквДокументаXML")},
                {{QStringLiteral("Проектная документация"), records::SourceDocument}});
        // The section must be added first, or setRows may find no grid for the table. The two rows
        // differ in path form and file type: an absolute path to a pdf and a bare xml name.
        addCopy(QStringLiteral("Приложение"));
        setRows(QStringLiteral("СДПриложения"), {QStringLiteral("СДНаимДокумента"), QStringLiteral("СДокФайл")},
                {{QStringLiteral("Разрешение на ввод в эксплуатацию"), QStringLiteral("C:\\Документы\\разрешение.pdf")},
                 {QStringLiteral("Декларация"), QStringLiteral("декларация.xml")}});
    }

    // Version 06: copy `copy` of "Характеристики" as a flat with its address, area, purpose and floor.
    void version06Flat(int copy, const QString& area = QStringLiteral("45,3"))
    {
        // Each copy gets the same cadastral number, ending in :120, so two flats differ only by
        // the area passed in. Areas are written with a decimal comma.
        addCopy(QStringLiteral("Характеристики"), copy);
        set(QStringLiteral("ХВидОбъекта"), QStringLiteral("Помещение"), copy);
        set(QStringLiteral("ХКвартал"), QStringLiteral("65:01:0601001"), copy);
        set(QStringLiteral("ХКадНомер"), QStringLiteral("65:01:0601001:120"), copy);
        set(QStringLiteral("ХНазнЗд"), QStringLiteral("жилое"), copy);
        set(QStringLiteral("ХВидЖилПом"), QStringLiteral("Квартира"), copy);
        set(QStringLiteral("ХПлощадьЗд"), area, copy);
        set(QStringLiteral("ЧАдресXML"), records::Address, copy);
        set(QStringLiteral("ОУАдресТип"),
            QStringLiteral("Присвоенный в установленном порядке адрес объекта недвижимости"), copy);
        set(QStringLiteral("НомерБезЭтажаXML"), records::FloorPosition, copy);
    }

    // Version 06: copy `copy` of "Характеристики" as a parking space.
    void version06ParkingSpace(int copy)
    {
        // Takes no purpose or kind of dwelling, and its position goes into a field of its own,
        // НомерБезЭтажаММXML, not the one used for flats.
        addCopy(QStringLiteral("Характеристики"), copy);
        set(QStringLiteral("ХВидОбъекта"), QStringLiteral("Машино-место"), copy);
        set(QStringLiteral("ХКвартал"), QStringLiteral("65:01:0601001"), copy);
        set(QStringLiteral("ХКадНомер"), QStringLiteral("65:01:0601001:121"), copy);
        set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("13,3"), copy);
        set(QStringLiteral("ЧАдресXML"), records::Address, copy);
        set(QStringLiteral("ОУАдресТип"), QStringLiteral("Описание местоположения объекта недвижимости"), copy);
        set(QStringLiteral("НомерБезЭтажаММXML"), records::ParkingPosition, copy);
    }

    // Version 06: copy `copy` of "Части" with `parts` parts of the object of "Характеристики" `object`.
    void version06Parts(int copy, int object, int parts)
    {
        // The object is named by its section title: object 1 gives "Характеристики", object 2
        // gives "Характеристики (2)". Nothing here adds that copy, so the caller does it.
        addCopy(QStringLiteral("Части"), copy);
        set(QStringLiteral("ХЧастиХАр"),
            object == 1 ? QStringLiteral("Характеристики") : QStringLiteral("Характеристики (%1)").arg(object), copy);
        QList<QStringList> rows;
        // Numbering starts at 1 and the area is p + 2 and a half: part 1 is "чп1" with "3,5", part
        // 2 is "чп2" with "4,5". Distinct areas let a test tell the parts apart.
        for (int p = 1; p <= parts; ++p)
            rows << QStringList{QStringLiteral("чп%1").arg(p), QStringLiteral("%1,5").arg(p + 2),
                                QStringLiteral("Сервитут"), records::PlanPosition};
        setRows(QStringLiteral("ОбразЧастиБ"),
                {QStringLiteral("ЧастиБО"), QStringLiteral("ЧастиБП"), QStringLiteral("ЧастиБХ"),
                 QStringLiteral("ЧастиЭтажиXML")},
                rows, copy);
    }

    // Version 03: the title page, a source document and an appendix.
    void version03Title()
    {
        set(QStringLiteral("ТЛПодготовлен"), QStringLiteral("Созданием помещения в результате раздела"));
        set(QStringLiteral("ТЛЗаказчикXML"), records::Organisation);
        set(QStringLiteral("КИФФам"), QStringLiteral("Иванов"));
        set(QStringLiteral("КИФИмя"), QStringLiteral("Иван"));
        set(QStringLiteral("КИДокФЮ"), QStringLiteral("65-11-123"));
        set(QStringLiteral("КИТелефонКИ"), QStringLiteral("+7 4242 000000"));
        set(QStringLiteral("КИАдрес"), QStringLiteral("693000, г. Южно-Сахалинск, ул. Ленина, д. 1"));
        set(QStringLiteral("КИЭлАдрес"), QStringLiteral("ivanov@example.ru"));
        set(QStringLiteral("КИДатаИсп"), QStringLiteral("20.02.2015"));
        setRows(QStringLiteral("ИДДокументы"), {QStringLiteral("ИДокНаим"), QStringLiteral("ИДДРеквДокументаXML")},
                {{QStringLiteral("Проектная документация"), records::PlainDocument}});
        // Unlike version06Title, no section is added first, so this table is filled only if open
        // has already built its grid.
        setRows(
            QStringLiteral("СДПриложения"), {QStringLiteral("СДНаимДокумента"), QStringLiteral("СДокФайл")},
            {{QStringLiteral("Разрешение на ввод в эксплуатацию"), QStringLiteral("C:\\Документы\\разрешение.pdf")}});
    }

    // Version 03: copy `copy` of "Характеристики" as a flat in a building.
    void version03Flat(int copy)
    {
        // The cadastral number set here is ХКадНомерЗУ, ending in :50; ХКадНомер, which the
        // version 06 flat uses, is not filled.
        addCopy(QStringLiteral("Характеристики"), copy);
        set(QStringLiteral("ХКвартал"), QStringLiteral("65:01:0601001"), copy);
        set(QStringLiteral("ХКадНомерЗУ"), QStringLiteral("65:01:0601001:50"), copy);
        set(QStringLiteral("ХНазнЗд"), QStringLiteral("жилое"), copy);
        set(QStringLiteral("ХВидЖилПом"), QStringLiteral("Квартира"), copy);
        set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("45,3"), copy);
        set(QStringLiteral("ЧАдресXML"), records::Address, copy);
        set(QStringLiteral("НомерБезЭтажаXML"), records::FloorPosition, copy);
    }

    // Version 02: a new premises registered, its customer an organisation.
    void version02NewFlat()
    {
        set(QStringLiteral("ТЛУчет"), QStringLiteral("1"));
        set(QStringLiteral("ЗакНаим"), QStringLiteral("ООО Жилстрой"));
        set(QStringLiteral("ЗакФамилия"), QStringLiteral("Петров"));
        set(QStringLiteral("ЗакИмя"), QStringLiteral("Петр"));
        set(QStringLiteral("ЗакДата"), QStringLiteral("10.01.2012"));
        set(QStringLiteral("КИФамилия"), QStringLiteral("Иванов"));
        set(QStringLiteral("КИИмя"), QStringLiteral("Иван"));
        set(QStringLiteral("КИАттестат"), QStringLiteral("65-11-123"));
        set(QStringLiteral("КИДатаИсп"), QStringLiteral("20.02.2012"));
        // The document's code, name and number go into separate columns here, where versions 03
        // and 06 store one XML record in a single column.
        setRows(QStringLiteral("ИДДокументы"),
                {QStringLiteral("ИДокКод"), QStringLiteral("ИДокНаим"), QStringLiteral("ИДокНомер")},
                {{QStringLiteral("558101010000"), QStringLiteral("Проектная документация"), QStringLiteral("12-П")}});
        addCopy(QStringLiteral("Характеристики"));
        set(QStringLiteral("ХКадНомерЗУ"), QStringLiteral("65:01:0601001:50"));
        set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("45,3"));
        set(QStringLiteral("XAsignCode"), QStringLiteral("206002000000"));
        // In this version ЧАдресXML takes 15 parts joined by apostrophes, not XML. The meaning
        // lies in the position, so empty parts must stay: the result has 14 apostrophes, three
        // before the region (index 3), four between it and the street (index 7), one before the
        // house (index 8) and six at the end.
        QStringList address(15);
        address[3] = QStringLiteral("Сахалинская обл");
        address[7] = QStringLiteral("Ленина");
        address[8] = QStringLiteral("д 12");
        set(QStringLiteral("ЧАдресXML"), address.join(u'\''));
        setRows(QStringLiteral("ХарактеристикиП"),
                {QStringLiteral("ХарактеристикиПЭ"), QStringLiteral("ХарактеристикиПТ"),
                 QStringLiteral("ХарактеристикиПН")},
                {{QStringLiteral("3"), QStringLiteral("Этаж"), QStringLiteral("12")}});
    }

private:
    // Held by reference and not owned, so the document must outlive the filler.
    document::Document& doc_;
    // The very store that the document hands out, so the version applied in open holds for the
    // document too.
    definitions::DefinitionStore& defs_;
};

} // namespace kvx::test
