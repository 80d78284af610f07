// The built-in definitions of generation 1 (STD_TP, every schema version code but 3 and 6) and
// generation 2 (TP version 03, code 3): their rows, sections, kinds, table columns and the values
// that carry decisions, checked against what the definitions are known to hold and against the
// authority's published schemas.

#include "content_checks.h"

#include "definitions/definition_store.h"
#include "support/test_env.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kvx::definitions;
using namespace kvx::test;

namespace {
// Splits a space-separated list kept in one literal. Empty parts are dropped, so the trailing
// blanks that glue adjacent literals together add no entries, and an empty text gives an empty
// list.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// The reverse of words(). Comparing two joined lists rather than the lists themselves makes a
// failure print both in full on one line each, and it still checks the order.
QString ids(const QStringList& list)
{
    return list.join(u' ');
}

// The tests share one store because the tables are loaded once for the whole suite. fields() and
// columns() read a generation's slot directly, whatever version is active, while the store's own
// lookups and arrays follow the last applySchemaVersion(). A test that applies a version therefore
// changes the shared store and sets version 6 again at its end.
class Gen12Content : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The generation slots hold their rows as soon
    // as LoadDefinitionTables() returns, so most tests need no applied version.
    static void SetUpTestSuite()
    {
        store = new DefinitionStore;
        store->LoadDefinitionTables();
    }
    // Also clears the pointer, so that nothing can reach the deleted store through it and a
    // repeated suite set-up starts from null.
    static void TearDownTestSuite()
    {
        delete store;
        store = nullptr;
    }

    // The reference points into the shared store. Tests keep it across calls but must not use it
    // after the suite is torn down.
    static const FieldDefinitionTable& fields(int generation) { return store->fieldGeneration(generation); }
    static const TableColumnTable& columns(int generation) { return store->columnGeneration(generation); }

    // Field row of an id in a generation slot, -1 when the generation has no such row.
    static int row(int generation, const QString& id) { return int(fields(generation).FieldId.indexOf(id)); }

    // The ids of a generation in row order. Rows without an id are left out: they carry nothing to
    // match by, and an empty entry would show up in the comparisons between generations.
    static QStringList idsOf(int generation)
    {
        QStringList out;
        for (const QString& id : fields(generation).FieldId)
            if (!id.isEmpty())
                out << id;
        return out;
    }

    // Table names in record order, a new entry wherever the name changes. It compares with the
    // last entry only, on purpose: rows A A B A give A, B, A, so a table split into two blocks
    // appears twice and the expected list no longer matches.
    static QStringList tablesOf(const TableColumnTable& t)
    {
        QStringList out;
        for (const QString& id : t.TableId)
            if (out.isEmpty() || out.last() != id)
                out << id;
        return out;
    }

    // Column ids of one table in record order. The whole table is scanned, so an id's position
    // here equals its distance from the table's first row only while the table's rows form one
    // block. An unknown table gives an empty list.
    static QStringList columnIdsOf(const TableColumnTable& t, const QString& table)
    {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.TableId[r] == table)
                out << t.ColumnId[r];
        return out;
    }

    // Declared inline so the static member can be initialised inside the class without a separate
    // definition. It is null before SetUpTestSuite() and after TearDownTestSuite().
    static inline DefinitionStore* store = nullptr;
};

// The nested-record kinds the tables of generations 1 and 2 edit, and "Location", the address dialog.
const QSet<QString> EarlyRecordKinds{QStringLiteral("Requests_GZK_Realty"),
                                     QStringLiteral("Clients"),
                                     QStringLiteral("Location"),
                                     QStringLiteral("PositionInObject"),
                                     QStringLiteral("InputData/Documents/Document"),
                                     QStringLiteral("DocumentAct")};

} // namespace

// ---------------------------------------------------------------------------------------------

TEST_F(Gen12Content, RowsSectionsAndKindsAsStated)
{
    // A section is its key, first row and number of rows; `kinds` maps a field kind to its number
    // of rows.
    struct Case {
        int generation, rows;
        QList<SectionCount> sections;
        QMap<QString, int> kinds;
    };
    // The numbers of a case depend on each other, so a change to the rows usually touches several.
    // Each section starts where the one before it ends: in generation 2, 57 + 56 = 113 and 113 + 9
    // = 122, up to 260 + 50 = 310, which is the row count. The kind counts add up to the same 310
    // (338 in generation 1), and the count of "Таблица", 20 and 16, equals the number of tables
    // listed in the TableColumns test.
    const Case cases[] = {
        {1,
         338,
         {{"Титульный", 0, 82},
          {"Содержание", 82, 61},
          {"Исходные", 143, 9},
          {"Характеристики", 152, 31},
          {"Части", 183, 8},
          {"Заключение", 191, 3},
          {"План", 194, 9},
          {"Декларация", 203, 87},
          {"Акт", 290, 48}},
         {{"Текст", 76},
          {"ТекстН", 6},
          {"Комбо", 66},
          {"Дата", 5},
          {"ГалочкаДа", 15},
          {"ГалочкаНет", 17},
          {"Таблица", 20},
          {"Разделитель", 69},
          {"Расчет", 35},
          {"Обзор", 21},
          {"Шрифт", 3},
          {"Цвет", 3},
          {"Исправить", 2}}},
        {2,
         310,
         {{"Титульный", 0, 57},
          {"Содержание", 57, 56},
          {"Исходные", 113, 9},
          {"Характеристики", 122, 32},
          {"Части", 154, 5},
          {"Заключение", 159, 5},
          {"План", 164, 9},
          {"Декларация", 173, 87},
          {"Акт", 260, 50}},
         {{"Текст", 88},
          {"ТекстН", 22},
          {"Комбо", 31},
          {"Дата", 4},
          {"ГалочкаДа", 14},
          {"ГалочкаНет", 13},
          {"Таблица", 16},
          {"Разделитель", 58},
          {"Расчет", 32},
          {"Обзор", 21},
          {"Шрифт", 3},
          {"Цвет", 3},
          {"Исправить", 5}}},
    };
    for (const Case& c : cases) {
        // Names the generation in every failure below, since the findings themselves do not have
        // to tell which case they came from.
        SCOPED_TRACE(c.generation);
        const FieldDefinitionTable& t = fields(c.generation);
        EXPECT_EQ(t.rowCount(), c.rows);
        EXPECT_NO_FINDINGS(checkSectionRuns(t, c.sections));
        // A new field kind fails here even when all the listed counts still hold, because kinds
        // that are not expected are findings too.
        EXPECT_NO_FINDINGS(checkKindCounts(t, c.kinds));
        EXPECT_NO_FINDINGS(checkFieldRows(t));
        // Fields and columns must be taken from the same generation, as the check matches the
        // order of the tables with the order of their fields.
        EXPECT_NO_FINDINGS(checkTableColumns(t, columns(c.generation)));
        // The address of generation 1 is edited by the address dialog of its field button: its
        // record field names no record kind.
        const QStringList unnamed =
            c.generation == 1
                ? QStringList{QString::fromUtf8("ЧАдресXML (Исправить): list \"\" is no nested-record kind")}
                : QStringList{};
        // Compares the findings exactly instead of expecting none. Generation 1 must give this one
        // finding and generation 2 an empty list, so a second finding fails, and so does the
        // disappearance of the known one. The wording is part of the comparison: a changed message
        // in checkListNames must be changed here as well.
        EXPECT_EQ(checkListNames(t, columns(c.generation), store->classifiers(), EarlyRecordKinds), unnamed);
    }
}

