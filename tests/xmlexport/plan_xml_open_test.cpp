#include "definitions/schema_version.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "plan_document_test.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "support/extract_builder.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/zip_listing.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/export_fixture.h"
#include "xmldoc/row_writer.h"
#include "xmlexport/document_export.h"
#include "xmlexport/document_export_p.h"
#include "xmlexport/export_context.h"
#include "xmlexport/plan_xml_open.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx;
using platform::Answer;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The projects of the export's tests, by name.
struct PlanFixture {
    const char* name;
    int version;
    std::function<void(test::ProjectFiller&)> fill;
};

const QList<PlanFixture>& planFixtures()
{
    static const QList<PlanFixture> fixtures = {
        {"new flat with address, parts and appendix", 6,
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06Flat(1);
             f.version06Parts(1, 1, 2);
         }},
        {"two new flats, the parts of the second", 6,
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06Flat(1);
             f.version06Flat(2, QStringLiteral("60"));
             f.version06Parts(1, 2, 1);
         }},
        {"existing flat", 6,
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Flat(1);
         }},
        {"parts only", 6,
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Parts(1, 1, 3);
         }},
        {"new parking space", 6,
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06ParkingSpace(1);
         }},
        {"version 03", 3,
         [](test::ProjectFiller& f) {
             f.version03Title();
             f.version03Flat(1);
         }},
        {"version 02", 2, [](test::ProjectFiller& f) { f.version02NewFlat(); }},
    };
    return fixtures;
}

// The element and attribute values of a record, path by path, as the export writes it.
QString recordLeaves(const QString& text)
{
    const XmlDocument record = xmlexport::parseRecordText(text);
    if (record.isNull())
        return text;
    xmlexport::conformRecord(record.root());
    QStringList leaves;
    std::function<void(const XmlNode&, const QString&)> visit = [&](const XmlNode& e, const QString& path) {
        for (const platform::XmlAttribute& a : e.attributes())
            leaves << path + QStringLiteral("/@") + a.name + u'='
                          + (a.name == u"Name" ? platform::Files::fileName(platform::Files::fromStoredPath(a.value))
                                               : a.value);
        if (const QString t = e.text().trimmed(); e.childElements().isEmpty() && !t.isEmpty())
            leaves << path + u'=' + (frame::NormalizeDate(t).isEmpty() ? t : frame::NormalizeDate(t));
        for (const XmlNode& c : e.childElements())
            visit(c, path + u'/' + c.name());
    };
    visit(record.root(), {});
    leaves.sort();
    return leaves.join(u';');
}

