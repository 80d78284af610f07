/*
 * Builds a one-line address from the direct children of the root element. Each child yields at
 * most one part, and empty parts are dropped so that no stray ", " appears. The overload taking a
 * document reads the type-word settings from its fields and passes them on.
 */
#include "project/address_text.h"

#include "address/address_text.h"
#include "frame/text_normalisation.h"
#include "project/project_fields.h"

namespace kvx::project {

using platform::XmlNode;

AddressTextSettings addressTextSettings(document::Document& doc)
{
    const ProjectFields f(doc);
    return {f.checked(QStringLiteral("МПАдресБезПреф")), f.checked(QStringLiteral("МПАдресПреф"))};
}

QString AddressXmlToText(const platform::XmlDocument& document, QString& other, const AddressTextSettings& settings)
{
    if (document.isNull())
        return {};
    QString result;
    for (const XmlNode& element : document.root().childElements()) {
        const QString name = element.name();
        if (name == u"OKATO" || name == u"KLADR" || name == u"OKTMO" || name == u"PostalCode")
            continue;
        QString part;
        // Attributes decide before the name does: `Other`, `RussianFederation` and `Region` get
        // their own handling below just when they carry none.
        if (element.hasAttributes()) {
            if (const auto n = element.attribute(QStringLiteral("Name")))
                part = *n;
            // Value replaces Name when both are present.
            if (const auto v = element.attribute(QStringLiteral("Value")))
                part = *v;
            const auto type = element.attribute(QStringLiteral("Type"));
            if (settings.printType && type) {
                // Name "Ленина" with Type "ул" gives "ул Ленина" with typeFirst and "Ленина ул"
                // without. An empty name leaves the type word alone, the trim removing the spare
                // space.
                part = settings.typeFirst ? *type + u' ' + part
                                          : part + (part.isEmpty() ? QString() : QStringLiteral(" ")) + *type;
                part = frame::trimSpaces(part);
            }
        } else if (name == u"Other") {
            // `part` stays empty, which keeps this text out of the line.
            other = element.text();
        } else if (name == u"RussianFederation") {
            part = QStringLiteral("Российская Федерация");
        } else {
            part = element.text();
            // "77!Москва" becomes "Москва", and a text without "!" is kept whole. The words are
            // left in their order when the type is printed after the name.
            if (name == u"Region") {
                const qsizetype mark = part.indexOf(u'!');
                if (mark >= 0)
                    part = part.mid(mark + 1);
                if (!frame::trimSpaces(part).isEmpty() && (settings.typeFirst || !settings.printType))
                    part = frame::trimSpaces(address::MoveLastWord(frame::trimSpaces(part), !settings.printType));
            }
        }
        if (!part.isEmpty())
            result += (result.isEmpty() ? QString() : QStringLiteral(", ")) + part;
    }
    return result;
}

QString AddressXmlToText(document::Document& doc, const platform::XmlDocument& document, QString& other)
{
    return AddressXmlToText(document, other, addressTextSettings(doc));
}

} // namespace kvx::project
