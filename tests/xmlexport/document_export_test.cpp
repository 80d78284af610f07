#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "plan_document_test.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "project/new_project.h"
#include "project/project_fields.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "xmldoc/element_order.h"
#include "xmldoc/export_fixture.h"
#include "xmlexport/commented_choices.h"
#include "xmlexport/document_export.h"
#include "xmlexport/document_import.h"
#include "xmlexport/export_context.h"
#include "xmlexport/xml_export.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx;
using platform::XmlDocument;
using platform::XmlNode;
using xmlexport::ExportKind;

namespace {

class DocumentExport : public test::PlanDocumentTest {
protected:
    // The findings of the last export: the protocol's lines after its heading and the context.
    static QStringList findings()
    {
        return platform::Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
            .value_or(QStringList{})
            .mid(3);
    }
    static QString joined(const QStringList& l) { return l.join(u'\n'); }

    // Where the document leaves the element-order table: an element or attribute it does not
    // know, a required child or attribute missing.
    static QStringList tableFaults(const xmldoc::XmlElementOrder& order, const XmlDocument& doc)
    {
        QStringList faults;
        std::function<void(const XmlNode&, const xmldoc::XmlTypeRule*, const QString&)> visit =
            [&](const XmlNode& e, const xmldoc::XmlTypeRule* t, const QString& path) {
                if (!t)
                    return;
                for (const xmldoc::XmlChildRule& c : t->children)
                    if (c.required && e.firstChildElement(c.name).isNull())
                        faults << path + QStringLiteral(" lacks ") + c.name;
                for (const xmldoc::XmlAttributeRule& a : t->attributes)
                    if (a.required && !e.hasAttribute(a.name))
                        faults << path + QStringLiteral(" lacks @") + a.name;
                for (const platform::XmlAttribute& a : e.attributes())
                    if (!t->attribute(a.name))
                        faults << path + QStringLiteral("/@") + a.name;
                for (const XmlNode& c : e.childElements()) {
                    if (!t->child(c.name()))
                        faults << path + u'/' + c.name();
                    else
                        visit(c, order.childType(t, c.name()), path + u'/' + c.name());
                }
            };
        const XmlNode root = doc.root();
        const XmlNode object = root.firstChildElement(QStringLiteral("Flat"));
        visit(object, order.childType(order.rootType(), QStringLiteral("Flat")), root.name() + QStringLiteral("/Flat"));
        return faults;
    }

    xmlexport::ExportOutcome run(ExportKind kind = ExportKind::Plan, int copy = 1)
    {
        return xmlexport::ExportElectronicDocument(doc(), kind, copy, test::tempRoot() + QStringLiteral("/Проект.kvx"));
    }
};

// The fixture projects of version 06, each valid against the published schema.
TEST_F(DocumentExport, Version06ProjectsAreValid)
{
    KVX_REQUIRE_REFERENCE();
    struct Case {
        const char* name;
        std::function<void(test::ProjectFiller&)> fill;
        QStringList present; // XPath expressions that must select something
    };
    const QList<Case> cases = {
        {"new flat with address, parts and appendix",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06Flat(1);
             f.version06Parts(1, 1, 2);
         },
         {"/TP/Flat/Package/NewFlats/NewFlat/Address/Region[.='65']",
          "//NewFlat/SubFlats/NewSubFlat[@Definition='чп2']", "//NewFlat/Assignation/AssignationCode[.='206002000000']",
          "//Appendix/AppliedFiles[NumberAppendix='2']/AppliedFile[@Kind='02']", "//Clients/Client/Governance",
          "//Clients/Client/Person/SNILS", "//Plan[@Name='Images\\этаж3.jpg']"}},
        {"two new flats, the parts of the second",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06Flat(1);
             f.version06Flat(2, QStringLiteral("60"));
             f.version06Parts(1, 2, 1);
         },
         {"//NewFlats[count(NewFlat)=2]", "//NewFlat[2][Area='60.0']/SubFlats/NewSubFlat",
          "//NewFlat[1][not(SubFlats)]"}},
        {"existing flat",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Flat(1);
         },
         {"/TP/Flat/Package/ExistFlat[@CadastralNumber='65:01:0601001:300']/PositionInObject"}},
        {"parts only",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Parts(1, 1, 3);
         },
         {"/TP/Flat/Package/SubFlats[CadastralNumber='65:01:0601001:300'][count(NewSubFlat)=3]"}},
        {"new parking space",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06ParkingSpace(1);
         },
         {"/TP/CarParkingSpace/Package/NewCarParkingSpaces/NewCarParkingSpace[Area='13.3']/PositionInObject/Level",
          "/TP/CarParkingSpace/GeneralCadastralWorks/Contractor", "/TP/CarParkingSpace/InputData/Documents/Document",
          "/TP/CarParkingSpace/Appendix", "/TP[not(Flat)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill.open(6);
        c.fill(fill);
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written) << o.failure.toStdString();
        EXPECT_TRUE(o.validated);
        EXPECT_EQ(o.validityErrors, 0) << o.description.toStdString() << "\n"
                                       << joined(findings()).toStdString() << "\n"
                                       << o.document.toString().toStdString();
        for (const QString& xpath : c.present)
            EXPECT_FALSE(o.document.select(xpath).isEmpty()) << xpath.toStdString();
    }
}

// The export computes the calculated fields first, as the program does, and the document
// written from them is valid; a stale value in the store is replaced, not written.
TEST_F(DocumentExport, TheCalculatedFieldsAreComputedFirst)
{
    KVX_REQUIRE_REFERENCE();
    fill.open(6);
    fill.version06Title();
    fill.version06Flat(1);
    fill.version06Parts(1, 1, 2);
    const int engineer = fill.code(QStringLiteral("КИФИО"));
    ASSERT_GE(engineer, 0);
    doc().calculatedValues().setText(engineer, QStringLiteral("устаревшее"));
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    EXPECT_TRUE(o.validated);
    EXPECT_EQ(o.validityErrors, 0) << joined(findings()).toStdString() << "\n" << o.document.toString().toStdString();
    EXPECT_EQ(doc().Элемент(engineer).text(), QStringLiteral("Иванов Иван"));

    // The act's engineer line, from the act's own fields.
    fill.addCopy(QStringLiteral("Акт"));
    fill.set(QStringLiteral("АктКИФИО"), QStringLiteral("Петров"));
    const int actEngineer = fill.code(QStringLiteral("АктКадИнжПолный"));
    EXPECT_EQ(doc().Элемент(actEngineer).text(), QString());
    ASSERT_TRUE(run(ExportKind::Act, 1).written);
    EXPECT_EQ(doc().Элемент(actEngineer).text(), QStringLiteral("Петров "));
}