// Every value of a field or cell the export writes, in the form it writes it: classifier
// codes, numbers, dates, records by their values, files by their names.
QStringList writtenValues(document::Document& doc)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const xmlexport::ExportContext ctx = xmlexport::exportContext(doc, xmlexport::ExportKind::Plan);
    project::ProjectFields f(doc);
    auto norm = [&](const QString& list, const QString& format, const QString& value) {
        const QString v = frame::CleanCellText(value, true);
        if (v.isEmpty())
            return v;
        if (v.startsWith(u'<'))
            return recordLeaves(v);
        if (v.contains(u'\'')) {
            // An address of the old Location layout, as the writer puts it there.
            XmlDocument location = XmlDocument::parse(QString::fromUtf8(test::LocationTemplate));
            XmlNode element = location.root();
            xmldoc::CleanAddressNodes(element, v.split(u'\''), false);
            return location.toString();
        }
        if (list.contains(QStringLiteral("dVibrat")))
            return platform::Files::fileName(platform::Files::fromStoredPath(v));
        if (!list.isEmpty() && defs.ClassifierName.contains(list))
            return defs.НайтиВКлассификаторе(v, list, false);
        if (!format.isEmpty() && format != u"-2")
            return frame::formatNumber(frame::numberFromText(QString(v).replace(u',', u'.')));
        const QString date = frame::NormalizeDate(v);
        return date.isEmpty() ? v : date;
    };
    QStringList out;
    for (int s = 0; s < defs.sectionCount(); ++s) {
        const QString key = defs.SectionKeys[s];
        for (int copy : f.presentCopies(key))
            for (int row = defs.SectionFirstFieldRow[s]; row < defs.SectionFirstFieldRow[s + 1]; ++row) {
                if (ctx.choosePath(defs.XmlPath[row]).isEmpty())
                    continue;
                const QString place = key + u'/' + QString::number(copy) + u'/' + defs.FieldId[row];
                const int code = document::elementCode(copy, row);
                if (const document::FlexGrid* g = doc.Элемент(code).grid()) {
                    for (int j = 1; j < g->rows(); ++j)
                        for (int i = 1; i < g->cols(); ++i) {
                            const int k = xmldoc::FindColumnDescriptor(row, i, defs);
                            if (k < 0 || ctx.choosePath(defs.ColumnXmlPath[k]).isEmpty())
                                continue;
                            const QString v =
                                norm(defs.ColumnListName[k], defs.ColumnNumberFormat[k], g->textMatrix(j, i));
                            if (!v.isEmpty())
                                out << place + u'/' + QString::number(j) + u'/' + defs.ColumnId[k] + u'=' + v;
                        }
                    continue;
                }
                const QString raw = defs.FieldKind[row] == document::kinds::Calculated
                                        ? doc.calculatedValues().text(code)
                                        : doc.Элемент(code).text();
                if (const QString v = norm(defs.ListName[row], defs.NumberFormat[row], raw); !v.isEmpty())
                    out << place + u'=' + v;
            }
    }
    return out;
}

// The document in xmllint's canonical form, without the root's identifier and the date
// attributes, which every export makes anew.
QByteArray canonical(const XmlDocument& doc)
{
    XmlDocument copy = XmlDocument::parse(doc.toString());
    copy.root().removeAttribute(QStringLiteral("GUID"));
    for (XmlNode e : copy.select(QStringLiteral("//*[@*[contains(local-name(), 'Date')]]")))
        for (const platform::XmlAttribute& a : e.attributes())
            if (a.name.contains(QStringLiteral("Date")))
                e.removeAttribute(a.name);
    const QString file = test::freshFolder(QStringLiteral("c14n")) + QStringLiteral("/document.xml");
    platform::Files().writeBytesAtomically(file, copy.toBytes());
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), file});
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    const QByteArray out = xmllint.readAllStandardOutput();
    EXPECT_TRUE(out.contains("<Package>"));
    return out;
}

class PlanXmlOpen : public test::PlanDocumentTest {
protected:
    xmlexport::ExportOutcome exportPlan()
    {
        return xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Plan, 1,
                                                   test::tempRoot() + QStringLiteral("/Проект.kvx"));
    }
    static QString protocolOf(const xmlexport::PlanOpenOutcome& o)
    {
        return platform::Files().readTextLines(o.protocolPath).value_or(QStringList{}).join(u'\n');
    }

    test::ScopedTypeWords typeWords; // version 02 splits the type words off the address levels
};