// Applying a version gives its project the sections of its set and their field rows.
TEST_F(Gen12Content, VersionsGetTheirSectionsAndFields)
{
    // A schema version code, the generation slot it must activate and the number of sections it
    // must give the project.
    struct Case {
        int code, generation, sections;
    };
    // Only code 3 leads to generation 2. The other four codes share generation 1 and must give
    // identical section and field rows.
    for (const Case& c : {Case{3, 2, 9}, Case{2, 1, 9}, Case{5, 1, 9}, Case{33, 1, 9}, Case{63, 1, 9}}) {
        SCOPED_TRACE(c.code);
        // Replaces the active sections, fields and columns of the shared store; everything read
        // through `store->` below belongs to this code.
        store->applySchemaVersion(c.code);
        // These two stop the test on failure, because the loop below indexes the section arrays by
        // the expected count and compares them with the expected generation's table.
        ASSERT_EQ(store->activeGeneration(), c.generation);
        ASSERT_EQ(store->sectionCount(), c.sections);
        const FieldDefinitionTable& t = fields(c.generation);
        // The start of a section must be the first row with its key, and the distance to the next
        // start must equal the number of rows with that key. For code 3, "Содержание" starts at 57
        // and the following section at 113, which gives its 56 rows. A section broken into two
        // runs would fail the second comparison.
        for (int s = 0; s < c.sections; ++s) {
            const QString& key = store->SectionKeys[s];
            EXPECT_EQ(store->SectionFirstFieldRow[s], t.SectionKey.indexOf(key)) << key.toStdString();
            EXPECT_EQ(store->SectionFirstFieldRow[s + 1] - store->SectionFirstFieldRow[s], t.SectionKey.count(key))
                << key.toStdString();
        }
        // SectionFirstFieldRow has one entry more than there are sections. This end mark equals
        // the row count, 310 for code 3 and 338 for the others, and lets the last section be
        // measured like the rest.
        EXPECT_EQ(store->SectionFirstFieldRow[c.sections], t.rowCount());
        // Every table field finds the first of its columns, every other row none.
        for (int r = 0; r < store->fieldRowCount(); ++r) {
            const int first = store->TableFirstColumnRow[r];
            if (store->FieldKind[r] == u"Таблица") {
                // Must stop on failure, since `first` is used as an index right after.
                ASSERT_GE(first, 0) << store->FieldId[r].toStdString();
                EXPECT_EQ(store->TableId[first], store->FieldId[r]);
                // Row 0 has no predecessor, so that case is settled before `first - 1` is read.
                // Otherwise the row before must belong to another table, which proves that `first`
                // is the start of the block and not a row inside it.
                EXPECT_TRUE(first == 0 || store->TableId[first - 1] != store->FieldId[r]);
            } else {
                // The -1 matters to readers of the array: 0 is a valid column row and could not
                // mean "no columns".
                EXPECT_EQ(first, -1) << r;
            }
        }
    }
    // Later tests use the same store, so it is left on one fixed version whatever codes ran here.
    store->applySchemaVersion(6);
}

// НомерЗакладки gives the row of a field id in the active generation, or -1 when that generation
// lacks it. The same id can therefore give another row, kind or path after a version change, and
// no row number may be kept across one.
TEST_F(Gen12Content, PositionsAndRowsTheLookupsFind)
{
    // Right after loading, before any version is applied, generation 1 is active.
    DefinitionStore fresh;
    // Needs a store of its own, since other tests may already have applied versions to the shared
    // one. The two ids below tell the generations apart: МПXMLПрефикс is in generation 1 but not
    // in 2, КИФФам in 2 but not in 1.
    fresh.LoadDefinitionTables();
    EXPECT_GE(fresh.НомерЗакладки(QStringLiteral("МПXMLПрефикс")), 0);
    EXPECT_EQ(fresh.НомерЗакладки(QStringLiteral("КИФФам")), -1);

    // Code 3 activates generation 2, so the fixed rows below are rows of that generation.
    store->applySchemaVersion(3);
    EXPECT_EQ(store->НомерЗакладки(QStringLiteral("ТЛКадНомер")), 2);
    // "Содержание" begins at row 57 in generation 2, so 58 is its second row. Adding or removing a
    // row in the title section moves this number.
    EXPECT_EQ(store->НомерЗакладки(QStringLiteral("СДПриложения")), 58);
    EXPECT_EQ(store->SectionKey[58], u"Содержание");
    // ХКадНомер and ХКадНомерЗУ differ only in their ending but behave differently: the first is a
    // field without a plan path, the second a drop-down that writes the parent's cadastral number.
    const int number = store->НомерЗакладки(QStringLiteral("ХКадНомер"));
    EXPECT_EQ(store->FieldKind[number], u"ТекстН");
    EXPECT_TRUE(store->XmlPath[number].isEmpty());
    const int building = store->НомерЗакладки(QStringLiteral("ХКадНомерЗУ"));
    EXPECT_EQ(store->FieldKind[building], u"Комбо");
    EXPECT_TRUE(store->XmlPath[building].contains(u"ParentCadastralNumber/CadastralNumberOKS"));
    EXPECT_EQ(store->ListName[store->НомерЗакладки(QStringLiteral("ТЛЗаказчикXML"))], u"Clients");

    // These codes all share generation 1, where this id is a plain field kind. Under code 3 the
    // same id edits the nested record "Clients", as the line above the loop shows.
    for (int code : {2, 5, 33, 63}) {
        store->applySchemaVersion(code);
        EXPECT_EQ(store->FieldKind[store->НомерЗакладки(QStringLiteral("ТЛЗаказчикXML"))], u"ТекстН") << code;
    }
    store->applySchemaVersion(6);
}

