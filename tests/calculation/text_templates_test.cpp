// The text templates of the conclusions: the tag utilities, reading a template file and the
// expansion of tags, row parts and blocks over a project of version 03.

#include "calculation/text_templates.h"
#include "calculation_fixture.h"

#include "platform/text_codec.h"

using namespace kvx;
using calculation::ApplyTextTemplate;

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The message itself begins with a space, so text that ends in a space before the bad bracket
// shows two: "x [a" gives "x " and then this.
const QString BracketError = S(" Неверное количество открывающих \"[\" и закрывающих \"]\" скобок. Проверьте шаблон.");

// The gap at copy 2 separates order from number: the second added copy of "Характеристики" is
// number 3, and it pairs with copy 2 of "Части". Pairing by equal numbers would leave 3 without a
// partner and fail the block cases.
struct Templates : test::ProjectTest {
    // "Характеристики" with the copies 1 and 3 (copy 2 deleted), "Части" with 1 and 2, the
    // title's cadastral number; the parts tables of the two parts copies.
    void SetUp() override
    {
        open(3);
        addCopy(S("Характеристики"), 1);
        addCopy(S("Характеристики"), 2);
        addCopy(S("Характеристики"), 3);
        // The deleted copy still gets its number ending in 102 below, so a block that read deleted
        // copies would show it.
        removeCopy(S("Характеристики"), 2);
        addCopy(S("Части"), 1);
        addCopy(S("Части"), 2);
        // With no copy of "Исходные" left, a tag of its fields has to give the "не добавлен ни
        // один раздел" message in the top-level cases.
        removeCopy(S("Исходные"), 1);
        set(S("ХКадНомер"), S("77:01:0001001:101"), 1);
        set(S("ХКадНомер"), S("77:01:0001001:102"), 2);
        set(S("ХКадНомер"), S("77:01:0001001:103"), 3);
        set(S("ТЛКадНомер"), S("77:01:0001001:1"));
        parts({{"1", "12,5"}, {"2", "7"}}, 1);
        parts({{"1", "20"}}, 2);
    }
    // Rewrites the table of one copy whole: the row count is set first, then the two columns by
    // key, so a test can call it again with other rows.
    void parts(const QList<std::pair<const char*, const char*>>& rows, int copy)
    {
        document::FlexGrid& g = grid(S("ОбразЧастиБ"), copy);
        // Row 0 is not a data row, so the grid needs one row more than there are values: two parts
        // make three rows, filled at 1 and 2.
        g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            g.setTextMatrix(r + 1, col(S("ОбразЧастиБ"), S("ЧастиБО")), S(rows[r].first));
            g.setTextMatrix(r + 1, col(S("ОбразЧастиБ"), S("ЧастиБП")), S(rows[r].second));
        }
    }
    struct Case {
        const char* templ;
        QString expected;
    };
    // EXPECT lets the remaining templates run after a mismatch, and the printed template tells
    // which one failed. The cases of one call all read the same document state.
    void expand(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(ApplyTextTemplate(doc(), S(c.templ)), c.expected) << c.templ;
    }
};

TEST(TemplateTags, BracketsAndFormulaSymbols)
{
    using namespace calculation;
    EXPECT_EQ(СкобкиДобавить(QString()), "<>");
    EXPECT_EQ(СкобкиДобавить(S("ЗИ")), S("<ЗИ>"));
    // One outer pair goes, and just when both ends are there: "<<ЗИ>>" loses one layer, while
    // "<ЗИ", "ЗИ>" and the single "<", which cannot be both ends, stay as they are.
    const std::pair<const char*, const char*> stripped[] = {{"<>", ""}, {"<<ЗИ>>", "<ЗИ>"}, {"<ЗИ", "<ЗИ"},
                                                            {"<", "<"}, {"ЗИ>", "ЗИ>"},     {"<a>", "a"}};
    for (const auto& [in, out] : stripped)
        EXPECT_EQ(СкобкиУбрать(S(in)), S(out)) << in;
    // A space before the tag and a line end right after it are tolerated, but not a line end
    // before it or a space between the tag and the line end.
    const std::pair<const char*, bool> tags[] = {{"<ЗИ>", true},   {" <ЗИ>\r\n", true},  {"\r\n <ЗИ>", false},
                                                 {"<З\tИ>", true}, {"<ЗИ> \r\n", false}, {"<", false},
                                                 {"ЗИ", false}};
    for (const auto& [in, out] : tags)
        EXPECT_EQ(ЕстьСкобки(S(in)), out) << in;
    QString formula = S("S<2> = <pi> r<2>, <PI>, <ЗИ>, <summa><delta>");
    // Digits and the lower-case symbol names change to braces. The match minds case, so "<PI>"
    // keeps its angle brackets, as the field tag "<ЗИ>" does.
    EXPECT_EQ(ConvertTemplateTags(formula), S("S{2} = {pi} r{2}, <PI>, <ЗИ>, {summa}{delta}"));
    // The argument is changed in place as well as returned, so a caller that still needs the
    // unconverted text has to keep a copy.
    EXPECT_EQ(formula, S("S{2} = {pi} r{2}, <PI>, <ЗИ>, {summa}{delta}"));
}

