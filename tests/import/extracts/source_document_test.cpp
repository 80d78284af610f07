// The extract as the first source document of the project.

#include "import/extracts/import_fixture.h"
#include "import/extracts/source_document.h"

using namespace kvx;
using namespace kvx::import_extracts;
using SourceDocument = test::ImportTest;

namespace {

// Keeps just the document and drops the error text. Bytes that fail to parse would reach the
// caller as a null document, so pass it well-formed extracts.
platform::XmlDocument loaded(const QByteArray& bytes)
{
    return loadExtract(bytes).document;
}

} // namespace

// The steps build on one another in one project: the option off, a first row, the same document
// again, then a different one. Row 0 of the grid is the heading, so the newest document is
// expected in row 1.
TEST_F(SourceDocument, RowOneOnceWithTheOptionTicked)
{
    const QString table = QStringLiteral("ИДДокументы");
    begin(6);
    // Unticked: nothing.
    EXPECT_FALSE(AddExtractAsSourceDocument(doc(), loaded(test::passportKPOKS({}))));
    set(QStringLiteral("СведДокXML"), QStringLiteral("1"));
    // A document already in the table shows where the new row goes: the extract is expected above
    // "Договор", not after it.
    setRows(table, {{QStringLiteral("Договор"), QStringLiteral(" №1")}});
    ASSERT_TRUE(AddExtractAsSourceDocument(doc(), loaded(test::passportKPOKS({}))));
    const int details = col(table, QStringLiteral("ИДДРеквДокумента"));
    const int xml = col(table, QStringLiteral("ИДДРеквДокументаXML"));
    EXPECT_EQ(columnTexts(table, 1), (QStringList{"Кадастровый паспорт помещения", "Договор"}));
    // The readable column writes the date as 15.04.2013, while the XML column below keeps
    // 2013-04-15 for the same certificate.
    EXPECT_EQ(grid(table).textMatrix(1, details),
              QStringLiteral(" №77/501/13-204761 от 15.04.2013, Отдел учета объектов № 3"));
    EXPECT_EQ(
        grid(table).textMatrix(1, xml),
        QStringLiteral("<Document><CodeDocument>558213020000</CodeDocument><Name>Кадастровый паспорт помещения</Name>"
                       "<Number>77/501/13-204761</Number><Date>2013-04-15</Date><IssueOrgan>Отдел учета объектов № 3"
                       "</IssueOrgan></Document>"));
    // The same document again, even with line marks in its stored XML: no second row.
    grid(table).setTextMatrix(
        1, xml, grid(table).textMatrix(1, xml).replace(QStringLiteral("><"), QStringLiteral("><ENTER><")));
    EXPECT_FALSE(AddExtractAsSourceDocument(doc(), loaded(test::passportKPOKS({}))));
    // Three rows are the heading, the passport and "Договор"; a duplicate would make four.
    EXPECT_EQ(grid(table).rows(), 3);

    // A building's passport, a certificate without number, an escaped organisation.
    test::PassportContent building;
    // Clearing flat changes the document code from 558213020000 to 558213030000, and with the
    // changed certificate this counts as a new document.
    building.flat = false;
    building.certificateNumber.clear();
    building.certificateOrganisation = QStringLiteral("Отдел <А & Б>");
    ASSERT_TRUE(AddExtractAsSourceDocument(doc(), loaded(test::passportKPOKS(building))));
    // Without a number the " №" part disappears as well, so the text begins with " от". The
    // organisation appears here as typed; the escaping belongs to the XML column alone.
    EXPECT_EQ(grid(table).textMatrix(1, details), QStringLiteral(" от 15.04.2013, Отдел <А & Б>"));
    EXPECT_TRUE(grid(table).textMatrix(1, xml).contains(QStringLiteral("<CodeDocument>558213030000</CodeDocument>")));
    EXPECT_TRUE(
        grid(table).textMatrix(1, xml).contains(QStringLiteral("<IssueOrgan>Отдел &lt;А &amp; Б&gt;</IssueOrgan>")));
    // A root without a row adds nothing.
    EXPECT_FALSE(AddExtractAsSourceDocument(
        doc(), loaded(test::extractRoot(QStringLiteral("extract_cadastral_plan_territory")))));
}

// In schema version 2 the certificate is spread over a column for each value instead of one line
// of details and one of XML. The same call has to fill either layout.
TEST_F(SourceDocument, TheCodedColumnsOfTheFirstGeneration)
{
    const QString table = QStringLiteral("ИДДокументы");
    begin(2);
    set(QStringLiteral("СведДокXML"), QStringLiteral("1"));
    ASSERT_TRUE(AddExtractAsSourceDocument(
        doc(), loaded(test::extractRoot(QStringLiteral("Region_Cadastr"), QStringLiteral("08")))));
    EXPECT_EQ(grid(table).rows(), 2);
    // Reads row 1, the first below the heading, and finds the column by its identifier, so the
    // checks do not depend on column order.
    auto cell = [&](const char* id) { return grid(table).textMatrix(1, col(table, QString::fromUtf8(id))); };
    EXPECT_EQ(cell("ИДокКод"), QStringLiteral("558217000000"));
    EXPECT_EQ(cell("ИДокНаим"), QStringLiteral("Кадастровый план территории"));
    EXPECT_EQ(cell("ИДокНомер"), QStringLiteral("77/14-1001"));
    EXPECT_EQ(cell("ИДокВыдан"), QStringLiteral("01.06.2014"));
    EXPECT_EQ(cell("ИДокАвтор"), QStringLiteral("Отдел учета"));
    // The series has a column of its own but is expected to stay empty for this extract.
    EXPECT_EQ(cell("ИДокСерия"), QString());
}