// Versions 03 and 02. Their published schemas keep the choice between the kinds of object
// (and, in version 03, a few more) commented out, as xs:all or a sequence of required
// elements, so no document of one premises satisfies them there: those errors, and only
// those, are expected. Where libxml2 stops at such an error (version 02's root), the
// document is held to the element-order table instead.
TEST_F(DocumentExport, Versions03And02AreValidWhereTheirSchemasAllow)
{
    KVX_REQUIRE_REFERENCE();
    test::ScopedTypeWords typeWords; // version 02 splits the type words off the address levels
    struct Case {
        int version;
        std::function<void(test::ProjectFiller&)> fill;
        QStringList schemaChoices; // "element path|message part" of the expected errors
        QStringList present;
        bool heldToTable = false;
    };
    const QString missing = QStringLiteral("Missing child element(s)");
    const QList<Case> cases = {
        {3,
         [](test::ProjectFiller& f) {
             f.version03Title();
             f.version03Flat(1);
         },
         {"/TP|" + missing, "/TP/Flat/Package|" + missing, "/TP/Flat/GeneralCadastralWorks/Clients/Client|" + missing,
          "/TP/Flat/Package/NewFlats/NewFlat/PositionInObject|" + missing},
         {"/TP[@Version='03']/Flat/Package/NewFlats/NewFlat/ParentCadastralNumber/CadastralNumberOKS",
          "//NewFlat/Address/Region[.='65']", "//NewFlat/Assignation[AssignationCode='206002000000']",
          "//Clients/Client/Organization[INN='6501000001']", "//GeneralCadastralWorks[@DateCadastral='2015-02-20']",
          "//InputData/Documents/Document[Date='2019-05-01']", "//Appendix/AppliedFiles[NumberAppendix='1']"}},
        // A person with SNILS and no address or document, and a governance body.
        {3,
         [](test::ProjectFiller& f) {
             f.version03Title();
             f.set(QStringLiteral("ТЛЗаказчикXML"), test::records::Customers);
             f.version03Flat(1);
         },
         {"/TP|" + missing, "/TP/Flat/Package|" + missing, "/TP/Flat/GeneralCadastralWorks/Clients/Client|" + missing,
          "/TP/Flat/GeneralCadastralWorks/Clients/Client|" + missing,
          "/TP/Flat/GeneralCadastralWorks/Clients/Client/Person|" + missing,
          "/TP/Flat/Package/NewFlats/NewFlat/PositionInObject|" + missing},
         {"//Clients/Client/Person[SNILS]", "//Clients/Client/Governance"}},
        {2,
         [](test::ProjectFiller& f) { f.version02NewFlat(); },
         {"/STD_TP/Flat|This element is not expected"},
         {"/STD_TP[@CodeType='023'][@Version='02']/Flat/Package/New_Flat[Area='45.3']/Location/Region[.='65']",
          "//New_Flat/Location/Street[@Name='Ленина']", "//New_Flat/Levels/Level[@Number='3']",
          "//Client[@Date='2012-01-10']/Organization/Agent[Surname='Петров']", "//Contractor[@Date='2012-02-20']",
          "//Input_Data/Documents/Document[Code_Document='558101010000'][Number='12-П']"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        fill.open(c.version);
        c.fill(fill);
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written) << o.failure.toStdString();
        EXPECT_TRUE(o.validated);
        // The errors of the published schema's commented choices are listed apart, not
        // counted: the document has no error, and its packing asks nothing about errors.
        for (const platform::XmlError& e : o.validity)
            ADD_FAILURE() << "counted: " << e.path.toStdString() << ": " << e.message.toStdString();
        EXPECT_EQ(o.validityErrors, 0);
        EXPECT_EQ(o.errors, 0) << joined(findings()).toStdString();
        ASSERT_TRUE(xmlexport::writtenDocument(o.path).has_value());
        EXPECT_EQ(xmlexport::writtenDocument(o.path)->errors, 0);
        for (const platform::XmlError& e : o.schemaChoices)
            EXPECT_TRUE(std::any_of(c.schemaChoices.cbegin(), c.schemaChoices.cend(),
                                    [&](const QString& expected) {
                                        const QStringList parts = expected.split(u'|');
                                        return QString(e.path).remove(QRegularExpression(QStringLiteral("\\[\\d+\\]")))
                                                   == parts[0]
                                               && e.message.contains(parts[1]);
                                    }))
                << e.path.toStdString() << ": " << e.message.toStdString();
        EXPECT_EQ(o.schemaChoices.size(), c.schemaChoices.size());
        xmlexport::SchemaCheck check;
        check.validated = true;
        check.schemaChoices = o.schemaChoices;
        const QString summary = xmlexport::checkSummary(check, o.schemaPath, QString());
        EXPECT_TRUE(summary.startsWith(QStringLiteral("Ошибок: 0, предупреждений: 0."))) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("документ соответствует схеме."))) << summary.toStdString();
        EXPECT_TRUE(
            summary.contains(QStringLiteral("(выбор, закомментированный в ней) - %1,").arg(o.schemaChoices.size())))
            << summary.toStdString();
        // Listed apart in the protocol, each with its element.
        const QString protocol = joined(findings());
        for (const platform::XmlError& e : o.schemaChoices)
            EXPECT_TRUE(protocol.contains(QStringLiteral("    элемент ") + e.path + QStringLiteral(": ") + e.message))
                << protocol.toStdString();
        if (c.heldToTable) {
            EXPECT_EQ(tableFaults(xmldoc::XmlElementOrder::builtIn(QStringLiteral("STD_TP")), o.document),
                      QStringList());
        }
        for (const QString& xpath : c.present)
            EXPECT_FALSE(o.document.select(xpath).isEmpty()) << xpath.toStdString() << "\n"
                                                             << o.document.toString().toStdString();
        // No finding at all.
        for (const QString& line : findings())
            EXPECT_FALSE(line.contains(QStringLiteral("не соответствует XML-схеме"))) << line.toStdString();
    }
}

