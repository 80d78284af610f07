#pragma once
// A statement of 50 declarants (a person with a passport and a representative with a power of
// attorney) and 50 applied documents: its record text as the parent's field holds it, and the
// rows of its two tables as the window's model holds them.

#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/record_fixture.h"

#include <QString>

namespace kvx::bench {

inline QString statementDeclarant(int i)
{
    return QStringLiteral("<Declarant declarantKind=\"357007000000\"><GKN1:Person><tns:FamilyName>Иванов%1"
                          "</tns:FamilyName><tns:FirstName>Иван</tns:FirstName><Person2:Document>"
                          "<Person2:CodeDocument>008001001000</Person2:CodeDocument><Person2:Number>%1</Person2:Number>"
                          "<Person2:Date>2001-02-03</Person2:Date><XMLText>Паспорт %1</XMLText></Person2:Document>"
                          "<GKN1:Agent><tns:FamilyName>Петров</tns:FamilyName><tns:FirstName>Пётр</tns:FirstName>"
                          "<GKN1:agentKind>1</GKN1:agentKind><GKN1:AttorneyDocument><Doc4:Number>%1</Doc4:Number>"
                          "</GKN1:AttorneyDocument></GKN1:Agent></GKN1:Person><XMLText>Иванов%1</XMLText></Declarant>")
        .arg(i);
}

inline QString statementAppliedDocument(int i)
{
    return QStringLiteral("<AppliedDocument><CodeDocument>558401010000</CodeDocument><Name>Документ %1</Name>"
                          "<Number>%1</Number><Date>2020-01-02</Date><Quantity><Qua1:Original Quantity=\"1\" "
                          "Quantity_Sheet=\"2\"/></Quantity><XMLText>Документ %1</XMLText></AppliedDocument>")
        .arg(i);
}

inline constexpr int StatementRows = 50;

inline QString largeStatement()
{
    QString s = QStringLiteral("<StatementGKN><Title><RecipientName>Управление</RecipientName></Title><Type>1</Type>"
                               "<Statement><StatementGKU><Delivery><XMLTextNode>OKU</XMLTextNode>"
                               "<OKUMFC><NameOKU>Отдел</NameOKU></OKUMFC></Delivery></StatementGKU></Statement>"
                               "<Declarants>");
    for (int i = 0; i < StatementRows; ++i)
        s += statementDeclarant(i);
    s += QStringLiteral("</Declarants><AppliedDocuments>");
    for (int i = 0; i < StatementRows; ++i)
        s += statementAppliedDocument(i);
    s += QStringLiteral("</AppliedDocuments><Consent><ProcessingPersonalData><XMLTextNode>Да</XMLTextNode>"
                        "</ProcessingPersonalData></Consent></StatementGKN>");
    return s;
}

// The statement put into the main window's record field, and the parameters that open it.
inline nested_editor::NestedEditorParameters openStatement(test::MainDocument& main)
{
    const int field = main.code("ТЛДокументXML");
    main.doc->Элемент(field).setText(largeStatement());
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("StatementGKN");
    p.qMain = field;
    p.kMain = main.code("ТЛДокумент");
    p.parentDocument = main.doc.get();
    return p;
}

} // namespace kvx::bench
