// Records saved by the nested-record editor into a version-06 plan: the customers, the position
// of the premises and a source document, then the plan's electronic document exported and
// validated against the published schema.

#include "nested-editor/records/record_save.h"

#include "nested-editor/records/opened_record.h"
#include "xmlexport/plan_document_test.h"

#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

using test::u8;

// Runs records through the same save as the editor, but against a whole plan document supplied by
// the base class, so that the stored texts can be exported and validated together.
class RecordSchema : public test::PlanDocumentTest {
protected:
    // Opens a record from the plan's field (rowMain -1) or from a row of its table, fills it
    // and saves it; the record is saved without a question.
    void saveRecord(const char* kind, const char* fieldId, int row,
                    const std::function<void(test::OpenedRecord&)>& fill)
    {
        // A new record for each call; what passes from one call to the next is the plan document,
        // which all of them write into.
        test::OpenedRecord o;
        const int fieldRow = doc().definitions().НомерЗакладки(u8(fieldId));
        // An unknown identifier gives a negative number, which must not reach the element codes
        // below. The ASSERT macros return from the function, so the helper has to stay void.
        ASSERT_GE(fieldRow, 0) << fieldId;
        NestedEditorParameters p;
        p.sRVers = u8(kind);
        p.formname = u8(kind);
        p.parentDocument = &doc();
        if (row < 0) {
            // For a single field the target is its element code. For a table it is the table's own
            // number, with the element code going to kMain and the row to rowMain.
            p.qMain = document::elementCode(1, fieldRow);
        } else {
            p.qMain = fieldRow;
            p.kMain = document::elementCode(1, fieldRow);
            p.rowMain = row;
        }
        o.open(std::move(p));
        ASSERT_NE(o.record, nullptr);
        fill(o);
        ASSERT_TRUE(records::SaveRecord(*o.record, true)) << o.view.statuses.join(u'|').toStdString();
        // The tests queue no answers, so a question here means that the record given is incomplete
        // or raises a warning.
        EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'|').toStdString();
    }
};

TEST_F(RecordSchema, SavedRecordsMakeAValidPlan)
{
    KVX_REQUIRE_REFERENCE();
    // The title and the flat are filled first: the whole plan is validated at the end, so the
    // parts around the records have to be valid too.
    fill.open(6);
    fill.version06Title();
    fill.version06Flat(1);

    saveRecord("Clients2017", "ТЛЗаказчикXML", -1, [](test::OpenedRecord& o) {
        // The fourth cell shows the insurance number for reading; the last carries it as a nested
        // record with bare digits.
        o.fillTable("Clients/Person", {{u8("Петров"), u8("Петр"), u8("Петрович"), u8("СНИЛС 123-456-789 01"),
                                        u8("<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>12345678901</SNILS>"
                                           "</GroupSnils>")}});
        // The first cell states the kind of organisation. It is stored as the number 3, and the
        // export turns this customer into a Governance element.
        o.fillTable("Clients/Organization", {{u8("Орган государственной власти, орган местного самоуправления"),
                                              u8("Администрация города"), u8("6501000001"), u8("1026500000001")}});
    });
    saveRecord("PositionInObject", "НомерБезЭтажаXML", -1, [](test::OpenedRecord& o) {
        o.tick("PositionInObject/XMLTextNode", false);
        // The level's number and kind are plain cells, while the position on the plan, with its
        // drawing, is a nested record in the last cell.
        o.fillTable("PositionInObject/Levels",
                    {{u8("3"), u8("Этаж"), u8("этаж 3"),
                      u8("<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"C:\\Планы\\этаж3.jpg\" Scale=\"1:100\"/>"
                         "</Plans></Position>")}});
    });
    saveRecord("InputData/Documents/Document06", "ИДДокументы", 1, [](test::OpenedRecord& o) {
        // The two fields with the NotXML prefix are the row's printed values; the rest forms the
        // electronic record.
        o.type("NotXML_ИДокНаим", "Проектная документация");
        o.type("NotXML_ИДДРеквДокумента", "№ 12-П от 01.05.2019");
        o.type("InputData/Documents/Document/CodeDocument", "558101010000");
        o.type("InputData/Documents/Document/Name", "Проектная документация");
        o.type("InputData/Documents/Document/Number", "12-П");
        o.type("InputData/Documents/Document/Date", "01.05.2019");
        o.type("InputData/Documents/Document/AppliedFile/@Name", "images\\проект.pdf");
        o.type("InputData/Documents/Document/AdditionalMap/Scale", "1:500");
    });
    // Checks the stored text before the export, so that a fault in the save can be told from one
    // in the export.
    const QString customers = doc().Элемент(fill.code(u8("ТЛЗаказчикXML"))).text();
    EXPECT_TRUE(customers.contains(u8("<Organization><XMLText>3</XMLText><Name>Администрация города</Name>")))
        << customers.toStdString();

    const xmlexport::ExportOutcome o = xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Plan, 1,
                                                                           test::tempRoot() + u8("/Проект.kvx"));
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    // Asked separately, because zero errors would also be reported if no validation had taken
    // place.
    EXPECT_TRUE(o.validated);
    EXPECT_EQ(o.validityErrors, 0) << o.description.toStdString() << "\n" << o.document.toString().toStdString();
    // A valid document could still lack an optional part, so each saved record is looked up in the
    // export. The date typed as 01.05.2019 must appear as 2019-05-01.
    for (const char* xpath : {"//Clients/Client/Person[FamilyName='Петров']/SNILS",
                              "//Clients/Client/Governance[Name='Администрация города']",
                              "//PositionInObject/Levels/Level[@Number='3']/Position[@NumberOnPlan='12']",
                              "/TP/Flat/InputData/Documents/Document[Number='12-П'][Date='2019-05-01']"})
        EXPECT_FALSE(o.document.select(u8(xpath)).isEmpty()) << xpath;
}

} // namespace
} // namespace kvx::nested_editor::records