// Only the errors no document can avoid are set apart: an element that holds two alternatives
// of a commented choice, or none, or half of one, still counts as the document's error.
TEST_F(DocumentExport, ErrorsOfAChoiceTheDocumentBreaksStillCount)
{
    KVX_REQUIRE_REFERENCE();
    fill.open(3);
    fill.version03Title();
    fill.set(QStringLiteral("ТЛЗаказчикXML"), test::records::Customers);
    fill.version03Flat(1);
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    ASSERT_TRUE(o.validity.isEmpty());
    const QString text = o.document.toString();
    ASSERT_TRUE(text.contains(QStringLiteral("</SNILS>"))) << text.toStdString();
    ASSERT_TRUE(text.contains(QStringLiteral("</NewFlats>"))) << text.toStdString();
    ASSERT_TRUE(text.contains(QStringLiteral("</Clients>"))) << text.toStdString();

    const platform::XmlSchema schema = platform::XmlSchema::load(o.schemaPath);
    ASSERT_FALSE(schema.isNull());
    struct Case {
        const char* name;
        QString from, to;
        QString path; // of the error that counts
    };
    const QString person = QStringLiteral("/TP/Flat/GeneralCadastralWorks/Clients/Client[1]/Person");
    const QList<Case> cases = {
        {"a person with SNILS and a document but no address", QStringLiteral("</SNILS>"),
         QStringLiteral("</SNILS><Document><CodeDocument>008001001000</CodeDocument><Number>1</Number>"
                        "<Date>2019-01-01</Date></Document>"),
         person + QStringLiteral("/Document")},
        {"a client with no kind", QStringLiteral("</Clients>"), QStringLiteral("<Client/></Clients>"),
         QStringLiteral("/TP/Flat/GeneralCadastralWorks/Clients/Client[3]")},
        {"a package of two alternatives", QStringLiteral("</NewFlats>"),
         QStringLiteral("</NewFlats><ExistFlat CadastralNumber=\"65:01:0000000:1\"/>"),
         QStringLiteral("/TP/Flat/Package")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<platform::XmlError> parseErrors;
        const XmlDocument spoilt = XmlDocument::parse(QString(text).replace(c.from, c.to), &parseErrors);
        ASSERT_FALSE(spoilt.isNull()) << parseErrors.value(0).message.toStdString();
        const QList<platform::XmlError> errors = schema.validate(spoilt);
        bool found = false;
        for (const platform::XmlError& e : errors) {
            if (e.path != c.path)
                continue;
            found = true;
            EXPECT_FALSE(xmlexport::isCommentedChoiceError(spoilt, QStringLiteral("TP_v03.xsd"), e))
                << e.message.toStdString();
        }
        EXPECT_TRUE(found) << c.path.toStdString();
        // The schema's own errors stay apart.
        for (const platform::XmlError& e : errors)
            if (e.path == QStringLiteral("/TP"))
                EXPECT_TRUE(xmlexport::isCommentedChoiceError(spoilt, QStringLiteral("TP_v03.xsd"), e));
    }
}

// Version 03: a source document's attached PDF goes by the name the package holds it under,
// with the kind its schema type requires, as the other attached files do; opened back, the
// record names the file where it lies beside the document.
// The published STD_TP.xsd's root asks for every kind of object at once, so a whole version-02
// document never validates below it: the customer's `Client` is checked against its own type
// in the published schema, copied at run time into a small schema that includes that file.
static platform::XmlSchema version02ClientSchema()
{
    const QString published = test::referenceDir() + QStringLiteral("/schemas/STD_TP/STD_TP.xsd");
    const XmlDocument xsd = XmlDocument::parseBytes(platform::Files().readBytes(published).value_or(QByteArray()));
    const platform::XmlNamespaces xs = {{QStringLiteral("xs"), QStringLiteral("http://www.w3.org/2001/XMLSchema")}};
    const QList<XmlNode> client =
        xsd.select(QStringLiteral("/xs:schema/xs:element[@name='STD_TP']//xs:element[@name='Flat']"
                                  "//xs:element[@name='Client']"),
                   xs);
    if (client.size() != 1)
        return {};
    // A global element takes no occurrence bounds.
    QString type = client[0].toString();
    const QString optional = QStringLiteral(" minOccurs=\"0\"");
    type.remove(type.indexOf(optional), optional.size());
    const QString wrapper = test::freshFolder(QStringLiteral("client-schema")) + QStringLiteral("/Client.xsd");
    const QString text = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                        "elementFormDefault=\"qualified\"><xs:include schemaLocation=\"")
                         + QUrl::fromLocalFile(published).toString() + QStringLiteral("\"/>") + type
                         + QStringLiteral("</xs:schema>");
    if (!platform::Files().writeBytesAtomically(wrapper, text.toUtf8()))
        return {};
    return platform::XmlSchema::load(wrapper);
}

