// Address texts of the characteristics: from the apostrophe form of version 02 and from the
// Address form of version 03, both joined by one composition.

#include "calculated-fields/blocks.h"
#include "calculated-fields/calculated_fields.h"

#include "address/address_text.h"
#include "address/type_words.h"
#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "platform/xml.h"
#include "xmldoc/xml_nodes.h"

#include <QStringList>

namespace kvx::calculated_fields {

using project::AddressTextSettings;
using project::ProjectFields;

namespace {

const QString Dash = QStringLiteral("-");
const QString Characteristics = QStringLiteral("Характеристики");
const QString AddressField = QStringLiteral("ЧАдресXML");
const QString AddressText = QStringLiteral("ХАдресЗдНеИное");
const QString OtherText = QStringLiteral("ХАдресИное");
const QString BuildingText = QStringLiteral("ХКадНомерЗУРасч");

// Nothing but blanks, apostrophes and dashes: no address at all.
bool holdsNoAddress(const QString& text)
{
    for (QChar ch : text)
        if (ch != u' ' && ch != u'\'' && ch != u'-')
            return false;
    return true;
}

QString orDash(const QString& text) { return text.isEmpty() ? Dash : text; }

QString joinPresent(const QString& first, const QString& second, const QString& separator)
{
    if (isAbsent(first))
        return isAbsent(second) ? QString() : second;
    return isAbsent(second) ? first : first + separator + second;
}

// The Address form's parts; its free-text description and its note come back apart.
AddressTextParts partsOfAddressForm(const platform::XmlNode& root, QString& other, QString& note)
{
    auto value = [&](const char16_t* path) { return xmldoc::GetAttributeValue(root, QString::fromUtf16(path), 0); };
    auto typed = [&](const char16_t* name, const char16_t* type) {
        return frame::trimSpaces(value(name) + u' ' + value(type));
    };
    AddressTextParts p;
    p.region = value(u"Address/Region");
    const qsizetype mark = p.region.indexOf(u'!');
    if (mark >= 0)
        p.region = p.region.mid(mark + 1);
    if (p.region == u"99" || p.region == u"98")
        p.region.clear();
    // The district's type word comes from its name alone.
    p.district = value(u"Address/District/@Name");
    p.city = typed(u"Address/City/@Name", u"Address/City/@Type");
    p.locality = typed(u"Address/Locality/@Name", u"Address/Locality/@Type");
    p.street = typed(u"Address/Street/@Name", u"Address/Street/@Type");
    p.house = typed(u"Address/Level1/@Value", u"Address/Level1/@Type");
    p.building = typed(u"Address/Level2/@Value", u"Address/Level2/@Type");
    p.structure = typed(u"Address/Level3/@Value", u"Address/Level3/@Type");
    p.apartment = typed(u"Address/Apartment/@Value", u"Address/Apartment/@Type");
    other = frame::trimSpaces(value(u"Address/Other"));
    note = frame::trimSpaces(value(u"Address/Note"));
    return p;
}

} // namespace

QString ComposeAddressText(const AddressTextParts& parts, const AddressTextSettings& settings)
{
    const bool omit = !settings.printType;
    const bool rearranged = settings.typeFirst || omit;
    const std::pair<const QString*, int> ordered[] = {
        {&parts.region, 0},   {&parts.district, 1}, {&parts.city, 2},      {&parts.locality, 5},  {&parts.street, 6},
        {&parts.house, 7},    {&parts.building, 8}, {&parts.structure, 9}, {&parts.apartment, 10},
    };
    QString s;
    for (const auto& [text, level] : ordered) {
        QString p = frame::trimSpaces(*text);
        if (isAbsent(p))
            continue;
        if (level > 0)
            p = frame::trimSpaces(address::NormaliseAddressElementName(p, address::AddressLevel(level)));
        if (rearranged)
            p = frame::trimSpaces(address::MoveLastWord(p, omit));
        if (p.isEmpty())
            continue;
        s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + p;
    }
    return s;
}

QString JoinAddressNotes(const QString& first, const QString& second)
{
    return orDash(joinPresent(frame::trimSpaces(first), frame::trimSpaces(second), QStringLiteral("; ")));
}

void legacyAddressTexts(ProjectFields& f)
{
    const AddressTextSettings settings = project::addressTextSettings(f.doc());
    OmitAddressTypes() = !settings.printType;
    const QString value = f.raw(AddressField);
    const QStringList parts = value.split(u'\'');
    if (holdsNoAddress(value) || parts.size() < 15) {
        f.write(AddressText, 1, Dash);
        f.write(OtherText, 1, Dash);
        return;
    }
    AddressTextParts p;
    p.region = parts[3];
    p.district = parts[4];
    p.city = parts[5];
    p.locality = parts[6];
    p.street = parts[7];
    p.house = parts[8];
    p.building = parts[9];
    p.apartment = parts[10];
    p.structure = parts[11];
    f.write(AddressText, 1, orDash(ComposeAddressText(p, settings)));
    // A value without its last part has no other description: the note alone, maybe empty.
    const QString note = frame::trimSpaces(parts[14]);
    f.write(OtherText, 1, parts.size() > 15 ? JoinAddressNotes(note, parts[15]) : (isAbsent(note) ? QString() : note));
}

void addressXmlTexts(ProjectFields& f)
{
    const AddressTextSettings settings = project::addressTextSettings(f.doc());
    for (int c : f.presentCopies(Characteristics)) {
        for (const bool building : {false, true}) {
            QString value;
            if (!building)
                value = f.raw(AddressField, c);
            else if (f.defs().НайтиВКлассификаторе(f.raw(QStringLiteral("ХКадНетЗдания"), c), QStringLiteral("dParent"), false)
                     == u"1")
                value = f.raw(BuildingText, c);
            const platform::XmlDocument xml = holdsNoAddress(value) ? platform::XmlDocument()
                                                                    : platform::XmlDocument::parse(value);
            if (xml.isNull()) {
                if (!building) {
                    f.write(AddressText, c, Dash);
                    f.write(OtherText, c, Dash);
                }
                continue;
            }
            QString other, note;
            const QString s = ComposeAddressText(partsOfAddressForm(xml.root(), other, note), settings);
            if (building) {
                f.write(BuildingText, c, orDash(joinPresent(joinPresent(s, other, QStringLiteral(", ")), note,
                                                            QStringLiteral(", "))));
            } else {
                f.write(AddressText, c, orDash(s));
                f.write(OtherText, c, JoinAddressNotes(other, note));
            }
        }
    }
}

} // namespace kvx::calculated_fields