// Each fixture of the export is written, opened from its document and written again: the two
// documents are one, and so are the values of every field the export writes.
TEST_F(PlanXmlOpen, ExportedPlansOpenAsTheyWereWritten)
{
    KVX_REQUIRE_REFERENCE();
    for (const PlanFixture& c : planFixtures()) {
        SCOPED_TRACE(c.name);
        fill.open(c.version);
        c.fill(fill);
        const xmlexport::ExportOutcome first = exportPlan();
        ASSERT_TRUE(first.written) << first.failure.toStdString();
        const QStringList before = writtenValues(doc());
        ASSERT_FALSE(before.isEmpty());

        fill.open(c.version == 6 ? 3 : 6); // another project is open
        if (definitions::remindsOfNewVersion(c.version))
            test::prompts().answer(Answer::Ok); // the reminder to move to version 06
        test::prompts().answer(Answer::Ok);
        const xmlexport::PlanOpenOutcome opened = xmlexport::OpenTechnicalPlanXml(doc(), first.path);
        ASSERT_TRUE(opened.opened) << opened.refusal.toStdString();
        EXPECT_EQ(opened.notCarried, 0) << protocolOf(opened).toStdString();
        EXPECT_EQ(doc().definitions().SchemaVersionCode, c.version);
        EXPECT_TRUE(doc().modified());
        EXPECT_TRUE(project::projectFileState().askForFileName);
        EXPECT_TRUE(project::projectFileState().OpenedProjectPath.isEmpty());
        EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу")), first.path);
        EXPECT_EQ(writtenValues(doc()), before);

        const xmlexport::ExportOutcome second = exportPlan();
        ASSERT_TRUE(second.written) << second.failure.toStdString();
        EXPECT_EQ(canonical(second.document), canonical(first.document)) << second.document.toString().toStdString();
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
}

// The document's records back in the form the nested-record editor keeps them, which the
// export conforms to the same element again.
TEST_F(PlanXmlOpen, RecordsComeBackInTheEditorsForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<Clients><Client><Person><FamilyName>Петров</FamilyName><SNILS>1</SNILS></Person></Client></Clients>",
         "<Clients><Person><FamilyName>Петров</FamilyName><GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>1</SNILS>"
         "</GroupSnils></Person></Clients>"},
        {"<Clients><Client><Person><FamilyName>Петров</FamilyName><Address>г. "
         "Москва</Address><Document><Number>1</Number>"
         "</Document></Person></Client></Clients>",
         "<Clients><Person><FamilyName>Петров</FamilyName><GroupSnils><XMLTextNode>Нет</XMLTextNode><Address>г. "
         "Москва</Address>"
         "<Document><Number>1</Number></Document></GroupSnils></Person></Clients>"},
        {"<Clients><Client><Organization><Name>ООО</Name></Organization></Client><Client><Governance><Name>Мэрия</Name>"
         "</Governance></Client><Client><ForeignOrganization><Name>Ltd</Name><Address>London</Address>"
         "</ForeignOrganization></Client></Clients>",
         "<Clients><Organization><XMLText>2</XMLText><Name>ООО</Name></Organization><Organization><XMLText>3</XMLText>"
         "<Name>Мэрия</Name></Organization><Organization><XMLText>4</XMLText><Name>Ltd</Name><Location>"
         "<XMLTextAddr>London</XMLTextAddr></Location></Organization></Clients>"},
        {"<PositionInObject><Levels><Level Number=\"3\"/></Levels></PositionInObject>",
         "<PositionInObject><XMLTextNode>Нет</XMLTextNode><Levels><Level Number=\"3\"/></Levels></PositionInObject>"},
        {"<PositionInObject><Position NumberOnPlan=\"1\"/></PositionInObject>",
         "<PositionInObject><XMLTextNode>Да</XMLTextNode><Position NumberOnPlan=\"1\"/></PositionInObject>"},
        {"<Document><Name>План</Name><AdditionalMap><Scale>1:500</Scale></AdditionalMap></Document>",
         "<Document><Name>План</Name><AdditionalMap><XMLTextNode>Да</XMLTextNode><Scale>1:500</Scale></AdditionalMap>"
         "</Document>"},
        {"<Address><Region>65</Region></Address>", "<Address><Region>65!Сахалинская область</Region></Address>"},
    };
    for (const auto& [document, editor] : cases) {
        SCOPED_TRACE(document);
        const XmlDocument record = XmlDocument::parse(QString::fromUtf8(document));
        const QString written = XmlDocument::parse(QString::fromUtf8(document)).root().toString();
        xmlexport::detail::unconformRecord(record.root());
        EXPECT_EQ(record.root().toString(), QString::fromUtf8(editor));
        // The export's conforming gives the document's element back (its customers without the
        // "Client" the writer puts around each).
        xmlexport::conformRecord(record.root());
        EXPECT_EQ(record.root().toString(),
                  QString(written).remove(QStringLiteral("<Client>")).remove(QStringLiteral("</Client>")));
    }
}

