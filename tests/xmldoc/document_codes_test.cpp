/*
 * Checks two functions that set document fields from coded input: one reads the kinds of
 * contractor and client from XML, the other derives purpose and kind of a room from an assignation
 * code. The fixture loads a definition store of six fields and builds a document on it. Before
 * each case the target fields are set to "было", so a field that still says so afterwards was left
 * alone by the function.
 */
#include "definitions/definition_store.h"
#include "document/document.h"
#include "platform/xml.h"
#include "support/definition_records.h"
#include "support/texts.h"
#include "xmldoc/document_codes.h"

#include <gtest/gtest.h>

using namespace kvx;
using test::FieldRow;

namespace {

class DocumentCodes : public testing::Test {
protected:
    DocumentCodes()
    {
        definitions::DefinitionTexts texts;
        // Index 2 holds the field table that belongs to schema version 6, so it has to agree with
        // the applySchemaVersion call below.
        texts.fields[2] = test::fieldTableText({
            {"Титульный", "КИТип", "Текст"},
            {"Титульный", "ЗакТип", "Текст"},
            {"Титульный", "ЗакНаим", "Текст"},
            {"Характеристики", "ХНазнЗд", "Текст"},
            {"Характеристики", "ХВидЖилПом", "Текст"},
            {"Характеристики", "XAsignCode", "Расчет"},
        });
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
        // The document is constructed on defs, so the tables are loaded and the version is applied
        // before it.
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
    }

    QString field(const char* id) { return doc->Элемент(defs.НомерЗакладки(QString::fromUtf8(id))).text(); }
    void setField(const char* id, const QString& text)
    {
        doc->Элемент(defs.НомерЗакладки(QString::fromUtf8(id))).setText(text);
    }

    // Declared before doc, so that the document is destroyed before the definitions it was built
    // on.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
};

} // namespace

TEST_F(DocumentCodes, ContractorAndClient)
{
    // The name is joined from the parts that are present, without stray spaces: a first name alone
    // gives "Иван". Only a Person changes the name; an organisation sets the client's kind and
    // leaves ЗакНаим alone. A Contractor that starts with Other changes nothing, even though a
    // Cadastral_Engineer follows.
    const QString person = QStringLiteral("Физическое лицо");
    const struct {
        const char* xml;
        QString engineer, client, name;
    } cases[] = {
        {"<TP><Contractor><Cadastral_Engineer/></Contractor><Client><Person><FIO><Surname>Иванов</Surname>"
         "<First>Иван</First><Patronymic>Иванович</Patronymic></FIO></Person></Client></TP>",
         person, person, "Иванов Иван Иванович"},
        {"<TP><Client><Person><FIO><Surname>Иванов</Surname><First>Иван</First></FIO></Person></Client></TP>", "было",
         person, "Иванов Иван"},
        {"<TP><Client><Person><FIO><First>Иван</First></FIO></Person></Client></TP>", "было", person, "Иван"},
        {"<TP><Client><Person><FIO><Patronymic>Иванович</Patronymic></FIO></Person></Client></TP>", "было", person,
         "Иванович"},
        {"<TP><Contractor><Cadastral_Organization/></Contractor><Client><Organization/></Client></TP>",
         "Юридическое лицо", "Юридическое лицо", "было"},
        {"<TP><Client><Governance/></Client></TP>", "было",
         "Орган государственной власти, орган местного самоуправления", "было"},
        {"<TP><Client><Foreign_Organization/></Client></TP>", "было", "Иностранное юридическое лицо", "было"},
        {"<TP><Contractor><Other/><Cadastral_Engineer/></Contractor><Client><Unknown/></Client></TP>", "было", "было",
         "было"},
        {"<TP><Contractor/><Client/></TP>", "было", "было", "было"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // One document serves all cases, so the values of the previous case have to be
        // overwritten.
        for (const char* id : {"КИТип", "ЗакТип", "ЗакНаим"})
            setField(id, QStringLiteral("было"));
        const platform::XmlDocument d = platform::XmlDocument::parse(QString::fromUtf8(c.xml));
        xmldoc::ReadContractorAndClientFromXml(d.node(), *doc);
        EXPECT_EQ(field("КИТип"), c.engineer);
        EXPECT_EQ(field("ЗакТип"), c.client);
        EXPECT_EQ(field("ЗакНаим"), c.name);
    }
}

TEST_F(DocumentCodes, PurposeFromTheAssignationCode)
{
    // The two codes starting with 206 set the purpose alone. 205002000000 and 205001000000 also
    // set the kind, to "Комната" and "Квартира". 205003000000 and an empty code change neither
    // field.
    const struct {
        QString code, purpose, kind;
    } cases[] = {
        {"206002000000", "Жилое помещение", "было"},
        {"206001000000", "Нежилое помещение", "было"},
        {"205002000000", "Жилое помещение", "Комната"},
        {"205001000000", "Жилое помещение", "Квартира"},
        {"205003000000", "было", "было"},
        {"", "было", "было"},
    };
    for (const auto& c : cases) {
        setField("ХНазнЗд", QStringLiteral("было"));
        setField("ХВидЖилПом", QStringLiteral("было"));
        // XAsignCode is declared as "Расчет", and its text is put among the calculated values
        // instead of going through setField.
        doc->calculatedValues().setText(defs.НомерЗакладки(QStringLiteral("XAsignCode")), c.code);
        xmldoc::ApplyPurposeCode(*doc);
        EXPECT_EQ(field("ХНазнЗд"), c.purpose) << c.code.toStdString();
        EXPECT_EQ(field("ХВидЖилПом"), c.kind) << c.code.toStdString();
    }
}
