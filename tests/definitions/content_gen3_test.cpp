// The built-in definitions of the version-06 technical plan (generation 3), the guidance texts
// of both generations and the classifier dictionary, held against the counts and rules they
// must keep and against the authority's published schemas.

#include "content_checks.h"

#include "definitions/definition_dump.h"
#include "definitions/definition_store.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx::definitions;
using kvx::test::referenceDir;

namespace kvx::test {
namespace {

// Both the fixture's set-up and its tests go through this reference, so what SetUpTestSuite loads
// is what the tests read later.
DefinitionStore& defs()
{
    // The full name is needed: inside kvx the bare word definitions finds the namespace first, not
    // the function in it.
    return kvx::definitions::definitions();
}

// Tests that need the loaded tables derive from this fixture. The XsdModel and PathForm tests are
// plain TESTs because they touch neither the store nor its tables.
class Generation3Content : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, not before each one. The tests
    // therefore share one loaded state and must leave the store as they found it, or a later test
    // would see the change.
    static void SetUpTestSuite()
    {
        defs().LoadDefinitionTables();
        // Applied after loading. It makes generation 3 the active one, which the lookups by id and
        // the direct reads such as store().XmlPath rely on.
        defs().applySchemaVersion(6);
    }
    // Handing the store out as const keeps a test from changing the shared tables by accident.
    static const DefinitionStore& store() { return defs(); }
    // Asks for the generation by number, so these checks do not depend on which version is active,
    // unlike reads through the store's own columns.
    static const FieldDefinitionTable& fields() { return defs().fieldGeneration(3); }
    static const TableColumnTable& columns() { return defs().columnGeneration(3); }
};

// The record kinds of the nested-record editor, and "Location", the address dialog.
const QSet<QString> Generation3RecordKinds{"Encumbrance",
                                           "Document",
                                           "ParcelNeighbours",
                                           "OwnerNeighbours",
                                           "Documents",
                                           "Input_Data/Documents/Document",
                                           "Declarant",
                                           "DocumentD",
                                           "Requests_GZK_Realty",
                                           "Applied_Document",
                                           "DocumentAct",
                                           "InputData/Documents/Document",
                                           "Clients",
                                           "GroupSnils",
                                           "pDocument",
                                           "PositionInObject",
                                           "Position",
                                           "StatementGKN",
                                           "Declarant03",
                                           "Agent",
                                           "DocumentD03",
                                           "AttorneyDocument",
                                           "Notary",
                                           "AppliedDocument",
                                           "Flat",
                                           "Clients2017",
                                           "GroupSnils06",
                                           "pDocument06",
                                           "PositionInObjectCar",
                                           "InputData/Documents/Document06",
                                           "DocumentAct02",
                                           "Location"};

TEST_F(Generation3Content, SectionsAndKindsAsTheDumpShowsThem)
{
    // The dump of the engine reports the same runs as the table itself.
    const GenerationSummary summary = summarizeGeneration(store(), 3);
    // The totals tie in with the lists below: the thirteen section runs and the fourteen kind
    // counts each add up to 387, and the 26 tables equal the 26 rows of kind "Таблица". A new
    // field row changes this number, one run and one kind count.
    EXPECT_EQ(summary.fieldRows, 387);
    EXPECT_EQ(summary.columnRows, 131);
    EXPECT_EQ(summary.tables.size(), 26);
    // A negative index stands for a key that has no section in the set. The loop names each such
    // key instead of stopping at the first.
    for (const SectionRun& s : summary.sections)
        EXPECT_GE(s.sectionIndex, 0) << s.key.toStdString() << " is not a section of set B";

    // Each entry gives the section key, its first row and its number of rows. The runs adjoin
    // without gaps: 0 + 60 = 60, 60 + 56 = 116, and so on to 339 + 48 = 387. A row added to one
    // section therefore shifts the start of all sections after it, and those numbers must be
    // raised too.
    EXPECT_NO_FINDINGS(checkSectionRuns(fields(), {{"Титульный", 0, 60},
                                                   {"Содержание", 60, 56},
                                                   {"Исходные", 116, 15},
                                                   {"ИзмеренияРасчеты", 131, 6},
                                                   {"Местоположение", 137, 17},
                                                   {"Характеристики", 154, 49},
                                                   {"Части", 203, 7},
                                                   {"Заключение", 210, 5},
                                                   {"Построения", 215, 9},
                                                   {"План", 224, 9},
                                                   {"Приложение", 233, 4},
                                                   {"Декларация", 237, 102},
                                                   {"Акт", 339, 48}}));
    EXPECT_NO_FINDINGS(checkKindCounts(fields(), {{"Текст", 98},
                                                  {"ТекстН", 41},
                                                  {"ТекстДата", 2},
                                                  {"Комбо", 38},
                                                  {"Дата", 5},
                                                  {"ГалочкаДа", 17},
                                                  {"ГалочкаНет", 13},
                                                  {"Таблица", 26},
                                                  {"Разделитель", 70},
                                                  {"Расчет", 39},
                                                  {"Обзор", 27},
                                                  {"Шрифт", 3},
                                                  {"Цвет", 3},
                                                  {"Исправить", 5}}));
    // The same fourteen numbers as above, this time held against the dump's own count. QMap
    // equality is exact, so an additional kind fails as well as a wrong count. Both lists have to
    // be edited together.
    EXPECT_EQ(summary.kindCounts, (QMap<QString, int>{{"Текст", 98},
                                                      {"ТекстН", 41},
                                                      {"ТекстДата", 2},
                                                      {"Комбо", 38},
                                                      {"Дата", 5},
                                                      {"ГалочкаДа", 17},
                                                      {"ГалочкаНет", 13},
                                                      {"Таблица", 26},
                                                      {"Разделитель", 70},
                                                      {"Расчет", 39},
                                                      {"Обзор", 27},
                                                      {"Шрифт", 3},
                                                      {"Цвет", 3},
                                                      {"Исправить", 5}}));
}

TEST_F(Generation3Content, RowsColumnsAndListsAreConsistent)
{
    EXPECT_NO_FINDINGS(checkFieldRows(fields()));
    EXPECT_NO_FINDINGS(checkTableColumns(fields(), columns()));
    EXPECT_NO_FINDINGS(checkListNames(fields(), columns(), store().classifiers(), Generation3RecordKinds));
}

TEST_F(Generation3Content, EveryPlanPathIsDeclaredByTheVersion06Schema)
{
    // Stands before the load because the schema is read from below referenceDir().
    KVX_REQUIRE_REFERENCE();
    const XsdModel schema = XsdModel::load(referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd"));
    // ASSERT and not EXPECT: without a loaded schema the path checks would have nothing to compare
    // with, so the test ends here and prints the loader's errors.
    ASSERT_TRUE(schema.isLoaded()) << kvx::test::findingLines(schema.errors());
    PathRules rules;
    // Plan paths may start at either of two branches, the flat or the parking space. The act and
    // import paths get prefixes of their own.
    rules.planPrefixes = {QStringLiteral("TP/Flat/"), QStringLiteral("TP/CarParkingSpace/")};
    rules.actPrefixes = {QStringLiteral("InspectionAct/")};
    rules.importPrefixes = {QStringLiteral("KP_OKS/Realty/Flat/"), QStringLiteral("KPOKS/Realty/Flat/")};
    // Only the plan gets a schema here; for the act and import paths the rules carry prefixes
    // alone. The rules keep a pointer, so the schema object has to live until checkXmlPaths has
    // returned.
    rules.planSchema = &schema;
    // This row has an empty XmlPath and yet the mandatory flag "1", as
    // LookupsAfterApplyingVersion06 confirms, so it is named as an exception to the rule that a
    // flag comes with a path.
    rules.flagsWithoutPath = {QStringLiteral("АктВидОбъекта")};
    EXPECT_NO_FINDINGS(checkXmlPaths(fields(), columns(), rules));
    EXPECT_NO_FINDINGS(checkValuePaths(fields(), schema));
}

TEST(XsdModel, ResolvesPathsAndTellsWhereTheyLeaveTheSchema)
{
    KVX_REQUIRE_REFERENCE();
    const XsdModel schema = XsdModel::load(referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd"));
    ASSERT_TRUE(schema.isLoaded()) << kvx::test::findingLines(schema.errors());
    struct Case {
        const char* path;
        bool declared;
    };
    // A step starting with @ names an attribute, and nothing may follow it. The same name can be
    // right as an element and wrong as an attribute, as the two SubFlats rows show, and the first
    // step must be the root of this schema.
    const Case cases[] = {
        {"TP/Flat/Package/ExistFlat/@CadastralNumber", true},
        {"TP/Flat/Package/NewFlats/NewFlat/Address/@AddressOrLocation", true}, // a global attribute by ref
        {"TP/Flat/Package/SubFlats/CadastralNumber", true},
        {"TP/Flat/Package/SubFlats/@CadastralNumber", false},          // an element there, not an attribute
        {"TP/Flat/GeneralCadastralWorks/Contractor/FamilyName", true}, // through a named type
        {"TP/Flat/Survey/GeopointsOpred", false},                      // the parking space has it, the premises not
        {"TP/CarParkingSpace/Survey/GeopointsOpred/Element/@NumGeopoint", true},
        {"TP/Flat/Package/ExistFlat/@CadastralNumber/Extra", false},
        {"STD_TP/Flat", false},
    };
    // resolve() answers with an empty string when the whole path is declared and with some text
    // when it is not, hence the comparison of isEmpty() with the expected flag. For "STD_TP/Flat"
    // the flag is false, so a non-empty answer is required.
    for (const Case& c : cases)
        EXPECT_EQ(schema.resolve(QString::fromUtf8(c.path)).isEmpty(), c.declared) << c.path;
    // A value goes to an attribute or to an element without children of its own.
    const Case values[] = {
        {"TP/Flat/Package/NewFlats/NewFlat/Assignation/AssignationCode", true},
        {"TP/Flat/Package/NewFlats/NewFlat/Assignation", false},
        {"TP/Flat/Package/NewFlats/NewFlat/Address/@AddressOrLocation", true},
        {"TP/Flat/GeneralCadastralWorks/Clients", false},
        {"TP/Flat/Conclusion", true},
    };
    // resolveValue() follows the same convention but is stricter. Assignation must exist, since
    // the path to AssignationCode runs through it, yet it is refused here because it holds a child
    // element and not a value.
    for (const Case& c : values)
        EXPECT_EQ(schema.resolveValue(QString::fromUtf8(c.path)).isEmpty(), c.declared) << c.path;
}

// Checks only the spelling of a path against a list of prefixes; no schema is involved, so no
// reference files are needed.
TEST(PathForm, WellFormedPaths)
{
    const QStringList prefixes{QStringLiteral("InspectionAct/")};
    struct Case {
        const char* path;
        bool ok;
    };
    // The accepted rows show that a step may carry a namespace prefix with a colon and that an
    // attribute may end the path. The refused ones show in turn a step after an attribute, an
    // empty step, a trailing slash, a foreign prefix and a name in Cyrillic letters.
    const Case cases[] = {
        {"InspectionAct/Contractor/CadEng7:Organization/CadEng7:Name", true},
        {"InspectionAct/Contractor/@Date", true},
        {"InspectionAct/@Date/Name", false},
        {"InspectionAct//Name", false},
        {"InspectionAct/Contractor/", false},
        {"Inspection/Contractor", false},
        {"InspectionAct/Имя", false},
    };
    // The literals are read as UTF-8 because one of them contains Cyrillic letters.
    for (const Case& c : cases)
        EXPECT_EQ(isWellFormedPath(QString::fromUtf8(c.path), prefixes), c.ok) << c.path;
}

TEST_F(Generation3Content, DecisionColumnsHaveTheirRowCounts)
{
    // Counts the filled cells of one column. isEmpty() is true for a null string as well as for
    // "", so both count as unfilled.
    const auto rowsWith = [](const QStringList& column) {
        return int(std::count_if(column.cbegin(), column.cend(), [](const QString& s) { return !s.isEmpty(); }));
    };
    const FieldDefinitionTable& f = fields();
    // Each condition below is a bool added as 0 or 1, so a row raises a counter by one at most,
    // however many of the tested columns it fills.
    int planRows = 0, importRows = 0, bang = 0, star = 0;
    for (int r = 0; r < f.rowCount(); ++r) {
        // A flag without a path also counts as a plan row. That way "АктВидОбъекта", with its
        // empty path and flag "1", is among the 49.
        planRows += !f.XmlPath[r].isEmpty() || !f.XmlMandatory[r].isEmpty();
        // One row may serve several import sources; it still counts once, so 14 is a number of
        // rows and not of paths.
        importRows += !f.PassportPathV1[r].isEmpty() || !f.PassportPathV2[r].isEmpty() || !f.ExtractPath[r].isEmpty();
        bang += f.Caption[r].startsWith(QStringLiteral("! "));
        // A caption that starts with "! * " is counted under both marks. The totals 75 and 22 thus
        // overlap and must not be added up.
        star += f.Caption[r].startsWith(QStringLiteral("* ")) || f.Caption[r].startsWith(QStringLiteral("! * "));
    }
    EXPECT_EQ(planRows, 49);
    EXPECT_EQ(rowsWith(f.ActXmlPath), 25);
    EXPECT_EQ(importRows, 14);
    EXPECT_EQ(rowsWith(f.ListName), 32);
    EXPECT_EQ(rowsWith(f.MaxLength), 42);
    EXPECT_EQ(rowsWith(f.ActionCode), 20);
    EXPECT_EQ(rowsWith(f.Highlight), 51);
    EXPECT_EQ(rowsWith(f.NumberFormat), 2);
    EXPECT_EQ(rowsWith(f.ShadeRecordColumns), 3);
    EXPECT_EQ(bang, 75);
    EXPECT_EQ(star, 22);
}

TEST_F(Generation3Content, LookupsAfterApplyingVersion06)
{
    // Comes first because everything below reads the active tables: version 6 has to select
    // generation 3, or the row numbers would belong to another table.
    EXPECT_EQ(store().activeGeneration(), 3);
    EXPECT_EQ(НомерЗакладки(QStringLiteral("ТЛКадНомер")), 2);
    EXPECT_EQ(НомерЗакладки(QStringLiteral("МПАвтоФайл")), 70);
    // Row numbers start at 0, so 386 is the last of the 387 rows: the section "Акт" starts at 339
    // and has 48 rows, 339 + 48 - 1 = 386.
    EXPECT_EQ(НомерЗакладки(QStringLiteral("АктКИДокФЮ")), 386);
    // The section number is looked up by key rather than written out. The expected rows are the
    // starts of the same sections in the run list of the first test, and have to move together
    // with them.
    EXPECT_EQ(store().SectionFirstFieldRow[size_t(НомерРаздела(QStringLiteral("Приложение")))], 233);
    EXPECT_EQ(store().SectionFirstFieldRow[size_t(НомерРаздела(QStringLiteral("Декларация")))], 237);
    // Entry 13 holds the row count and so marks the end behind the last row: 387 - 339 gives the
    // 48 rows of "Акт".
    EXPECT_EQ(store().SectionFirstFieldRow[13], 387);
    // The id begins with the Latin C; the Cyrillic spelling is another id.
    EXPECT_GE(НомерЗакладки(QStringLiteral("Cформула")), 0);
    // An unknown id gives -1, while any found row is 0 or more.
    EXPECT_EQ(НомерЗакладки(QStringLiteral("Сформула")), -1);

    const int kadNomer = НомерЗакладки(QStringLiteral("ТЛКадНомер"));
    // One cell can hold several paths separated by single spaces. split() keeps empty parts by
    // default, so a doubled space would raise the count above 3.
    EXPECT_EQ(store().XmlPath[kadNomer].split(u' ').size(), 3);
    // Three flags stand beside the three paths of this row, separated in the same way. Changing
    // the number of paths means changing the flags too.
    EXPECT_EQ(store().XmlMandatory[kadNomer], QStringLiteral("1 1 1"));
    EXPECT_EQ(store().XmlMandatory[НомерЗакладки(QStringLiteral("ХКвартал"))], QStringLiteral("1 0 1 0"));
    // A row that belongs to the act alone: no plan path, but a path in ActXmlPath. It is the
    // exception listed in flagsWithoutPath.
    const int act = НомерЗакладки(QStringLiteral("АктВидОбъекта"));
    EXPECT_TRUE(store().XmlPath[act].isEmpty());
    EXPECT_EQ(store().XmlMandatory[act], QStringLiteral("1"));
    EXPECT_EQ(store().ActXmlPath[act], QStringLiteral("InspectionAct/Object/ObjectType"));

    // Comparing the two conditions for equality checks both directions at once: a table row must
    // have a first column row, and a row of any other kind must have none. 0 counts as set, since
    // column rows are numbered from 0.
    for (int r = 0; r < store().fieldRowCount(); ++r)
        EXPECT_EQ(store().TableFirstColumnRow[r] >= 0, store().FieldKind[r] == QStringLiteral("Таблица"))
            << store().FieldId[r].toStdString();
    // Widths and captions of a record given whole.
    const int first = НомерНачальныйТаблицы(QStringLiteral("МСвКоор"));
    // НомерГрафы counts from 1 within its table, hence the - 1. If a table began at column row 10,
    // its third column would be 10 + 3 - 1 = 12.
    const int sko = first + НомерГрафы(QStringLiteral("МСвКоор"), QStringLiteral("МСКСрКвПогр")) - 1;
    EXPECT_EQ(store().ColumnWidthPercent[sko], 30);
    EXPECT_EQ(store().ColumnCaption[sko],
              QStringLiteral("! Средняя квадратическая погрешность определения координат (Mt), м"));
}

TEST_F(Generation3Content, GuidanceTextsOfBothGenerations)
{
    // Keys of guidance texts that are let through although no field or column row carries them.
    // Each generation has its own set.
    const QSet<QString> deadA{"АктСДТитульный", "АктСДСодержание", "АктСДИсходные", "АктСДЗаключение"};
    const QSet<QString> deadB{"ИРТКадастрНомерЗемУчЧасти",
                              "ИРТКадастрНомерОбознЧастиЗемУч",
                              "ИРТФормулаСрКвадПогЧасти",
                              "ХКадИсх",
                              "ХАдрДоп",
                              "ДПАдрес",
                              "ДПАдресЮл"};
    // The numbers count guidance texts per section, not field rows: "Декларация" has 80 texts but
    // 102 rows. "Содержание" has none in this generation and so does not appear. Columns are
    // passed beside the fields because a text may belong to either.
    EXPECT_NO_FINDINGS(checkGuidance(store().guidanceB(),
                                     {{"Титульный", 19},
                                      {"Приложение", 2},
                                      {"Исходные", 12},
                                      {"ИзмеренияРасчеты", 6},
                                      {"Местоположение", 11},
                                      {"Характеристики", 27},
                                      {"Части", 6},
                                      {"Заключение", 1},
                                      {"Построения", 2},
                                      {"План", 2},
                                      {"Декларация", 80},
                                      {"Акт", 27}},
                                     {{&fields(), &columns()}}, deadB));
    // Generation A serves the versions of generations 1 and 2; its keys are checked against
    // them once those tables are built in.
    QList<GuidanceTables> older;
    // A generation without rows is left out, so the list reaches two entries only when both older
    // tables are filled. With just one of them, the fallback branch below is taken.
    for (int g : {1, 2})
        if (store().fieldGeneration(g).rowCount() > 0)
            older.append({&store().fieldGeneration(g), &store().columnGeneration(g)});
    // Kept outside the branches because the counts per section are checked either way.
    const QList<QPair<QString, int>> perSectionA{
        {"Титульный", 28}, {"Содержание", 1}, {"Исходные", 8}, {"Характеристики", 18}, {"Части", 5},
        {"Заключение", 1}, {"План", 2},       {"Акт", 34},     {"Декларация", 85}};
    if (older.size() == 2) {
        EXPECT_NO_FINDINGS(checkGuidance(store().guidanceA(), perSectionA, older, deadA));
    } else {
        // Without both older tables a key has nothing to be matched with. Every key of the set is
        // therefore declared an exception, which leaves the counts per section as the effective
        // check.
        QSet<QString> anyKey;
        for (const QString& k : store().guidanceA().HintFieldId)
            anyKey.insert(k);
        EXPECT_NO_FINDINGS(checkGuidance(store().guidanceA(), perSectionA, {}, anyKey));
    }
    // The active slot follows the version: B for 6.
    EXPECT_EQ(store().HintFieldId, store().guidanceB().HintFieldId);
}

// The long lists are the published classifiers, code for code and text for text.
TEST_F(Generation3Content, LongClassifiersAreThePublishedOnes)
{
    KVX_REQUIRE_REFERENCE();
    const QString schemas = referenceDir() + QStringLiteral("/schemas/");
    EXPECT_NO_FINDINGS(checkClassifierAgainstSchema(store().classifiers(), QStringLiteral("dRegionsRF"),
                                                    schemas + QStringLiteral("STD_TP/dRegionsRF.xsd"),
                                                    {{QStringLiteral("01"), QStringLiteral("Адыгея Респ")}}));
    // The text is given here without its code, whereas the dictionary lookup tested below returns
    // the same entry with "(558502029900)" at the end.
    EXPECT_NO_FINDINGS(checkClassifierAgainstSchema(
        store().classifiers(), QStringLiteral("dAllDocuments"), schemas + QStringLiteral("STD_TP/dAllDocuments.xsd"),
        {{QStringLiteral("558502029900"), QStringLiteral("Иной документ о результатах регистрации прав")}}));
    // The list for version 06 comes from a file whose own name ends in v05. The folder follows the
    // plan's version, the file does not, so the two numbers are not meant to agree.
    EXPECT_NO_FINDINGS(checkClassifierAgainstSchema(store().classifiers(), QStringLiteral("dAllDocuments06"),
                                                    schemas + QStringLiteral("TP_v06/dAllDocuments_v05.xsd")));
}

TEST_F(Generation3Content, ClassifierDictionary)
{
    // Rows per classifier as the tables define them, with two deliberate differences: the
    // published edition of the version-06 documents has 546 codes (545 are counted for it),
    // and only 2 of the 82 territorial offices of "dRegions" are known (no schema lists them).
    EXPECT_NO_FINDINGS(checkClassifierCounts(
        store().classifiers(), {{"psTipPict", 4},         {"psTipKI", 2},         {"psTipZakaz", 4},
                                {"dAss_f1", 2},           {"dAss_f2", 2},         {"dOld_Number", 4},
                                {"dMethod_Formation", 3}, {"dType_Storey", 17},   {"dVibrat", 1},
                                {"dFXMLVibrat", 2},       {"Образование", 4},     {"dAss_forReq", 4},
                                {"dZIPFile", 2},          {"dTypePlan", 6},       {"sZavv", 4},
                                {"dEncumVVText", 15},     {"dParent", 4},         {"dFlat", 3},
                                {"dVersion", 3},          {"dVibratJPG", 1},      {"dVibratPDF", 1},
                                {"dRequest_Type", 25},    {"dVidObj", 2},         {"dTipFlat", 10},
                                {"dTipFlatt", 5},         {"dTipCadNum", 2},      {"dTypeAddr", 2},
                                {"dAss_f3", 2},           {"dFlatt", 4},          {"ssVidO", 2},
                                {"dTypePlan2017", 4},     {"ddGeodesSprav", 3},   {"dGeopointOpred", 6},
                                {"dOld_Number2017", 6},   {"dVibratPXZ", 1},      {"dRegions", 2},
                                {"dRegionsRF", 87},       {"dAllDocuments", 298}, {"dAllDocuments06", 546}}));

    // Rows the lookups are known by.
    struct Case {
        const char* classifier;
        const char* code;
        const char* text;
    };
    // Codes are strings, which keeps leading zeros: "01" is not "1". The last row asks for a
    // classifier that is not among the counted ones and expects an empty text rather than an
    // error.
    const Case cases[] = {
        {"dRegionsRF", "01", "Адыгея Респ"},
        {"dRegionsRF", "99", "Значение отсутствует"},
        {"dAllDocuments", "558502029900", "Иной документ о результатах регистрации прав (558502029900)"},
        {"dAllDocuments06", "558808000000", "Иной документ, подтверждающий право на льготу (558808000000)"},
        {"dType_Storey", "01", "Этаж"},
        {"dVersion", "06", "Версия 06"},
        {"dWall", "1", ""},
    };
    // The lookup takes the code first and the classifier second, the reverse of the order in Case.
    // Swapped arguments would still compile, as both are strings.
    for (const Case& c : cases)
        EXPECT_EQ(НайтиВКлассификатореТекст(QString::fromUtf8(c.code), QString::fromUtf8(c.classifier)),
                  QString::fromUtf8(c.text))
            << c.classifier << " " << c.code;
    // The opposite direction, from text to code. The name is split over two literals that the
    // compiler joins, so the space at the end of the first one is part of the text to be matched.
    EXPECT_EQ(НайтиВКлассификаторе(QStringLiteral("Управление Федеральной службы государственной регистрации, "
                                                  "кадастра и картографии по Республике Адыгея"),
                                   QStringLiteral("dRegions"), false),
              QStringLiteral("051309001000"));
}

} // namespace
} // namespace kvx::test
