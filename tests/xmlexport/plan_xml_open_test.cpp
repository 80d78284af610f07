/*
 * Takes a plan of a flat out to its electronic XML document and back into a project, and compares
 * the two by exported values, canonical XML and saved bytes. The sample projects come from one
 * shared list, which the tests fill into the program's single open document after opening a
 * project of the wanted schema version. Answers to prompts are queued before the call that shows
 * them. The later tests hold two ways of doing the same work against each other: adopting a
 * project directly or through its saved text, and writing a record in one walk or through an
 * edited copy.
 */
#include "definitions/schema_version.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "plan_document_test.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/xml_write_edited.h"
#include "project/new_project.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "project/project_file_io.h"
#include "support/document_state.h"
#include "support/extract_builder.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/zip_listing.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/export_fixture.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/read_marks.h"
#include "xmldoc/row_writer.h"
#include "xmlexport/document_export.h"
#include "xmlexport/document_export_p.h"
#include "xmlexport/document_import.h"
#include "xmlexport/export_context.h"
#include "xmlexport/plan_xml_open.h"
#include "xmlexport/record_conform.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <array>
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
    // Schema version to open the project with before fill runs; it also decides which other
    // version the round trip switches to and whether a reminder prompt is expected.
    int version;
    // Fills a project that is already open at that version; it opens nothing itself.
    std::function<void(test::ProjectFiller&)> fill;
};

// The order of this list matters. Tests take the first entry and entry 5 (the version 03 plan) by
// position, and the list of saved-form hashes further down runs parallel to it, so a fixture added
// or moved here has to be matched there.
const QList<PlanFixture>& planFixtures()
{
    // Built once and kept for the whole run, so references to its entries, such as those held by
    // lambdas made from them, stay valid.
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
             // One part for flat 2: the second argument names the flat and the third is the number
             // of parts, as in the large plan, where flat c gets five parts.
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
    // Text that does not parse as a record is returned unchanged, so two such values are still
    // compared, letter by letter.
    const XmlDocument record = xmlexport::parseRecordText(text);
    if (record.isNull())
        return text;
    // A record may be in the editor's form or in the document's. Conforming brings both to the
    // document's form first, so a project typed in by hand and one read from XML give the same
    // leaves.
    xmlexport::conformRecord(record.root());
    QStringList leaves;
    // The path starts empty and the root's own name is not part of it: an Address record with the
    // region "65!Сахалинская область" is conformed to 65 and gives "/Region=65".
    std::function<void(const XmlNode&, const QString&)> visit = [&](const XmlNode& e, const QString& path) {
        // A Name attribute is cut down to the file name, because the folder in front of it changes
        // when a document is opened from another place.
        for (const platform::XmlAttribute& a : e.attributes())
            leaves << path + QStringLiteral("/@") + a.name + u'='
                          + (a.name == u"Name" ? platform::Files::fileName(platform::Files::fromStoredPath(a.value))
                                               : a.value);
        // Text counts only on elements without child elements, so the white space of an indented
        // record leaves no trace. Dates are brought to one form, and text that is no date stays as
        // it is.
        if (const QString t = e.text().trimmed(); e.childElements().isEmpty() && !t.isEmpty())
            leaves << path + u'=' + (frame::NormalizeDate(t).isEmpty() ? t : frame::NormalizeDate(t));
        for (const XmlNode& c : e.childElements())
            visit(c, path + u'/' + c.name());
    };
    visit(record.root(), {});
    // Sorting makes the result independent of element order. Paths carry no index, so repeated
    // siblings stay separate entries that differ by their values alone.
    leaves.sort();
    return leaves.join(u';');
}

