// Tables and texts filled from the location, document and parts tables: the coordinate
// systems, the plan's document lists, the method and accuracy tables, the parts' location text.

#include "calculation_fixture.h"

#include "platform/xml.h"

using namespace kvx;
using platform::Answer;

namespace {

// Fixture for calculations that fill one table or text from other sections. A test builds the
// source sections with addCopy, set and setRows, runs calculateOn on the target field, then checks
// three results: the target's texts, the messages shown and the document's modified mark.
class LocationTables : public test::CalculationTest {
protected:
    // Adds one measurements section, which holds the target tables, and location copies 1 to
    // locationCopies, whose coordinate tables are the source. Call it after start(), since it adds
    // to the document that start() has set up.
    static void startMeasurements(int locationCopies)
    {
        addCopy(QStringLiteral("ИзмеренияРасчеты"));
        for (int c = 1; c <= locationCopies; ++c)
            addCopy(QStringLiteral("Местоположение"), c);
    }
};

const QString Location = QStringLiteral("Местоположение");

// ---- Coordinate systems ---------------------------------------------------------------------

TEST_F(LocationTables, CoordinateSystemsListedOnceWithTheirDescriptions)
{
    const QString systems = QStringLiteral("ИДСистемыКоординат");
    start(6);
    // The index plus one is the location copy that holds the name. Of the six, "мск-50" repeats
    // copy 1 without regard to case, "-" counts as no name, and "МСК-50 зона 2" is already in the
    // table, so Нет adds two rows.
    const QStringList named = test::utf8Texts({"МСК-50", "мск-50", "-", "зона 2", "МСК-50 зона 2", "МСК-77"});
    for (int c = 1; c <= named.size(); ++c) {
        addCopy(Location, c);
        set(QStringLiteral("МСистемаКоординат"), named[c - 1], c);
    }
    removeCopy(Location, 6); // its system is not read
    int askedRow = -1;
    // Stands in for the column's pick list, whose entries are a name and a description split at
    // the first "|". "МСК-50" meets "мск-50 | 50.1 | старая" before its exact spelling, so the
    // first match without regard to case wins and the description is "50.1 | старая".
    calculation::calculationServices().columnPickList = [&](int row) {
        askedRow = row;
        return test::utf8Texts({"Зона 2 |", "мск-50 | 50.1 | старая", "МСК-50 | 50.2"});
    };
    setRows(systems, test::utf8Rows({{"МСК-50 зона 2", "50.3"}}));
    doc().setModified(false);

    // Нет: the listed system stays, the new ones come in copy order, whole names compared
    // without regard to case; a row is a change, so the rows are numbered.
    test::prompts().answer(Answer::No);
    calculateOn(systems);
    // The pick list is asked for by grid row, and the row expected here is the one where this
    // table begins.
    EXPECT_EQ(askedRow, defs().НомерНачальныйТаблицы(systems));
    EXPECT_EQ(columnTexts(systems, 1), test::utf8Texts({"МСК-50 зона 2", "МСК-50", "зона 2"}));
    // "50.3" belongs to the row that was there before and is kept. "зона 2" finds "Зона 2 |",
    // whose description is empty.
    EXPECT_EQ(columnTexts(systems, 2), test::utf8Texts({"50.3", "50.1 | старая", ""}));
    EXPECT_EQ(columnTexts(systems, 0), test::utf8Texts({"1", "2", "3"}));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Таблица \"") + defs().Caption.value(defs().НомерЗакладки(systems))
                                   + QStringLiteral("\" не пуста. Очистить таблицу? - \"Да\", добавить новые строки - "
                                                    "\"Нет\", отменить расчет - \"Отмена\".")});
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Готово.")});

    // Again with Нет: nothing to add, nothing changed, and the user is told why.
    doc().setModified(false);
    // Clearing the recorded prompts makes index 0 the question of this run and index 1 the notice
    // that follows the answer Нет.
    test::prompts().clear();
    test::prompts().answer(Answer::No).answer(Answer::Ok);
    calculateOn(systems);
    EXPECT_EQ(columnTexts(systems, 1).size(), 3);
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(test::prompts().texts().value(1), calculation::NoNewCoordinateSystemText);

    // Да: the first system goes into the row the clearing left.
    test::prompts().answer(Answer::Yes);
    // The old row is gone, so "МСК-50 зона 2" now stands where copy 5 puts it, after the names of
    // copies 1 and 4, instead of first.
    calculateOn(systems);
    EXPECT_EQ(columnTexts(systems, 1), test::utf8Texts({"МСК-50", "зона 2", "МСК-50 зона 2"}));

    // Отмена ends at once.
    doc().setModified(false);
    test::prompts().answer(Answer::Cancel);
    calculateOn(systems);
    EXPECT_EQ(columnTexts(systems, 1).size(), 3);
    EXPECT_FALSE(doc().modified());
}