// An element no field holds, a code no classifier has and values that do not fit their field:
// the plan opens, each is a line of the protocol beside the document, and the closing message
// gives their count and offers the protocol.
TEST_F(PlanXmlOpen, WhatFindsNoPlaceIsInTheProtocol)
{
    fill.open(6);
    planFixtures().first().fill(fill);
    const xmlexport::ExportOutcome exported = exportPlan();
    ASSERT_TRUE(exported.written);
    struct Case {
        const char* name;
        std::function<void(XmlNode flat)> spoil;
        const char* line;
        const char* field; // id of a field of copy 1 and what it holds
        const char* value;
    };
    const QList<Case> cases = {
        {"an element no field holds",
         [](XmlNode flat) { flat.appendElement(QStringLiteral("Remark"), QStringLiteral("вход со двора")); },
         "/TP/Flat/Package/NewFlats/NewFlat/Remark: \"вход со двора\" - не предусмотрено XML-схемой TP_v06.",
         "ХКвартал", "65:01:0601001"},
        {"a code no classifier has",
         [](XmlNode flat) {
             flat.selectFirst(QStringLiteral("Assignation/AssignationType")).setText(QStringLiteral("205009000000"));
         },
         "/TP/Flat/Package/NewFlats/NewFlat/Assignation/AssignationType: \"205009000000\" - кода нет в классификаторе "
         "\"dAss_f3\", в поле записан код.",
         "ХВидЖилПом", "205009000000"},
        {"an area that is no number",
         [](XmlNode flat) { flat.selectFirst(QStringLiteral("Area")).setText(QStringLiteral("сорок пять")); },
         "/TP/Flat/Package/NewFlats/NewFlat/Area: \"сорок пять\" - значение не является числом.", "ХПлощадьЗд",
         "сорок пять"},
        {"a date that is none",
         [](XmlNode flat) {
             flat.parent()
                 .parent()
                 .parent()
                 .firstChildElement(QStringLiteral("GeneralCadastralWorks"))
                 .setAttribute(QStringLiteral("DateCadastral"), QStringLiteral("2020-13-45"));
         },
         "/TP/Flat/GeneralCadastralWorks/@DateCadastral: \"2020-13-45\" - значение не является датой.", "ХКадНомер",
         "65:01:0601001:120"},
        {"a name longer than the field takes",
         [](XmlNode flat) {
             flat.selectFirst(QStringLiteral("CadastralBlock")).setText(QStringLiteral("65:01:0601001:77:88"));
         },
         "/TP/Flat/Package/NewFlats/NewFlat/CadastralBlock: \"65:01:0601001:77:88\" - значение длиннее 13 символов, в "
         "проект записано начало значения.",
         "ХКвартал", "65:01:0601001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument xml = XmlDocument::parseBytes(*platform::Files().readBytes(exported.path));
        c.spoil(xml.node().selectFirst(QStringLiteral("//NewFlat")));
        const QString path = test::freshFolder(QStringLiteral("spoilt")) + QStringLiteral("/План.xml");
        ASSERT_TRUE(platform::Files().writeBytesAtomically(path, xml.toBytes()));
        test::prompts().clear();
        test::prompts().answer(Answer::No); // the protocol is not opened
        const xmlexport::PlanOpenOutcome o = xmlexport::OpenTechnicalPlanXml(doc(), path);
        ASSERT_TRUE(o.opened) << o.refusal.toStdString();
        EXPECT_EQ(o.notCarried, 1) << protocolOf(o).toStdString();
        EXPECT_EQ(o.protocolPath, platform::Files::parentFolder(path) + QStringLiteral("/Протокол открытия XML.txt"));
        const QStringList protocol = platform::Files().readTextLines(o.protocolPath).value_or(QStringList{});
        ASSERT_EQ(protocol.size(), 4) << protocol.join(u'\n').toStdString();
        EXPECT_TRUE(protocol[0].contains(path));
        EXPECT_TRUE(protocol[1].startsWith(QStringLiteral("(сформировано программой ")));
        EXPECT_EQ(protocol[3], QStringLiteral("1. ") + S(c.line));
        ASSERT_EQ(test::prompts().texts().size(), 1u);
        EXPECT_TRUE(
            test::prompts().texts()[0].contains(QStringLiteral("Не перенесено в проект сведений документа: 1.")));
        EXPECT_TRUE(test::prompts().texts()[0].endsWith(QStringLiteral("Открыть протокол?")));
        EXPECT_EQ(project::ProjectFields(doc()).raw(S(c.field)), S(c.value));
    }
}

// Another kind of document, or no XML at all, is refused with what it is, and the open
// project stays as it was.
TEST_F(PlanXmlOpen, OtherDocumentsAreRefusedAndChangeNothing)
{
    fill.open(6);
    fill.addCopy(QStringLiteral("Акт"));
    fill.set(QStringLiteral("АктКИФИО"), QStringLiteral("Иванов"));
    fill.set(QStringLiteral("АктКадастровый"), QStringLiteral("65:01:0601001:300"));
    const xmlexport::ExportOutcome act = xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Act, 1, {});
    ASSERT_TRUE(act.written);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const QList<Case> cases = {
        {"an inspection act", *platform::Files().readBytes(act.path), "Файл содержит акт обследования."},
        {"a land extract", test::extractRoot(QStringLiteral("Region_Cadastr_Vidimus_KV"), {}, QStringLiteral("04")),
         "Файл содержит кадастровую выписку о земельном участке."},
        {"a plan of a building", "<TP Version=\"06\"><Building/></TP>", "Файл содержит технический план здания."},
        {"a plan of another version", "<TP Version=\"05\"><Flat/></TP>",
         "Файл содержит технический план версии \"05\" XML-схемы TP."},
        {"a text file", "Технический план квартиры 5", "не является XML-документом"},
        {"a document declaring an entity", "<!DOCTYPE TP [<!ENTITY e \"x\">]><TP Version=\"06\"><Flat>&e;</Flat></TP>",
         "не является XML-документом"},
        {"a document nested deeper than the parser goes",
         "<TP Version=\"06\"><Flat>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)
             + "</Flat></TP>",
         "не является XML-документом"},
        {"a file larger than a plan's document", {}, "слишком велик"},
    };
    fill.open(3);
    planFixtures()[5].fill(fill);
    doc().setModified(false);
    project::projectFileState().TextFile = QStringLiteral("План 7");
    const QStringList before = writtenValues(doc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::freshFolder(QStringLiteral("other")) + QStringLiteral("/Документ.xml");
        ASSERT_TRUE(platform::Files().writeBytesAtomically(path, c.bytes));
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::resize(path, xmlexport::MaxPlanDocumentBytes + 1)); // sparse: nothing is written
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        const xmlexport::PlanOpenOutcome o = xmlexport::OpenTechnicalPlanXml(doc(), path);
        EXPECT_FALSE(o.opened);
        ASSERT_EQ(test::prompts().texts().size(), 1u);
        const QString said = test::prompts().texts()[0];
        EXPECT_TRUE(said.contains(S(c.says))) << said.toStdString();
        if (QByteArray(c.says).startsWith("Файл содержит"))
            EXPECT_TRUE(said.contains(QStringLiteral("Открыть можно только электронный документ технического плана")));
        EXPECT_EQ(doc().definitions().SchemaVersionCode, 3);
        EXPECT_EQ(writtenValues(doc()), before);
        EXPECT_FALSE(doc().modified());
        EXPECT_EQ(project::projectFileState().TextFile, QStringLiteral("План 7"));
        EXPECT_FALSE(platform::Files().fileExists(platform::Files::parentFolder(path)
                                                  + QStringLiteral("/Протокол открытия XML.txt")));
    }
}