// Every value of a field or cell the export writes, in the form it writes it: classifier
// codes, numbers, dates, records by their values, files by their names.
QStringList writtenValues(document::Document& doc)
{
    // Walks sections, their present copies, and the fields of each copy, and returns lines such as
    // "section/copy/field=value", or "section/copy/field/row/column=value" for a grid cell. Blank
    // values give no line. Two projects with equal lists would put the same data into a document
    // even where the stored text differs in form.
    const definitions::DefinitionStore& defs = doc.definitions();
    const xmlexport::ExportContext ctx = xmlexport::exportContext(doc, xmlexport::ExportKind::Plan);
    project::ProjectFields f(doc);
    // The tests below go from the most telling form to the least, and their order matters: a
    // record or an old address is recognised by its text before the field's list or number format
    // is looked at, and a date is tried last.
    auto norm = [&](const QString& list, const QString& format, const QString& value) {
        const QString v = frame::CleanCellText(value, true);
        if (v.isEmpty())
            return v;
        // A value that begins with an opening angle bracket is a nested record, compared leaf by
        // leaf rather than as text.
        if (v.startsWith(u'<'))
            return recordLeaves(v);
        if (v.contains(u'\'')) {
            // An address of the old Location layout, as the writer puts it there.
            XmlDocument location = XmlDocument::parse(QString::fromUtf8(test::LocationTemplate));
            // The element is a handle into the template's tree, so what is written through it
            // shows up when the whole location is turned into text below.
            XmlNode element = location.root();
            xmldoc::CleanAddressNodes(element, v.split(u'\''), false);
            return location.toString();
        }
        // Cells with this list hold the path of a chosen file. Only the name is kept, since the
        // same file lies in another folder once the document has been received elsewhere.
        if (list.contains(QStringLiteral("dVibrat")))
            return platform::Files::fileName(platform::Files::fromStoredPath(v));
        // Looks the value up in the named classifier, so that the wording shown on a page is
        // compared as its code. Lists without a classifier fall through to the number and date
        // tests.
        if (!list.isEmpty() && defs.ClassifierName.contains(list))
            return defs.НайтиВКлассификаторе(v, list, false);
        // The decimal comma becomes a point before the number is read, so "45,3" and "45.3"
        // compare as equal. A field with the format "-2" is not treated as a number and goes on to
        // the date test.
        if (!format.isEmpty() && format != u"-2")
            return frame::formatNumber(frame::numberFromText(QString(v).replace(u',', u'.')));
        // The normalised date is empty when the text is no date, and the text itself is then the
        // value.
        const QString date = frame::NormalizeDate(v);
        return date.isEmpty() ? v : date;
    };
    QStringList out;
    // The fields of section s run from its own first row up to the first row of section s + 1, so
    // the table of first rows needs one entry beyond the last section.
    for (int s = 0; s < defs.sectionCount(); ++s) {
        const QString key = defs.SectionKeys[s];
        for (int copy : f.presentCopies(key))
            for (int row = defs.SectionFirstFieldRow[s]; row < defs.SectionFirstFieldRow[s + 1]; ++row) {
                // A field for which this kind of export has no path is left out: it never reaches
                // the document, so it cannot be expected to come back from it.
                if (ctx.choosePath(defs.XmlPath[row]).isEmpty())
                    continue;
                const QString place = key + u'/' + QString::number(copy) + u'/' + defs.FieldId[row];
                const int code = document::elementCode(copy, row);
                // Rows and columns start at 1 because index 0 holds the grid's headings. The row
                // number is part of each line, so a row that moved shows up as a difference.
                if (const document::FlexGrid* g = doc.Элемент(code).grid()) {
                    for (int j = 1; j < g->rows(); ++j)
                        for (int i = 1; i < g->cols(); ++i) {
                            // A negative result means that the column has no descriptor. It is
                            // tested first, as the index is used on the tables right after.
                            const int k = xmldoc::FindColumnDescriptor(row, i, defs);
                            if (k < 0 || ctx.choosePath(defs.ColumnXmlPath[k]).isEmpty())
                                continue;
                            const QString v =
                                norm(defs.ColumnListName[k], defs.ColumnNumberFormat[k], g->textMatrix(j, i));
                            if (!v.isEmpty())
                                out << place + u'/' + QString::number(j) + u'/' + defs.ColumnId[k] + u'=' + v;
                        }
                    // A grid's content is in its cells, so the field's own text is not read.
                    continue;
                }
                // Calculated fields do not keep their value in the element; it is asked of the
                // calculated values by the same code.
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
    // Parsing the document's own text makes a separate copy. The attributes are removed from that
    // one, and the caller's document stays complete for a failure message.
    XmlDocument copy = XmlDocument::parse(doc.toString());
    copy.root().removeAttribute(QStringLiteral("GUID"));
    // The match is on a part of the name, so attributes that carry data, such as DateCadastral, go
    // as well as those the export stamps. A wrong date in one of them would not show in this
    // comparison.
    for (XmlNode e : copy.select(QStringLiteral("//*[@*[contains(local-name(), 'Date')]]")))
        for (const platform::XmlAttribute& a : e.attributes())
            if (a.name.contains(QStringLiteral("Date")))
                e.removeAttribute(a.name);
    // The external tool reads a file, so the trimmed copy is written to a folder of its own first.
    const QString file = test::freshFolder(QStringLiteral("c14n")) + QStringLiteral("/document.xml");
    platform::Files().writeBytesAtomically(file, copy.toBytes());
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), file});
    // The xmllint program has to be on the path; if it cannot be started, the wait fails here.
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    const QByteArray out = xmllint.readAllStandardOutput();
    // Two empty outputs would compare as equal. Requiring a known element of the plan makes sure
    // that there is real content behind the comparison.
    EXPECT_TRUE(out.contains("<Package>"));
    return out;
}