// Each kind of customer: version 02 writes it under its own branch of `Client` (a person's
// surname, first name and patronymic out of the full name, an organisation with its
// representative, a foreign one with its country), the check asks a representative only of
// an organisation, and the document opens back with the kind and the names; versions 03 and
// 06 write the same four kinds valid against their schemas.
TEST_F(DocumentExport, EveryKindOfCustomerGoesUnderItsOwnBranch)
{
    KVX_REQUIRE_REFERENCE();
    const platform::XmlSchema clientSchema = version02ClientSchema();
    ASSERT_FALSE(clientSchema.isNull());
    struct Kind {
        QString kind, name;
        QString xpath;  // of the document's Client
        QString record; // the versions 03 and 06: the record "ТЛЗаказчикXML"
        QString xpath06;
    };
    const QString organisation = QStringLiteral("<Name>%1</Name><INN>6501000001</INN><OGRN>1026500000001</OGRN>");
    const QList<Kind> kinds = {
        {QStringLiteral("Физическое лицо"), QStringLiteral("Иванов Иван Иванович"),
         QStringLiteral("/STD_TP/Flat/Client[count(*)=1]/Person/FIO[Surname='Иванов'][First='Иван']"
                        "[Patronymic='Иванович']"),
         QStringLiteral("<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName>"
                        "<Patronymic>Иванович</Patronymic><GroupSnils><XMLTextNode>Да</XMLTextNode>"
                        "<SNILS>12345678901</SNILS></GroupSnils><XMLText>Иванов Иван Иванович</XMLText></Person>"
                        "</Clients>"),
         QStringLiteral("//Clients/Client/Person[FamilyName='Иванов'][SNILS='12345678901']")},
        {QStringLiteral("Юридическое лицо"), QStringLiteral("ООО Жилстрой"),
         QStringLiteral("/STD_TP/Flat/Client[count(*)=1]/Organization[Name='ООО Жилстрой']/Agent[Surname='Петров']"),
         QStringLiteral("<Clients><Organization><XMLText>2</XMLText>")
             + organisation.arg(QStringLiteral("ООО Жилстрой")) + QStringLiteral("</Organization></Clients>"),
         QStringLiteral("//Clients/Client/Organization[Name='ООО Жилстрой']")},
        {QStringLiteral("Орган государственной власти, орган местного самоуправления"),
         QStringLiteral("Администрация города"),
         QStringLiteral("/STD_TP/Flat/Client[count(*)=1]/Governance[Name='Администрация города']/Agent[First='Петр']"),
         QStringLiteral("<Clients><Organization><XMLText>3</XMLText>")
             + organisation.arg(QStringLiteral("Администрация города")) + QStringLiteral("</Organization></Clients>"),
         QStringLiteral("//Clients/Client/Governance[Name='Администрация города']")},
        {QStringLiteral("Иностранное юридическое лицо"), QStringLiteral("Jilstroy Ltd"),
         QStringLiteral("/STD_TP/Flat/Client[count(*)=1]/Foreign_Organization[Name='Jilstroy Ltd'][Country='Франция']"
                        "/Agent[Surname='Петров']"),
         QStringLiteral("<Clients><Organization><XMLText>4</XMLText>")
             + organisation.arg(QStringLiteral("Jilstroy Ltd"))
             + QStringLiteral("<Country>Франция</Country><RegNumber>RCS 123</RegNumber><RegDate>2010-03-01</RegDate>"
                              "<Email>office@jilstroy.fr</Email><Location><XMLTextAddr>Франция, Париж, ул. Главная, "
                              "д. 1</XMLTextAddr></Location></Organization></Clients>"),
         QStringLiteral("//Clients/Client/ForeignOrganization[Name='Jilstroy Ltd'][Country='Франция']")},
    };
    const QString representative = QStringLiteral("Фамилия представителя");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind.toStdString());
        const bool person = k.kind == u"Физическое лицо";
        fill.open(2);
        fill.version02NewFlat();
        fill.set(QStringLiteral("ЗакТип"), k.kind);
        fill.set(QStringLiteral("ЗакНаим"), k.name);
        fill.set(QStringLiteral("ЗакСтрана"), QStringLiteral("Франция"));

        // Calculate: the person's own name, for a person only.
        calculated_fields::ComputeAllCalculatedFields(doc());
        EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("ЗакФамилияР")),
                  person ? QStringLiteral("Иванов") : QString());
        EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("ЗакИмяР")),
                  person ? QStringLiteral("Иван") : QString());
        EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("ЗакОтчествоР")),
                  person ? QStringLiteral("Иванович") : QString());

        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written) << o.failure.toStdString();
        EXPECT_EQ(o.errors, 0) << joined(findings()).toStdString();
        EXPECT_EQ(o.document.select(k.xpath).size(), 1) << o.document.toString().toStdString();
        const QList<XmlNode> client = o.document.select(QStringLiteral("/STD_TP/Flat/Client"));
        ASSERT_EQ(client.size(), 1);
        const XmlDocument alone = XmlDocument::parse(client[0].toString());
        const QList<platform::XmlError> invalid = clientSchema.validate(alone);
        for (const platform::XmlError& e : invalid)
            ADD_FAILURE() << e.path.toStdString() << ": " << e.message.toStdString() << "\n"
                          << client[0].toString().toStdString();

        // Opened back: the kind and the names.
        const QString folder = test::freshFolder(QStringLiteral("opened02"));
        definitions::DefinitionStore defs = definitions::definitions();
        document::Document back(defs);
        project::BuildNewProject(back, 2);
        xmlexport::ReadPlanDocument(back, o.document, 2, folder + QStringLiteral("/План.xml"));
        project::ProjectFields b(back);
        EXPECT_EQ(b.raw(QStringLiteral("ЗакТип")), k.kind);
        EXPECT_EQ(b.raw(QStringLiteral("ЗакНаим")), k.name);
        EXPECT_EQ(b.raw(QStringLiteral("ЗакФамилия")), person ? QString() : QStringLiteral("Петров"));
        EXPECT_EQ(b.raw(QStringLiteral("ЗакСтрана")),
                  k.kind == u"Иностранное юридическое лицо" ? QStringLiteral("Франция") : QString());

        // Without a representative: asked of an organisation, not of a person.
        fill.set(QStringLiteral("ЗакФамилия"), QString());
        const xmlexport::ExportOutcome without = run();
        EXPECT_EQ(joined(findings()).contains(representative), !person) << joined(findings()).toStdString();
        EXPECT_EQ(without.errors, person ? 0 : 1) << joined(findings()).toStdString();
        if (person) {
            // A person of one word lacks the first name: the user is sent to the full name.
            fill.set(QStringLiteral("ЗакНаим"), QStringLiteral("Иванов"));
            run();
            EXPECT_TRUE(joined(findings())
                            .contains(QStringLiteral(
                                "\"Имя заказчика - физического лица\" в разделе \"Титульный\". Поле заполняется "
                                "командой \"Рассчитать\" (F9) по полю \"! * Полное наименование заказчика")))
                << joined(findings()).toStdString();
        }

        // Versions 03 and 06: the record's kind, valid against their schemas.
        for (const int version : {3, 6}) {
            SCOPED_TRACE(version);
            fill.open(version);
            if (version == 3) {
                fill.version03Title();
                fill.set(QStringLiteral("ТЛЗаказчикXML"), k.record);
                fill.version03Flat(1);
            } else {
                fill.version06Title();
                fill.set(QStringLiteral("ТЛЗаказчикXML"), k.record);
                fill.version06Flat(1);
            }
            const xmlexport::ExportOutcome later = run();
            ASSERT_TRUE(later.written) << later.failure.toStdString();
            EXPECT_TRUE(later.validated);
            for (const platform::XmlError& e : later.validity)
                ADD_FAILURE() << e.path.toStdString() << ": " << e.message.toStdString();
            EXPECT_EQ(later.errors, 0) << joined(findings()).toStdString();
            EXPECT_EQ(later.document.select(k.xpath06).size(), 1) << later.document.toString().toStdString();
        }
    }
}

