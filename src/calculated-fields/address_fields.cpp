// Address texts of the characteristics: from the apostrophe form of version 02 and from the
// Address form of version 03, both joined by one composition.

#include "calculated-fields/blocks.h"
#include "calculated-fields/calculated_fields.h"

#include "address/address_text.h"
#include "address/type_words.h"
#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "platform/xml.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace kvx::calculated_fields {

using project::AddressTextSettings;
using project::ProjectFields;

namespace {

// The source field is shared by both forms: legacyAddressTexts splits its value at apostrophes,
// addressXmlTexts parses it as XML. The next two fields take the results, while the last one is
// both source and result for the building's address.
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
    // An empty text gets here too, so it counts as no address.
    return true;
}

// Gives an empty text, not a dash, when neither side is present. That lets calls be nested without
// a stray separator; the outermost caller adds the dash with orDash.
QString joinPresent(const QString& first, const QString& second, const QString& separator)
{
    if (isAbsent(first))
        return isAbsent(second) ? QString() : second;
    return isAbsent(second) ? first : first + separator + second;
}

} // namespace

// Walks the tree depth first and keeps a child only if its name is not in the hash yet, so the
// first one in document order wins. The root itself may be the Address element, since only the
// parent's name is tested.
QHash<QString, platform::XmlNode> addressParts(const platform::XmlNode& root)
{
    QHash<QString, platform::XmlNode> parts;
    // A std::function rather than a plain lambda, because the walk has to call itself by name.
    std::function<void(const platform::XmlNode&)> walk = [&](const platform::XmlNode& e) {
        const bool underAddress = e.localName() == u"Address";
        for (const platform::XmlNode& child : e.childElements()) {
            if (underAddress && !parts.contains(child.localName()))
                parts.insert(child.localName(), child);
            walk(child);
        }
    };
    if (!root.isNull())
        walk(root);
    return parts;
}

// Elements that are not there come out as empty parts, which ComposeAddressText skips. `other` and
// `note` are overwritten in every case, so the caller need not clear them.
AddressTextParts AddressFormParts(const platform::XmlNode& root, QString& other, QString& note)
{
    const QHash<QString, platform::XmlNode> parts = addressParts(root);
    auto text = [&](const char16_t* name) { return parts.value(QString::fromUtf16(name)).text(); };
    auto attribute = [&](const char16_t* name, const char16_t* attr) {
        const platform::XmlNode e = parts.value(QString::fromUtf16(name));
        return e.isNull() ? QString() : e.attribute(QString::fromUtf16(attr)).value_or(QString());
    };
    // Puts the type word last, where ComposeAddressText expects it: a Name of "Ленина" with a Type
    // of "ул" gives "Ленина ул". The trim removes the blank left over when either attribute is
    // missing.
    auto typed = [&](const char16_t* name, const char16_t* value) {
        return frame::trimSpaces(attribute(name, value) + u' ' + attribute(name, u"Type"));
    };
    AddressTextParts p;
    p.region = text(u"Region");
    // Only what follows the first "!" is kept. This has to come before the comparison with the
    // codes below, so that "77!99" is cleared just as "99" is.
    const qsizetype mark = p.region.indexOf(u'!');
    if (mark >= 0)
        p.region = p.region.mid(mark + 1);
    if (p.region == u"99" || p.region == u"98")
        p.region.clear();
    // The district's type word comes from its name alone.
    p.district = attribute(u"District", u"Name");
    p.city = typed(u"City", u"Name");
    p.locality = typed(u"Locality", u"Name");
    p.street = typed(u"Street", u"Name");
    p.house = typed(u"Level1", u"Value");
    p.building = typed(u"Level2", u"Value");
    p.structure = typed(u"Level3", u"Value");
    p.apartment = typed(u"Apartment", u"Value");
    other = frame::trimSpaces(text(u"Other"));
    note = frame::trimSpaces(text(u"Note"));
    return p;
}