// Adds to the shared fixture what these tests do again and again: exporting the open project as a
// plan and reading the protocol of an opening.
class PlanXmlOpen : public test::PlanDocumentTest {
protected:
    xmlexport::ExportOutcome exportPlan()
    {
        // Exports whatever project is open now, so the caller has to fill it first. The project
        // path handed over lies in the test's temporary folder.
        return xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Plan, 1,
                                                   test::tempRoot() + QStringLiteral("/Проект.kvx"));
    }
    static QString protocolOf(const xmlexport::PlanOpenOutcome& o)
    {
        // A protocol that was not written reads as empty text, so this can be used in a failure
        // message whether or not there is a protocol.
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
        // Taken before the next project replaces this one in the same shared document; afterwards
        // there would be nothing left to compare with.
        const QStringList before = writtenValues(doc());
        // Without this check a fixture that filled nothing would pass, as two empty lists are
        // equal.
        ASSERT_FALSE(before.isEmpty());

        // The project in between has a different schema version: a version 06 plan is opened over
        // version 03, and the others over version 06. The opening therefore has to switch the
        // definitions itself, and no value left over from the fixture can make the comparison
        // pass.
        fill.open(c.version == 6 ? 3 : 6); // another project is open
        // Answers are used in the order they are queued, so the one for the reminder has to come
        // before the one for the closing message.
        if (definitions::remindsOfNewVersion(c.version))
            test::prompts().answer(Answer::Ok); // the reminder to move to version 06
        test::prompts().answer(Answer::Ok);
        const xmlexport::PlanOpenOutcome opened = xmlexport::OpenTechnicalPlanXml(doc(), first.path);
        ASSERT_TRUE(opened.opened) << opened.refusal.toStdString();
        EXPECT_EQ(opened.notCarried, 0) << protocolOf(opened).toStdString();
        EXPECT_EQ(doc().definitions().SchemaVersionCode, c.version);
        EXPECT_TRUE(doc().modified());
        // An opened document is a new, unsaved project: it is marked as changed, has no project
        // path, and asks for a file name when saved, so that saving does not go over some earlier
        // project.
        EXPECT_TRUE(project::projectFileState().askForFileName);
        EXPECT_TRUE(project::projectFileState().OpenedProjectPath.isEmpty());
        // The project remembers which XML file it came from, in the field for the document's path.
        EXPECT_EQ(project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу")), first.path);
        EXPECT_EQ(writtenValues(doc()), before);

        const xmlexport::ExportOutcome second = exportPlan();
        ASSERT_TRUE(second.written) << second.failure.toStdString();
        EXPECT_EQ(canonical(second.document), canonical(first.document)) << second.document.toString().toStdString();
        // An answer left in the queue would mean that an expected message was not shown.
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
}

// The document's records back in the form the nested-record editor keeps them, which the
// export conforms to the same element again.
TEST_F(PlanXmlOpen, RecordsComeBackInTheEditorsForm)
{
    // Each pair is the element as the document has it and as the editor keeps it. The editor drops
    // the Client wrapper, marks choices with check box texts ("Да" for a person with SNILS, "Нет"
    // for one with an address and a document), numbers the kinds of customer 2, 3 and 4 under one
    // Organization element, and shows a region as code, "!" and name.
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
        // Taken from a second parse, because the record itself is changed in place by the next
        // call. Going through the same writer also keeps differences of notation out of the
        // comparison.
        const QString written = XmlDocument::parse(QString::fromUtf8(document)).root().toString();
        xmlexport::detail::unconformRecord(record.root());
        EXPECT_EQ(record.root().toString(), QString::fromUtf8(editor));
        // The export's conforming gives the document's element back (its customers without the
        // "Client" the writer puts around each).
        xmlexport::conformRecord(record.root());
        // For the records of customers the wrapper tags are cut out of the expected text. The
        // other records contain none, so they have to come back exactly as they were.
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
    // One exported file serves all the cases; each of them spoils its own parsed copy, and the
    // file stays as it is.
    const xmlexport::ExportOutcome exported = exportPlan();
    ASSERT_TRUE(exported.written);
    struct Case {
        const char* name;
        // Receives the NewFlat element. The node is passed by value but refers to the caller's
        // tree, so changes made through it are changes to the document.
        std::function<void(XmlNode flat)> spoil;
        // The protocol's line without its running number, which the check puts in front.
        const char* line;
        const char* field; // id of a field of copy 1 and what it holds
        const char* value;
    };
    // Each case makes exactly one thing wrong, since the count and the numbering of the protocol
    // are checked for one entry. The field shows what happens to the value: an unknown code and a
    // text that is no number are kept as written, and a stray element leaves its neighbours alone.
    const QList<Case> cases = {
        {"an element no field holds",
         [](XmlNode flat) { flat.appendElement(QStringLiteral("Remark"), QStringLiteral("вход со двора")); },
         "/TP/Flat/Package/NewFlats/NewFlat/Remark: \"вход со двора\" - не предусмотрено XML-схемой TP_v06.",
         "ХКвартал", "65:01:0601001"},
        {"a code no classifier has",
         [](XmlNode flat) {
             // A well-formed code that the classifier lacks. The field has no wording to show for
             // it, so it holds the code.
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
             // Climbs from NewFlat over NewFlats and Package to Flat, where the cadastral works
             // are a direct child. The month 13 and the day 45 make the attribute no date.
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
             // The value has 19 characters and the field takes 13, so what remains is
             // "65:01:0601001", the block without its two added parts.
             flat.selectFirst(QStringLiteral("CadastralBlock")).setText(QStringLiteral("65:01:0601001:77:88"));
         },
         "/TP/Flat/Package/NewFlats/NewFlat/CadastralBlock: \"65:01:0601001:77:88\" - значение длиннее 13 символов, в "
         "проект записано начало значения.",
         "ХКвартал", "65:01:0601001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh from the exported file, so that the damage of one case does not carry over
        // into the next.
        XmlDocument xml = XmlDocument::parseBytes(*platform::Files().readBytes(exported.path));
        c.spoil(xml.node().selectFirst(QStringLiteral("//NewFlat")));
        // A fresh folder for each case: the protocol is written beside the document, and the one
        // read below can only come from this opening.
        const QString path = test::freshFolder(QStringLiteral("spoilt")) + QStringLiteral("/План.xml");
        ASSERT_TRUE(platform::Files().writeBytesAtomically(path, xml.toBytes()));
        // Drops the texts of earlier cases, because the checks below expect exactly one message.
        test::prompts().clear();
        test::prompts().answer(Answer::No); // the protocol is not opened
        const xmlexport::PlanOpenOutcome o = xmlexport::OpenTechnicalPlanXml(doc(), path);
        ASSERT_TRUE(o.opened) << o.refusal.toStdString();
        EXPECT_EQ(o.notCarried, 1) << protocolOf(o).toStdString();
        EXPECT_EQ(o.protocolPath, platform::Files::parentFolder(path) + QStringLiteral("/Протокол открытия XML.txt"));
        const QStringList protocol = platform::Files().readTextLines(o.protocolPath).value_or(QStringList{});
        // The path of the document, the program's mark, one more line and a single entry make
        // four. The size is asserted before lines are taken by index.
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
    // A real document of another kind, made by the program's own export, is the first thing to be
    // refused.
    const xmlexport::ExportOutcome act = xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Act, 1, {});
    ASSERT_TRUE(act.written);
    struct Case {
        const char* name;
        QByteArray bytes;
        // A part of the message that the user has to see, not the whole of it.
        const char* says;
    };
    // The cases go from documents that are recognised and named, over text the parser does not
    // accept, to a file that is too large. The 300 nested elements exceed the parser's depth
    // limit, and the entity case is refused for its declaration. Empty bytes mark the case whose
    // file is made large on disk instead.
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
    // The act needed a version 06 project. A version 03 one is open from here on, so an opening
    // that switched the schema before refusing would be noticed.
    fill.open(3);
    planFixtures()[5].fill(fill);
    // Filling has marked the project as changed. Clearing the mark makes the later check
    // meaningful: it would be set again if a refused opening touched the project.
    doc().setModified(false);
    // A recognisable value in the state kept outside the document, to show that this is not reset
    // either.
    project::projectFileState().TextFile = QStringLiteral("План 7");
    const QStringList before = writtenValues(doc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::freshFolder(QStringLiteral("other")) + QStringLiteral("/Документ.xml");
        ASSERT_TRUE(platform::Files().writeBytesAtomically(path, c.bytes));
        // One byte over the limit is enough to be refused.
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::resize(path, xmlexport::MaxPlanDocumentBytes + 1)); // sparse: nothing is written
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        const xmlexport::PlanOpenOutcome o = xmlexport::OpenTechnicalPlanXml(doc(), path);
        EXPECT_FALSE(o.opened);
        ASSERT_EQ(test::prompts().texts().size(), 1u);
        const QString said = test::prompts().texts()[0];
        EXPECT_TRUE(said.contains(S(c.says))) << said.toStdString();
        // Where the document was recognised, the message also says what can be opened; for a file
        // that is no XML or is too large this sentence is not required.
        if (QByteArray(c.says).startsWith("Файл содержит"))
            EXPECT_TRUE(said.contains(QStringLiteral("Открыть можно только электронный документ технического плана")));
        EXPECT_EQ(doc().definitions().SchemaVersionCode, 3);
        EXPECT_EQ(writtenValues(doc()), before);
        EXPECT_FALSE(doc().modified());
        EXPECT_EQ(project::projectFileState().TextFile, QStringLiteral("План 7"));
        // A refusal leaves nothing behind in the user's folder.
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
    // The document is copied away from where it was exported, as if it had been sent to someone,
    // so that file paths have to be worked out from its new place.
    const QString folder = test::freshFolder(QStringLiteral("received"));
    const QString path = folder + QStringLiteral("/План.xml");
    ASSERT_TRUE(platform::Files().copyFile(exported.path, path, false));
    // The files that the filled project refers to, as the document names them: relative to the
    // document, with forward slashes.
    const QStringList named = {S("Images/разрешение.pdf"), S("Images/декларация.xml"), S("Images/проект.pdf"),
                               S("Images/этаж3.jpg"), S("Images/plan.jpg")};
    // One byte of content is enough, since only the names in the package are compared.
    for (const QString& n : named)
        ASSERT_TRUE(platform::Files().createFolder(folder + QStringLiteral("/Images"))
                    && platform::Files().writeBytesAtomically(folder + u'/' + n, "x"));

    // Opening an empty project first makes sure that the values checked below come from the
    // document and not from the project that was exported.
    fill.open(6);
    test::prompts().answer(Answer::Ok);
    ASSERT_TRUE(xmlexport::OpenTechnicalPlanXml(doc(), path).opened);
    project::ProjectFields f(doc());
    // Values in the pages' forms.
    EXPECT_EQ(f.raw(QStringLiteral("ХПлощадьЗд")), QStringLiteral("45,3"));
    // The document's date and the codes below it appear in the form a user would have entered: day
    // first, and wording in place of classifier codes.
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
    // The expected text starts with a space, which belongs to the value.
    EXPECT_EQ(documents->textMatrix(1, f.column(QStringLiteral("ИДДокументы"), QStringLiteral("ИДДРеквДокумента"))),
              QStringLiteral(" №12-П от 01.05.2019"));
    EXPECT_TRUE(f.raw(QStringLiteral("ХАдресЗд")).contains(QStringLiteral("Ленина")))
        << f.raw(QStringLiteral("ХАдресЗд")).toStdString();
    // The cell holds the full path beside the received document, while the document itself gives
    // only the relative name.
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
    // The order in which the files are listed is not part of what is promised, so both lists are
    // sorted before they are compared.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);

    // Packing goes by the opened project alone: nothing has been filled in or chosen since the
    // opening, so the file list it read has to be sufficient.
    const xmlexport::PackageOutcome packed = xmlexport::PackElectronicDocument(doc(), xmlexport::ExportKind::Plan);
    ASSERT_TRUE(packed.written) << platform::Files()
                                       .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Zip))
                                       .value_or(QStringList{})
                                       .join(u'\n')
                                       .toStdString();
    EXPECT_EQ(packed.errors, 0);
    // Inside the archive the files keep their relative names, with the document at the top, so
    // unpacking gives the same layout as the received folder.
    QStringList entries = test::unzipNames(packed.path);
    entries.sort();
    QStringList wanted = named;
    wanted << S("План.xml");
    wanted.sort();
    EXPECT_EQ(entries, wanted);
}