// Which rows one generation has and the other lacks, and where their kinds differ.
TEST_F(Gen12Content, RowsThatDifferBetweenGenerations)
{
    // The entries of `a` missing from `b`, in the order of `a`. The argument order decides which
    // generation's own rows are returned.
    const auto only = [](const QStringList& a, const QStringList& b) {
        QStringList out;
        for (const QString& id : a)
            if (!b.contains(id))
                out << id;
        return out;
    };
    const QStringList g1 = idsOf(1), g2 = idsOf(2);
    // Compared as joined text, so besides the ids themselves their row order in generation 1 is
    // checked.
    EXPECT_EQ(ids(only(g1, g2)),
              ids(words("ТЛУчет ТЛИзменение ТЛЧасти ТЛЗаказчик ЗакПредст ЗакФамилия ЗакИмя ЗакОтчество "
                        "ЗакДолжность ЗакДата ТЛКИ ТЛКИФиз КИИНН КИОргФиз КИОГРНФиз КИАккрФиз КИТелефонОргФиз "
                        "КИЭлПочтаОргФиз КИОргФамилияФиз КИОргИмяФиз КИОргОтчествоФиз КИОрг КИОГРН КИАккр "
                        "ЗакФамилияИО КИФамилияИО ЗакФамилияР ЗакИмяР ЗакОтчествоР МПXMLПрефикс МПXMLПолучатель "
                        "МПXMLОтправитель МПXMLДата МПXMLДатаУказ ХНомерОбоз ХНомерОбозн "
                        "ХарактеристикиМестоположение ХарактеристикиП ХарактеристикиФайлы ХарактеристикиФ "
                        "ЧастиМестоположение ЧастиП ЧастиФайлы ЧастиФ")));
    // Together with the loop below this fixes the full set without its order: there are 19 rows,
    // and the 19 different ids listed must all be among them, which leaves no room for another.
    EXPECT_EQ(only(g2, g1).size(), 19);
    for (const QString& id : words("ТЛКИР КИВыбрать КИФФам КИФИмя КИФОтч КИЭлАдрес КИОргКИАдрес ХКадНомерРазд "
                                   "ЧАдресЗдСXML ХАдресЗдСоруж НомерБезЭтажаXML ХИДСведР ХИДпомещения ХКадНомерТип "
                                   "ХЧастиХАр ЗИСРО ЗИПолный АктЗИСРО АктЗИПолный"))
        EXPECT_TRUE(only(g2, g1).contains(id)) << id.toStdString();

    // Kinds in generation 1 and 2 of the rows both have, where they differ.
    const QString expected = QString::fromUtf8(
        "ЗакТип Комбо ТекстН; ЗакНаим Комбо ТекстН; ЗакСНИЛС Текст ТекстН; ЗакСтрана Комбо ТекстН; "
        "КИТип Комбо ТекстН; КИФамилия Комбо ТекстН; КИИмя Комбо ТекстН; КИОтчество Комбо ТекстН; "
        "КИАттестат Комбо ТекстН; КИТелефонФиз Комбо ТекстН; КИАдресФиз Комбо ТекстН; "
        "КИЭлПочтаФиз Комбо ТекстН; КИОргНаимФиз Комбо ТекстН; КИАдресОргФиз Комбо ТекстН; "
        "КИОргНаим Комбо ТекстН; КИТелефон Комбо ТекстН; КИАдрес Комбо Текст; КИЭлПочта Комбо ТекстН; "
        "КИОргФамилия Комбо ТекстН; КИОргИмя Комбо ТекстН; КИОргОтчество Комбо ТекстН; ЗакКР ТекстН Текст; "
        "КИДокФЮ ТекстН Текст; КИТелефонКИ ТекстН Текст; КИОргКИ ТекстН Текст; ТЛЗаказчикXML ТекстН Исправить; "
        "ХКадНомер Комбо ТекстН; ХКадНетЗдания ГалочкаНет Комбо; ХНомерЭтаж Расчет Текст");
    QStringList found;
    // Walks generation 1 and looks each id up in generation 2, so the differences come out in the
    // row order of generation 1, the order `expected` is written in.
    for (int r = 0; r < fields(1).rowCount(); ++r) {
        const QString& id = fields(1).FieldId[r];
        // Rows without an id are skipped before the lookup. Searching for an empty id would find
        // the first row without one in generation 2 and compare two unrelated rows.
        const int other = id.isEmpty() ? -1 : row(2, id);
        if (other >= 0 && fields(2).FieldKind[other] != fields(1).FieldKind[r])
            found << id + u' ' + fields(1).FieldKind[r] + u' ' + fields(2).FieldKind[other];
    }
    EXPECT_EQ(found.join(QStringLiteral("; ")), expected);
}

// Generation 2 against generation 3: the rows each lacks and the kinds that differ.
TEST_F(Gen12Content, GenerationTwoAgainstThree)
{
    // Reads the slots directly, so generation 3 does not have to be active.
    const QStringList g2 = idsOf(2), g3 = idsOf(3);
    QStringList onlyIn2, onlyIn3;
    for (const QString& id : g2)
        if (!g3.contains(id))
            onlyIn2 << id;
    for (const QString& id : g3)
        if (!g2.contains(id))
            onlyIn3 << id;
    // Both lists are complete and in row order, so a row added to either generation must be
    // entered here unless the other generation gets it too.
    EXPECT_EQ(ids(onlyIn2),
              ids(words("КСАктВсего АктАдрес АктЗакФамилияИО АктЗакДата АктКИФамилияИО АктСДПриложения")));
    EXPECT_EQ(ids(onlyIn3),
              ids(words("КИФСНИЛС КИСРО ТитулДатаДоговора ТитулВидОН Cформула СВставитьПустую ИДРазделСистема "
                        "ИДСистемыКоординат ИДРазделительГео ИДСведСостояние ИДГеоОснова ИДСистемаКоординат "
                        "ИРРазделительМетод ИРМетод ИРТочностьТочек ШБИзмерения ХМестополХАр Мобоз МСведМеток "
                        "МСведРасст МСистемаКоординат МСвКоор МсвХарГраниц ШБМестоположение МОбХарак МЗКодСК "
                        "ХВидОбъекта ХКадНомерЕНК НомерБезЭтажаММXML ХНомерЭтажММ ХобозначПомМаш ОУАдресТип "
                        "ХдатаОбновАдр ХТидЖилПом ХНаимОб ХВидИсполР ХВидИсполТабл ХВидИспол ХКадНомерИсхОН "
                        "ХТипЭтажаПомещ ХТипЭтажаМашМесто ХАдресОН ХМестоположениеОН Чиное ПУРазделительТ ПУТочки "
                        "ПУРазделительЛ ПУЛинии ПУМасштаб КРПостроенияЧертеж ПУПриложенныйФайл ШБПостроения "
                        "ШБПриложение ДТипПом Днаимен ДКадНомерПомещения ДПЮАдресЭл ДДРазделПрил ДДПриложения "
                        "ДНазначПомОбИмМногоКв ДНазначПомВспомИсп ДВидПомСпецЖилФонд ДВидПомСпецЖилФондДоп "
                        "ДВидПомНаемДомСоцИсп ДВидПомНаемДомКомИсп ДПриложенияВирт ДВидОбъектаОдин ДВидОбъектаДва "
                        "АктВидОбъекта АктЗарегистр АктКИНомРегФЮ АктКИФСНИЛС АктКИСРО АктТитулДопИнформация "
                        "АктТитулДатаДоговора АктЗарегистрГалочка")));
    QStringList kinds;
    for (const QString& id : g2) {
        // -1 for a row that generation 3 lacks; such rows are already covered by onlyIn2. The
        // lookup in generation 2 below needs no such test, because the id was taken from that
        // generation.
        const int r3 = row(3, id);
        if (r3 >= 0 && fields(3).FieldKind[r3] != fields(2).FieldKind[row(2, id)])
            kinds << id + u' ' + fields(2).FieldKind[row(2, id)] + u' ' + fields(3).FieldKind[r3];
    }
    // Kind in generation 2 first, then in generation 3. Read with the previous test this shows a
    // field's whole course: ХКадНомер goes from "Комбо" through "ТекстН" to "Текст".
    EXPECT_EQ(kinds.join(QStringLiteral("; ")),
              QString::fromUtf8("ХКадНетЗдания Комбо ТекстН; ХКадНомерЗУ Комбо ТекстН; ХКадНомерРанееЗУР Разделитель "
                                "ТекстН; ХКадНомерРанееЗУ Таблица ТекстН; ЧАдресЗдСXML Исправить ТекстН; ХАдресЗдСоруж "
                                "Текст ТекстН; ХКадКомната Текст ТекстН; ХКадНомер ТекстН Текст; ХКадНомерТип ТекстН "
                                "Комбо; ДВид Разделитель Комбо; АктКИДокФЮ Комбо ТекстН"));
}