TEST_F(DocumentExport, Version03SourceDocumentsPdfGoesByItsPackageName)
{
    KVX_REQUIRE_REFERENCE();
    fill.open(3);
    fill.version03Title();
    fill.version03Flat(1);
    fill.setRows(QStringLiteral("ИДДокументы"), {QStringLiteral("ИДокНаим"), QStringLiteral("ИДДРеквДокументаXML")},
                 {{QStringLiteral("Проектная документация"),
                   QStringLiteral("<Document><CodeDocument>558101010000</CodeDocument><Name>Проектная документация"
                                  "</Name><Number>12-П</Number><Date>01.05.2019</Date><AppliedFilePDF "
                                  "Name=\"/home/user/files/pd.pdf\"/></Document>")}});
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    const QList<XmlNode> pdf = o.document.select(QStringLiteral("//InputData/Documents/Document/AppliedFilePDF"));
    ASSERT_EQ(pdf.size(), 1) << o.document.toString().toStdString();
    EXPECT_EQ(pdf[0].attribute(QStringLiteral("Name")), QStringLiteral("Images\\pd.pdf"));
    EXPECT_EQ(pdf[0].attribute(QStringLiteral("Kind")), QStringLiteral("01"));
    // Valid but for the published schema's commented choices, which are not counted.
    for (const platform::XmlError& e : o.validity)
        ADD_FAILURE() << e.path.toStdString() << ": " << e.message.toStdString();
    EXPECT_FALSE(o.schemaChoices.isEmpty());
    EXPECT_EQ(o.errors, 0) << joined(findings()).toStdString();

    const QString folder = test::freshFolder(QStringLiteral("opened"));
    definitions::DefinitionStore defs = definitions::definitions();
    document::Document back(defs);
    project::BuildNewProject(back, 3);
    xmlexport::ReadPlanDocument(back, o.document, 3, folder + QStringLiteral("/План.xml"));
    const int row = defs.НомерЗакладки(QStringLiteral("ИДДокументы"));
    const document::FlexGrid* grid = back.Элемент(document::elementCode(1, row)).grid();
    ASSERT_NE(grid, nullptr);
    const int column = defs.НомерГрафы(QStringLiteral("ИДДокументы"), QStringLiteral("ИДДРеквДокументаXML"));
    const QString local = platform::Files::join(folder, QStringLiteral("Images/pd.pdf"));
    EXPECT_TRUE(grid->textMatrix(1, column).contains(QStringLiteral("<AppliedFilePDF Name=\"") + local + u'"'))
        << grid->textMatrix(1, column).toStdString();
    EXPECT_FALSE(grid->textMatrix(1, column).contains(QStringLiteral("Kind"))) << "the kind the writer gives";
}

// What the user has left out or mistyped is named in the protocol, and the document is
// still written.
TEST_F(DocumentExport, MissingAndUnknownValuesGiveFindings)
{
    struct Case {
        const char* name;
        QStringList leftEmpty;
        std::function<void(test::ProjectFiller&)> spoil;
        QString finding;
        QString absent; // XPath of what is not written
    };
    const QList<Case> cases = {
        {"no family name of the engineer",
         {QStringLiteral("КИФФам")},
         [](test::ProjectFiller&) {},
         QStringLiteral("Не заполнено обязательное поле \"! Фамилия кадастрового инженера\" в разделе \"Титульный\"."),
         QStringLiteral("//Contractor/FamilyName")},
        {"a kind of dwelling the classifier lacks",
         {},
         [](test::ProjectFiller& f) { f.set(QStringLiteral("ХВидЖилПом"), QStringLiteral("Дворец")); },
         QStringLiteral("Значение \"Дворец\" не найдено в классификаторе"),
         QStringLiteral("//Assignation/FlatType")},
        {"a customer record that does not parse",
         {},
         [](test::ProjectFiller& f) { f.set(QStringLiteral("ТЛЗаказчикXML"), QStringLiteral("<Clients><Person>")); },
         QStringLiteral("Некорректная структура сведений"),
         QStringLiteral("//Clients")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill.open(6);
        fill.leftEmpty = c.leftEmpty;
        fill.version06Title();
        fill.version06Flat(1);
        fill.leftEmpty.clear();
        c.spoil(fill);
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written);
        EXPECT_GE(o.errors, 1);
        EXPECT_TRUE(joined(findings()).contains(c.finding)) << joined(findings()).toStdString();
        EXPECT_TRUE(o.document.select(c.absent).isEmpty()) << o.document.toString().toStdString();
    }
}