// The bytes of a project as saved, with what differs from run to run fixed: the header (it
// names the program's version), the folder of the document it was opened from, today's date
// and the times of day.
QByteArray fixedSavedForm(QByteArray bytes, const QString& folder)
{
    // Cuts off the first line together with its line break of two bytes.
    bytes.remove(0, bytes.indexOf("\r\n") + 2);
    // The folder is replaced as UTF-8 bytes, the encoding it has to have in the saved text for
    // this to match.
    bytes.replace(folder.toUtf8(), "<folder>");
    bytes.replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1(), "<today>");
    // Only a time that fills a whole quoted value is replaced, such as "14:05:09"; a time within a
    // longer text stays and counts in the hash.
    static const QRegularExpression time(QStringLiteral("\"\\d\\d:\\d\\d:\\d\\d\""));
    // Latin-1 maps each byte to one character and back, so the expression can run over the saved
    // bytes without altering those of other letters.
    return QString::fromLatin1(bytes).replace(time, QStringLiteral("\"<time>\"")).toLatin1();
}

// The project of a plan's document as it was adopted by writing the made project as a project
// file's text and reading that back.
// The new project a plan's document is read into, apart, as the opening makes it.
struct MadeProject {
    MadeProject(const XmlDocument& xml, const QString& path)
    {
        // The schema version is taken from the document itself. The empty project has to be built
        // for that version before the document is read into it.
        const int version = xmlexport::recognisePlanDocument(xml).schemaVersion;
        project::BuildNewProject(doc, version);
        xmlexport::ReadPlanDocument(doc, xml, version, path);
    }
    // Declared before doc, because members are built in the order of declaration and doc is built
    // from this store. It is a copy of the program's definitions, so building a project of another
    // version leaves those of the open project as they are.
    definitions::DefinitionStore defs = definitions::definitions();
    document::Document doc{defs};
};

