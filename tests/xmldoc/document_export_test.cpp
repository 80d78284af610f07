/*
 * Runs the electronic document export from end to end: a project is filled in, exported under the
 * temporary folder, validated against the schemas, and then searched with XPath. Definitions and
 * document are program-wide objects, so the tables are loaded once for the suite and each case
 * opens a project before filling it. The cases differ in what is filled in, which decides the
 * branch of the XML that the export writes.
 */
#include "export_projects.h"
#include "frame/protocol.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/test_env.h"
#include "frame/names.h"
#include "xmldoc/document_export.h"
#include "xmldoc/xml_export.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx;
using platform::XmlDocument;
using platform::XmlNode;
using xmldoc::ExportKind;

namespace {

class DocumentExport : public testing::Test {
protected:
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }

    void SetUp() override
    {
        // The schema folder reaches the export through the stored settings, not as an argument of
        // run(), so it has to be saved before the first export.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmldoc::SchemaFolderKey,
                                      test::referenceDir() + QStringLiteral("/schemas"));
    }

    static document::Document& doc() { return document::document(); }
    // Works on the same program-wide document that run() exports.
    test::ProjectFiller fill{doc()};

    // The findings of the last export: the protocol's lines after its heading and the context.
    static QStringList findings()
    {
        // A file that cannot be read counts as no lines, and mid(3) of a shorter list is empty, so
        // neither case fails here.
        return platform::Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
            .value_or(QStringList{})
            .mid(3);
    }
    static QString joined(const QStringList& l) { return l.join(u'\n'); }

    xmldoc::ExportOutcome run(ExportKind kind = ExportKind::Plan, int copy = 1)
    {
        return xmldoc::ExportElectronicDocument(doc(), kind, copy, test::tempRoot() + QStringLiteral("/Проект.kvx"));
    }
};

// The fixture projects of version 06, each valid against the published schema.
TEST_F(DocumentExport, Version06ProjectsAreValid)
{
    KVX_REQUIRE_REFERENCE();
    struct Case {
        const char* name;
        std::function<void(test::ProjectFiller&)> fill;
        QStringList present;  // XPath expressions that must select something
    };
    const QList<Case> cases = {
        {"new flat with address, parts and appendix",
         [](test::ProjectFiller& f) {
             f.version06Title();
             f.version06Flat(1);
             f.version06Parts(1, 1, 2);
         },
         {"/TP/Flat/Package/NewFlats/NewFlat/Address/Region[.='65']", "//NewFlat/SubFlats/NewSubFlat[@Definition='чп2']",
          "//NewFlat/Assignation/AssignationCode[.='206002000000']", "//Appendix/AppliedFiles[NumberAppendix='2']/AppliedFile[@Kind='02']",
          "//Clients/Client/Governance", "//Clients/Client/Person/SNILS", "//Plan[@Name='Images\\этаж3.jpg']"}},
        {"two new flats, the parts of the second",
         [](test::ProjectFiller& f) {
             // The second argument of version06Parts picks the flat and the third is the number of
             // parts, so the single part belongs to flat 2 and flat 1 must have no SubFlats. The
             // area "60" is written as 60.0.
             f.version06Title();
             f.version06Flat(1);
             f.version06Flat(2, QStringLiteral("60"));
             f.version06Parts(1, 2, 1);
         },
         {"//NewFlats[count(NewFlat)=2]", "//NewFlat[2][Area='60.0']/SubFlats/NewSubFlat", "//NewFlat[1][not(SubFlats)]"}},
        {"existing flat",
         [](test::ProjectFiller& f) {
             // The cadastral number makes the difference: the same version06Flat(1) that gave a
             // NewFlat above now gives an ExistFlat carrying that number.
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Flat(1);
         },
         {"/TP/Flat/Package/ExistFlat[@CadastralNumber='65:01:0601001:300']/PositionInObject"}},
        {"parts only",
         [](test::ProjectFiller& f) {
             // With a cadastral number and parts but no flat, SubFlats stands directly under
             // Package and holds the number itself.
             f.version06Title();
             f.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
             f.version06Parts(1, 1, 3);
         },
         {"/TP/Flat/Package/SubFlats[CadastralNumber='65:01:0601001:300'][count(NewSubFlat)=3]"}},
        {"new parking space",
         [](test::ProjectFiller& f) {
             // A parking space moves the whole content, from the general works to the appendix,
             // under CarParkingSpace, and no Flat may remain.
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
        const xmldoc::ExportOutcome o = run();
        // Without a written document the checks below have nothing to look at, so this ends the
        // test; the later checks let the other cases go on.
        ASSERT_TRUE(o.written) << o.failure.toStdString();
        // Checked apart from the error count, because zero errors mean nothing if no validation
        // took place.
        EXPECT_TRUE(o.validated);
        EXPECT_EQ(o.validityErrors, 0) << o.description.toStdString() << "\n"
                                       << joined(findings()).toStdString() << "\n"
                                       << o.document.toString().toStdString();
        for (const QString& xpath : c.present)
            EXPECT_FALSE(o.document.select(xpath).isEmpty()) << xpath.toStdString();
    }
}

} // namespace
