/*
 * Translates the codes and element names of a technical-plan document into the fixed Russian texts
 * of project fields, and a document record into the two texts of a table row. The functions that
 * fill fields go through setField, which writes to the first copy of a section, and they leave a
 * field alone when the code or element name is not one they list. The functions that build texts
 * touch no project: the record one trims its values, turns the date round and passes them to the
 * details one.
 */
#include "xmldoc/document_codes.h"

#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "xmldoc/xml_nodes.h"

#include <QDate>

#include <QStringList>

namespace kvx::xmldoc {

using platform::XmlNode;

namespace {

// The field's value in the first copy of its section, whose element code is the field's row.
void setField(document::Document& project, const QString& fieldId, const QString& value)
{
    const int row = project.definitions().НомерЗакладки(fieldId);
    if (row >= 0)
        project.Элемент(row, 0).setText(value);
}

// The name of the first child node of the first element the expression selects; "" when
// there is no such element or it has no child.
QString firstChildName(const XmlNode& doc, const QString& xpath)
{
    const XmlNode e = doc.selectFirst(xpath);
    // The test for child nodes also guards first() below, which must not be called on an empty
    // list.
    if (e.isNull() || !e.hasChildNodes())
        return {};
    const XmlNode first = e.children().first();
    // Only the very first node counts: if it is a comment or text, the answer is "" even when an
    // element follows.
    return first.isElement() ? first.name() : QString();
}

} // namespace

void ReadContractorAndClientFromXml(const XmlNode& doc, document::Document& project)
{
    const QString person = QStringLiteral("Физическое лицо");
    const QString organisation = QStringLiteral("Юридическое лицо");
    const QString contractor = firstChildName(doc, QStringLiteral("//Contractor"));
    if (contractor == u"Cadastral_Engineer")
        setField(project, QStringLiteral("КИТип"), person);
    else if (contractor == u"Cadastral_Organization")
        setField(project, QStringLiteral("КИТип"), organisation);

    const QString client = firstChildName(doc, QStringLiteral("//Client"));
    const QString kind = client == u"Person"         ? person
                         : client == u"Organization" ? organisation
                         : client == u"Governance"
                             ? QStringLiteral("Орган государственной власти, орган местного самоуправления")
                         : client == u"Foreign_Organization" ? QStringLiteral("Иностранное юридическое лицо")
                                                             : QString();
    // Returning here keeps an unlisted client kind from overwriting the field with an empty text.
    if (kind.isEmpty())
        return;
    setField(project, QStringLiteral("ЗакТип"), kind);
    if (client != u"Person")
        return;
    QStringList name;
    for (const char16_t* part : {u"Surname", u"First", u"Patronymic"}) {
        const QString text =
            GetSelectedNodeText(doc, QStringLiteral("//Client/Person/FIO/") + QString::fromUtf16(part), 0);
        // Skipping an empty part keeps the join from leaving two blanks where the patronymic or
        // first name is absent.
        if (!text.isEmpty())
            name << text;
    }
    // For a person this is written even when none of the three parts was found, and the name is
    // then set to an empty text.
    setField(project, QStringLiteral("ЗакНаим"), name.join(u' '));
}

void ApplyPurposeCode(document::Document& project)
{
    const int row = project.definitions().НомерЗакладки(QStringLiteral("XAsignCode"));
    // Without a row for the code the text stays empty, matches no branch below and so changes
    // nothing.
    const QString code = row >= 0 ? project.calculatedValues().text(row) : QString();
    const QString dwelling = QStringLiteral("Жилое помещение");
    if (code == u"206002000000") {
        setField(project, QStringLiteral("ХНазнЗд"), dwelling);
    } else if (code == u"206001000000") {
        setField(project, QStringLiteral("ХНазнЗд"), QStringLiteral("Нежилое помещение"));
    } else if (code == u"205002000000" || code == u"205001000000") {
        // Both codes mean a dwelling and differ only in the kind set next: 205002000000 gives a
        // room, 205001000000 a flat.
        setField(project, QStringLiteral("ХНазнЗд"), dwelling);
        setField(project, QStringLiteral("ХВидЖилПом"),
                 code == u"205002000000" ? QStringLiteral("Комната") : QStringLiteral("Квартира"));
    }
}

// Each part brings its own separator in front, so number 7 without a date gives " №7", and an
// organisation alone gives a text that starts with the comma.
QString DocumentDetailsText(const QString& number, const QString& date, const QString& organisation)
{
    QString t;
    if (!number.isEmpty())
        t += QStringLiteral(" №") + number;
    if (!date.isEmpty())
        t += QStringLiteral(" от ") + date;
    if (!organisation.isEmpty())
        t += QStringLiteral(", ") + organisation;
    return t;
}

std::pair<QString, QString> DocumentRecordTexts(const XmlNode& document)
{
    auto text = [&](const char* name) {
        return frame::trimSpaces(document.firstChildElement(QString::fromLatin1(name)).text());
    };
    QString date = text("Date");
    // The format has to match the whole text and name a real day; a date with a time after it, or
    // a thirtieth of February, is shown as it stands in the record.
    if (const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd")); d.isValid())
        date = d.toString(QStringLiteral("dd.MM.yyyy"));
    return {text("Name"), DocumentDetailsText(text("Number"), date, text("IssueOrgan"))};
}

} // namespace kvx::xmldoc