QByteArray adoptedThroughText(const XmlDocument& xml, const QString& path)
{
    // The slower route that serves as the measure: the made project is written as text, read into
    // a second document and saved from there. The direct opening has to give the same bytes.
    MadeProject made(xml, path);
    // The variable has the name of the namespace, but a name in front of "::" is looked up among
    // namespaces and types only, so the call still finds the function.
    definitions::DefinitionStore definitions = definitions::definitions();
    document::Document read(definitions);
    project::readProjectText(read, project::writeProjectText(made.doc, {}), {}, platform::ProgramFolder::path());
    return project::writeProject(read, {});
}

// The new project made of a plan's document, read into another as its saved text would be and
// as the opening reads it: each document's whole state, and the events it raised as it read,
// with the whole state at each when `whole`.
struct MadeProjectRead {
    QStringList state;
    QStringList events;
    std::vector<QStringList> eventStates;
};
std::array<MadeProjectRead, 2> madeProjectRead(const XmlDocument& xml, const QString& path, bool whole)
{
    std::array<MadeProjectRead, 2> reads;
    // Entry 0 is the reading through saved text and entry 1 the direct one; the caller unpacks
    // them in this order.
    for (int i = 0; i < 2; ++i) {
        // The project is made anew for each way of reading, so the second does not get a source
        // the first has already used.
        MadeProject madeProject(xml, path);
        document::Document& made = madeProject.doc;
        definitions::DefinitionStore definitions = definitions::definitions();
        document::Document read(definitions);
        {
            // The log lives only in this block, around the reading itself. Its lists have to be
            // copied out before the block ends and destroys it.
            test::EventLog log(read, whole);
            if (i == 0)
                project::readProjectText(read, project::writeProjectText(made, {}), {},
                                         platform::ProgramFolder::path());
            else
                project::file_io::readProjectOf(read, made, {}, {}, platform::ProgramFolder::path());
            reads[size_t(i)].events = log.events;
            reads[size_t(i)].eventStates = log.states;
        }
        reads[size_t(i)].state = test::documentState(read);
    }
    return reads;
}

