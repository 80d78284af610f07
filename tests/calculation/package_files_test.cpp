// The ZIP package's file list: its rows, the sources of each generation, the stored records
// and the question before a filled list.

#include "calculation_fixture.h"

#include "calculation/package_files.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"

using namespace kvx;
using platform::Answer;

namespace {

const QString Files = QStringLiteral("XMLДопФайлы");
const QString ActFiles = QStringLiteral("XMLДопФайлыАкт");
const QString Appendix = QStringLiteral("СДПриложения");
// Tests compare the shown prompts with this text as a whole, so a changed word or punctuation mark
// in the program's question has to be repeated here.
const QString Question = QStringLiteral("Таблица файлов, вложенных в ZIP-архив, не пуста. Очистить таблицу? - \"Да\", "
                                        "добавить новые строки - \"Нет\", отменить расчет - \"Отмена\".");

// The case tables keep their texts as plain char pointers, and this decodes them as UTF-8 so that
// Cyrillic names compare correctly with the grid's texts.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
QStringList u8s(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << u8(s);
    return out;
}

// "~" stands for the program folder's raster folder.
QString rasters(QString s)
{
    // Every "~" in the text is replaced, not just a leading one, so an expected name cannot
    // contain a literal tilde. The parameter is taken by value, which keeps the caller's string
    // unchanged.
    return s.replace(u'~', platform::ProgramFolder::path() + QStringLiteral("/Растры/"));
}
// Entries without "~" pass through unchanged, so absolute paths, relative paths and raster names
// can be mixed in one expected list.
QStringList rasters(const QStringList& l)
{
    QStringList out;
    for (const QString& s : l)
        out << rasters(s);
    return out;
}

// Null removes the key instead of storing an empty text. A case can therefore run with the setting
// absent, which is a different state from a stored "0".
void setZipInZip(const char* value)
{
    if (value)
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      QStringLiteral("МПАрхивЗипВЗип"), u8(value));
    else
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                        QStringLiteral("МПАрхивЗипВЗип"));
}

class PackageFiles : public test::CalculationTest {
protected:
    // The setting is saved through the settings store and not in the document, so starting a new
    // document does not reset it. Removing it here keeps one test's value from reaching the next.
    void TearDown() override
    {
        setZipInZip(nullptr);
        test::CalculationTest::TearDown();
    }
    // Rows of the plan's list as "column 1|column 2".
    QStringList listed(const QString& table = Files, int copy = 1)
    {
        const document::FlexGrid& g = grid(table, copy);
        QStringList out;
        // Row 0 is skipped because the list's own rows start at 1. The plan's list has a second
        // text column and gives "name|purpose", while the act's list has only columns 0 and 1 and
        // gives the bare name.
        for (int r = 1; r < g.rows(); ++r)
            out << (g.cols() > 2 ? g.textMatrix(r, 1) + u'|' + g.textMatrix(r, 2) : g.textMatrix(r, 1));
        return out;
    }
    // A row of `table` whose column `column` holds the text.
    static QStringList cellRow(const QString& table, const QString& column, const QString& text)
    {
        // The first element stands for column 1, so a row of N elements ends exactly at column N:
        // for column 5 it holds four empty cells and then the text. The lower bound of one keeps
        // last() valid.
        QStringList row(std::max(1, col(table, column)));
        row.last() = text;
        return row;
    }
    void setAppendix(const QStringList& cells)
    {
        // The section is added before its table is filled, so a test calls this once after start()
        // and does not add the section itself.
        addCopy(QStringLiteral("Приложение"));
        QList<QStringList> rows;
        for (const QString& cell : cells)
            rows << cellRow(Appendix, QStringLiteral("СДокФайл"), cell);
        setRows(Appendix, rows);
    }
};