// The plan's appendix is required: a plan whose section "Приложение" is not added is told so in
// a finding of its own, beside the schema's.
TEST_F(DocumentExport, APlanWithoutItsAppendixSectionIsToldSo)
{
    fill.open(6);
    fill.version06Title();
    fill.version06Flat(1);
    const QString missing = QStringLiteral("Не добавлен раздел \"Приложение\"");
    ASSERT_TRUE(run().written);
    EXPECT_FALSE(joined(findings()).contains(missing)) << joined(findings()).toStdString();
    doc().sectionCopies().setAdded(doc().definitions().НомерРаздела(QStringLiteral("Приложение")), 1, false);
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written);
    EXPECT_TRUE(o.document.select(QStringLiteral("//Appendix")).isEmpty());
    EXPECT_TRUE(joined(findings()).contains(missing)) << joined(findings()).toStdString();
    EXPECT_GE(o.errors, 1);
}

// The version-02 schema stops at the plan's root before it would miss the premises: a plan
// without them names the section "Характеристики", as one without its appendix does.
TEST_F(DocumentExport, AVersion02PlanWithoutItsPremisesNamesTheirSection)
{
    const QString missing = QStringLiteral("раздел \"Характеристики\"");
    fill.open(2);
    fill.version02NewFlat();
    ASSERT_TRUE(run().written);
    EXPECT_FALSE(joined(findings()).contains(missing)) << joined(findings()).toStdString();
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added);
        fill.open(2);
        if (added)
            fill.addCopy(QStringLiteral("Характеристики"));
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written);
        EXPECT_TRUE(o.document.select(QStringLiteral("//Package")).isEmpty());
        EXPECT_TRUE(joined(findings()).contains(missing)) << joined(findings()).toStdString();
        EXPECT_GE(o.errors, 1);
    }
}

// A record field holding a list of empty address parts, or a text that only looks like one,
// writes nothing of its own and leaves the object it stands in whole.
TEST_F(DocumentExport, AnEmptyAddressListLeavesItsObject)
{
    for (const char* field : {"ЧАдресXML", "НомерБезЭтажаXML"}) {
        SCOPED_TRACE(field);
        fill.open(6);
        fill.version06Title();
        fill.version06Flat(1);
        fill.set(QString::fromUtf8(field), QString(14, u'\''));
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written);
        EXPECT_FALSE(o.document.select(QStringLiteral("/TP/Flat/Package/NewFlats/NewFlat[Area='45.3'][CadastralBlock]"))
                         .isEmpty())
            << o.document.toString().toStdString();
    }
}

// A position given as a list of one empty part, with rows in the tables written after it: the
// position goes, and what the later fields write is in the document (the writer kept a handle
// to an element the address cleaning had freed).
TEST_F(DocumentExport, AFreedPositionLeavesTheLaterTablesWhole)
{
    fill.open(6);
    fill.addCopy(QStringLiteral("Характеристики"));
    fill.addCopy(QStringLiteral("Части"));
    fill.set(QStringLiteral("ТЛЗаказчикXML"), QString());
    fill.set(QStringLiteral("ЧАдресXML"), QString());
    fill.set(QStringLiteral("НомерБезЭтажаXML"), QStringLiteral("'"));
    for (const char* table : {"ИДДокументы", "ОбразЧастиБ"}) {
        document::FlexGrid* g = doc().Элемент(fill.code(QString::fromUtf8(table))).grid();
        ASSERT_TRUE(g) << table;
        g->setRows(2);
        g->setTextMatrix(1, 1, QStringLiteral("x"));
    }
    const xmlexport::ExportContext context = xmlexport::exportContext(doc(), ExportKind::Plan);
    const xmlexport::BuiltDocument built = xmlexport::BuildElectronicDocument(doc(), context);
    ASSERT_FALSE(built.xml.root().isNull());
    const QString text = built.xml.toString();
    EXPECT_FALSE(XmlDocument::parse(text).isNull());
    EXPECT_TRUE(built.xml.select(QStringLiteral("//NewFlat/PositionInObject")).isEmpty()) << text.toStdString();
}

// A record's check boxes keep their part and drop the other; what stood in a dropped part is
// gone with it, check boxes of its own included.
TEST(ConformRecord, DroppedPartsGoWithWhatTheyHold)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<Person><GroupSnils><XMLTextNode>Нет</XMLTextNode><SNILS>1</SNILS><Address>x</Address></GroupSnils></Person>",
         "<Person><Address>x</Address></Person>"},
        {"<Document><AdditionalMap><XMLTextNode>Нет</XMLTextNode><AdditionalMap><XMLTextNode>Да</XMLTextNode>"
         "<Scale>1</Scale></AdditionalMap></AdditionalMap><Name>a</Name></Document>",
         "<Document><Name>a</Name></Document>"},
        {"<PositionInObject><XMLTextNode>Да</XMLTextNode><Position "
         "NumberOnPlan=\"1\"/><Levels><Level><PositionInObject>"
         "<XMLTextNode>Нет</XMLTextNode><Position/></PositionInObject></Level></Levels></PositionInObject>",
         "<PositionInObject><Position NumberOnPlan=\"1\"/></PositionInObject>"},
        {"<AdditionalMap><XMLTextNode>Нет</XMLTextNode><Scale>1</Scale></AdditionalMap>", "<AdditionalMap/>"},
    };
    for (const auto& [record, conformed] : cases) {
        const XmlDocument d = XmlDocument::parse(QString::fromUtf8(record));
        xmlexport::conformRecord(d.root());
        EXPECT_EQ(d.root().toString(), QString::fromUtf8(conformed)) << record;
    }
}