// Plans of every schema version, with records, and a large one (the plan section at its copy
// limit with 100 points each, 300 premises of 5 parts each) open into the project they always
// gave, byte for byte as saved.
TEST_F(PlanXmlOpen, PlansOpenIntoTheProjectTheyAlwaysGave)
{
    struct Case {
        const char* name;
        int version;
        std::function<void()> fill;
        // Ties the result to a fixed value, where the other comparisons only show that two ways of
        // reading agree with each other.
        const char* sha256; // of the fixed saved form
    };
    // What the program gave before its reading was made faster.
    const char* const sha256[] = {
        "3c5d069e8f19e2695003e2510aeded168695a9bec57a9fdb11d126cabe22aaa7",
        "cd9ed08081559988353a8d2d5970e0a81138b605768e15c216124fcb1e5aa3c6",
        "bdf475f43a3f17fb92104197898b4f80f151c71a93a913390c9f114b634678d1",
        "302bfb4527b29da7d639669b0152321a1f799d2e4f37e9e74d259ff41899cc3a",
        "6138df251f38cbc0eeacb6050a5b4a347ec1779067af82d4a970ffd6395f0882",
        "a8bd7b0bb79e8450a9b457762b472fdcbb51d9b48c94f0da7669ecd49e635608",
        "da30714573801fb9ae5bcd7750c6eceb75f8f74bea5f6a2811533760f8e78571",
        "38cf68bdea6ad879e16fa3273d58f4432746f1aa5d9c05c1ff5fd6e24a375217",
    };
    QList<Case> cases;
    for (const PlanFixture& f : planFixtures())
        cases.append({f.name, f.version, [&] { f.fill(fill); }, sha256[cases.size()]});
    // Checks that there is exactly one hash left for the large plan (7 + 1 = 8) before that entry
    // is read.
    ASSERT_EQ(cases.size() + 1, qsizetype(std::size(sha256)));
    const char* const large = "large plan";
    cases.append({large, 6,
                  [&] {
                      // The tables are looked up when the lambda runs, after the project of
                      // version 06 has been opened, and not when the list of cases is made.
                      const definitions::DefinitionStore& defs = doc().definitions();
                      const int plan = defs.НомерРаздела(QStringLiteral("План"));
                      const int points = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
                      const int x = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУX"));
                      const int y = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУY"));
                      for (int c = 1; c <= 300; ++c) {
                          fill.addCopy(QStringLiteral("План"), c);
                          document::FlexGrid* g = doc().Элемент(document::elementCode(c, points)).grid();
                          // One row for the headings and 100 for the points.
                          g->setRows(101);
                          for (int r = 1; r <= 100; ++r) {
                              // The values differ along the grid so that a mixed-up row shows: row
                              // 1 has "400003,1" and row 100 has "400300,0". The second coordinate
                              // takes the number of the copy into its whole part, so copies differ
                              // too.
                              g->setTextMatrix(r, x, QStringLiteral("%1,%2").arg(400000 + r * 3).arg(r % 100));
                              g->setTextMatrix(r, y, QStringLiteral("%1,%2").arg(2200000 + c).arg(r % 97));
                          }
                      }
                      // Makes sure that the limit let all the copies in. A failed ASSERT leaves
                      // only this lambda, not the test around it.
                      ASSERT_EQ(doc().sectionCopies().copyCount(plan), 300);
                      fill.version06Title();
                      for (int c = 1; c <= 300; ++c) {
                          // The area runs from "30,5" to "79,5" and repeats after 50 flats: flat 1
                          // has "31,5" and flat 50 has "30,5".
                          fill.version06Flat(c, QString::number(30 + c % 50) + QStringLiteral(",5"));
                          fill.version06Parts(c, c, 5);
                      }
                  },
                  sha256[cases.size()]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill.open(c.version);
        c.fill();
        // The document is built in memory and used as bytes; no file is written at the path below.
        const QByteArray bytes =
            xmlexport::BuildElectronicDocument(doc(), xmlexport::exportContext(doc(), xmlexport::ExportKind::Plan))
                .xml.toBytes(QStringLiteral("UTF-8"), XmlDocument::Layout::Indented);
        // The path still matters although no file is there: it goes into the project, and its
        // folder is replaced before hashing.
        const QString folder = test::freshFolder(QStringLiteral("always"));
        const QString path = folder + QStringLiteral("/plan.xml");
        const QByteArray throughText = adoptedThroughText(XmlDocument::parseBytes(bytes), path);
        // Whole states at each event are compared for the small plans only. For the large one that
        // would mean a full copy of its state for every event, so just its events and its final
        // state are compared.
        const auto [text, adopted] =
            madeProjectRead(XmlDocument::parseBytes(bytes), path, std::string_view(c.name) != large);
        test::expectSameSnapshot(adopted.state, text.state);
        // Two empty logs would agree without showing anything.
        EXPECT_FALSE(text.events.isEmpty());
        EXPECT_EQ(adopted.events, text.events);
        // The sizes have to be equal before the states are taken by index from both lists.
        ASSERT_EQ(adopted.eventStates.size(), text.eventStates.size());
        for (size_t i = 0; i < text.eventStates.size(); ++i) {
            SCOPED_TRACE(text.events.value(qsizetype(i)).toStdString());
            test::expectSameSnapshot(adopted.eventStates[i], text.eventStates[i]);
        }

        fill.open(c.version == 6 ? 3 : 6);
        test::prompts().clear();
        // Accepts whatever prompts the opening shows, which for older versions may include the
        // reminder, so no answers are queued here. The handler is taken off right after the call
        // and covers nothing else.
        test::prompts().onUnexpected = [](const QString&) {}; // the closing message
        const xmlexport::PlanOpenOutcome opened = xmlexport::OpenTechnicalPlanXml(doc(), bytes, path);
        test::prompts().onUnexpected = {};
        ASSERT_TRUE(opened.opened) << opened.refusal.toStdString();
        const QByteArray saved = project::writeProject(doc(), project::programTables());
        // Compared as a condition, so that a failure does not print two complete projects, which
        // for the large plan would be very long.
        EXPECT_TRUE(saved == throughText);
        const QByteArray fixed = fixedSavedForm(saved, folder);
        EXPECT_EQ(QCryptographicHash::hash(fixed, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256);
    }
}

} // namespace

namespace {

// A record's text the old way: its copy ungrafted, unconformed, its files named, then written.
struct CopiedRecord {
    QString text;
    // Collected in the order in which the files are met, which the comparison also checks.
    QStringList files;
};
CopiedRecord copiedRecord(const XmlNode& element, const QStringList& except, xmldoc::ReadMarks& marks,
                          const QString& folder)
{
    CopiedRecord r;
    // Makes a document of the element alone, without the paths that other fields hold, and notes
    // in the marks what has been read. The changes that follow are made to this copy, so the
    // source document stays as it was.
    XmlDocument record = xmldoc::ungraft(element, element.name(), except, marks);
    xmlexport::detail::unconformRecord(record.root());
    xmlexport::detail::recordFilesFromPackage(record.root(), folder, [&](const QString& f) { r.files << f; });
    r.text = record.root().toString();
    return r;
}

// Every element and attribute of the tree, with whether the marks hold it read.
QStringList marked(const XmlNode& root, const xmldoc::ReadMarks& marks)
{
    // Turns the marks into text so that two sets can be compared and a difference can be read. The
    // index counts all child elements from 1 and not those of one name: the second child, if it is
    // a C, is "C[2]" even when it is the first C.
    QStringList out;
    std::function<void(const XmlNode&, const QString&)> visit = [&](const XmlNode& e, const QString& path) {
        if (marks.hasText(e))
            out << path;
        for (const platform::XmlAttribute& a : e.attributes())
            if (marks.hasAttribute(e, a.name))
                out << path + QStringLiteral("/@") + a.name;
        int i = 0;
        for (const XmlNode& c : e.childElements())
            visit(c, path + u'/' + c.name() + u'[' + QString::number(++i) + u']');
    };
    visit(root, root.name());
    return out;
}

// Writes every element as it stands.
struct WriteAll : platform::XmlWriteEdits {
    // No edit is asked for, so the element goes out unchanged. This lets the plain writer be
    // compared with toString() apart from the rules for records.
    void enter(const platform::XmlElementView&, int, platform::XmlElementEdit&) override {}
};

} // namespace

// A record's text, written in one walk of the document, is the text of its edited copy byte
// for byte, with the same files and read marks: writer rules (quotes, escapes, CDATA,
// comments, instructions, empty elements, mixed content, line breaks, Cyrillic), the paths
// other fields hold, regions, file names, and what goes the copy's way (namespaces, customers).
TEST_F(PlanXmlOpen, RecordsAreWrittenAsTheirCopiesWere)
{
    struct Case {
        const char* name;
        QByteArray xml; // the record is the root's first child element
        // Paths from the record downwards, with "@" before an attribute, that belong to other
        // fields and are to be left out of this record's text.
        QStringList except;
        bool oneWalk;           // the element is plain: the walk writes it as toString() does
        const char* shows = ""; // a part of the record's text
    };
    // The kind the program itself gives to such a picture. Using it in the data lets one plan
    // carry the matching kind while others have a different one or none.
    const QString kind = xmlexport::detail::appliedFileKind(QStringLiteral("plan.jpg"));
    const QByteArray kindAttr = kind.toUtf8();
    // For the cases marked false the single walk declines the element (namespaces, xml:space,
    // names the check refuses), yet the record's text must still equal that of the copy. The
    // position cases show that the check box follows what is left after other fields' paths are
    // taken out: with Levels held elsewhere and only Position remaining it reads "Да", while a
    // remaining Level makes it "Нет".
    const QList<Case> cases = {
        {"quotes and escapes in attributes and text",
         R"(<r><Doc Name="a &quot;b&quot; &amp; &lt;c&gt; 'd'" Note='x "y" &apos;z&apos;' Tab="a&#9;b&#10;c&#13;d e">t &amp; &lt; &gt; "q" 'a' ]]&gt;</Doc></r>)",
         {},
         true},
        {"CDATA, comments and instructions below the root",
         R"(<r><Rec a="1"><!--at the root--><?at root?>loose text<A><![CDATA[x < y & ]]]]><![CDATA[>z]]></A><B>x<!-- c -->y<?p q?><?empty?></B><C/><D></D><E><![CDATA[]]></E></Rec></r>)",
         {},
         true},
        {"a leaf root takes its text as one piece",
         R"(<r><Rec k="v">a<![CDATA[<b> & c]]><!--gone-->d<?gone too?></Rec></r>)",
         {},
         true},
        {"empty records", R"(<r><Rec/></r>)", {}, true},
        {"an empty attribute and element", R"(<r><Rec a=""></Rec></r>)", {}, true},
        {"mixed content", R"(<r><Rec><Note>line one <B>bold</B> tail<I/>end</Note></Rec></r>)", {}, true},
        {"line breaks", "<r><Rec><T>a&#13;&#10;b\r\nc\rd\n</T><V x=\"1&#13;&#10;2\n3\r\n4\"/></Rec></r>", {}, true},
        {"Cyrillic and beyond the BMP",
         R"(<r><Rec Имя="Значение «ё»"><Адрес Вид="ул.">Москва, ул. «Тверская», д. 1 — 𝄞</Адрес></Rec></r>)",
         {},
         true},
        {"the paths other fields hold",
         R"(<r><Rec Name="n" Keep="k"><Child>1</Child><A x="1" z="2"><B/><C y="3" w="4">c</C><B>2</B></A><D><E>e</E></D><Child/><F><G><H h="1">h</H></G></F></Rec></r>)",
         {QStringLiteral("@Name"), QStringLiteral("Child"), QStringLiteral("A/B"), QStringLiteral("A/@x"),
          QStringLiteral("A/C/@y"), QStringLiteral("D/E"), QStringLiteral("F/G/H/@h"), QStringLiteral("Nowhere/X")},
         true},
        {"every child another field's",
         R"(<r><Rec a="1"><A/><B>b</B></Rec></r>)",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("@a")},
         true},
        {"an XPath among the paths", R"(<r><Rec><A><B/></A><A/></Rec></r>)", {QStringLiteral("A[1]/B")}, true},
        {"regions",
         R"(<r><Address><Region>65</Region><Region> 77 </Region><Region>Сахалинская</Region><City>X</City></Address></r>)",
         {},
         true,
         "<Region>77!"},
        {"a region as the record", R"(<r><Region>65</Region></r>)", {}, true, "<Region>65!"},
        {"a region with elements", R"(<r><Address><Region><Code>65</Code></Region></Address></r>)", {}, true},
        {"file names",
         "<r><Rec><Plan Name=\"Images/plan.jpg\" Kind=\"" + kindAttr
             + "\"/><Plan Name=\"  \" Kind=\"x\"/><Files><AppliedFile Kind=\"other\" Name=\"Images/a.pdf\"/>"
               "<AppliedFile Name=\"b.pdf\"/></Files><Plan Kind=\""
             + kindAttr + "\"/></Rec></r>",
         {},
         true,
         "<Rec><Plan Name=\""},
        {"a file name another field's",
         R"(<r><Rec><Plan Name="Images/plan.jpg"/><Plan Name="x.jpg" Kind="y"/></Rec></r>)",
         {QStringLiteral("Plan/@Name")},
         true},
        {"a plan as the record", "<r><Plan Name=\"Images/p.jpg\" Kind=\"" + kindAttr + "\"/></r>", {}, true},
        {"a prefixed namespace", R"(<r><Rec xmlns:p="urn:p"><p:A p:b="1">1</p:A></Rec></r>)", {}, false},
        {"a namespace declared above", R"(<r xmlns:p="urn:p"><Rec><A><p:B>1</p:B></A></Rec></r>)", {}, false},
        {"a namespace in another field's part",
         R"(<r xmlns:p="urn:p"><Rec><A><p:B>1</p:B></A><C/></Rec></r>)",
         {QStringLiteral("A/B")},
         false},
        {"a default namespace", R"(<r><Rec xmlns="urn:d"><A>1</A></Rec></r>)", {}, false},
        // The parser takes U+024F in a name, the name check the copy's root is made by does not.
        {"a record named as the name check refuses", R"(<r><ɏpliedFile Name="a.pdf"/></r>)", {}, false},
        {"an attribute named so", R"(<r><Rec ɏ="1" b="2"><A/></Rec></r>)", {}, false},
        {"xml:space", R"(<r><Rec><A xml:space="preserve">  </A></Rec></r>)", {}, false},
        {"customers",
         R"(<r><Clients><Organization><Name>O</Name></Organization><Client><Person><SNILS>1</SNILS></Person></Client></Clients></r>)",
         {},
         true},
        {"positions and maps",
         R"(<r><Rec><PositionInObject><Levels><Level>1</Level></Levels></PositionInObject><AdditionalMap><N>1</N></AdditionalMap><PositionInObject><!--c--><Position><Plans><Plan Name="p.jpg"/></Plans></Position></PositionInObject><PositionInObject><XMLTextNode>Нет</XMLTextNode><Level/></PositionInObject><AdditionalMap>text</AdditionalMap></Rec></r>)",
         {},
         true,
         "<PositionInObject><XMLTextNode>Нет</XMLTextNode><Levels>"},
        {"a position as the record",
         R"(<r><PositionInObject>x<Position NumberOnPlan="1"/><Level/></PositionInObject></r>)",
         {},
         true,
         "<PositionInObject><XMLTextNode>Нет</XMLTextNode><Position"},
        {"a position's floors another field's",
         R"(<r><PositionInObject><Levels/><Position/></PositionInObject></r>)",
         {QStringLiteral("Levels")},
         true,
         "<PositionInObject><XMLTextNode>Да</XMLTextNode><Position/>"},
        {"a position's check box before a part another field's",
         R"(<r><Rec><PositionInObject><Levels/><Position/></PositionInObject></Rec></r>)",
         {QStringLiteral("PositionInObject/Levels")},
         true,
         "<PositionInObject><XMLTextNode>Да</XMLTextNode><Position/>"},
        {"a position without elements", R"(<r><PositionInObject>x</PositionInObject></r>)", {}, true},
    };
    const QString folder = test::freshFolder(QStringLiteral("records"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlDocument xml = XmlDocument::parseBytes(c.xml);
        ASSERT_FALSE(xml.isNull());
        const XmlNode element = xml.root().firstChildElement();
        WriteAll all;
        // Tests the bare walk first. An empty result means that this element cannot be written in
        // one walk, which has to happen exactly where the case says so.
        const std::optional<QString> plain = element.writeEdited(all, false);
        EXPECT_EQ(plain.has_value(), c.oneWalk);
        if (plain) {
            EXPECT_EQ(plain->toStdString(), element.toString().toStdString());
        }
        // Each way gets marks of its own; with shared ones, something missed by the second would
        // be hidden by the first.
        xmldoc::ReadMarks copiedMarks;
        const CopiedRecord copied = copiedRecord(element, c.except, copiedMarks, folder);
        xmldoc::ReadMarks marks;
        QStringList files;
        const QString text =
            xmlexport::detail::readRecordText(element, c.except, marks, folder, [&](const QString& f) { files << f; });
        // Compared as standard strings, which the test library prints readably when they differ.
        EXPECT_EQ(text.toStdString(), copied.text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.shows))) << text.toStdString();
        EXPECT_EQ(files, copied.files);
        // Compared from the document's root and not from the record, so a mark set outside the
        // record would show as well.
        EXPECT_EQ(marked(xml.root(), marks), marked(xml.root(), copiedMarks));
    }
    // Every element of the exported fixtures as a record, whole and without its first child's
    // and its first attribute's parts.
    for (const PlanFixture& f : planFixtures()) {
        SCOPED_TRACE(f.name);
        fill.open(f.version);
        f.fill(fill);
        // The tree is parsed again from indented bytes, as a received file would be, so the
        // elements include the white space between them.
        const XmlDocument xml = XmlDocument::parseBytes(
            xmlexport::BuildElectronicDocument(doc(), xmlexport::exportContext(doc(), xmlexport::ExportKind::Plan))
                .xml.toBytes(QStringLiteral("UTF-8"), XmlDocument::Layout::Indented));
        ASSERT_FALSE(xml.isNull());
        std::function<void(const XmlNode&)> visit = [&](const XmlNode& e) {
            // Leaves out the first child, a path below that same child, and the first attribute.
            // For a record with the attribute a whose first child A starts with B this gives "A",
            // "A/B" and "@a", so overlapping paths are covered too.
            QStringList except;
            if (const XmlNode first = e.firstChildElement(); !first.isNull()) {
                except << first.name();
                if (const XmlNode below = first.firstChildElement(); !below.isNull())
                    except << first.name() + u'/' + below.name();
            }
            if (e.hasAttributes())
                except << u'@' + e.attributes().first().name;
            // Runs once with nothing left out and once with the paths just gathered; for an
            // element without children and attributes both are the same.
            for (const QStringList& paths : {QStringList{}, except}) {
                xmldoc::ReadMarks copiedMarks;
                const CopiedRecord copied = copiedRecord(e, paths, copiedMarks, folder);
                xmldoc::ReadMarks marks;
                QStringList files;
                const QString text = xmlexport::detail::readRecordText(e, paths, marks, folder,
                                                                       [&](const QString& file) { files << file; });
                // A failure leaves only this call of the lambda: the elements below are skipped,
                // and the walk goes on with the next sibling.
                ASSERT_EQ(text.toStdString(), copied.text.toStdString()) << e.name().toStdString();
                ASSERT_EQ(files, copied.files);
                ASSERT_EQ(marked(e, marks), marked(e, copiedMarks));
            }
            for (const XmlNode& c : e.childElements())
                visit(c);
        };
        // Starts at the root, so the whole document is itself tried as one record before its
        // parts.
        visit(xml.root());
    }
}