// Each case builds a new document, runs the list's calculation and checks five things: the
// question, the rows, their order, the numbering and the modified mark.
TEST_F(PackageFiles, RowsAreCompletedListedOnceAndNumbered)
{
    const QString P = QStringLiteral("|техническому плану");
    const QString S = QStringLiteral("|заявлению");
    struct Case {
        const char* what;
        // Each inner list is one row from column 1 on: the file name, then the text saying what
        // the file belongs to.
        QList<QStringList> kept; // rows already in the list
        Answer answer;           // None: no question expected
        QStringList cells;       // appendix file cells
        // Null leaves the setting absent, "0" turns it off, and both "True" and "1" turn it on.
        const char* zipInZip;
        QString statement; // the statement record
        QStringList expected;
    };
    const QString scan = u8("<Requests_GZK_Realty><ReqОбраз>scan.pdf</ReqОбраз></Requests_GZK_Realty>");
    // In the first case eight cells give six rows. The second "plan.pdf" is a duplicate, "-" and "
    // | " hold no name, and " a.pdf | b.pdf " splits at the bar into two trimmed names. "Plan.pdf"
    // stays because it differs in case, and names with a folder part are not moved to the raster
    // folder.
    const Case cases[] = {
        {"a blank list is filled without a question; bare names go to the raster folder; names compare exactly",
         {},
         Answer::None,
         u8s({"plan.pdf", "plan.pdf", "Plan.pdf", "D:\\Work\\plan.pdf", "docs/plan.pdf", "-", " a.pdf | b.pdf ",
              " | "}),
         nullptr,
         {},
         rasters(QStringList{"~plan.pdf" + P, "~Plan.pdf" + P, "D:\\Work\\plan.pdf" + P, "docs/plan.pdf" + P,
                             "~a.pdf" + P, "~b.pdf" + P})},
        {"a dash alone in column 1 asks nothing and stays; the names go below it",
         {{"-", ""}},
         Answer::None,
         u8s({"a.pdf"}),
         nullptr,
         {},
         rasters(QStringList{"-|", "~a.pdf" + P})},
        {"Нет keeps the rows; a kept name is not listed again, a dash in column 2 is not a blank row",
         {{rasters("~a.pdf"), "техническому плану"}, {"", "-"}},
         Answer::No,
         u8s({"a.pdf", "b.pdf"}),
         nullptr,
         {},
         rasters(QStringList{"~a.pdf" + P, "|-", "~b.pdf" + P})},
        {"Да empties the list and refills its blank row",
         {{"old.pdf", "техническому плану"}, {"older.pdf", ""}},
         Answer::Yes,
         u8s({"a.pdf"}),
         nullptr,
         {},
         rasters(QStringList{"~a.pdf" + P})},
        {"setting off: a statement file already listed for the plan is not listed again",
         {},
         Answer::None,
         u8s({"scan.pdf"}),
         "0",
         scan,
         rasters(QStringList{"~scan.pdf" + P})},
        {"setting on: the statement's copy of a plan file is listed for the statement",
         {},
         Answer::None,
         u8s({"scan.pdf"}),
         "True",
         scan,
         rasters(QStringList{"~scan.pdf" + P, "~scan.pdf" + S})},
        {"setting on: a kept statement row keeps the statement file from a second row",
         {{rasters("~scan.pdf"), "заявлению"}},
         Answer::No,
         {},
         "1",
         scan,
         rasters(QStringList{"~scan.pdf" + S})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(6);
        setZipInZip(c.zipInZip);
        setRows(Files, c.kept);
        setAppendix(c.cells);
        if (!c.statement.isEmpty())
            set(QStringLiteral("XMLЗаявлениеXML"), c.statement);
        // Filling the tables is preparation, so the mark is cleared here and the check at the end
        // of the loop sees only what the calculation did.
        doc().setModified(false);
        // The answer has to be queued before the run because the question comes up inside
        // calculateOn(). Cases with None queue nothing.
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        calculateOn(Files);
        EXPECT_EQ(shown(), c.answer == Answer::None ? QStringList() : QStringList{Question});
        EXPECT_EQ(listed(), c.expected);
        // Column 0 must run from 1 without gaps over kept and added rows together, so the numbers
        // come from the expected row count.
        QStringList numbers;
        for (int i = 1; i <= c.expected.size(); ++i)
            numbers << QString::number(i);
        EXPECT_EQ(columnTexts(Files, 0), numbers);
        // The mark is expected even in the last case, where the single kept row stays and no row
        // is added.
        EXPECT_TRUE(doc().modified());
    }
}

// The steps share one document and each starts from the list the previous one left, so their order
// matters: fill, cancel, keep, clear.
TEST_F(PackageFiles, F9AsTheUserSeesItAndEachAnswer)
{
    start(6);
    setAppendix(u8s({"a.pdf"}));
    calculateOn(Files);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(listed(), rasters(QStringList{u8("~a.pdf|техническому плану")}));
    EXPECT_EQ(window.captions, 1);
    EXPECT_EQ(hidden, 3); // before the dispatch, before the gathering, at the common end

    // Отмена: nothing changes, the modified mark included, and the common end is skipped.
    grid(Files).setTextMatrix(1, 2, QStringLiteral("заявлению"));
    // Cleared after the row was edited by hand. That edit also makes the row differ from what a
    // refill would write, so an untouched list can be told from a rebuilt one.
    doc().setModified(false);
    test::prompts().answer(Answer::Cancel);
    calculateOn(Files);
    EXPECT_EQ(shown(), QStringList{Question});
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(listed(), rasters(QStringList{u8("~a.pdf|заявлению")}));
    EXPECT_FALSE(doc().modified());
    // The count goes on from 3: a cancelled run hides the editors once, before the dispatch, and
    // returns without the two later calls.
    EXPECT_EQ(hidden, 4);

    // Нет: the row kept for the statement does not stop the plan's copy of the file.
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    calculateOn(Files);
    // Two rows are duplicates here only if both the path and the text in column 2 agree, so the
    // same file appears once for the statement and once for the plan.
    EXPECT_EQ(listed(), rasters(QStringList{u8("~a.pdf|заявлению"), u8("~a.pdf|техническому плану")}));
    EXPECT_TRUE(doc().modified());

    // Да: the list as the project names it.
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    calculateOn(Files);
    EXPECT_EQ(listed(), rasters(QStringList{u8("~a.pdf|техническому плану")}));
}

// These checks call the record readers directly, without a document or grid, so each stored form
// can be tried as a short text.
TEST_F(PackageFiles, StoredRecordsOfEachKind)
{
    struct Case {
        const char* what;
        const char* text;
        // Passed on as the second argument. When true, a position record is read by its plans;
        // when false, the same kind of record is searched for attached files.
        bool positions;
        QStringList expected;
    };
    // The record holds a single position and two levels at once, so the names returned show which
    // branch was read. %1 takes the check box text. The plan without a name and the one with an
    // empty name must give no entry.
    const char* floors = "<PositionInObject><XMLTextNode>%1</XMLTextNode>"
                         "<Position><Plans><Plan Name=\"one.pdf\"/></Plans></Position>"
                         "<Levels><Level><Position><Plans><Plan Name=\"l1.pdf\"/><Plan/><Plan Name=\"\"/>"
                         "</Plans></Position></Level><Level><Position><Plans><Plan Name=\"l2.pdf\"/></Plans>"
                         "</Position></Level></Levels></PositionInObject>";
    const Case cases[] = {
        {"no floors: the single position's plans", "Истина", true, u8s({"one.pdf"})},
        {"floors: every level's plans", "false", true, u8s({"l1.pdf", "l2.pdf"})},
        {"any other text counts as floors", "0", true, u8s({"l1.pdf", "l2.pdf"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calculation::fragmentFileNames(u8(floors).arg(u8(c.text)), c.positions), c.expected);
    }
    // The <ENTER> markers have no closing tags, so such a record becomes well-formed only once
    // they are taken out. The file elements keep their document order although their tag names
    // differ: "b.pdf" comes before "a.pdf". Unreadable or refused text gives an empty list.
    const Case records[] = {
        {"a position record without its check box gives nothing",
         "<PositionInObject><Position><Plans><Plan Name=\"p.pdf\"/></Plans></Position></PositionInObject>",
         true,
         {}},
        {"in the first generation a position record is searched for attached files",
         "<PositionInObject><XMLTextNode>1</XMLTextNode><AppliedFile Name=\"x.pdf\"/></PositionInObject>", false,
         u8s({"x.pdf"})},
        {"a document's files in document order, line breaks stored as markers",
         "<Document><ENTER><AppliedFilePDF Name=\"b.pdf\"/><ENTER><AppliedFile "
         "Name=\"a.pdf\"/><AppliedFile/></Document>",
         true, u8s({"b.pdf", "a.pdf"})},
        {"a text that is not XML", "plan.pdf <Document", true, {}},
        {"a declared entity is refused",
         "<!DOCTYPE d [<!ENTITY e \"x.pdf\">]><d><AppliedFile Name=\"&e;\"/></d>",
         true,
         {}},
    };
    for (const Case& c : records) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calculation::fragmentFileNames(u8(c.text), c.positions), c.expected);
    }

    // The statements: the earlier one by its own elements, the later one with its prefixes
    // undeclared as stored.
    EXPECT_EQ(calculation::statementFileNames(
                  u8("<Requests_GZK_Realty><AppliedFile name=\"n.pdf\"/><AppliedFile Name=\"N.pdf\"/>"
                     "<Image Name=\"img.jpg\"/><ReqОбраз>plan.pdf</ReqОбраз><ReqОбраз/></Requests_GZK_Realty>")),
              u8s({"n.pdf", "N.pdf", "img.jpg", "plan.pdf"}));
    // The Doc4 prefix has no namespace declaration in the text, which a namespace-aware parser
    // would reject, yet the file must still be found.
    EXPECT_EQ(
        calculation::statementFileNames(u8("<StatementGKN><Doc4:AppliedDocument><Doc4:AppliedFile Name=\"scan.pdf\""
                                           "/></Doc4:AppliedDocument></StatementGKN>")),
        u8s({"scan.pdf"}));
    // The root element decides how a statement is read: the same ReqОбраз that gives a name under
    // Requests_GZK_Realty gives nothing under another root.
    EXPECT_TRUE(calculation::statementFileNames(u8("<Other><ReqОбраз>x.pdf</ReqОбраз></Other>")).isEmpty());
    // The act's records, whatever the dialog mode was left at.
    for (int mode : {0, 8, 77}) {
        frame::DialogMode() = mode;
        EXPECT_EQ(calculation::actDocumentFileNames(
                      u8("<Doc1:Document><ENTER><Doc1:AppliedFile Name=\"d1.pdf\"/></Doc1:Document>")),
                  u8s({"d1.pdf"}));
        // The marker can also stand inside an attribute value. The element without the prefix is
        // not part of the act's record form, so "no.pdf" must not be returned.
        EXPECT_EQ(
            calculation::actDocumentFileNames(u8("<Doc7:Document><Doc7:AppliedFile Name=\"d7.pdf\" "
                                                 "Kind=\"a<ENTER>b\"/><AppliedFile Name=\"no.pdf\"/></Doc7:Document>")),
            u8s({"d7.pdf"}));
    }
    // The mode is shared state reached by reference. Without this reset the last value, 77, would
    // stay for whatever runs next.
    frame::DialogMode() = 0;
}

TEST_F(PackageFiles, SourcesOfEachGeneration)
{
    const QString doc6 = u8("<Document><Name>Выписка</Name><AppliedFile Name=\"src.pdf\"/></Document>");
    // The text "да" in the check box selects the single position's plans, as "Истина" does. %1
    // makes the file name traceable to its source: "flat" gives "partflat.pdf".
    const QString position =
        u8("<PositionInObject><XMLTextNode>да</XMLTextNode><Position><Plans><Plan Name=\"part%1.pdf\"/>"
           "</Plans></Position></PositionInObject>");
    // Version 06: every source, the parts of copies 1 and 3 (copy 2 deleted) in copy order.
    start(6);
    addCopy(QStringLiteral("Характеристики"));
    addCopy(QStringLiteral("Построения"));
    setAppendix(u8s({"app.pdf"}));
    setRows(QStringLiteral("ИДДокументы"), {cellRow(QStringLiteral("ИДДокументы"), u8("ИДДРеквДокументаXML"), doc6)});
    set(QStringLiteral("НомерБезЭтажаXML"), position.arg(u8("flat")));
    set(QStringLiteral("НомерБезЭтажаММXML"), position.arg(u8("car")));
    set(QStringLiteral("ПУПриложенныйФайл"), u8(" scheme a.pdf | b.pdf "));
    for (int c = 1; c <= 3; ++c) {
        addCopy(QStringLiteral("Части"), c);
        setRows(QStringLiteral("ОбразЧастиБ"),
                {cellRow(QStringLiteral("ОбразЧастиБ"), u8("ЧастиЭтажиXML"), position.arg(c))}, c);
    }
    // Deleting the middle copy leaves a gap, so the gathering has to step over it: "part2.pdf"
    // must disappear while "part3.pdf" is still found.
    removeCopy(QStringLiteral("Части"), 2);
    calculateOn(Files);
    // The scheme's field is trimmed but not split, so "scheme a.pdf | b.pdf" stays one row, unlike
    // the same pattern in an appendix cell.
    EXPECT_EQ(columnTexts(Files, 1), rasters(u8s({"~app.pdf", "~src.pdf", "~partflat.pdf", "~partcar.pdf", "~part1.pdf",
                                                  "~part3.pdf", "~scheme a.pdf | b.pdf"})));

    // Version 03: no parking space, no scheme; the position records still count.
    start(3);
    addCopy(QStringLiteral("Характеристики"));
    setRows(QStringLiteral("ИДДокументы"), {cellRow(QStringLiteral("ИДДокументы"), u8("ИДДРеквДокументаXML"), doc6)});
    set(QStringLiteral("НомерБезЭтажаXML"), position.arg(u8("flat")));
    calculateOn(Files);
    EXPECT_EQ(columnTexts(Files, 1), rasters(u8s({"~src.pdf", "~partflat.pdf"})));

    // Codes 2 and 5 lay the first generation's tables out: the file columns by their ids, so
    // a document code in column 3 is never taken for a file.
    for (int version : {2, 5}) {
        SCOPED_TRACE(version);
        start(version);
        QStringList appendix = cellRow(Appendix, u8("СДокФайл"), u8("app.pdf"));
        // Element 2 is column 3, because cellRow() starts at column 1. The code is a decoy:
        // reading files from that fixed column would put it in the list.
        appendix[2] = u8("558101010000");
        setRows(Appendix, {appendix});
        QStringList source = cellRow(QStringLiteral("ИДДокументы"), u8("ИДокФайл"), u8("src.pdf|src2.pdf"));
        source[2] = doc6;
        setRows(QStringLiteral("ИДДокументы"), {source});
        addCopy(QStringLiteral("Характеристики"));
        setRows(QStringLiteral("ХарактеристикиФ"),
                {cellRow(QStringLiteral("ХарактеристикиФ"), u8("ХарактеристикиФПуть"), u8("C:\\Планы\\этаж.pdf"))});
        calculateOn(Files);
        // The source cell "src.pdf|src2.pdf" gives two rows, and the floor plan's absolute path is
        // kept as it stands.
        EXPECT_EQ(columnTexts(Files, 1), rasters(u8s({"~app.pdf", "~src.pdf", "~src2.pdf", "C:\\Планы\\этаж.pdf"})));
    }
}

TEST_F(PackageFiles, ActListReadsOnlyTheActsDocumentsOfItsCopy)
{
    start(6);
    addCopy(QStringLiteral("Акт"), 1);
    addCopy(QStringLiteral("Акт"), 2);
    // A decoy, like "other.pdf" in the act's first copy below: either name in the result would
    // mean that the list read a source outside its own copy of the act.
    setAppendix(u8s({"plan-only.pdf"}));
    setZipInZip("1");
    const auto record = [](const char* text) {
        return cellRow(QStringLiteral("АктИДДокументы"), u8("АктИДДокумXML"), u8(text));
    };
    setRows(QStringLiteral("АктИДДокументы"),
            {record("<Doc1:Document><Doc1:AppliedFile Name=\"d1.pdf\"/></Doc1:Document>"), record(""),
             record("<Doc7:Document><Doc7:AppliedFile Name=\"d7.pdf\"/></Doc7:Document>")},
            2);
    setRows(QStringLiteral("АктИДДокументы"),
            {record("<Doc1:Document><Doc1:AppliedFile Name=\"other.pdf\"/></Doc1:Document>")}, 1);
    // A kept row counts for the act's list whatever the setting.
    setRows(ActFiles, {{rasters(u8("~d7.pdf"))}}, 2);
    // The kept row makes the list non-empty, so the question comes up and needs an answer; Нет
    // keeps "d7.pdf" at the top.
    test::prompts().answer(Answer::No);
    calculateOn(ActFiles, 2);
    // The records name d1, nothing and d7. Since d7 is already kept, only d1 is added, below it,
    // even with the setting on.
    EXPECT_EQ(listed(ActFiles, 2), rasters(u8s({"~d7.pdf", "~d1.pdf"})));
    // Columns 0 and 1 only: there is no column saying what a file belongs to, so the name alone
    // decides what a duplicate is.
    EXPECT_EQ(grid(ActFiles, 2).cols(), 2);
    EXPECT_EQ(columnTexts(ActFiles, 0, 2), u8s({"1", "2"}));
}

} // namespace