TEST_F(DocumentExport, ARowLeftOutOfTheDocumentIsNamedWithWhatItLacks)
{
    fill.open(6);
    fill.version06Title();
    fill.version06Flat(1);
    // A row typed without its record below a whole one, then the empty row Enter appends.
    fill.setRows(QStringLiteral("ИДДокументы"), {QStringLiteral("ИДокНаим"), QStringLiteral("ИДДРеквДокументаXML")},
                 {{QStringLiteral("Проектная документация"), test::records::SourceDocument},
                  {QStringLiteral("Технический паспорт"), QString()},
                  {QString(), QString()}});
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written);
    const QString all = joined(findings());
    EXPECT_TRUE(all.contains(QStringLiteral(
        "Некорректно заполнена таблица \"! Документы, использованные при подготовке технического плана\" в разделе "
        "\"Исходные\". В строке 2 не заполнено: \"! Документ\". Сведения строки не выгружены в электронный "
        "документ.")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("В строке 3"))) << all.toStdString();
    EXPECT_EQ(o.document.select(QStringLiteral("//Documents/Document")).size(), 1);
}

// A table repeats one record row by row: every row gets the whole record, its files by their
// path in the package or, kept as typed, told; what the schema does not know in it is told
// for each row by its number.
TEST_F(DocumentExport, ARecordRepeatedRowByRowIsWrittenAndToldForEachRow)
{
    const QString record = QStringLiteral(
        "<PositionInObject><XMLTextNode>Да</XMLTextNode><Position NumberOnPlan=\"1\"><Plans>"
        "<Plan Name=\"C:\\Планы\\plan.jpg\" Scale=\"1:200\"/></Plans><Лишнее>x</Лишнее></Position><Levels/>"
        "</PositionInObject>");
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "paths replaced" : "paths kept");
        fill.open(6);
        fill.version06Title();
        fill.version06Flat(1);
        fill.addCopy(QStringLiteral("Части"));
        fill.set(QStringLiteral("ХЧастиХАр"), QStringLiteral("Характеристики"));
        ASSERT_TRUE(
            fill.setRows(QStringLiteral("ОбразЧастиБ"),
                         {QStringLiteral("ЧастиБО"), QStringLiteral("ЧастиБП"), QStringLiteral("ЧастиЭтажиXML")},
                         {{QStringLiteral("чп1"), QStringLiteral("3,5"), record},
                          {QStringLiteral("чп2"), QStringLiteral("4,5"), record}}));
        fill.set(QStringLiteral("XMLПутьЗаменить"), replace ? QStringLiteral("1") : QStringLiteral("0"));
        const xmlexport::ExportOutcome o = run();
        ASSERT_TRUE(o.written) << o.failure.toStdString();
        const QList<XmlNode> positions = o.document.select(QStringLiteral("//NewSubFlat/PositionInObject"));
        ASSERT_EQ(positions.size(), 2) << o.document.toString().toStdString();
        EXPECT_EQ(positions[0].toString(), positions[1].toString());
        const QList<XmlNode> plans = o.document.select(QStringLiteral("//NewSubFlat/PositionInObject//Plan"));
        ASSERT_EQ(plans.size(), 2);
        for (const XmlNode& plan : plans)
            EXPECT_EQ(plan.attribute(QStringLiteral("Name")),
                      replace ? QStringLiteral("Images\\plan.jpg") : QStringLiteral("C:\\Планы\\plan.jpg"));
        const QString all = joined(findings());
        for (const char* row : {"1", "2"}) {
            const QString inRow = QStringLiteral(" в строке ") + QString::fromUtf8(row);
            EXPECT_TRUE(
                all.contains(inRow + QStringLiteral(". Сведения \"Position/Лишнее\" не предусмотрены XML-схемой")))
                << row << '\n'
                << all.toStdString();
            EXPECT_EQ(
                all.contains(inRow + QStringLiteral(". При выгрузке электронного документа рекомендуется заменять")),
                !replace)
                << row << '\n'
                << all.toStdString();
        }
    }
}

// The inspection act: no schema at hand, its elements in the order of their paths, the
// prefixes of its paths bound to the authority's namespaces; its file is kept in its copy.
TEST_F(DocumentExport, InspectionActFollowsItsPaths)
{
    fill.open(6);
    fill.addCopy(QStringLiteral("Акт"));
    fill.set(QStringLiteral("АктКИДатаИсп"), QStringLiteral("03.02.2020"));
    fill.set(QStringLiteral("АктКИФИО"), QStringLiteral("Иванов"));
    EXPECT_TRUE(fill.set(QStringLiteral("АктФЛФам"), QStringLiteral("Петров")));
    EXPECT_TRUE(fill.set(QStringLiteral("АктКадастровый"), QStringLiteral("65:01:0601001:300")));
    const xmlexport::ExportOutcome o = run(ExportKind::Act, 1);
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    EXPECT_FALSE(o.validated);
    EXPECT_TRUE(platform::Files::fileName(o.path).startsWith(QStringLiteral("act_")));
    const XmlNode root = o.document.root();
    EXPECT_EQ(root.name(), QStringLiteral("InspectionAct"));
    QStringList order;
    for (const XmlNode& c : root.childElements())
        order << c.name();
    EXPECT_EQ(order, (QStringList{"Object", "Client", "Contractor"})) << joined(findings()).toStdString();
    const XmlNode family = root.selectFirst(QStringLiteral("Client/Person/*[local-name()='FamilyName']"));
    ASSERT_FALSE(family.isNull()) << o.document.toString().toStdString();
    EXPECT_EQ(family.text(), QStringLiteral("Петров"));
    EXPECT_FALSE(family.namespaceUri().isEmpty());
    EXPECT_EQ(root.selectFirst(QStringLiteral("Contractor")).attribute(QStringLiteral("Date")),
              QStringLiteral("2020-02-03"));
    EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("АктФайлXML"), 1), o.path);

    // A source record made with the other generation's prefixes still gives a well-formed file.
    ASSERT_TRUE(fill.setRows(
        QStringLiteral("АктИДДокументы"), {QStringLiteral("АктИДокНаим"), QStringLiteral("АктИДДокумXML")},
        {{QStringLiteral("Паспорт"), QStringLiteral("<Document><Doc1:CodeDocument>558101010000</Doc1:CodeDocument>"
                                                    "<Doc1:Name>Паспорт</Doc1:Name></Document>")}}));
    const xmlexport::ExportOutcome other = run(ExportKind::Act, 1);
    ASSERT_TRUE(other.written) << other.failure.toStdString();
    const QByteArray written = *platform::Files().readBytes(other.path);
    EXPECT_FALSE(platform::XmlDocument::parseBytes(written).isNull());
    EXPECT_TRUE(written.contains("xmlns:Doc1=")) << written.left(600).toStdString();
}