// No location names a system: F9 says so instead of a bare "Готово.".
TEST_F(LocationTables, CoordinateSystemsNamedNowhereAreSaidSo)
{
    const QString systems = QStringLiteral("ИДСистемыКоординат");
    start(6);
    addCopy(Location, 1);
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    calculateOn(systems);
    EXPECT_EQ(test::prompts().texts(), QStringList{calculation::NoCoordinateSystemText});
}

// ---- Document lists ---------------------------------------------------------------------------

TEST_F(LocationTables, DocumentsBecomeAppendicesWithTheirFiles)
{
    // Two files in one document: the list has one file cell per row, and the first name,
    // "dog.pdf", is the one expected there.
    const QString fragmentFile = QStringLiteral(
        "<Document><Name>Договор</Name><AppliedFile Name=\"dog.pdf\"/><AppliedFile Name=\"two.pdf\"/></Document>");
    const QString fragmentPdf =
        QStringLiteral("<Document><Name>Справка</Name><AppliedFilePDF Name=\"spr.pdf\"/></Document>");
    // The version decides which element gives the file name: version 6 reads AppliedFile and
    // version 3 reads AppliedFilePDF. The same rows therefore give "dog.pdf" in one case and an
    // empty cell in the other, and the reverse for "Справка".
    struct Case {
        int version;
        const char* sectionOfAppendices;
        QStringList files;
    };
    const Case cases[] = {
        {6, "Приложение", test::utf8Texts({"dog.pdf", "", "a&b.pdf", "", "x&y.pdf"})},
        {3, "Содержание", test::utf8Texts({"", "", "", "spr.pdf", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        start(c.version);
        addCopy(QString::fromUtf8(c.sectionOfAppendices));
        // Column 3 of a document row holds its XML fragment, from which the file name is taken.
        // Six rows go in and five come out, because the cadastral extract is left out even when
        // written in capitals.
        setRows(QStringLiteral("ИДДокументы"),
                {{QStringLiteral("Договор"), QString(), fragmentFile},
                 {QStringLiteral("КАДАСТРОВАЯ ВЫПИСКА о здании"), QString(), fragmentFile},
                 {QStringLiteral("План"), QString(), QStringLiteral("<Document><Name>План</Name></Document>")},
                 {QStringLiteral("A & B"), QString(),
                  QStringLiteral("<Document><Name>A &amp; B</Name><AppliedFile Name=\"a&amp;b.pdf\"/></Document>")},
                 {QStringLiteral("Справка"), QString(), fragmentPdf},
                 // Written before the texts were escaped: not well-formed, still read.
                 {QStringLiteral("Старый"), QString(),
                  QStringLiteral("<Document><Name>A & B</Name><AppliedFile Name=\"x&y.pdf\"/></Document>")}});
        calculateOn(QStringLiteral("СДПриложения"));
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(columnTexts(QStringLiteral("СДПриложения"), 1),
                  test::utf8Texts({"Договор", "План", "A & B", "Справка", "Старый"}));
        EXPECT_EQ(columnTexts(QStringLiteral("СДПриложения"), 3), c.files);
        EXPECT_EQ(columnTexts(QStringLiteral("СДПриложения"), 2), test::utf8Texts({"", "", "", "", ""}));
        EXPECT_TRUE(doc().modified());
    }
}

TEST_F(LocationTables, AppendicesBecomeWellFormedDocuments)
{
    const QString documents = QStringLiteral("ИДДокументы");
    // The reverse direction: the element written into the fragment depends on the version in the
    // same way as the element read when the appendices are filled.
    struct Case {
        int version;
        const char* section;
        const char* element;
    };
    const Case cases[] = {{6, "Приложение", "AppliedFile"}, {3, "Содержание", "AppliedFilePDF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        start(c.version);
        addCopy(QString::fromUtf8(c.section));
        // The three rows cover a name and a file that need escaping, a file given as "-", which
        // counts as none, and a wholly empty row, which still becomes a document with an empty
        // name.
        setRows(QStringLiteral("СДПриложения"),
                test::utf8Rows({{"Схема \"А\" & <Б>", "2", "sch \"1\".pdf"}, {"Акт", "1", "-"}, {}}));
        // Нет on a list whose last row is empty: that row is filled first.
        setRows(documents, test::utf8Rows({{"Старый"}, {}}));
        test::prompts().answer(Answer::No);
        calculateOn(documents);
        EXPECT_EQ(shown(),
                  QStringList{QStringLiteral("Выбранная таблица не пуста. Очистить таблицу? - \"Да\", "
                                             "добавить новые строки - \"Нет\", отменить расчет - \"Отмена\".")});
        // Two rows were there, the second of them empty. The first appendix takes that empty row
        // and the other two are added, which makes four rows.
        EXPECT_EQ(columnTexts(documents, 1), test::utf8Texts({"Старый", "Схема \"А\" & <Б>", "Акт", ""}));
        const QStringList fragments = columnTexts(documents, 3);
        // An assertion that stops the test, since the lines below index the list up to 3.
        ASSERT_EQ(fragments.size(), 4);
        const QString element = QString::fromUtf8(c.element);
        // Quotes stay as they are in the element's text but become &quot; inside the attribute,
        // where a bare one would end the value. The characters &, < and > are escaped in the text.
        EXPECT_EQ(fragments[1], QStringLiteral("<Document><Name>Схема \"А\" &amp; &lt;Б&gt;</Name><") + element
                                    + QStringLiteral(" Name=\"sch &quot;1&quot;.pdf\"/></Document>"));
        EXPECT_EQ(fragments[2], QStringLiteral("<Document><Name>Акт</Name></Document>"));
        EXPECT_EQ(fragments[3], QStringLiteral("<Document><Name></Name></Document>"));
        // Parsing the fragment back shows that it is well-formed and that the attribute returns
        // the file name as entered.
        const platform::XmlDocument xml = platform::XmlDocument::parse(fragments[1]);
        ASSERT_TRUE(xml);
        EXPECT_EQ(xml.root().firstChildElement(element).attribute(QStringLiteral("Name")),
                  QStringLiteral("sch \"1\".pdf"));
        EXPECT_TRUE(doc().modified());
    }
}

// Version 2 copies cells by column and uses no XML fragments. Each cell holds its own column
// number, "d5" or "s5", so a shifted or swapped column shows up in the comparison.
TEST_F(LocationTables, EarlierLayoutCopiesColumnPairsBothWays)
{
    start(2);
    QStringList documentRow, appendixRow;
    for (int c = 1; c <= 16; ++c) {
        documentRow << QStringLiteral("d%1").arg(c);
        appendixRow << QStringLiteral("s%1").arg(c);
    }
    documentRow[1] = QStringLiteral("Кадастровая выписка"); // kept in this layout
    setRows(QStringLiteral("ИДДокументы"), {documentRow});
    setRows(QStringLiteral("СДПриложения"), {appendixRow});

    test::prompts().answer(Answer::Yes);
    calculateOn(QStringLiteral("СДПриложения"));
    // Document column 2 goes to appendix column 1 and document column 1 to appendix column 3,
    // while appendix column 2 stays empty. From there on the columns shift by one, so appendix
    // column 4 holds "d3" and column 16 holds "d15"; "d16" has no place.
    QStringList appendix = {QStringLiteral("Кадастровая выписка"), QString(), QStringLiteral("d1")};
    for (int c = 3; c <= 15; ++c)
        appendix << QStringLiteral("d%1").arg(c);
    const document::FlexGrid& a = grid(QStringLiteral("СДПриложения"));
    // Row 0 is not a data row, so two rows mean a single appendix, read at row 1.
    ASSERT_EQ(a.rows(), 2);
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(a.textMatrix(1, c), appendix[c - 1]) << c;

    // The first calculation has overwritten the appendices, so they are set to "s1" to "s16" again
    // before copying back.
    setRows(QStringLiteral("СДПриложения"), {appendixRow});
    test::prompts().answer(Answer::Yes);
    calculateOn(QStringLiteral("ИДДокументы"));
    // The inverse mapping: document column 1 takes "s3", column 2 takes "s1", and columns 3 to 15
    // take "s4" to "s16". "s2" has no counterpart, and document column 16 is left empty.
    QStringList document = {QStringLiteral("s3"), QStringLiteral("s1")};
    for (int c = 4; c <= 16; ++c)
        document << QStringLiteral("s%1").arg(c);
    document << QString();
    const document::FlexGrid& d = grid(QStringLiteral("ИДДокументы"));
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(d.textMatrix(1, c), document[c - 1]) << c;
}

// With no appendix section there is no source, so the calculation must stop before it asks about
// clearing the filled table. Otherwise a question would appear and the row could be lost.
TEST_F(LocationTables, DocumentListsWithoutTheOtherListChangeNothing)
{
    start(6); // no appendix section
    setRows(QStringLiteral("ИДДокументы"), test::utf8Rows({{"Договор"}}));
    calculateOn(QStringLiteral("ИДДокументы"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(columnTexts(QStringLiteral("ИДДокументы"), 1), test::utf8Texts({"Договор"}));
    EXPECT_FALSE(doc().modified());
}

// ---- Method and accuracy ---------------------------------------------------------------------

const QString Accuracy = QStringLiteral("ИРТочностьТочек");
// This table and the accuracy table are laid out alike: column 1 is the contour, column 2 the
// point and column 3 the method or the formula. A contour and point pair already listed is not
// added again.
const QString Method = QStringLiteral("ИРМетод");

// Both terms under the root are Mt divided by the square root of 2, so that together they give Mt
// again. For 0.1 that is 0.0707, printed as 0.07, with the total printed as 0.10.
TEST_F(LocationTables, AccuracyFormulaWithAndWithoutTheValuesOnly)
{
    // "1" in the setting leaves out the part with the symbols Mo and M1; "0" writes it before the
    // numbers.
    struct Case {
        const char* valuesOnly;
        const char* formula;
    };
    const Case cases[] = {
        {"1", "Mt=<sqrt>(0.07<2>+0.07<2>)=0.10"},
        {"0", "Mt=<sqrt>(Mo<2>+M1<2>)=<sqrt>(0.07<2>+0.07<2>)=0.10"},
    };
    const QString defaultUsed = QStringLiteral(
        "В таблице координат характерных точек в разделе \"Местоположение (2)\" в некоторых строках не указана "
        "средняя квадратическая погрешность положения точек, при расчете использовано значение по умолчанию "
        "\"0.1\". Введите нужное значение в таблицу и повторите расчет при необходимости.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuesOnly);
        start(6);
        startMeasurements(2);
        set(QStringLiteral("Cформула"), QString::fromUtf8(c.valuesOnly));
        // A row with just a name, here "1", opens a contour, and the rows after it are its points.
        // Copy 2 has no such row, so н2 and н3 still belong to contour 1.
        setRows(QStringLiteral("МСвКоор"), test::utf8Rows({{"1"}, {"н1", "10", "20", "0,1"}}), 1);
        // Mt: empty and no number take the default, said once for the table; the "0.00"
        // pattern halves away from zero; blanks inside the number are skipped.
        setRows(QStringLiteral("МСвКоор"), test::utf8Rows({{"н2", "1", "1", ""}, {"н3", "1", "1", "abc"}}), 2);
        setRows(QStringLiteral("МсвХарГраниц"), test::utf8Rows({{"н4", "1", "1", "0,125"}, {"н5", "1", "1", " 0.2 5"}}),
                2);
        doc().setModified(false);
        test::prompts().answer(Answer::Ok);
        calculateOn(Accuracy);
        EXPECT_EQ(shown(), QStringList{defaultUsed});
        EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Information);
        const QString formula = QString::fromUtf8(c.formula);
        // The other expected formulas are made by replacing the numbers. For 0.125 the term is
        // 0.088, printed as 0.09, and the total rounds to 0.13; for 0.25 they are 0.177, printed
        // as 0.18, and 0.25.
        QString half = formula, quarter = formula;
        half.replace(QStringLiteral("0.07"), QStringLiteral("0.09"))
            .replace(QStringLiteral("0.10"), QStringLiteral("0.13"));
        quarter.replace(QStringLiteral("0.07"), QStringLiteral("0.18"))
            .replace(QStringLiteral("0.10"), QStringLiteral("0.25"));
        // One empty row between the tables; the contour goes on into the later tables.
        EXPECT_EQ(columnTexts(Accuracy, 3),
                  (QStringList{formula, QString(), formula, formula, QString(), half, quarter}));
        EXPECT_EQ(columnTexts(Accuracy, 2), test::utf8Texts({"н1", "", "н2", "н3", "", "н4", "н5"}));
        EXPECT_EQ(columnTexts(Accuracy, 1), test::utf8Texts({"1", "", "1", "1", "", "1", "1"}));
        // The numbering runs over the separating empty rows too.
        EXPECT_EQ(columnTexts(Accuracy, 0), test::utf8Texts({"1", "2", "3", "4", "5", "6", "7"}));
        EXPECT_TRUE(doc().modified());

        // Again, answered Нет: every pair is there already; no row, no default message.
        test::prompts().clear();
        // The first run left the document marked as modified, so the mark is cleared to show that
        // the second run changes nothing.
        doc().setModified(false);
        test::prompts().answer(Answer::No);
        calculateOn(Accuracy);
        EXPECT_EQ(shown().size(), 1);
        EXPECT_EQ(columnTexts(Accuracy, 2).size(), 7);
        EXPECT_FALSE(doc().modified());
    }
}

// Many Mt values, contours left and come back to, cells of Latin-1 and of Cyrillic, and
// blanks as QString::trimmed takes them (a no-break space among them).
TEST_F(LocationTables, AccuracyRowsOverManyValuesAndContours)
{
    start(6);
    startMeasurements(1);
    set(QStringLiteral("Cформула"), QStringLiteral("0"));
    set(QStringLiteral("СВставитьПустую"), QStringLiteral("0"));
    const QString nbsp(QChar(0xa0));
    QList<QStringList> rows{test::utf8Texts({"к1"})};
    QStringList contours, points;
    // Odd points get Latin names and even ones Cyrillic names. Mt runs from "0,01" to "0,40",
    // padded to two digits, so every point has its own value and none needs the default.
    for (int i = 1; i <= 40; ++i) {
        const QString point = (i % 2 ? QStringLiteral("p%1") : QStringLiteral("т%1")).arg(i);
        rows << QStringList{point, QStringLiteral("1"), QStringLiteral("1"),
                            QStringLiteral("0,%1").arg(i, 2, 10, QChar(u'0'))};
        contours << QStringLiteral("к1");
        points << point;
    }
    // Of these rows two give new pairs: p1 under к2, and p2 under т3. A row whose first coordinate
    // is just a no-break space counts as having none, which makes т3 a contour.
    rows << QStringList{nbsp}                                                    // no contour: к1 goes on
         << test::utf8Texts({"к2"}) << test::utf8Texts({"p1", "1", "1", "0,35"}) // a new pair
         << test::utf8Texts({"к1"}) << test::utf8Texts({"p1", "1", "1", "0,01"}) // there already
         << QStringList{QStringLiteral("т3"), nbsp, QStringLiteral("1"), QStringLiteral("0,02")} // a contour row
         << QStringList{QStringLiteral(" p2\t"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0,02")};
    contours << test::utf8Texts({"к2", "т3"});
    // The point's text is expected with its blanks, as it stood in the coordinate table.
    points << QStringLiteral("p1") << QStringLiteral(" p2\t");
    setRows(QStringLiteral("МСвКоор"), rows);
    calculateOn(Accuracy);
    // Nothing is asked because the accuracy table starts empty, and no default is reported because
    // each point has its Mt.
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(columnTexts(Accuracy, 1), contours);
    EXPECT_EQ(columnTexts(Accuracy, 2), points);
    QStringList numbers;
    for (int r = 1; r <= 42; ++r)
        numbers << QString::number(r);
    EXPECT_EQ(columnTexts(Accuracy, 0), numbers);
    const QStringList formulas = columnTexts(Accuracy, 3);
    ASSERT_EQ(formulas.size(), 42);
    // Builds the long form of the formula; %1 is used twice because the two terms are equal.
    const auto formula = [](const char* m, const char* total) {
        return QStringLiteral("Mt=<sqrt>(Mo<2>+M1<2>)=<sqrt>(%1<2>+%1<2>)=%2")
            .arg(QLatin1String(m), QLatin1String(total));
    };
    EXPECT_EQ(formulas[0], formula("0.01", "0.01"));
    EXPECT_EQ(formulas[33], formula("0.24", "0.34"));
    EXPECT_EQ(formulas[34], formula("0.25", "0.35"));
    EXPECT_EQ(formulas[40], formula("0.25", "0.35"));
    // For 0.02 the term is 0.0141, printed as 0.01. The total must come from Mt itself: worked out
    // from the printed terms it would be 0.014 and show 0.01 instead of 0.02.
    EXPECT_EQ(formulas[41], formula("0.01", "0.02"));

    // Again, answered Нет: every pair is there already.
    test::prompts().clear();
    doc().setModified(false);
    test::prompts().answer(Answer::No);
    calculateOn(Accuracy);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(columnTexts(Accuracy, 2), points);
    EXPECT_FALSE(doc().modified());
}

TEST_F(LocationTables, MethodRowsFollowTheContours)
{
    // The setting governs the empty row between contours 1 and 3 only. The empty row between the
    // two coordinate tables is there in both cases, which is why the "0" case still has one.
    struct Case {
        const char* emptyRow;
        QStringList contours, points;
    };
    const Case cases[] = {
        {"1", test::utf8Texts({"-", "1", "1", "", "3", "", "3"}),
         test::utf8Texts({"н5", "н1", "н2", "", "н3", "", "н9"})},
        {"0", test::utf8Texts({"-", "1", "1", "3", "", "3"}), test::utf8Texts({"н5", "н1", "н2", "н3", "", "н9"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptyRow);
        start(6);
        startMeasurements(1);
        set(QStringLiteral("СВставитьПустую"), QString::fromUtf8(c.emptyRow));
        // "н5" before any contour is the "-" contour's "н5"; two contour rows in succession
        // separate once; the second table is separated from the first; a row without a
        // point number is passed over.
        setRows(QStringLiteral("МСвКоор"), test::utf8Rows({{"н5", "1", "1"},
                                                           {"1"},
                                                           {"н1", "1", "1"},
                                                           {" - ", "5", "5"},
                                                           {"н2", "1", "1"},
                                                           {"2"},
                                                           {"3"},
                                                           {"н3", "1", "1"}}));
        // The second table has no contour row of its own, so н9 continues contour 3 from the first
        // table.
        setRows(QStringLiteral("МсвХарГраниц"), test::utf8Rows({{"н9", "1", "1"}}));
        setRows(Method, test::utf8Rows({{"-", "н5", "Геодезический метод"}}));
        test::prompts().answer(Answer::No);
        calculateOn(Method);
        EXPECT_EQ(shown().size(), 1); // the question only: the method never reads Mt
        EXPECT_EQ(columnTexts(Method, 1), c.contours);
        EXPECT_EQ(columnTexts(Method, 2), c.points);
        // Row 2 is н1, the first row added. The method was entered for row 1 alone, so finding it
        // here shows that the calculation fills the method of new rows.
        EXPECT_EQ(grid(Method).textMatrix(2, 3), QStringLiteral("Геодезический метод"));
    }
}

// The coordinates are looked for before the question about clearing is asked. Although the method
// table is filled, the message naming the tables to fill is the only one, and the row "x"
// survives.
TEST_F(LocationTables, MethodWithoutCoordinatesSaysWhatToFill)
{
    start(6);
    startMeasurements(1);
    setRows(Method, test::utf8Rows({{"1", "н1", "x"}}));
    test::prompts().answer(Answer::Ok);
    calculateOn(Method);
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Сначала заполните таблицу \"2.2. Сведения о координатах специальных меток\" или таблицу "
                           "\"2.3. Сведения о характерных точках границ помещения, в котором расположено "
                           "машино-место\" в разделе \"Местоположение\".")});
    EXPECT_EQ(columnTexts(Method, 3), test::utf8Texts({"x"}));
    EXPECT_EQ(hidden, 1); // without the common end

    // With coordinates present the same call gets as far as the question, and Отмена must leave
    // the row alone. The modified mark is not reset between the two runs, so the last check covers
    // both.
    setRows(QStringLiteral("МСвКоор"), test::utf8Rows({{"н1", "1", "1"}}));
    test::prompts().answer(Answer::Cancel);
    calculateOn(Method);
    EXPECT_EQ(columnTexts(Method, 3), test::utf8Texts({"x"}));
    EXPECT_FALSE(doc().modified());
}

// ---- Parts' location text ----------------------------------------------------------------------

TEST_F(LocationTables, PartsTextFromThePartsOfTheSameCopy)
{
    const QString parts = QStringLiteral("ОбразЧастиБ");
    const QString text = QStringLiteral("Чиное");
    // Each row gives its number, description and floor on separate lines, and empty descriptions
    // and floors are skipped. A number repeated in the next row is written once, as "1" is here.
    // Column 2, the "5" in the second case, is not used, and a first row without a number leaves
    // an empty first line.
    struct Case {
        QList<QStringList> rows;
        const char* text;
    };
    const Case cases[] = {
        {test::utf8Rows({{"1", "", "", "описание 1", "этаж 1"},
                         {"1", "", "", "описание 2", "этаж 2"},
                         {"2", "", "", "описание 3", "этаж 3"}}),
         "1\r\nописание 1\r\nэтаж 1\r\nописание 2\r\nэтаж 2\r\n2\r\nописание 3\r\nэтаж 3"},
        {test::utf8Rows({{}, {"3", "5"}, {"4", "", "", "", "этаж"}}), "\r\n3\r\n4\r\nэтаж"},
    };
    for (const Case& c : cases) {
        start(6);
        addCopy(QStringLiteral("Части"), 1);
        addCopy(QStringLiteral("Части"), 2);
        setRows(parts, c.rows, 2);
        // Copy 1 gets a different row so that reading the wrong copy would show up in the text of
        // copy 2.
        setRows(parts, test::utf8Rows({{"9", "", "", "другая копия"}}), 1);
        calculateOn(text, 2);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(get(text, 2), QString::fromUtf8(c.text));
        EXPECT_TRUE(doc().modified());
    }
    // A filled field is asked about: Нет keeps it, Да refills it.
    set(text, QStringLiteral("прежний"), 2);
    // The document is still that of the second case, so the refill after Да must give that case's
    // text again.
    test::prompts().answer(Answer::No);
    calculateOn(text, 2);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Поле уже заполнено, заполнить заново?")});
    EXPECT_EQ(get(text, 2), QStringLiteral("прежний"));
    test::prompts().answer(Answer::Yes);
    calculateOn(text, 2);
    EXPECT_EQ(get(text, 2), QStringLiteral("\r\n3\r\n4\r\nэтаж"));
}

// The source table is checked before the filled field is asked about. With no parts the user gets
// the warning instead of the refill question, and text entered by hand cannot be replaced by an
// empty one.
TEST_F(LocationTables, EmptyPartsTableKeepsTheText)
{
    start(6);
    addCopy(QStringLiteral("Части"));
    set(QStringLiteral("Чиное"), QStringLiteral("описание, введенное вручную"));
    doc().setModified(false);
    test::prompts().answer(Answer::Ok);
    calculateOn(QStringLiteral("Чиное"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Сначала заполните таблицу \"2. Общие сведения о части объекта недвижимости\".")});
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(get(QStringLiteral("Чиное")), QStringLiteral("описание, введенное вручную"));
    EXPECT_FALSE(doc().modified());
}

} // namespace