// What the pages show beside the records, and the files the document names listed for the ZIP
// package as they lie beside the document: the plan packs again as it came.
TEST_F(PlanXmlOpen, TheOpenedPlanShowsItsRecordsAndPacksItsFiles)
{
    fill.open(6);
    planFixtures().first().fill(fill);
    const xmlexport::ExportOutcome exported = exportPlan();
    ASSERT_TRUE(exported.written);
    const QString folder = test::freshFolder(QStringLiteral("received"));
    const QString path = folder + QStringLiteral("/План.xml");
    ASSERT_TRUE(platform::Files().copyFile(exported.path, path, false));
    const QStringList named = {S("Images/разрешение.pdf"), S("Images/декларация.xml"), S("Images/проект.pdf"),
                               S("Images/этаж3.jpg"), S("Images/plan.jpg")};
    for (const QString& n : named)
        ASSERT_TRUE(platform::Files().createFolder(folder + QStringLiteral("/Images"))
                    && platform::Files().writeBytesAtomically(folder + u'/' + n, "x"));

    fill.open(6);
    test::prompts().answer(Answer::Ok);
    ASSERT_TRUE(xmlexport::OpenTechnicalPlanXml(doc(), path).opened);
    project::ProjectFields f(doc());
    // Values in the pages' forms.
    EXPECT_EQ(f.raw(QStringLiteral("ХПлощадьЗд")), QStringLiteral("45,3"));
    EXPECT_EQ(f.raw(QStringLiteral("КИДатаИсп")), QStringLiteral("20.02.2020"));
    EXPECT_EQ(f.raw(QStringLiteral("ХВидЖилПом")), QStringLiteral("Квартира"));
    EXPECT_EQ(f.raw(QStringLiteral("ХНазнЗд")), QStringLiteral("жилое"));
    EXPECT_EQ(f.raw(QStringLiteral("ХВидОбъекта")), QStringLiteral("Помещение"));
    EXPECT_EQ(f.raw(QStringLiteral("ХЧастиХАр")), QStringLiteral("Характеристики"));
    const document::FlexGrid* parts = f.grid(QStringLiteral("ОбразЧастиБ"));
    EXPECT_EQ(parts->textMatrix(2, f.column(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиБП"))),
              QStringLiteral("4,5"));
    const document::FlexGrid* documents = f.grid(QStringLiteral("ИДДокументы"));
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->textMatrix(1, f.column(QStringLiteral("ИДДокументы"), QStringLiteral("ИДокНаим"))),
              QStringLiteral("Проектная документация"));
    EXPECT_EQ(documents->textMatrix(1, f.column(QStringLiteral("ИДДокументы"), QStringLiteral("ИДДРеквДокумента"))),
              QStringLiteral(" №12-П от 01.05.2019"));
    EXPECT_TRUE(f.raw(QStringLiteral("ХАдресЗд")).contains(QStringLiteral("Ленина")))
        << f.raw(QStringLiteral("ХАдресЗд")).toStdString();
    const document::FlexGrid* appendix = f.grid(QStringLiteral("СДПриложения"));
    EXPECT_EQ(appendix->textMatrix(1, f.column(QStringLiteral("СДПриложения"), QStringLiteral("СДокФайл"))),
              folder + S("/Images/разрешение.pdf"));

    const document::FlexGrid* files = f.grid(QStringLiteral("XMLДопФайлы"));
    ASSERT_NE(files, nullptr);
    QStringList listed;
    for (int r = 1; r < files->rows(); ++r)
        listed << files->textMatrix(r, f.column(QStringLiteral("XMLДопФайлы"), QStringLiteral("XMLФайлик")));
    QStringList expected;
    for (const QString& n : named)
        expected << folder + u'/' + n;
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);

    const xmlexport::PackageOutcome packed = xmlexport::PackElectronicDocument(doc(), xmlexport::ExportKind::Plan);
    ASSERT_TRUE(packed.written) << platform::Files()
                                       .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Zip))
                                       .value_or(QStringList{})
                                       .join(u'\n')
                                       .toStdString();
    EXPECT_EQ(packed.errors, 0);
    QStringList entries = test::unzipNames(packed.path);
    entries.sort();
    QStringList wanted = named;
    wanted << S("План.xml");
    wanted.sort();
    EXPECT_EQ(entries, wanted);
}

} // namespace