// A field the page greys is not asked for: an organisation's name of a person customer in the
// act, the representative of a person customer in version 02. Once the kind enables it, it is.
TEST_F(DocumentExport, WhatThePageGreysIsNotAskedFor)
{
    const struct {
        int version;
        ExportKind kind;
        const char* master;
        const char* value;
        const char* finding;
        bool asked;
    } cases[] = {
        {6, ExportKind::Act, "АктВидЗак", "Физическое лицо", "\"! Полное наименование\"", false},
        {6, ExportKind::Act, "АктВидЗак", "Физическое лицо", "\"! Страна регистрации (инкорпорации)\"", false},
        {6, ExportKind::Act, "АктВидЗак", "Юридическое лицо", "\"! Полное наименование\"", true},
        {2, ExportKind::Plan, "ЗакТип", "Физическое лицо", "\"! * Фамилия представителя\"", false},
        {2, ExportKind::Plan, "ЗакТип", "Юридическое лицо", "\"! * Фамилия представителя\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + c.finding);
        fill.open(c.version);
        if (c.kind == ExportKind::Act)
            fill.addCopy(QStringLiteral("Акт"));
        ASSERT_TRUE(fill.set(QString::fromUtf8(c.master), QString::fromUtf8(c.value)));
        ASSERT_TRUE(run(c.kind, 1).written);
        EXPECT_EQ(joined(findings()).contains(QString::fromUtf8(c.finding)), c.asked)
            << joined(findings()).toStdString();
    }
}

// The act's protocol is headed as the act's; the act's engineer fields that are missing are
// told with the command that fills them from the title page.
TEST_F(DocumentExport, TheActsProtocolNamesTheActAndTheCommandOfItsEngineer)
{
    fill.open(6);
    fill.addCopy(QStringLiteral("Акт"));
    ASSERT_TRUE(run(ExportKind::Act, 1).written);
    const QStringList lines = platform::Files()
                                  .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
                                  .value_or(QStringList{});
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Ошибки и предупреждения при XML-выгрузке акта обследования:"));
    const QString note = QStringLiteral(". Поле заполняется по сведениям о кадастровом инженере раздела \"Титульный\" "
                                        "командой \"Рассчитать\" (F9).");
    for (const char* caption : {"\"! Фамилия кадастрового инженера\"", "\"! СНИЛС кадастрового инженера\"",
                                "\"! Адрес электронной почты\""}) {
        const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                       [&](const QString& l) { return l.contains(QString::fromUtf8(caption)); });
        ASSERT_NE(line, lines.cend()) << caption << "\n" << joined(lines).toStdString();
        EXPECT_TRUE(line->endsWith(note)) << line->toStdString();
    }
    // The engineer's organisation is asked for only once one of its fields holds a value.
    const QString organisation = QStringLiteral("\"Наименование юридического лица, работником которого является "
                                                "кадастровый инженер\"");
    EXPECT_FALSE(joined(lines).contains(organisation)) << joined(lines).toStdString();
    fill.set(QStringLiteral("АктКИОргКИАдрес"), QStringLiteral("Москва"));
    ASSERT_TRUE(run(ExportKind::Act, 1).written);
    EXPECT_TRUE(joined(findings()).contains(organisation)) << joined(findings()).toStdString();
    // Other fields of the act are told as before.
    EXPECT_TRUE(joined(lines).contains(QStringLiteral("\"! Вид объекта недвижимости\" в разделе \"Акт\".\n")))
        << joined(lines).toStdString();
    // The plan's protocol keeps its own heading.
    fill.version06Title();
    ASSERT_TRUE(run().written);
    EXPECT_EQ(platform::Files()
                  .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
                  .value_or(QStringList{})
                  .value(0),
              QStringLiteral("Ошибки и предупреждения при XML-выгрузке технического плана помещения:"));
}

} // namespace

// The whole document of a plan, as written to its file, against the stored one in canonical
// form (xmllint --c14n): any change of an element, attribute, value, order or layout shows.
// Only the identifier made anew for every export and the program's version are set aside. KVX_STORE_EXPECTED=1 writes
// the stored form afresh.
TEST_F(DocumentExport, APlanIsWrittenAsTheStoredDocument)
{
    KVX_REQUIRE_REFERENCE();
    fill.open(6);
    fill.version06Title();
    fill.version06Flat(1);
    fill.version06Flat(2, QStringLiteral("60"));
    fill.version06Parts(1, 1, 2);
    const xmlexport::ExportOutcome o = run();
    ASSERT_TRUE(o.written) << o.failure.toStdString();
    EXPECT_EQ(o.validityErrors, 0) << joined(findings()).toStdString();

    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), o.path});
    ASSERT_TRUE(xmllint.waitForFinished(30000)) << "xmllint (libxml2-utils) is needed";
    ASSERT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    QString canonical = QString::fromUtf8(xmllint.readAllStandardOutput());
    for (const char* made : {"GUID", "VersionSoftware"}) {
        const QString name = QString::fromUtf8(made);
        const QString value = o.document.root().attribute(name).value_or(QString());
        ASSERT_FALSE(value.isEmpty()) << made;
        canonical.replace(name + QStringLiteral("=\"") + value + u'"', name + QStringLiteral("=\"*\""));
    }

    const QString stored = QStringLiteral(KVX_XMLEXPORT_DATA "/plan06.c14n.xml");
    if (qEnvironmentVariable("KVX_STORE_EXPECTED") == u"1")
        ASSERT_TRUE(platform::Files().writeBytesAtomically(stored, canonical.toUtf8()));
    const std::optional<QByteArray> expected = platform::Files().readBytes(stored);
    ASSERT_TRUE(expected.has_value()) << stored.toStdString();
    const QStringList want = QString::fromUtf8(*expected).split(u'\n');
    const QStringList got = canonical.split(u'\n');
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}
