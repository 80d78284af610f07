// Which electronic document a file holds: the characteristic elements in their order, by local
// name in any namespace, and the caption prefix of each kind.
#include "platform/files.h"
#include "platform/text_codec.h"
#include "support/cp1251.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "xmltools/document_kind.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::xmltools;

namespace {

// Feeds small documents to the recogniser and checks three answers for each: whether the bytes are
// XML, which kind they hold and which caption prefix that kind gets. The first test works on bytes
// in memory and covers the precedence between elements, the namespaces, the encodings and the
// refusals. The second goes through files on disk and also checks the version that is read along
// with the kind.
TEST(DocumentKind, CharacteristicElementsDecideInTheirOrder)
{
    struct Case {
        const char* why;
        QByteArray bytes;
        // Being XML and having a kind are separate answers: Region_Cadastr is XML of kind 0, while
        // a text that is not XML also has kind 0 and an empty prefix.
        bool xml;
        // The rows give plain numbers rather than the names in kinds, so renumbering a kind fails
        // here.
        XmlDocumentKind kind;
        const char* prefix;
    };
    // Precedence, not position, decides when several elements occur: a Root with a TP followed by
    // a StatementGKN is 77, and a request after STD_TP is still 1. The version of a TP is matched
    // as text, so "06" gives 7 while "6", "03" and a missing one give 4. An act becomes 8 instead
    // of 3 as soon as the later namespace is declared, even on a child. A document that declares
    // entities is refused as not XML, although it is well-formed.
    const Case cases[] = {
        {"TP 06", "<TP Version=\"06\"><Flat/></TP>", true, 7, "Технический план: "},
        {"TP 6", "<TP Version=\"6\"/>", true, 4, "Технический план: "},
        {"TP 03", "<TP Version=\"03\"/>", true, 4, "Технический план: "},
        {"TP without Version", "<TP/>", true, 4, "Технический план: "},
        {"TP in a default namespace", "<TP xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/tp/6.0.1\" Version=\"06\"/>",
         true, 7, "Технический план: "},
        {"a prefixed TP", "<tp:TP xmlns:tp=\"urn:tp\" Version=\"06\"/>", true, 7, "Технический план: "},
        {"a TP deeper down", "<Package><Inner><TP Version=\"06\"/></Inner></Package>", true, 7, "Технический план: "},
        {"STD_TP", "<STD_TP Version=\"02\"/>", true, 2, "Технический план: "},
        {"an act", "<InspectionAct><Object/></InspectionAct>", true, 3, "Акт обследования: "},
        {"an act in the later namespace",
         "<InspectionAct xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1\"/>", true, 8,
         "Акт обследования: "},
        {"the later namespace declared below the act",
         "<InspectionAct><Object "
         "xmlns:i=\"urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1\"/></InspectionAct>",
         true, 8, "Акт обследования: "},
        {"an act holding a TP", "<InspectionAct><TP Version=\"06\"/></InspectionAct>", true, 3, "Акт обследования: "},
        {"a statement holding a TP", "<Root><TP Version=\"06\"/><StatementGKN/></Root>", true, 77, "Заявление: "},
        {"a request", "<Requests_GZK_Realty/>", true, 1, "Заявление: "},
        {"a request before STD_TP", "<X><STD_TP/><Requests_GZK_Realty/></X>", true, 1, "Заявление: "},
        {"TPLinear/Package/SubConstructions alone", "<TPLinear><Package><SubConstructions/></Package></TPLinear>", true,
         5, "Технический план: "},
        {"SubConstructions elsewhere", "<TPLinear><SubConstructions/></TPLinear>", true, 0, ""},
        {"NewAllLinear", "<X><NewAllLinear/></X>", true, 5, "Технический план: "},
        {"ExistSubConstruction", "<X><ExistSubConstruction/></X>", true, 6, "Технический план: "},
        {"a linear object before a conditional part", "<X><ExistConditionalPart/><ExistAllLinear/></X>", true, 5,
         "Технический план: "},
        {"another document", "<Region_Cadastr><Parcels/></Region_Cadastr>", true, 0, ""},
        {"a byte-order mark", "\xEF\xBB\xBF<TP Version=\"06\"/>", true, 7, "Технический план: "},
        {"windows-1251 as declared",
         S1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?><TP Version=\"06\"><Имя>Ёж</Имя></TP>"), true, 7,
         "Технический план: "},
        {"not well-formed", "<TP Version=\"06\">", false, 0, ""},
        {"declared entities", "<!DOCTYPE TP [<!ENTITY e \"x\">]><TP>&e;</TP>", false, 0, ""},
        {"a text mentioning utf-8", S1251("Кодировка файла utf-8"), false, 0, ""},
        {"empty", "", false, 0, ""},
    };
    for (const Case& c : cases) {
        // Takes the raw bytes, so the byte-order mark and the windows-1251 row test decoding as
        // well as recognition.
        const DocumentFacts facts = recogniseBytes(c.bytes);
        EXPECT_EQ(facts.isXml, c.xml) << c.why;
        EXPECT_EQ(facts.kind, c.kind) << c.why;
        EXPECT_EQ(kindCaptionPrefix(facts.kind), S(c.prefix)) << c.why;
    }
}

TEST(DocumentKind, FilesAreReadWhole)
{
    const QString folder = test::freshFolder(QStringLiteral("kinds"));
    const QString tp = platform::Files::join(folder, QStringLiteral("GUOKS_1.xml"));
    // Stops the test if the file cannot be written, since the facts below would then describe a
    // missing file.
    ASSERT_TRUE(platform::Files().writeBytesAtomically(tp, "<TP Version=\"03\"><Flat/></TP>"));
    const DocumentFacts facts = recogniseFile(tp);
    EXPECT_EQ(facts.kind, kinds::TechnicalPlan);
    // The version stays as written, leading zero included; the choice of a schema compares it in
    // that form.
    EXPECT_EQ(facts.version, QStringLiteral("03"));
    // A file that does not exist is reported as not being XML, the same answer an empty path gets,
    // so callers have one case to handle.
    EXPECT_FALSE(recogniseFile(platform::Files::join(folder, QStringLiteral("нет.xml"))).isXml);
    EXPECT_FALSE(recogniseFile(QString()).isXml);
}

} // namespace