// The "!" (mandatory) and "*" (electronic document) marks lead exactly the listed captions.
TEST_F(Gen12Content, CaptionMarks)
{
    // Field ids whose caption carries the mark, as space-separated lists. An id with both marks
    // stands in both lists.
    struct Case {
        int generation;
        const char* mandatory;
        const char* document;
    };
    // The order of the ids does not matter here, as both sides are sorted before they are
    // compared.
    const Case cases[] = {
        {1,
         "ЗакТип ЗакНаим ЗакСтрана ЗакФамилия ЗакИмя ЗакДата КИТип КИФамилия КИИмя КИОргНаимФиз КИОргФамилияФиз "
         "КИОргИмяФиз КИОргНаим КИОргФамилия КИОргИмя КИДатаИсп ХКадНомер ХарактеристикиМестоположение "
         "ХарактеристикиП ЧАдресXML ХАдресЗд ХПлощадьЗд ЧастиМестоположение ЧастиП АктКадастровый АктВидЗак "
         "АктФизЛицо АктФЛФам АктФЛИмя АктОрг АктЗакОргНаим АктИЮЛСтрана АктКИФИО АктКИИмя АктКИДокФЮ "
         "АктКИТелефонКИ АктКИАдресПочта АктКИДатаИсп АктИДДокументы АктЗИ",
         "ТЛКадНомер ЗакТип ЗакНаим ЗакСтрана ЗакФамилия ЗакИмя ЗакОтчество ЗакДолжность ЗакДата КИТип КИФамилия "
         "КИИмя КИОтчество КИАттестат КИИНН КИТелефонФиз КИАдресФиз КИЭлПочтаФиз КИОргФиз КИОргНаимФиз КИОГРНФиз "
         "КИАккрФиз КИТелефонОргФиз КИАдресОргФиз КИЭлПочтаОргФиз КИОргФамилияФиз КИОргИмяФиз КИОргОтчествоФиз "
         "КИОргНаим КИОГРН КИАккр КИТелефон КИАдрес КИЭлПочта КИОргФамилия КИОргИмя КИОргОтчество КИДатаИсп "
         "СДРазделПрил СДПриложения ИДРазделительДок ИДДокументы ИДСредстваИзмерений ИДСвед ИДпомещения "
         "ИДСпособОбр ХКадНомер ХРанееНом ХРанееНомер ХКадНетЗдания ХКадНомерЗУ ХКадНомерРанееЗУР "
         "ХКадНомерРанееЗУ ХарактеристикиМестоположение ХарактеристикиП ХарактеристикиФайлы ХарактеристикиФ "
         "ЧАдресXML ХАдресЗд ХПлощадьЗд ОбразЧастиБ ЧастиМестоположение ЧастиП ЧастиФайлы ЧастиФ АктКадастровый "
         "АктВидЗак АктФизЛицо АктФЛФам АктФЛИмя АктФЛОтч АктФЛСнилс АктОрг АктЗакОргНаим АктИЮЛСтрана АктКИФИО "
         "АктКИИмя АктКИОтч АктКИДокФЮ АктКИТелефонКИ АктКИАдресПочта АктКИАдресПочтаЭлектр АктКИОргКИ "
         "АктКИОргКИАдрес АктКИДатаИсп АктИДДокументы АктЗИ"},
        {2,
         "ТЛПодготовлен ТЛКадНомер ТЛЗаказчикXML ЗакКР КИФФам КИФИмя КИДокФЮ КИТелефонКИ КИАдрес КИЭлАдрес "
         "КИОргКИ КИОргКИАдрес КИДатаИсп ЗакТип ЗакНаим ЗакСтрана КИТип КИФамилия КИИмя КИОргНаимФиз КИОргНаим "
         "КИОргФамилия КИОргИмя ИДРазделительДок ИДДокументы ХКадНомерРазд ХКвартал НомерБезЭтажаXML ХНомерЭтаж "
         "ЧАдресXML ХАдресЗд ХНазнЗд ХПлощадьЗд ХКадНомер АктКадастровый АктВидЗак АктФизЛицо АктФЛФам АктФЛИмя "
         "АктОрг АктЗакОргНаим АктИЮЛСтрана АктКИФИО АктКИИмя АктКИДокФЮ АктКИТелефонКИ АктКИАдресПочта "
         "АктКИДатаИсп АктИДДокументы АктЗИ АктЗИПолный",
         "ЗакТип ЗакНаим ЗакСтрана КИТип КИФамилия КИИмя КИОтчество КИАттестат КИТелефонФиз КИАдресФиз "
         "КИЭлПочтаФиз КИОргНаимФиз КИАдресОргФиз КИОргНаим КИТелефон КИЭлПочта КИОргФамилия КИОргИмя "
         "КИОргОтчество СДРазделПрил СДПриложения ИДСпособОбр ХИДСведР ХИДпомещения ХКадНомер ЗИСРО "
         "АктКадастровый АктВидЗак АктФизЛицо АктФЛФам АктФЛИмя АктФЛОтч АктФЛСнилс АктОрг АктЗакОргНаим "
         "АктИЮЛСтрана АктКИФИО АктКИИмя АктКИОтч АктКИДокФЮ АктКИТелефонКИ АктКИАдресПочта "
         "АктКИАдресПочтаЭлектр АктКИОргКИ АктКИОргКИАдрес АктКИДатаИсп АктИДДокументы АктЗИ АктЗИСРО АктЗИПолный"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        const FieldDefinitionTable& t = fields(c.generation);
        QStringList mandatory, document;
        for (int r = 0; r < t.rowCount(); ++r) {
            // A view of the stored caption: cutting off the first mark below moves the view only
            // and leaves the table unchanged.
            QStringView caption = t.Caption[r];
            EXPECT_FALSE(caption.isEmpty()) << r;
            // The marks have a fixed order, "! * ". The reading below relies on it, because after
            // a leading "* " it no longer looks for "!".
            EXPECT_FALSE(caption.startsWith(u"* !")) << r; // "!" comes first
            if (caption.startsWith(u"! ")) {
                mandatory << t.FieldId[r];
                // Removes the "! " so that a following "* " comes to the front. "! * 7. Адрес"
                // thus counts for both lists, "* Сведения о СРО" for the document list only, and a
                // caption without marks for neither.
                caption = caption.mid(2);
            }
            if (caption.startsWith(u"* "))
                document << t.FieldId[r];
        }
        mandatory.sort();
        document.sort();
        QStringList wantMandatory = words(c.mandatory), wantDocument = words(c.document);
        wantMandatory.sort();
        wantDocument.sort();
        // Exact in both directions: a mark missing from a caption fails as well as one too many. A
        // marked row without an id would also be noticed, since its empty entry sorts first and
        // puts a blank before the joined text.
        EXPECT_EQ(ids(mandatory), ids(wantMandatory));
        EXPECT_EQ(ids(document), ids(wantDocument));
    }
}

// Values that carry decisions, where the generations differ from each other and from the next.
TEST_F(Gen12Content, DecisionColumns)
{
    // The order must be that of the `values` array below, because the enumerator is used as its
    // index. A column added, removed or moved in one place only would make the cases compare the
    // wrong values.
    enum Column {
        Kind,
        Size,
        Highlight,
        Action,
        Xml,
        XmlFlags,
        Length,
        List,
        Format,
        V1,
        V2,
        Act,
        ActFlags,
        Shade,
        Extract
    };
    // The expected value is text for every column, so numbers such as Size are written as "5". An
    // empty text means that the column must be empty, which is a statement of its own and not a
    // case left open.
    struct Case {
        int generation;
        const char* id;
        Column column;
        const char* value;
    };
    // A field can write to several places: the paths are separated by a blank and the flags run
    // parallel to them. ТЛКадНомер in generation 2 has two paths and the flags "1 1"; with "1 0",
    // as for ХКвартал, only the first path is mandatory.
    const Case cases[] = {
        {2, "ТЛКадНомер", Xml, "TP/Flat/Package/ExistFlat/@CadastralNumber TP/Flat/Package/SubFlats/CadastralNumber"},
        {2, "ТЛКадНомер", XmlFlags, "1 1"},
        {2, "ТЛКадНомер", Extract, "KPOKS/Realty/Flat/@CadastralNumber"},
        {2, "КИДокФЮ", Xml, "TP/Flat/GeneralCadastralWorks/Contractor/NCertificate"},
        {2, "ТитулДопИнформация", Xml, ""},
        {2, "ХКвартал", XmlFlags, "1 0"},
        {2, "ХКадНомерЗУ", V2, "KP_OKS/Realty/Flat/Parent_CadastralNumbers/CadastralNumberOKS"},
        {2, "ХКадНомерЗУ", Length, "40"},
        {2, "ХНазнЗд", List, "dFlat"},
        {2, "ХНазнЗд", Xml,
         "TP/Flat/Package/NewFlats/NewFlat/Assignation/AssignationCode "
         "TP/Flat/Package/ExistFlat/Assignation/AssignationCode"},
        {2, "ВидПлана", List, "dTypePlan"},
        {2, "ДВид", List, ""},
        {2, "ЗИСРО", Highlight, ""},
        {2, "АктИДДокументы", Highlight, "1"},
        {2, "АктЗИСРО", Size, "5"},
        {2, "АктКИОргКИАдрес", Act, "InspectionAct/Contractor/CadEng1:Organization/CadEng1:AddressOrganization"},
        {2, "ОбразЧастиБ", Shade, "1"},
        {2, "ХНомерЭтаж", Action, "1"},
        {1, "ЗакНаим", Xml,
         "STD_TP/Flat/Client/Organization/Name STD_TP/Flat/Client/Governance/Name "
         "STD_TP/Flat/Client/Foreign_Organization/Name"},
        {1, "ЗакНаим", XmlFlags, "1 1 1"},
        {1, "КИДатаИсп", Xml, "STD_TP/Flat/Contractor/@Date"},
        {1, "ТЛКадНомер", Xml, ""},
        {1, "ТЛКадНомер", V1, ""},
        {1, "ТЛКадНомер", Highlight, "1"},
        {1, "ХНомерОбозн", Extract, "KPOKS/Realty/Flat/PositionInObject/Levels"},
        {1, "ХНомерЭтаж", V1, ""},
        {1, "ХКадНомерЗУ", V1, "KP_OKS/Realty/Flat/Register/CadastralNumber"},
        {1, "ХНазнЗд", List, "dAss_f1"},
        {1, "ХВидЖилПом", List, "dAss_f2"},
        {1, "МПXMLПолучатель", List, "dRegions"},
        {1, "ЧАдресXML", List, ""},
        {1, "ЗакКР", Action, ""},
        {1, "ХПлощадьЗд", Length, "20"},
        {1, "ХПлощадьЗд", Format, "0"},
        {1, "ИДДокументы", Shade, ""},
        {1, "АктИДДокументы", Shade, "1"},
        {1, "ИДпомещения", Highlight, ""},
        {1, "АктЗИ", Act, "InspectionAct/Conclusion"},
        {1, "АктЗИ", ActFlags, "1"},
        {1, "АктКИДокФЮ", Act, "InspectionAct/Contractor/CadEng1:NCertificate"},
        {1, "ТЛУчет", Kind, "ГалочкаДа"},
        {1, "ТЛПодготовлен", Size, "5"},
    };
    for (const Case& c : cases) {
        const FieldDefinitionTable& t = fields(c.generation);
        const int r = row(c.generation, QString::fromUtf8(c.id));
        // Stops the test when the id is unknown, as -1 must not be used as an index in the array
        // below.
        ASSERT_GE(r, 0) << c.id;
        // All columns of the row as text, in the order of the Column enum. The size is the only
        // numeric one and is converted, so that a single comparison serves every case.
        const QString values[] = {t.FieldKind[r],       QString::number(t.FieldSizeDefault[r]),
                                  t.Highlight[r],       t.ActionCode[r],
                                  t.XmlPath[r],         t.XmlMandatory[r],
                                  t.MaxLength[r],       t.ListName[r],
                                  t.NumberFormat[r],    t.PassportPathV1[r],
                                  t.PassportPathV2[r],  t.ActXmlPath[r],
                                  t.ActXmlMandatory[r], t.ShadeRecordColumns[r],
                                  t.ExtractPath[r]};
        EXPECT_EQ(values[c.column], QString::fromUtf8(c.value))
            << "generation " << c.generation << ' ' << c.id << " column " << c.column;
    }
    // Captions the definitions are known by.
    struct Caption {
        int generation;
        const char* id;
        const char* caption;
    };
    // The full caption is compared, including its marks, which is why ЧАдресXML begins with "! *
    // ".
    for (const Caption& c : {
             Caption{1, "ТЛУчет", "о постановке на государственный кадастровый учет помещения"},
             Caption{1, "ТЛИзменение", "о государственном кадастровом учете изменений помещения"},
             Caption{1, "ЧАдресXML", "! * 7. Адрес (описание местоположения) помещения"},
             Caption{1, "ХНомерОбозн", "6. Номер, обозначение этажа, на котором расположено помещение"},
             Caption{2, "ЗИСРО", "* Сведения о СРО"},
             Caption{2, "КИВыбрать", "Выбрать кадастрового инженера"},
         }) {
        const int r = row(c.generation, QString::fromUtf8(c.id));
        ASSERT_GE(r, 0) << c.id;
        EXPECT_EQ(fields(c.generation).Caption[r], QString::fromUtf8(c.caption)) << c.id;
    }
}

// Goes from coarse to fine: the number of columns per table, then the column order where the
// layouts differ, then selected records with their contents.
TEST_F(Gen12Content, TableColumns)
{
    // `records` is the number of column rows of the generation; `tables` lists "table:columns" in
    // record order.
    struct Case {
        int generation, records;
        const char* tables;
    };
    // The counts of a generation must add up to its `records`: for generation 2, 2 + 3 + 3 + 5 + 1
    // + 4 + 4 + 1 + 6 + 11 + 6 + 16 + 17 + 2 + 3 + 1 = 85. A column added to a table changes both
    // places.
    const Case cases[] = {
        {1, 123,
         "XMLДопФайлы:2 СДПриложения:16 ИДДокументы:17 ИДСредстваИзмерений:3 ИДпомещения:1 ХРанееНомер:4 "
         "ХКадНомерРанееЗУ:4 ХНомерОбозн:1 ХарактеристикиП:4 ХарактеристикиФ:3 ОбразЧастиБ:4 ЧастиП:5 ЧастиФ:3 "
         "ЧУТочки:11 ЧУЛинии:6 ФизЛицо:16 ЮрЛицо:17 АктСДПриложения:2 АктИДДокументы:3 XMLДопФайлыАкт:1"},
        {2, 85,
         "XMLДопФайлы:2 СДПриложения:3 ИДДокументы:3 ИДСредстваИзмерений:5 ИДпомещения:1 ХРанееНомер:4 "
         "ХКадНомерРанееЗУ:4 ХИДпомещения:1 ОбразЧастиБ:6 ЧУТочки:11 ЧУЛинии:6 ФизЛицо:16 ЮрЛицо:17 "
         "АктСДПриложения:2 АктИДДокументы:3 XMLДопФайлыАкт:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        const TableColumnTable& t = columns(c.generation);
        // Stops at once on a wrong total, where the per-table comparison would only repeat the
        // failure.
        ASSERT_EQ(t.rowCount(), c.records);
        QStringList tables;
        // The name comes once per block but the count covers the whole generation. Rows A A B A
        // would give "A:3 B:1 A:3", so a split table cannot pass as two smaller ones.
        for (const QString& table : tablesOf(t))
            tables << table + u':' + QString::number(t.TableId.count(table));
        EXPECT_EQ(ids(tables), QString::fromUtf8(c.tables)); // one block per table, in this order

        for (const QString& caption : t.ColumnCaption)
            EXPECT_FALSE(caption.isEmpty());
    }

    // Column ids in record order, where the layouts of the generations differ.
    struct Order {
        int generation;
        const char* table;
        const char* columns;
    };
    for (const Order& o : {
             Order{1, "СДПриложения",
                   "СДНаимДокумента СДКолСтраниц СДокКод СДокСерия СДокНомер СДокВыдан СДокАвтор "
                   "СДокРегНомер СДокРегДата СДокНачало СДокКонец СДокНотариус СДокФайл СДокАдрес "
                   "СДосОтметки СДокПодразд"},
             Order{1, "ИДДокументы",
                   "ИДокКод ИДокНаим ИДокСерия ИДокНомер ИДокВыдан ИДокАвтор ИДокРегНомер "
                   "ИДокРегДата ИДокНачало ИДокКонец ИДокНотариус ИДокФайл ИДокАдрес ИДосОтметки "
                   "ИДокПодразд ИДДРеквДокументаXML ИДДРеквДокумента"},
             Order{1, "ИДСредстваИзмерений", "ИДСНаимПрибора ИДССертификатПрибора ИДСПоверкаПрибора"},
             Order{1, "ХКадНомерРанееЗУ", "ХРанееЗУТип ХРанееЗУНомер ХРанееЗУДата ХРанееЗУОрганизация"},
             Order{1, "ХарактеристикиП", "ХарактеристикиПЭ ХарактеристикиПТ ХарактеристикиПН ХарактеристикиПО"},
             Order{1, "ХарактеристикиФ", "ХарактеристикиФСтрока ХарактеристикиФПуть ХарактеристикиФОпис"},
             Order{1, "ОбразЧастиБ", "ЧастиБО ЧастиБП ЧастиОписание ЧастиБХ"},
             Order{1, "ЧастиП", "ЧастиПНаим ЧастиПЭ ЧастиПТ ЧастиПН ЧастиПО"},
             Order{1, "ЧастиФ", "ЧастиФСтрока ЧастиФПуть ЧастиФОпис"},
             Order{2, "СДПриложения", "СДНаимДокумента СДКолСтраниц СДокФайл"},
             Order{2, "ИДДокументы", "ИДокНаим ИДДРеквДокумента ИДДРеквДокументаXML"},
             Order{2, "ИДСредстваИзмерений",
                   "ИДСНаимПрибора ИДССертификатНом ИДССертификатДата ИДСПоверкаПрибора "
                   "ИДССертификатПрибора"},
             Order{2, "ХРанееНомер", "ХТип ХНомер ХДата ХОрганизация"},
             Order{2, "ХИДпомещения", "ХИДЗКадастрНомер"},
             Order{2, "ОбразЧастиБ", "ЧастиБО ЧастиБП ЧастиОписание ЧастиБХ ЧастиЭтажи ЧастиЭтажиXML"},
             Order{2, "АктИДДокументы", "АктИДокНаим АктИДДРеквДокумента АктИДДокумXML"},
         }) {
        // Checks every column of the table and its position, so a column that only moved fails
        // too.
        EXPECT_EQ(ids(columnIdsOf(columns(o.generation), QString::fromUtf8(o.table))), QString::fromUtf8(o.columns))
            << o.generation << ' ' << o.table;
    }

    // Records given in full.
    struct Record {
        int generation;
        const char* table;
        const char* column;
        const char* fields;
    };
    // The hidden columns of width 0 show how a record is tied to what the user sees: АктИДДокумXML
    // lists the visible columns АктИДокНаим and АктИДДРеквДокумента as its list name.
    for (const Record& c : {
             Record{1, "ИДДокументы", "ИДДРеквДокументаXML", "! Документ|0|||||"},
             Record{1, "ИДДокументы", "ИДДРеквДокумента", "Реквизиты|-1|||||"},
             Record{1, "ХарактеристикиФ", "ХарактеристикиФСтрока", "! Номер строки таблицы расположения|15||-2|||"},
             Record{1, "ЧастиФ", "ЧастиФСтрока", "! Номер строки таблицы местоположения|15||-2|||"},
             Record{1, "ХарактеристикиФ", "ХарактеристикиФПуть",
                    "! * Полный путь к файлу с планом|45|10||1000|dVibrat|"
                    "STD_TP/Flat/Package/New_Flat/Levels/Level/Position/Plans/Plan/@File "
                    "STD_TP/Flat/Package/Exist_Flat/Levels/Level/Position/Plans/Plan/@File"},
             Record{1, "ОбразЧастиБ", "ЧастиБП",
                    "! * Площадь (Р), м2|15||0|20||"
                    "STD_TP/Flat/Package/New_Flat/Sub_Flats/Sub_Flat/Area "
                    "STD_TP/Flat/Package/Exist_Flat/Sub_Flats/Sub_Flat/Area"},
             Record{1, "АктИДДокументы", "АктИДокНаим", "! Наименование документа|40|20|||DocumentAct|"},
             Record{1, "АктИДДокументы", "АктИДДокумXML", "! Документ|0||||АктИДокНаим АктИДДРеквДокумента|"},
             Record{1, "АктСДПриложения", "АктСДНаимДокумента", "Наименование документа|65|10||||"},
             Record{2, "СДПриложения", "СДНаимДокумента",
                    "! Наименование приложения|40|10||1000||TP/Flat/Appendix/AppliedFiles/NameAppendix"},
             Record{2, "СДПриложения", "СДокФайл",
                    "! Имя pdf-файла|35|10||500|dVibratPDF|TP/Flat/Appendix/AppliedFiles/AppliedFile/@Name"},
             Record{2, "ИДДокументы", "ИДДРеквДокумента",
                    "! Реквизиты документа|45|20|||InputData/Documents/Document|"},
             Record{2, "ИДДокументы", "ИДДРеквДокументаXML",
                    "! Документ|0||||ИДокНаим ИДДРеквДокумента|TP/Flat/InputData/Documents/Document"},
             Record{2, "ИДСредстваИзмерений", "ИДССертификатПрибора",
                    "Реквизиты сертификата прибора (инструмента, аппаратуры)|0|||||"},
             Record{2, "ИДпомещения", "ИДЗКадастрНомер", "Кадастровый номер|85|||40||"},
             Record{2, "ОбразЧастиБ", "ЧастиЭтажи", "! Расположение в пределах помещения|15|20|||PositionInObject|"},
             Record{2, "ХКадНомерРанееЗУ", "ХРанееЗУТип",
                    "! Тип номера|20|10|||dOld_Number|"
                    "TP/Flat/Package/NewFlats/NewFlat/ParentCadastralNumber/OldNumbersOKS/OldNumber/@Type "
                    "TP/Flat/Package/ExistFlat/ParentCadastralNumber/OldNumbersOKS/OldNumber/@Type"},
         }) {
        const TableColumnTable& t = columns(c.generation);
        // First row of the table, or -1 when it is missing. In that case the column list below is
        // empty too, so `k` becomes -1 and the assertion stops before any row is read.
        const int first = int(t.TableId.indexOf(QString::fromUtf8(c.table)));
        const int k = int(columnIdsOf(t, QString::fromUtf8(c.table)).indexOf(QString::fromUtf8(c.column)));
        ASSERT_GE(k, 0) << c.column;
        // Valid because a table's rows lie together, as checked above. In generation 2
        // СДПриложения follows the two rows of XMLДопФайлы and starts at 2; СДокФайл is its third
        // column, k = 2, and so lies in row 4.
        const int r = first + k;
        const QString got = QStringList{t.ColumnCaption[r],   QString::number(t.ColumnWidthPercent[r]),
                                        t.ColumnKindCode[r],  t.ColumnNumberFormat[r],
                                        t.ColumnMaxLength[r], t.ColumnListName[r],
                                        t.ColumnXmlPath[r]}
                                .join(u'|');
        EXPECT_EQ(got, QString::fromUtf8(c.fields)) << c.generation << ' ' << c.column;
    }
}

// The drawing, declaration and attached-file tables are the same in every generation, and the
// inspection act's two tables the same in generations 1 and 2.
TEST_F(Gen12Content, SharedTablesAreIdentical)
{
    // One text per row of the table with its section, id and all other column properties, in
    // record order. Two equal blocks therefore agree in row order and section as well; where the
    // block begins in its generation is not compared.
    const auto block = [](const TableColumnTable& t, const QString& table) {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.TableId[r] == table)
                out << QStringList{t.ColumnSectionKey[r], t.ColumnId[r],
                                   t.ColumnCaption[r],    QString::number(t.ColumnWidthPercent[r]),
                                   t.ColumnKindCode[r],   t.ColumnNumberFormat[r],
                                   t.ColumnMaxLength[r],  t.ColumnListName[r],
                                   t.ColumnXmlPath[r],    t.ColumnXmlMandatory[r]}
                           .join(u'|');
        return out;
    };
    // Generation 3 is compared only when its column table has rows; the comparison between
    // generations 1 and 2 runs in any case.
    const bool third = columns(3).rowCount() > 0;
    for (const QString& table :
         words("XMLДопФайлы ЧУТочки ЧУЛинии ФизЛицо ЮрЛицо XMLДопФайлыАкт АктСДПриложения АктИДДокументы")) {
        const QStringList one = block(columns(1), table);
        // Without this a misspelt or vanished table would pass, since two empty blocks are equal.
        ASSERT_FALSE(one.isEmpty()) << table.toStdString();
        EXPECT_EQ(block(columns(2), table), one) << table.toStdString();
        // The two tables of the inspection act are exempt from the comparison with generation 3
        // and are held equal between 1 and 2 only.
        if (third && table != u"АктСДПриложения" && table != u"АктИДДокументы") {
            EXPECT_EQ(block(columns(3), table), one) << table.toStdString();
        }
    }

    // The point and line tables in full: caption, width, kind, format.
    const QString points = QString::fromUtf8(
        "ЧУНомерЗемУч Номер контура 9 - -|ЧУНомерТочки Номера характерных точек контура 7 - -|ЧУX X, м 9 - 00|"
        "ЧУY Y, м 9 - 00|ЧУТипТочки Тип точки 10 1 -|ЧУЦветТочки Цвет точки 9 3 -|ЧУТипЛинии Тип линии 10 2 -|"
        "ЧУЦветЛинии Цвет линии 9 3 -|ЧУКурсив Курсив 3 - -|ЧУПодч Подчеркивание 3 - -|ЧУПримечание Примечание 7 - -|"
        "ЧУЛНачало Начальная точка 20 4 -|ЧУЛКонец Конечная точка 20 4 -|ЧУЛТипЛинии Тип линии 15 2 -|"
        "ЧУЛЦветЛинии Цвет линии 15 3 -|ЧУЛРасст Длину подписать 3 - -|ЧУЛПримечание Примечание 12 - -");
    QStringList got;
    // One generation is enough here, because the loop above has already compared these two tables
    // with the other generations.
    const TableColumnTable& t = columns(2);
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.TableId[r] == u"ЧУТочки" || t.TableId[r] == u"ЧУЛинии") {
            // Puts a dash in place of an empty value, so that the kind and the format keep their
            // places in the blank-separated text: "9 - 00" has no kind, "10 1 -" no format.
            const auto dash = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
            got << QStringList{t.ColumnId[r], t.ColumnCaption[r], QString::number(t.ColumnWidthPercent[r]),
                               dash(t.ColumnKindCode[r]), dash(t.ColumnNumberFormat[r])}
                       .join(u' ');
            // The text leaves these three properties out, so they are checked to be empty here;
            // together the two checks cover the rows' contents.
            EXPECT_TRUE(t.ColumnMaxLength[r].isEmpty() && t.ColumnListName[r].isEmpty()
                        && t.ColumnXmlPath[r].isEmpty());
        }
    // 17 entries, the 11 point columns followed by the 6 line columns, in record order.
    EXPECT_EQ(got.join(u'|'), points);
}

