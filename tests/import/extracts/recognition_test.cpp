// Recognising the authority's documents: every row of the table, and the refusals.

#include "import/extracts/extract_import.h"
#include "platform/text_codec.h"
#include "support/extract_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::extractRoot;

namespace {

// One row of the recognition table. Two fields matter only for certain importers: newNames is
// compared only for PassportLater, and kind only for LandOld and LandNew. Rows for the other
// importers can therefore leave them at their defaults or write {} to reach refusal, the last
// field.
struct RecognitionCase {
    const char* what;
    QByteArray bytes;
    ExtractImporter importer;
    bool newNames = false;
    LandKind kind = LandKind::TerritoryPlan;
    // Compared in every row, so a row that leaves it out asserts that recognition gave an empty
    // refusal.
    QString refusal = {};
};

} // namespace

// Walks the table through loadExtract and recogniseExtract in turn, so each row checks the answer
// for real bytes rather than for a prepared document. A new root or version needs just a new row.
TEST(Recognition, EveryRootAndVersion)
{
    test::PassportContent first;
    first.version = QStringLiteral("01");
    // The second argument of extractRoot is the version on the root, the third the one on
    // eDocument, and the place matters as much as the number. For the territory plan, 07 on
    // eDocument gives LandOld, while 07 on the root is refused and 08 there gives LandNew. When
    // both are present eDocument decides: root 05 alone is LandNew, but root 05 with eDocument 04
    // is LandOld, and with eDocument 05 it is refused.
    const RecognitionCase cases[] = {
        {"KP_OKS 01", test::passportKP_OKS(first), ExtractImporter::PassportFirstVersion},
        {"KP_OKS 02", test::passportKP_OKS({}), ExtractImporter::PassportLater, false},
        {"KP_OKS 03", extractRoot("KP_OKS", "03"), ExtractImporter::Refused, false, {}, VersionRefusal},
        {"KP_OKS without version", extractRoot("KP_OKS"), ExtractImporter::Refused, false, {}, VersionRefusal},
        {"KPOKS of any version", test::passportKPOKS({}), ExtractImporter::PassportLater, true},
        {"KVOKS", extractRoot("KVOKS", "07"), ExtractImporter::Refused, false, {}, NotImportableRefusal},
        {"KV_OKS", extractRoot("KV_OKS", "01"), ExtractImporter::Refused, false, {}, NotImportableRefusal},
        {"KV eDocument 04", extractRoot("Region_Cadastr_Vidimus_KV", "05", "04"), ExtractImporter::LandOld, false,
         LandKind::ParcelExtract},
        {"KV eDocument 05 beats the root's 05",
         extractRoot("Region_Cadastr_Vidimus_KV", "05", "05"),
         ExtractImporter::Refused,
         false,
         {},
         VersionRefusal},
        {"KV root 05", extractRoot("Region_Cadastr_Vidimus_KV", "05"), ExtractImporter::LandNew, false,
         LandKind::ParcelExtract},
        {"KV root 04",
         extractRoot("Region_Cadastr_Vidimus_KV", "04"),
         ExtractImporter::Refused,
         false,
         {},
         VersionRefusal},
        {"KPT eDocument 07", extractRoot("Region_Cadastr", "", "07"), ExtractImporter::LandOld, false,
         LandKind::TerritoryPlan},
        {"KPT root 08", extractRoot("Region_Cadastr", "08"), ExtractImporter::LandNew, false, LandKind::TerritoryPlan},
        {"KPT root 07", extractRoot("Region_Cadastr", "07"), ExtractImporter::Refused, false, {}, VersionRefusal},
        {"KP eDocument 03", extractRoot("Region_Cadastr_Vidimus_KP", "", "03"), ExtractImporter::LandOld, false,
         LandKind::ParcelPassport},
        {"KP root 04", extractRoot("Region_Cadastr_Vidimus_KP", "04"), ExtractImporter::LandNew, false,
         LandKind::ParcelPassport},
        {"KP eDocument 04",
         extractRoot("Region_Cadastr_Vidimus_KP", "", "04"),
         ExtractImporter::Refused,
         false,
         {},
         VersionRefusal},
        {"newest territory plan", extractRoot("extract_cadastral_plan_territory"),
         ExtractImporter::TerritoryPlanNewest},
        {"other root", extractRoot("KVZU", "07"), ExtractImporter::OtherExtract},
        {"case differs from KPOKS", extractRoot("Kpoks"), ExtractImporter::OtherExtract},
    };
    for (const RecognitionCase& c : cases) {
        // Names the row in a failure, since all rows share the same expectations below.
        SCOPED_TRACE(c.what);
        const LoadedExtract loaded = loadExtract(c.bytes);
        // Recognition needs a parsed document. A null one ends the whole test here, so the rows
        // after it are not checked.
        ASSERT_FALSE(loaded.document.isNull());
        const ExtractRecognition r = recogniseExtract(loaded.document);
        EXPECT_EQ(r.importer, c.importer);
        EXPECT_EQ(r.refusal, c.refusal);
        // The two PassportLater rows differ in this flag: KPOKS expects true, KP_OKS 02 expects
        // false.
        if (c.importer == ExtractImporter::PassportLater) {
            EXPECT_EQ(r.newNames, c.newNames);
        }
        if (c.importer == ExtractImporter::LandOld || c.importer == ExtractImporter::LandNew) {
            EXPECT_EQ(r.landKind, c.kind);
        }
    }
}

