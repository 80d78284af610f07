// The nested-record editor's built-in tables (resources/nested-editor/) as the program loads
// them: the records of every kind, the references between them and the lists.

#include "nested-editor/record_kinds.h"
#include "nested-editor/record_tables.h"
#include "nested-editor/toolbar_buttons.h"
#include "support/texts.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using kvx::definitions::ParsedTable;

namespace {

namespace nested = kvx::nested_editor;
using namespace nested::field;
using nested::column::ICmm;
using nested::column::idCSTM;
using nested::column::iWtM;
using nested::column::sItM;
using nested::column::sRtM;
using nested::column::sZtM;

// A built-in file as it is compiled in.
QByteArray nestedTableFile(const char* name)
{
    // Reads the raw bytes, because line ends, comment lines and stray apostrophes can be checked
    // there and not in the parsed table. A file that cannot be opened gives an empty array, which
    // the caller has to test.
    QFile f(nested::BuiltInRecordTableFolder + u'/' + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands on a reference to the tables as the program loaded them, so the tests check the records
// the editor works with, not a second parse.
const ParsedTable& fieldTable()
{
    return nested::builtInRecordTables().fields;
}
const ParsedTable& columnTable()
{
    return nested::builtInRecordTables().columns;
}
const ParsedTable& listTable()
{
    return nested::builtInRecordTables().lists;
}

// The record kinds with their built-in field and column records, then the settings tabs.
struct KindCount {
    const char* key;
    int fields;
    int columns;
};
// The order counts as well as the numbers: it has to match the program's list of kinds and the
// order of the records in both tables. A kind with 0 must have no record in that table. The field
// counts add up to 391 and the column counts to 53, the totals checked for the whole files, so an
// added record changes both places.
const KindCount NestedKinds[] = {
    {"Encumbrance", 0, 0},
    {"Document", 16, 2},
    {"ParcelNeighbours", 0, 0},
    {"OwnerNeighbours", 0, 0},
    {"Documents", 1, 2},
    {"Input_Data/Documents/Document", 0, 0},
    {"Declarant", 51, 0},
    {"DocumentD", 14, 0},
    {"Requests_GZK_Realty", 32, 6},
    {"Applied_Document", 23, 4},
    {"DocumentAct", 10, 0},
    {"InputData/Documents/Document", 8, 0},
    {"Clients", 4, 10},
    {"GroupSnils", 6, 0},
    {"pDocument", 7, 0},
    {"PositionInObject", 7, 6},
    {"Position", 3, 2},
    {"StatementGKN", 25, 4},
    {"Declarant03", 42, 0},
    {"Agent", 14, 0},
    {"DocumentD03", 6, 0},
    {"AttorneyDocument", 14, 0},
    {"Notary", 5, 0},
    {"AppliedDocument", 14, 0},
    {"Flat", 9, 0},
    {"Clients2017", 4, 15},
    {"GroupSnils06", 6, 0},
    {"pDocument06", 7, 0},
    {"PositionInObjectCar", 9, 2},
    {"InputData/Documents/Document06", 13, 0},
    {"DocumentAct02", 8, 0},
    {"Настройки", 11, 0},
    {"Отправка", 22, 0},
};
// Kinds that a field or column may open although the list of record kinds does not hold them; the
// reference test adds them to the allowed names.
const char* const AddressKinds[] = {"Адрес", "Адрес01", "Адрес05", "АдресБезНеформ05"};

// (key, items) runs in table order: the records of one key stand together.
std::vector<std::pair<QString, int>> keyRuns(const QStringList& keys)
{
    // Each key is compared with the last run alone, so a key that comes back later starts a new
    // run: A, A, B, A gives (A,2), (B,1), (A,1). A comparison with the expected runs therefore
    // fails on scattered records even when the totals are right.
    std::vector<std::pair<QString, int>> runs;
    for (const QString& k : keys) {
        if (runs.empty() || runs.back().first != k)
            runs.emplace_back(k, 0);
        ++runs.back().second;
    }
    return runs;
}

TEST(NestedBuiltinTables, EveryLineIsOneRecordOfItsWidth)
{
    // Width is the number of items in a record, and each item is closed by an apostrophe, so it is
    // also the number of apostrophes expected on a line.
    const struct {
        const char* file;
        const ParsedTable& table;
        int width;
        int records;
    } tables[] = {{"fields.txt", fieldTable(), nested::field::Width, 391},
                  {"columns.txt", columnTable(), nested::column::Width, 53},
                  {"lists.txt", listTable(), nested::list::Width, 1582}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file);
        const QByteArray bytes = nestedTableFile(t.file);
        // Stops here on a missing or empty file, since the loop below would otherwise pass with no
        // line checked.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains('\0'));
        for (const QByteArray& line : bytes.split('\n')) {
            // Splitting leaves an empty piece after a final line break; lines that start with #
            // are comments and hold no record.
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // An apostrophe inside an item would shift every later record of the table.
            EXPECT_EQ(line.count('\''), t.width) << line.toStdString();
            // Text after the last apostrophe would belong to no item of this record.
            EXPECT_TRUE(line.endsWith('\'')) << line.toStdString();
            EXPECT_FALSE(QString::fromUtf8(line).contains(u'¶')) << line.toStdString();
        }
        // The parser has to arrive at the same number of records that is written down above; this
        // catches a line lost or added by mistake.
        EXPECT_EQ(t.table.records, t.records);
        EXPECT_TRUE(t.table.whole());
    }
}

TEST(NestedBuiltinTables, RecordsOfEveryKindInTheKindOrder)
{
    const ParsedTable& f = fieldTable();
    const ParsedTable& c = columnTable();
    QStringList keys;
    // Kinds with a count of 0 go into the key list but not into the runs, because a kind without
    // records leaves no trace in a table.
    std::vector<std::pair<QString, int>> fieldRuns, columnRuns;
    for (const KindCount& k : NestedKinds) {
        keys.append(QString::fromUtf8(k.key));
        if (k.fields > 0)
            fieldRuns.emplace_back(QString::fromUtf8(k.key), k.fields);
        if (k.columns > 0)
            columnRuns.emplace_back(QString::fromUtf8(k.key), k.columns);
    }
    // The program gives record kinds and settings tabs by two calls, joined here in the order of
    // NestedKinds. Kinds without any record, such as "Encumbrance", can be checked in this
    // comparison alone.
    EXPECT_EQ(keys, nested::recordKindTable(false).key + nested::recordKindTable(true).key);
    // Kinds without records have none; the settings tabs close the table, "Настройки" first.
    EXPECT_EQ(keyRuns(f.columns[sRM]), fieldRuns);
    EXPECT_EQ(keyRuns(c.columns[sZtM]), columnRuns);

    // Within a kind, the columns of one table stand together.
    QStringList tables;
    // The kind is part of the key because two kinds can share a table id: "Clients/Person" occurs
    // under both "Clients" and "Clients2017".
    for (int i = 0; i < c.records; ++i)
        tables.append(c.columns[sZtM][i] + u' ' + c.columns[sRtM][i]);
    // The counts of one kind add up to its column count in NestedKinds: "Clients2017" has 5 and 10
    // here and 15 there.
    const std::vector<std::pair<QString, int>> perTable = {
        {"Document Document/AppliedFiles", 2},
        {"Documents Documents", 2},
        {"Requests_GZK_Realty Requests_GZK_Realty/ReqДокументы", 2},
        {"Requests_GZK_Realty Requests_GZK_Realty/Current_Changes", 4},
        {"Applied_Document Applied_Document/Images", 2},
        {"Applied_Document Applied_Document/AppliedFiles", 2},
        {"Clients Clients/Person", 5},
        {"Clients Clients/Organization", 5},
        {"PositionInObject PositionInObject/Position/Plans", 2},
        {"PositionInObject PositionInObject/Levels", 4},
        {"Position Position/Plans", 2},
        {"StatementGKN StatementGKN/Declarants", 2},
        {"StatementGKN StatementGKN/AppliedDocuments", 2},
        {"Clients2017 Clients/Person", 5},
        {"Clients2017 Clients/Organization", 10},
        {"PositionInObjectCar PositionInObject/Position/Plans", 2},
    };
    EXPECT_EQ(keyRuns(tables), perTable);
}

TEST(NestedBuiltinTables, FieldKindsAsTheKindsListThem)
{
    const ParsedTable& f = fieldTable();
    std::map<QString, int> kinds;
    // A misspelt kind becomes a key of its own, so it fails the comparison instead of being
    // overlooked.
    for (const QString& k : f.columns[sEM])
        ++kinds[k];
    // These counts add up to the 391 field records. A changed kind moves one from one line to
    // another, and the 16 tables and 27 "Исправить" fields meet further checks below.
    const std::map<QString, int> want = {
        {QString(), 1},
        {QStringLiteral("Текст"), 186},
        {QStringLiteral("ТекстДата"), 30},
        {QStringLiteral("Комбо"), 61},
        {QStringLiteral("ГалочкаДа"), 17},
        {QStringLiteral("ГалочкаНет"), 10},
        {QStringLiteral("Таблица"), 16},
        {QStringLiteral("Разделитель"), 32},
        {QStringLiteral("Исправить"), 27},
        {QStringLiteral("Обзор"), 8},
        {QStringLiteral("Выбор"), 1},
        {QStringLiteral("Пароль"), 2},
    };
    EXPECT_EQ(kinds, want);
    // The one record without a kind is the request's bare caption, its first record.
    const qsizetype bare = f.columns[sEM].indexOf(QString());
    // If no record lacks a kind, the index is -1 and value() gives an empty string, so the check
    // fails without reading outside the list.
    EXPECT_EQ(f.columns[sRM].value(bare), S("Requests_GZK_Realty"));
    // The first record of the request must be the bare one, which ties the caption to the top of
    // its form.
    EXPECT_EQ(f.columns[sRM].indexOf(QStringLiteral("Requests_GZK_Realty")), bare);
    EXPECT_EQ(f.columns[sCM].value(bare), S("! Сведения об отправителе"));
    // Joining the two items checks in one comparison that both are empty.
    EXPECT_EQ(f.columns[sIM].value(bare) + f.columns[iHM].value(bare), QString());
}

TEST(NestedBuiltinTables, IdsAreUniquePerKindIgnoringCase)
{
    const ParsedTable& f = fieldTable();
    QSet<QString> seen;
    // An id may repeat in different kinds but not within one, and ids that differ just in letter
    // case count as equal.
    for (qsizetype i = 0; i < f.columns[sIM].size(); ++i) {
        const QString& id = f.columns[sIM][i];
        if (id.isEmpty())
            continue; // separators and labels without a value
        // The line break keeps kind and id apart. Neither can contain one, as a record is a single
        // line, so two different pairs cannot give the same key.
        const QString key = f.columns[sRM][i] + u'\n' + id.toLower();
        EXPECT_FALSE(seen.contains(key)) << f.columns[sRM][i].toStdString() << " " << id.toStdString();
        seen.insert(key);
    }
    const ParsedTable& c = columnTable();
    // The set is used again for the columns and must not still hold the fields' keys, or a column
    // could clash with a field.
    seen.clear();
    for (qsizetype i = 0; i < c.columns[sItM].size(); ++i) {
        // The key holds the kind but not the table, so two tables of one kind may not share a
        // column id either.
        const QString key = c.columns[sZtM][i] + u'\n' + c.columns[sItM][i].toLower();
        // Fields may lack an id when they are separators or captions; a column may not.
        EXPECT_FALSE(c.columns[sItM][i].isEmpty());
        EXPECT_FALSE(seen.contains(key)) << c.columns[sItM][i].toStdString();
        seen.insert(key);
    }
}

TEST(NestedBuiltinTables, ListsKindsAndTablesThatRecordsNameExist)
{
    const ParsedTable& f = fieldTable();
    const ParsedTable& c = columnTable();
    const ParsedTable& l = listTable();
    const QSet<QString> lists(l.columns[0].cbegin(), l.columns[0].cend());
    // Taken from the record kinds without the settings tabs, so a field that tried to open
    // "Настройки" or "Отправка" would fail.
    const QStringList recordKinds = nested::recordKindTable(false).key;
    QSet<QString> nestedKinds(recordKinds.cbegin(), recordKinds.cend());
    for (const char* a : AddressKinds)
        nestedKinds.insert(QString::fromUtf8(a));

    QSet<QString> tables; // kind + table id of every table field
    for (qsizetype i = 0; i < f.records; ++i) {
        const QString& kind = f.columns[sEM][i];
        const QString& ref = f.columns[idCSM][i];
        const std::string where = (f.columns[sRM][i] + u' ' + f.columns[sIM][i]).toStdString();
        // A combo may do without a list, but a name that is given has to exist.
        if (kind == S("Комбо") && !ref.isEmpty()) {
            EXPECT_TRUE(lists.contains(ref)) << where << " names the list " << ref.toStdString();
        }
        // Here an empty reference fails too, because a nested field needs a kind to open.
        if (kind == S("Исправить")) {
            EXPECT_TRUE(nestedKinds.contains(ref)) << where << " opens " << ref.toStdString();
        }
        // Gathers the tables before the columns are read, as the loop over the columns looks each
        // of its tables up in this set.
        if (kind == S("Таблица"))
            tables.insert(f.columns[sRM][i] + u'\n' + f.columns[sIM][i]);
    }
    // The document kinds take their columns under the common key "Document".
    QSet<QString> tablesWithColumns;
    for (qsizetype i = 0; i < c.records; ++i) {
        // This item decides how the reference beside it is read: with "10" it names a list, with
        // "20" a record kind to open, and when empty it names another column of the same table.
        const QString& editor = c.columns[ICmm][i];
        const QString& ref = c.columns[idCSTM][i];
        const std::string where = c.columns[sItM][i].toStdString();
        const QString table = c.columns[sZtM][i] + u'\n' + c.columns[sRtM][i];
        // A column whose kind or table id is misspelt belongs to nothing and would otherwise go
        // unnoticed.
        EXPECT_TRUE(tables.contains(table)) << where << " belongs to no table field of its kind";
        tablesWithColumns.insert(table);
        if (editor == u"10" && !ref.isEmpty()) {
            EXPECT_TRUE(lists.contains(ref)) << where << " names the list " << ref.toStdString();
        }
        if (editor == u"20") {
            EXPECT_TRUE(nestedKinds.contains(ref)) << where << " opens " << ref.toStdString();
        }
        if (editor.isEmpty() && !ref.isEmpty()) {
            // A hidden column keeps the record that a visible column of its table shows.
            EXPECT_EQ(c.columns[iWtM][i], S("0")) << where;
            // Looks for the first column that has the referenced id and stands in the same kind
            // and table. An equal id in another table does not count. If none fits, the index ends
            // at the number of records.
            qsizetype shown = 0;
            while (
                shown < c.records
                && (c.columns[sItM][shown] != ref || c.columns[sZtM][shown] + u'\n' + c.columns[sRtM][shown] != table))
                ++shown;
            // Has to stop the test here, since the next line would read past the end of the column
            // list.
            ASSERT_LT(shown, c.records) << where << " is shown by no column of its table";
            // The visible partner must itself open a nested record; it shows what the hidden
            // column keeps.
            EXPECT_EQ(c.columns[ICmm][shown], S("20")) << where;
        }
    }
    // The loop showed that each column has a table field; equality adds the other direction, that
    // each table field has at least one column.
    EXPECT_EQ(tablesWithColumns, tables);
}

TEST(NestedBuiltinTables, EveryNestedFieldIsFollowedByItsReadOnlyMirror)
{
    const ParsedTable& f = fieldTable();
    // The mirrors whose id is not the nested field's id followed by "/XMLText".
    const QHash<QString, QString> otherMirrors = {
        {QStringLiteral("Requests_GZK_Realty/Declarant"), QStringLiteral("Requests_GZK_Realty/ReqЗаявительСвед")},
        {QStringLiteral("StatementGKN/Statement/StatementGKU/GKUIS/Flat"),
         QStringLiteral("StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode")},
        {QStringLiteral("МПЗаявительСведXML"), QStringLiteral("МПЗаявительСвед")},
    };
    // Counts the nested fields met, so that the checks in the loop cannot pass just because none
    // was found.
    int nested = 0;
    for (qsizetype i = 0; i < f.records; ++i) {
        if (f.columns[sEM][i] != S("Исправить"))
            continue;
        ++nested;
        const QString& id = f.columns[sIM][i];
        // The mirror is the very next record, so a nested field may not be the last one; stopping
        // here keeps the reads at i + 1 within the table.
        ASSERT_LT(i + 1, f.records) << id.toStdString();
        // Without this check the neighbour could be the first record of the next kind.
        EXPECT_EQ(f.columns[sRM][i + 1], f.columns[sRM][i]) << id.toStdString();
        // An id not listed above gets the default, itself plus "/XMLText". "МПЗаявительСведXML" is
        // listed, so its mirror has to be "МПЗаявительСвед".
        EXPECT_EQ(f.columns[sIM][i + 1], otherMirrors.value(id, id + QStringLiteral("/XMLText")));
        EXPECT_EQ(f.columns[sEM][i + 1], S("Текст")) << id.toStdString();
        EXPECT_EQ(f.columns[redM][i + 1], S("1")) << id.toStdString();
        // The mirror names the nested field in its own reference item, which is the link back from
        // the shown text to the record.
        EXPECT_EQ(f.columns[idCSM][i + 1], id);
    }
    // The same 27 as the count of "Исправить" among the field kinds.
    EXPECT_EQ(nested, 27);
}

TEST(NestedBuiltinTables, SettingsIdsAreTheSettingsKeys)
{
    const ParsedTable& f = fieldTable();
    QStringList settings[2];
    for (qsizetype i = 0; i < f.records; ++i) {
        // 0 and 1 pick the list of the two settings tabs, and -1 passes over the records of the
        // other kinds.
        const int tab = f.columns[sRM][i] == S("Настройки") ? 0 : f.columns[sRM][i] == S("Отправка") ? 1 : -1;
        if (tab >= 0)
            settings[tab].append(f.columns[sIM][i]);
    }
    // Order matters as well as spelling. Where an id serves as a settings key, a renamed one would
    // no longer find the value stored under the old name.
    EXPECT_EQ(settings[0], QStringList({"МПАрхивЗипВЗип", "МПЗаявление", "МПЗаявлениеВерсия", "МПЗаявлениеВАрхив",
                                        "МПЗаявлениеОКУ", "МПЗаявительСведXML", "МПЗаявительСвед", "МПОтправительКод",
                                        "МПОтправительНаим", "NewVersionMsgBox", "ShowOnStart"}));
    // The empty strings are the four records without an id; they are kept in the list so that
    // their places among the fields are checked too.
    EXPECT_EQ(settings[1], QStringList({"МППортал",
                                        "МПТаймаутПортал",
                                        "МПВедрин",
                                        "МПВедринОбновление",
                                        "МПТаймаутСайт",
                                        "МПСертификат",
                                        "МПОбновление",
                                        "",
                                        "МПЛогин",
                                        "МППароль",
                                        "",
                                        "МПРегионПакет",
                                        "МПОКАТОПакет",
                                        "МПОКТМОПакет",
                                        "",
                                        "smtpserver",
                                        "sendusername",
                                        "sendpassword",
                                        "sendfrom",
                                        "sendto",
                                        "",
                                        "ПапкаДоверенныхСертификатов"}));
}

// A few records whose texts and limits are easy to get wrong.
TEST(NestedBuiltinTables, TellingFieldsKeepTheirTextsAndLimits)
{
    const ParsedTable& f = fieldTable();
    // Finds a record by kind and id together, because "GroupSnils/SNILS" stands in two kinds with
    // different values. Nothing found gives -1, written as qsizetype since both returns of the
    // lambda must have one type.
    auto row = [&](const char* kind, const char* id) {
        for (qsizetype i = 0; i < f.records; ++i)
            if (f.columns[sRM][i] == QString::fromUtf8(kind) && f.columns[sIM][i] == QString::fromUtf8(id))
                return i;
        return qsizetype(-1);
    };
    // Texts are compared character by character. The double blank in the caption of the delivery
    // address is part of the expected value, so tidying the table would fail here.
    const struct {
        const char* kind;
        const char* id;
        // Picks the item of the record to compare, by one of the field constants, so one table of
        // cases can check captions, limits, kinds and references alike.
        int item;
        const char* value;
    } cases[] = {
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Organization_RR/KPP_RR", kolSimvM, "9="},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Organization_RR/OGRN_RR", kolSimvM, "13="},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Address", sCM,
         "Адрес доставки (почтовый адрес или адрес  электронной почты)"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqЗаявительСвед", shm,
         "(обязательно заполняется, чтобы заполнить по умолчанию, нажмите кнопку \"Рассчитать / заполнить (F9)\")"},
        {"Notary", "Notary/Not1:INN", kolSimvM, "10"},
        {"GroupSnils", "GroupSnils/SNILS", sOkrM, "-1"},
        {"GroupSnils06", "GroupSnils/SNILS", sOkrM, ""},
        {"Настройки", "ShowOnStart", sCM, "Показывать окно \"Знаете ли Вы, что…\" при запуске"},
        {"Отправка", "МППароль", sEM, "Пароль"},
        {"Отправка", "МПСертификат", sEM, "Выбор"},
        {"Отправка", "МПРегионПакет", idCSM, "dRegionsRF"},
        {"Отправка", "smtpserver", shm, "(адрес или адрес:порт; только с шифрованием STARTTLS)"},
        {"Отправка", "sendpassword", sEM, "Пароль"},
        {"Отправка", "ПапкаДоверенныхСертификатов", sEM, "Обзор"},
        {"Отправка", "ПапкаДоверенныхСертификатов", redM, "5"},
        {"Declarant03", "Declarant/GKN1:Person/Person2:Document", sFiltrM, "008001"},
        {"DocumentAct02", "Document/Doc1:AppliedFile/@Name", redM, "pxz"},
    };
    for (const auto& c : cases) {
        const qsizetype i = row(c.kind, c.id);
        // Must come before the read below, as -1 is no valid index.
        ASSERT_GE(i, 0) << c.kind << " " << c.id;
        EXPECT_EQ(f.columns[c.item][i], QString::fromUtf8(c.value)) << c.kind << " " << c.id;
    }
    // The two consents that start checked are read-only; every change kind of "Flat" starts checked.
    for (const char* id : {"StatementGKN/Consent/ProcessingPersonalData/XMLTextNode",
                           "StatementGKN/Consent/ConfirmationReliability/XMLTextNode"}) {
        const qsizetype i = row("StatementGKN", id);
        ASSERT_GE(i, 0) << id;
        // Kind and read-only mark are checked in one string: "ГалочкаДа" followed by "1".
        EXPECT_EQ(f.columns[sEM][i] + f.columns[redM][i], S("ГалочкаДа1")) << id;
    }
    for (qsizetype i = 0; i < f.records; ++i) {
        // If "Flat" lost its records, nothing would be compared here; its count of 9 in
        // NestedKinds covers that.
        if (f.columns[sRM][i] == u"Flat") {
            EXPECT_EQ(f.columns[sEM][i], S("ГалочкаДа")) << f.columns[sIM][i].toStdString();
        }
    }
}