TEST(TemplateFiles, DecodedFromEitherCodePageWithCrLfLineEnds)
{
    const QString text = S("Шаблон\r\n\r\nВторой <ЗИ>");
    // The same text is tried in both encodings: the decoder gets bare bytes and has to tell them
    // apart itself.
    const QByteArray ansi = platform::TextCodec::encode(text);
    EXPECT_EQ(calculation::decodeTemplateFile(ansi), text);
    EXPECT_EQ(calculation::decodeTemplateFile(text.toUtf8()), text);
    // The byte order mark is dropped and each bare LF becomes CR LF.
    EXPECT_EQ(calculation::decodeTemplateFile("\xEF\xBB\xBF" + S("Шаблон\n\nВторой <ЗИ>").toUtf8()), text);
    // Two lone CRs count as two line ends, so the empty line between the paragraphs survives.
    EXPECT_EQ(calculation::decodeTemplateFile(platform::TextCodec::encode(S("Шаблон\r\rВторой <ЗИ>"))), text);
    // An LF that already follows a CR is not expanded again, which would give "\r\r\n".
    EXPECT_EQ(calculation::decodeTemplateFile("a\nb\r\n"), S("a\r\nb\r\n"));
}

TEST_F(Templates, TheWorkedExamplesAndTheTopLevel)
{
    // In the first case the block is written twice. Copy 1 of "Характеристики" takes copy 1 of
    // "Части", whose two rows give "1: 12,5 м2; 2: 7 м2; "; copy 3 takes copy 2 with its single
    // row. A column tag outside braces reads the first row, so "[<ЧастиБП>;]" gives "12,5;20;". A
    // block without a tag, such as "[-]", is written once.
    expand({
        // Blocks over the copies, paired by their order among the added copies.
        {"Помещения: [<ХКадНомер> ({<ЧастиБО>: <ЧастиБП> м2; }) ]",
         S("Помещения: 77:01:0001001:101 (1: 12,5 м2; 2: 7 м2; ) 77:01:0001001:103 (1: 20 м2; ) ")},
        {"[<ХКадНомер> - <ТЛКадНомер>; ]",
         S("77:01:0001001:101 - 77:01:0001001:1; 77:01:0001001:103 - 77:01:0001001:1; ")},
        // Row parts over the first added copy's table, column tags over its first row.
        {"{<ЧастиБО> - <ЧастиБП>; }", S("1 - 12,5; 2 - 7; ")},
        {"<ЧастиБП> м2", S("12,5 м2")},
        {"{<ЧастиБО><Нет>;}", S("1<Нет не найдена>;2<Нет не найдена>;")},
        // The first table has no copy: the later one's grid, read at each tag's own column.
        {"{<ИДокНаим>/<ЧастиБО>;}", S("1/1;2/2;")},
        {"{<ЧастиБО>=<ИДокНаим>;}", S("1=;2=;")}, // a column of another table
        {"{<ЧастиБО>", S("1")},                   // no "}": the "{" dropped
        {"{<Нет>}", S("Раздел \"\" с таблицей не добавлен")},
        // Tags: trailing digits cut, fields without regard to case, columns exactly.
        {"<ХКадНомер1> <хкадномер2> <ТЛКадНомер>", S("77:01:0001001:101 77:01:0001001:101 77:01:0001001:1")},
        {"<частиБП>", S("<частиБП метка не найдена>")},
        {"x <Нет> <Нет", S("x <Нет метка не найдена> <Нет метка не найдена>")},
        {"a ] b]>}", S("a  b>}")},
        {"<ИДокНаим>", S("Ни один раздел с меткой <ИДокНаим> не включен.")},
        {"<ИДДокументы>", S("не добавлен ни один раздел \"Исходные\" с меткой <ИДДокументы>")},
        // Brackets.
        {"x [a", S("x ") + BracketError},
        {"x [a] b [c]", S("x a b c")},
        {"[a [b] c]", S("a b c")},
        {"[a [b [c] d] e]", S("a ") + BracketError + S(" e")}, // one nested level is matched
        {"[a] ]x[", S("a x") + BracketError},
        // Tokens inside blocks.
        {"[#ХКадНомер#, ]", S("77:01:0001001:101, 77:01:0001001:103, ")},
        {"[<ЧастиБП>;]", S("12,5;20;")},
        {"[<ХКадНомер> [<ТЛКадНомер>] ]", S("77:01:0001001:101 77:01:0001001:1 77:01:0001001:103 77:01:0001001:1 ")},
        {"[#Нет#]", S("<Нет метка таблицы не найдена>")},
        {"[a#b] [<ХКадНомер>#x;]", S("a#b 77:01:0001001:101#x;77:01:0001001:103#x;")},
        {"[<Нет>] [-]", S("<Нет метка не найдена> -")},
    });
}