// Checks loadExtract alone: which bytes give a null document, and the exact text the user then
// reads.
TEST(Recognition, ParseErrorsNameTheirCauseWithoutTheParsersNumberAndNoEntityIsExpanded)
{
    // The error field holds just the cause. The fixed sentences around it are added in the loop,
    // so a row stays short while the whole message is still compared.
    const struct {
        QByteArray bytes;
        const char* error;
    } refused[] = {
        {"<?xml version=\"1.0\"?>\n<KPOKS><Realty></KPOKS>", "Строка 2: закрывающий тег не соответствует открытому"},
        {"<!DOCTYPE KPOKS [<!ENTITY e \"x\">]><KPOKS>&e;</KPOKS>", "Объявления сущностей не допускаются"},
        {"Выписка о помещении", "Строка 1: файл пуст или не содержит XML"},
        {"<KPOKS a=\"1\" a=\"2\"/>", "Строка 1: атрибут указан дважды"},
    };
    for (const auto& r : refused) {
        const LoadedExtract loaded = loadExtract(r.bytes);
        // An expectation, not an assertion, so one wrong row does not hide the results of the
        // others.
        EXPECT_TRUE(loaded.document.isNull()) << r.error;
        EXPECT_EQ(loaded.error, QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::fromUtf8(r.error)
                                    + QStringLiteral(". Файл не был открыт."));
    }
    // libxml2's own advice is not shown: a nesting deeper than its limit.
    const LoadedExtract deep = loadExtract(QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300));
    // Three hundred nested elements exceed libxml2's default depth limit of 256, although the
    // markup is well formed.
    ASSERT_TRUE(deep.document.isNull());
    // libxml2 names this parser option in its own message for the depth limit. It means nothing to
    // a user, so the text must not pass through.
    EXPECT_FALSE(deep.error.contains(QStringLiteral("XML_PARSE_HUGE"))) << deep.error.toStdString();
    EXPECT_TRUE(deep.error.contains(QStringLiteral("Строка 1: превышен допустимый размер")))
        << deep.error.toStdString();

    // Declared windows-1251, written in UTF-8: refused, nothing read.
    const LoadedExtract mislabelled = loadExtract(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<KPOKS><Realty>Помещение</Realty></KPOKS>")
            .toUtf8());
    // The parser could not notice this mismatch by itself: windows-1251 is a single-byte encoding
    // in which almost every byte is a character. Each Cyrillic letter takes two bytes in UTF-8, so
    // the nine letters of "Помещение" would come out as eighteen wrong characters.
    EXPECT_TRUE(mislabelled.document.isNull());
    // This message stands alone, without the opening sentence that the format errors share.
    EXPECT_EQ(mislabelled.error,
              QStringLiteral("Файл объявлен в кодировке windows-1251, но записан в кодировке UTF-8: его "
                             "сведения были бы прочитаны искаженными. Файл не был открыт."));
    // The accepted counterparts: the same declaration with bytes from TextCodec::encode, and UTF-8
    // text declared as UTF-8. Neither the declaration nor Cyrillic text is enough for a refusal;
    // the two must disagree.
    EXPECT_FALSE(loadExtract(platform::TextCodec::encode(QStringLiteral(
                                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<KPOKS>Помещение</KPOKS>")))
                     .document.isNull());
    EXPECT_FALSE(
        loadExtract(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KPOKS>Помещение</KPOKS>").toUtf8())
            .document.isNull());

    // An extract that pulls in a local file is refused, not read.
    const LoadedExtract external = loadExtract(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE KPOKS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<KPOKS>&x;</KPOKS>");
    ASSERT_TRUE(external.document.isNull());
    EXPECT_FALSE(external.error.contains(QStringLiteral("root:")));
    // The same cause, again without a line number, as for the internal entity in the table above:
    // declaring an entity is what is refused, wherever its value would come from.
    EXPECT_EQ(external.error, QStringLiteral("Обнаружены ошибки в формате файла. Объявления сущностей не допускаются. "
                                             "Файл не был открыт."));
}