// What a caption or a hint tells the user to press is a button of the editor's toolbar, and the
// authority is spelt as everywhere else.
TEST(NestedBuiltinTables, TextsNameTheToolbarsButtonsAndSpellTheAuthority)
{
    // Button names are taken from the tooltips, so renaming a button makes the texts that still
    // use its old name fail.
    QSet<QString> buttons;
    for (const nested::ToolbarButton& b : nested::toolbarButtons())
        buttons.insert(QString::fromUtf16(b.toolTip));
    // The ending after "кнопк" is left open for the grammatical cases, and the quoted name is
    // captured. Without the Unicode option \w would stand for Latin letters and digits alone, so
    // "кнопку" would not match. From «нажмите кнопку "Рассчитать / заполнить (F9)"» it takes the
    // part inside the quotes, which must equal a tooltip.
    const QRegularExpression pressed(QStringLiteral("кнопк\\w* \"([^\"]+)\""),
                                     QRegularExpression::UseUnicodePropertiesOption);
    // Ignores letter case so as to find each spelling, and the comparison below then accepts just
    // one. The pattern covers the stem, so inflected forms such as "Росреестра" pass.
    const QRegularExpression authority(QStringLiteral("росреестр"), QRegularExpression::CaseInsensitiveOption);
    const ParsedTable& f = fieldTable();
    for (qsizetype i = 0; i < f.records; ++i)
        for (const int item : {sCM, shm}) {
            const QString& text = f.columns[item][i];
            const std::string where = f.columns[sRM][i].toStdString() + " " + f.columns[sIM][i].toStdString();
            // A text may name several buttons, and each is checked; a text that names none adds no
            // check.
            for (const QRegularExpressionMatch& m : pressed.globalMatch(text))
                EXPECT_TRUE(buttons.contains(m.captured(1))) << where << ": " << m.captured(1).toStdString();
            for (const QRegularExpressionMatch& m : authority.globalMatch(text))
                EXPECT_EQ(m.captured(), S("Росреестр")) << where << ": " << text.toStdString();
        }
}

