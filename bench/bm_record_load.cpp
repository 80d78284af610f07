// Opening a statement record: its text parsed and its fields and tables filled into the window's
// model.
#include "document/flex_grid.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_load.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// A statement of 50 declarants (a person with a passport and a representative) and 50 applied
// documents, as the parent's field holds it.
QString largeStatement()
{
    QString s = QStringLiteral("<StatementGKN><Title><RecipientName>Управление</RecipientName></Title><Type>1</Type>"
                               "<Statement><StatementGKU><Delivery><XMLTextNode>OKU</XMLTextNode>"
                               "<OKUMFC><NameOKU>Отдел</NameOKU></OKUMFC></Delivery></StatementGKU></Statement>"
                               "<Declarants>");
    for (int i = 0; i < 50; ++i)
        s += QStringLiteral(
                 "<Declarant declarantKind=\"357007000000\"><GKN1:Person><tns:FamilyName>Иванов%1"
                 "</tns:FamilyName><tns:FirstName>Иван</tns:FirstName><Person2:Document>"
                 "<Person2:CodeDocument>008001001000</Person2:CodeDocument><Person2:Number>%1</Person2:Number>"
                 "<Person2:Date>2001-02-03</Person2:Date><XMLText>Паспорт %1</XMLText></Person2:Document>"
                 "<GKN1:Agent><tns:FamilyName>Петров</tns:FamilyName><tns:FirstName>Пётр</tns:FirstName>"
                 "<GKN1:agentKind>1</GKN1:agentKind><GKN1:AttorneyDocument><Doc4:Number>%1</Doc4:Number>"
                 "</GKN1:AttorneyDocument></GKN1:Agent></GKN1:Person><XMLText>Иванов%1</XMLText></Declarant>")
                 .arg(i);
    s += QStringLiteral("</Declarants><AppliedDocuments>");
    for (int i = 0; i < 50; ++i)
        s += QStringLiteral("<AppliedDocument><CodeDocument>558401010000</CodeDocument><Name>Документ %1</Name>"
                            "<Number>%1</Number><Date>2020-01-02</Date><Quantity><Qua1:Original Quantity=\"1\" "
                            "Quantity_Sheet=\"2\"/></Quantity><XMLText>Документ %1</XMLText></AppliedDocument>")
                 .arg(i);
    s += QStringLiteral("</AppliedDocuments><Consent><ProcessingPersonalData><XMLTextNode>Да</XMLTextNode>"
                        "</ProcessingPersonalData></Consent></StatementGKN>");
    return s;
}

void BM_LoadRecord(benchmark::State& state)
{
    test::MainDocument main;
    const int field = main.code("ТЛДокументXML");
    main.doc->Элемент(field).setText(largeStatement());
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("StatementGKN");
    p.qMain = field;
    p.kMain = main.code("ТЛДокумент");
    p.parentDocument = main.doc.get();
    nested_editor::NestedRecord record(p);
    if (record.DefineRecordKinds()) {
        state.SkipWithError("no statement kind");
        return;
    }
    for (auto _ : state)
        nested_editor::records::LoadRecord(record);
    const int type = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    const int declarants = record.НомерЗакладки(QStringLiteral("StatementGKN/Declarants"));
    const document::FlexGrid* grid = declarants < 0 ? nullptr : record.Элемент(declarants).grid();
    if (type < 0 || record.Элемент(type).text().isEmpty() || !grid || grid->rows() != 51)
        state.SkipWithError("the statement was not filled");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond);

} // namespace