// Every path is well formed, and every technical-plan path is declared by the schema of its generation.
TEST_F(Gen12Content, PlanPathsAreDeclaredByTheirSchemas)
{
    // The schemas are read from the reference directory, so this requirement has to stand before
    // the first load.
    KVX_REQUIRE_REFERENCE();
    struct Case {
        int generation;
        const char* schema;
        const char* prefix;
    };
    // The schema file and the start of the plan paths belong together: the same branch is called
    // STD_TP/Flat in generation 1 and TP/Flat in generation 2. The closing slash keeps a longer
    // name such as "FlatX" from matching the prefix.
    for (const Case& c : {Case{1, "STD_TP/STD_TP.xsd", "STD_TP/Flat/"}, Case{2, "TP_v03/TP_v03.xsd", "TP/Flat/"}}) {
        SCOPED_TRACE(c.generation);
        const XsdModel schema =
            XsdModel::load(referenceDir() + QStringLiteral("/schemas/") + QString::fromUtf8(c.schema));
        // An error in any included file counts as not loaded. The test stops here, since an
        // incomplete schema would report correct paths as undeclared.
        ASSERT_TRUE(schema.isLoaded()) << kvx::test::findingLines(schema.errors());
        PathRules rules;
        rules.planPrefixes = {QString::fromUtf8(c.prefix)};
        rules.actPrefixes = {QStringLiteral("InspectionAct/")};
        // Both spellings are needed: the passport paths begin with KP_OKS, the extract paths with
        // KPOKS.
        rules.importPrefixes = {QStringLiteral("KP_OKS/Realty/Flat/"), QStringLiteral("KPOKS/Realty/Flat/")};
        // Only a pointer is kept, so the schema must live as long as the rules. It is declared
        // before them in the same loop pass and is therefore destroyed after them.
        rules.planSchema = &schema;
        EXPECT_NO_FINDINGS(checkXmlPaths(fields(c.generation), columns(c.generation), rules));
        // Stricter than the check before it: a path can be declared and still end at an element
        // with children, where a plain value has no place. That is why ХНазнЗд goes on to
        // ".../Assignation/AssignationCode".
        EXPECT_NO_FINDINGS(checkValuePaths(fields(c.generation), schema));
        // The act paths of these generations use the prefixes of the act schema version 01.
        const FieldDefinitionTable& t = fields(c.generation);
        // Blanks separate the paths of a field and slashes the steps of a path, so one split
        // yields all steps. "InspectionAct/Contractor/CadEng1:NCertificate" gives three, of which
        // only the last has a prefix to check. An empty path gives one empty step, which has none.
        for (int r = 0; r < t.rowCount(); ++r)
            for (const QString& step : t.ActXmlPath[r].split(QRegularExpression(QStringLiteral("[ /]"))))
                if (step.contains(u':')) {
                    EXPECT_TRUE(step.startsWith(QStringLiteral("tns:")) || step.startsWith(QStringLiteral("CadEng1:")))
                        << t.FieldId[r].toStdString();
                }
    }
    // In version 03 the part-only branch holds the cadastral number as an element.
    const XsdModel v03 = XsdModel::load(referenceDir() + QStringLiteral("/schemas/TP_v03/TP_v03.xsd"));
    // resolve() returns an empty text for a declared path, so "empty" means found here.
    EXPECT_TRUE(v03.resolve(QStringLiteral("TP/Flat/Package/SubFlats/CadastralNumber")).isEmpty());
    // The counterpart must be refused. It shows that the "@" is really told apart from an element
    // name, which matters because the ExistFlat branch holds the same number as an attribute and
    // ТЛКадНомер writes to both.
    EXPECT_FALSE(v03.resolve(QStringLiteral("TP/Flat/Package/SubFlats/@CadastralNumber")).isEmpty());
}