TEST(NestedBuiltinTables, ListsStandTogetherWithUniqueCodesAndTexts)
{
    const ParsedTable& l = listTable();
    // The lists in table order with the rows shipped: every row of the short lists, the drawn
    // classifiers whole, and groups "008" and "555" of the act's edition of the documents.
    const std::vector<std::pair<QString, int>> want = {
        {"dApplied_file_kind", 2},
        {"dVibrat", 1},
        {"dAllDocuments", 298},
        {"sFamilyStatus", 2},
        {"sIsUnderAge", 2},
        {"sSex", 2},
        {"dOPF", 40},
        {"dApplied_file_kindReq", 4},
        {"dCurrentChanges", 37},
        {"Sdostavka", 3},
        {"sRecipient", 2},
        {"dMethodAccordance", 2},
        {"dAllDocumentsAct", 36},
        {"dRegionsRF", 87},
        {"dClient", 3},
        {"dType_Storey", 17},
        {"dAllDocuments05", 422},
        {"dVibratJPG", 1},
        {"dTypeGKN", 4},
        {"dBasic", 5},
        {"dTypeDelivery", 5},
        {"dTypeCopy", 4},
        {"dDeclarantKind", 32},
        {"dGovernanceCode", 19},
        {"dAgentKind", 6},
        {"dAllDocuments06", 546},
    };
    EXPECT_EQ(keyRuns(l.columns[0]), want); // contiguous: no name comes back after another list

    // Holds list name and code together, since a code may recur in another list: "555002000000"
    // stands in three of those checked below.
    QSet<QString> codes;
    QHash<QString, QStringList> sharedTexts; // list + text -> codes, where a text repeats in a short list
    QHash<QString, QString> firstCode;
    for (qsizetype i = 0; i < l.records; ++i) {
        const QString& name = l.columns[0][i];
        const QString& code = l.columns[1][i];
        const QString& text = l.columns[2][i];
        // A blank code or text would give a row that cannot be told apart or read in a combo.
        EXPECT_FALSE(code.trimmed().isEmpty() || text.trimmed().isEmpty()) << name.toStdString() << " row " << i;
        // The fourth item is empty in all the lists shipped.
        EXPECT_EQ(l.columns[3][i], QString()) << name.toStdString() << " " << code.toStdString();
        EXPECT_FALSE(codes.contains(name + u'\n' + code)) << name.toStdString() << " " << code.toStdString();
        codes.insert(name + u'\n' + code);
        // Stands after the check of the codes, so the exempt lists still need unique codes. The
        // match on part of the name also covers the Act, 05 and 06 editions of the documents.
        if (name.contains(u"dAllDocuments") || name == u"dRegionsRF")
            continue; // the published classifiers repeat generic texts under their headings
        const QString key = name + u'\n' + text;
        // The first row with a text is remembered; a later row with the same text records the
        // first code and its own, in that order.
        if (firstCode.contains(key))
            sharedTexts[key] = QStringList{firstCode[key], code};
        else
            firstCode.insert(key, code);
    }
    // A combo that shows texts must keep the chosen row's code for these two.
    const QHash<QString, QStringList> wantShared = {
        {QStringLiteral("dOPF\nКрестьянские (фермерские) хозяйства"), {"809000000053", "809000000095"}}};
    // Holds in both directions: a new repeated text fails, and so does the loss of the known one,
    // in which case the exception above should go as well.
    EXPECT_EQ(sharedTexts, wantShared);
}