TEST_F(Templates, CopiesPairedByOrderAndSectionsWithoutCopies)
{
    // Three copies now face two of "Части". The third has no partner, so its column tag comes out
    // empty, as in "103//", and the text around it stays. A block with table tags alone repeats
    // twice, once for each copy of "Части".
    addCopy(S("Характеристики"), 2);
    set(S("ХКадНомер"), S("77:01:0001001:102"), 2);
    parts({{"1", "12,5"}, {"", ""}}, 1); // an empty last row is written too
    // In "1,,|1,|" the second comma comes from the empty row of copy 1; copy 2 still has its
    // single row from SetUp.
    expand({
        {"[<ХКадНомер>/<ЧастиБО>/<ТЛКадНомер>;]", S("77:01:0001001:101/1/77:01:0001001:1;77:01:0001001:102/1/"
                                                    "77:01:0001001:1;77:01:0001001:103//77:01:0001001:1;")},
        {"[{<ЧастиБО>,}|]", S("1,,|1,|")},
    });

    // Both sections lose their copies while the title keeps its own, which the cases with its
    // number rely on.
    for (const char* key : {"Характеристики", "Части"})
        for (int copy : {1, 2, 3})
            removeCopy(S(key), copy);
    // The message depends on where the tag stands: <ЧастиБО> alone, in braces, in a block and in
    // braces within a block gives four different texts. Beside <ТЛКадНомер>, the token #ХКадНомер#
    // is reported once, because the title's copy makes the block run; alone it gives no repetition
    // and so an empty result.
    expand({
        {"<ХКадНомер>", S("не добавлен ни один раздел \"Характеристики\" с меткой <ХКадНомер>")},
        {"<ЧастиБО>", S("Ни один раздел с меткой <ЧастиБО> не включен.")},
        {"{<ЧастиБО>; }", S("Раздел \"Части\" с таблицей не добавлен")},
        {"[<ХКадНомер>]", S("не добавлен ни один раздел \"Характеристики\" с меткой <ХКадНомер>")},
        {"[{<ЧастиБО>}]", S("Метки для таблицы неверны")},
        {"[<ЧастиБО>]", S("Ни один раздел с меткой таблицы <ЧастиБО> не включен.")},
        {"[<ТЛКадНомер> #ХКадНомер#]", S("77:01:0001001:1 Раздел \"Характеристики\" не добавлен.")},
        {"[#ХКадНомер#]", QString()}, // no repetition at all
    });
}

TEST_F(Templates, ValuesByFieldKind)
{
    doc().Элемент(code(S("КИДатаИсп"))).setText(S("05.03.2024"));
    set(S("XMLПодписьВключать"), S("0"));
    set(S("КИВыбрать"), S("Иванов"));
    set(S("КИФИО"), S("Иванов И. И."));
    // Values come out as stored: "0" stays "0" and is not turned into a word. The last two fields
    // are given no value here and yield empty text instead of a message, so the line ends in two
    // bars.
    expand({
        {"<КИДатаИсп>|<XMLПодписьВключать>|<КИВыбрать>|<КИФИО>|<XMLДопФайлы>|<ТЛКИР>",
         S("05.03.2024|0|Иванов|Иванов И. И.||")},
    });
}

} // namespace