// Works through the parts from region to apartment. With "A", "-" and "B" as the parts left after
// normalising, the result is "A, B"; with no part present it is empty, and the callers turn that
// into a dash.
QString ComposeAddressText(const AddressTextParts& parts, const AddressTextSettings& settings)
{
    const bool omit = !settings.printType;
    // Leaving the type words out goes through the same MoveLastWord call as putting them first, so
    // either setting switches it on.
    const bool rearranged = settings.typeFirst || omit;
    const std::pair<const QString*, int> ordered[] = {
        {&parts.region, 0}, {&parts.district, 1}, {&parts.city, 2},      {&parts.locality, 5},   {&parts.street, 6},
        {&parts.house, 7},  {&parts.building, 8}, {&parts.structure, 9}, {&parts.apartment, 10},
    };
    QString s;
    for (const auto& [text, level] : ordered) {
        QString p = frame::trimSpaces(*text);
        if (isAbsent(p))
            continue;
        // Must run before MoveLastWord, which works on the last word: only after this step is that
        // word the type word. The region has level 0 and skips it.
        if (level > 0)
            p = frame::trimSpaces(address::NormaliseAddressElementName(p, address::AddressLevel(level)));
        if (rearranged)
            p = frame::trimSpaces(address::MoveLastWord(p, omit));
        // A part may have become empty in the steps above; without this test it would leave a bare
        // separator in the text.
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

// Fills the two address texts of copy 1 only. The pieces are taken by their fixed position between
// the apostrophes.
void legacyAddressTexts(ProjectFields& f)
{
    const AddressTextSettings settings = project::addressTextSettings(f.doc());
    OmitAddressTypes() = !settings.printType;
    const QString value = f.raw(AddressField);
    const QStringList parts = value.split(u'\'');
    // Index 14 is read below without a further check, so at least 15 pieces, that is 14
    // apostrophes, are required. Anything shorter is treated as no address.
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
    // The stored order differs from the printed one: the apartment comes before the structure
    // here, while ComposeAddressText prints it last.
    p.apartment = parts[10];
    p.structure = parts[11];
    f.write(AddressText, 1, orDash(ComposeAddressText(p, settings)));
    // A value without its last part has no other description: the note alone, maybe empty.
    const QString note = frame::trimSpaces(parts[14]);
    f.write(OtherText, 1, parts.size() > 15 ? JoinAddressNotes(note, parts[15]) : (isAbsent(note) ? QString() : note));
}

// Handles two addresses in each present characteristics copy: its own, written as separate address
// and description texts, and the building's, written as one text.
void addressXmlTexts(ProjectFields& f)
{
    const AddressTextSettings settings = project::addressTextSettings(f.doc());
    for (int c : f.presentCopies(Characteristics)) {
        // The building's turn reads a value only when the classifier gives "1" for the copy.
        // Otherwise the value stays empty and the turn ends at the null document below.
        for (const bool building : {false, true}) {
            QString value;
            if (!building)
                value = f.raw(AddressField, c);
            else if (f.defs().НайтиВКлассификаторе(f.raw(QStringLiteral("ХКадНетЗдания"), c), QStringLiteral("dParent"),
                                                   false)
                     == u"1")
                value = f.raw(BuildingText, c);
            const platform::XmlDocument xml =
                holdsNoAddress(value) ? platform::XmlDocument() : platform::XmlDocument::parse(value);
            if (xml.isNull()) {
                // Only the copy's own texts get dashes. The building field keeps its value,
                // because it may hold something other than an Address form, such as a text
                // composed by an earlier run.
                if (!building) {
                    f.write(AddressText, c, Dash);
                    f.write(OtherText, c, Dash);
                }
                continue;
            }
            QString other, note;
            const QString s = ComposeAddressText(AddressFormParts(xml.root(), other, note), settings);
            if (building) {
                // Replaces the XML just read from this same field with its readable text, so the
                // field has to be filled again before another run can compose it anew.
                f.write(BuildingText, c,
                        orDash(joinPresent(joinPresent(s, other, QStringLiteral(", ")), note, QStringLiteral(", "))));
            } else {
                f.write(AddressText, c, orDash(s));
                f.write(OtherText, c, JoinAddressNotes(other, note));
            }
        }
    }
}

} // namespace kvx::calculated_fields