TEST(NestedBuiltinTables, TellingListRowsKeepTheirOrderAndLetters)
{
    const ParsedTable& l = listTable();
    // The list name is needed beside the code, as lists share codes. "(none)" makes a missing row
    // stand out in the failure message, where an empty string could be taken for an empty text.
    auto text = [&](const char* list, const char* code) {
        for (qsizetype i = 0; i < l.records; ++i)
            if (l.columns[0][i] == QString::fromUtf8(list) && l.columns[1][i] == QString::fromUtf8(code))
                return l.columns[2][i];
        return QStringLiteral("(none)");
    };
    // The same code is spelt with "е" in one list and with "ё" in two others, so the letters
    // belong to the list and must not be evened out. The double blank in the "LinkEmail" text is
    // expected as well.
    const struct {
        const char* list;
        const char* code;
        const char* text;
    } cases[] = {
        {"dVibrat", "1", "Выбрать файл…"},
        {"dBasic", "FZ189",
         "статьи 16 Федерального закона от 29 декабря 2004 г. N 189-ФЗ \"О введении в действие "
         "Жилищного кодекса Российской Федерации\""},
        {"dTypeDelivery", "LinkEmail",
         "Посредством отправления ссылки на электронный документ, размещенный на  "
         "официальном сайте Росреестра в информационно-телекоммуникационной сети "
         "\"Интернет\" по адресу электронной почты"},
        {"dAllDocuments", "555002000000", "Платежное поручение"},
        {"dAllDocumentsAct", "555002000000", "Платёжное поручение"},
        {"dAllDocuments06", "555002000000", "Платёжное поручение"},
        {"dRegionsRF", "01", "Республика Адыгея (Адыгея)"},
        {"dRegionsRF", "99", "Значение отсутствует"},
        {"dAllDocuments06", "558700000000", "УВЕДОМЛЕНИЯ ЕГРН"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.list, c.code), QString::fromUtf8(c.text)) << c.list << " " << c.code;
    // "dType_Storey" is offered in its own order, not in code order.
    const qsizetype storey = l.columns[0].indexOf(QStringLiteral("dType_Storey"));
    // The rows below are read from this position on, so a missing list has to stop the test.
    ASSERT_GE(storey, 0);
    // Three codes from the start of the list are enough to show the order: 17 stands before 10,
    // which sorting by code would turn round.
    EXPECT_EQ(l.columns[1].mid(storey, 3), QStringList({"17", "10", "13"}));
    // Code 17, offered first, is the entry for a value that is absent.
    EXPECT_EQ(l.columns[2].value(storey), S("Значение отсутствует"));
}

} // namespace
