/*
 * Converts between the address dialog's boxes or field list and stored XML fragments. Both writers
 * take the template of a form, put each value into its element and remove the elements left
 * without one; a refused question abandons the local document, so a half-filled fragment does not
 * get out. The readers go the other way: they clean and parse the text, find each element by name
 * and join the values with apostrophes in a fixed order. That order has to agree with FieldOfLevel
 * and the field constants, since a field is known only by its position.
 */
#include "address/address_fragment.h"

#include "address/address_type_lists.h"
#include "address/region_codes.h"
#include "address/type_words.h"
#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "frame/xml_node_path.h"

#include <QStringList>

namespace kvx::address {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The spelling with the dot is the one used in boxes and field lists. Fragments hold the type as
// "г", so the readers add the dot and the writers take it off again.
const QString SpecialCity = QStringLiteral("Циолковский г.");

AddressLevel level(int i)
{
    return static_cast<AddressLevel>(i);
}

// The element gets the text, or goes when the text is empty.
void setOrRemove(XmlNode element, const QString& text)
{
    // A null element is normal: the caller sets values for every form, and NumberRoom, for one,
    // exists only in the form with the room number.
    if (element.isNull())
        return;
    if (text.isEmpty())
        element.remove();
    else
        element.setText(text);
}

// A building level's Type and Value: a last word that is one of the level's abbreviations
// is the type; else the level's default type, asked for when the text is a single word.
// `written` takes the level as the element holds it: the value and its type word.
bool fillBuildingLevel(XmlNode& element, AddressLevel lvl, const QString& text, QString* written = nullptr)
{
    // For a house, "10 д" splits into the value "10" and the type "д". When the last word of
    // several is not an abbreviation of the level, the whole text stays the value and the default
    // type is used without a question.
    const QStringList words = text.split(u' ');
    QString type = QString::fromUtf16(levelNames(lvl).defaultType).toLower();
    QString value = text;
    if (words.size() == 1) {
        if (!ConfirmDefaultType(lvl, false))
            return false;
    } else {
        const QString last = words.last().toLower();
        const QStringList& list = addressTypeLists().AddressDialogTypes[static_cast<size_t>(lvl)];
        // The list holds short and full forms in turn, so a step of 2 compares the short forms
        // only. The bound i + 1 keeps an unpaired last entry out.
        for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
            if (list.at(i).toLower() == last) {
                // The list's own spelling is stored, not the case the user typed.
                type = list.at(i);
                value = frame::trimSpaces(words.mid(0, words.size() - 1).join(u' '));
                break;
            }
        }
    }
    element.setAttribute(QStringLiteral("Type"), type);
    element.setAttribute(QStringLiteral("Value"), value);
    if (written)
        *written = value + u' ' + type;
    return true;
}

// A division level's Name and Type from the checked text; the old form writes types in
// lower case.
bool fillDivisionLevel(XmlNode& element, AddressLevel lvl, const QString& text, bool lowerCaseType,
                       QString* written = nullptr)
{
    // The check may ask the user and may change the text, so the split below must work on its
    // result and not on the original text.
    const QString checked = CheckAddressElementType(text, lvl);
    if (checked == AddressRefused)
        return false;
    // Taken before any lower-casing, so the text shown beside the fragment keeps the case of the
    // type word as checked.
    if (written)
        *written = checked;
    const NameAndType n = SplitAtLastBlank(checked);
    element.setAttribute(QStringLiteral("Name"), n.name);
    element.setAttribute(QStringLiteral("Type"), lowerCaseType ? n.type.toLower() : n.type);
    return true;
}

QString rootText(const XmlNode& root)
{
    return root.childElements().isEmpty() ? QString() : root.toString();
}

} // namespace

AddressFragmentForm FragmentFormOfMode(int mode)
{
    switch (mode) {
    case 1:
    case 2:
    case 6: return AddressFragmentForm::Address;
    case 3: return AddressFragmentForm::PrefixedLocation;
    case 4: return AddressFragmentForm::ShortAddress;
    case 5: return AddressFragmentForm::AddressWithRoom;
    default: return AddressFragmentForm::Location;
    }
}

QString WriteLocationXml(const QString& fieldList)
{
    constexpr auto form = AddressFragmentForm::Location;
    XmlDocument doc = AddressFragmentTemplate(form);
    XmlNode root = doc.root();
    const QStringList fields = fieldList.split(u'\'');
    const auto at = [&](int i) {
        // value(i) gives an empty string past the end, so a list with fewer fields simply loses
        // the elements of the missing ones.
        const QString f = frame::trimSpaces(fields.value(i));
        return f == u"-" ? QString() : f;
    };
    const auto levelField = [&](AddressLevel l) { return at(FieldOfLevel[static_cast<size_t>(l)]); };
    const auto child = [&](const QString& name) { return root.firstChildElement(name); };

    setOrRemove(child(QStringLiteral("Note")), at(NoteField));
    setOrRemove(child(QStringLiteral("Other")), at(OtherField));
    using L = AddressLevel;
    // This order affects the questions only; the elements keep the places the template gave them.
    for (const L l : {L::Apartment, L::Structure, L::Building, L::House}) {
        XmlNode e = child(LevelElementName(l, form));
        const QString text = levelField(l);
        if (text.isEmpty())
            e.remove();
        else if (!fillBuildingLevel(e, l, text))
            return AddressRefused;
    }
    for (const L l : {L::Street, L::Locality, L::SovietVillage, L::UrbanDistrict, L::City, L::District}) {
        XmlNode e = child(LevelElementName(l, form));
        QString text = levelField(l);
        // The dot goes before the type check, so the word tested is "г" and not "г.".
        if (text == SpecialCity)
            text.chop(1);
        if (text.isEmpty())
            e.remove();
        else if (!fillDivisionLevel(e, l, text, true))
            return AddressRefused;
    }
    const QString region = RegionCod(levelField(L::Region));
    if (region == AddressRefused)
        return AddressRefused;
    child(QStringLiteral("Region")).setText(region);
    setOrRemove(child(QStringLiteral("Postal_Code")), at(PostalCodeField));
    setOrRemove(child(QStringLiteral("Code_KLADR")), at(KladrField));
    setOrRemove(child(QStringLiteral("Code_OKATO")), at(OkatoField));
    return rootText(root);
}

QString WriteAddressXml(const AddressBoxes& boxes, AddressBoxes* written)
{
    // Copied before the first return, so the caller has the boxes' texts even when nothing is
    // entered or a question is refused. Levels are then replaced one by one as they are filled;
    // after a refusal some may already hold their new text.
    if (written)
        *written = boxes;
    const int mode = boxes.effectiveMode();
    // Mode 0 is handled here because FragmentFormOfMode would answer with the Location form, whose
    // element names differ from those used below.
    const AddressFragmentForm form = mode == 0 ? AddressFragmentForm::Address : FragmentFormOfMode(mode);
    const QString prefix = form == AddressFragmentForm::PrefixedLocation ? QStringLiteral("adrInp4:") : QString();
    XmlDocument doc = AddressFragmentTemplate(form);
    XmlNode root = doc.root();
    const auto child = [&](const QString& localName) { return root.firstChildElement(prefix + localName); };

    // A box of "-" (or of dashes and blanks) holds no value, in every form.
    const auto clean = [](const QString& text) { return frame::CleanCellText(text, true); };
    const QString note = clean(boxes.Note), other = clean(boxes.Other), okato = clean(boxes.Txt1),
                  oktmo = clean(boxes.txt3), postal = clean(boxes.Index1), kladr = clean(boxes.Txt2),
                  room = clean(boxes.txtNumberRoom);
    std::array<QString, 11> levels;
    bool anything = false;
    // The array index is the AddressLevel number, which is also how boxes.Com is ordered. All the
    // cleaned texts are gathered before the first question, so an empty dialog can leave without
    // asking anything.
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i] = clean(boxes.Com[i]);
        anything = anything || !levels[i].isEmpty();
    }
    // A value counts here even if the form has no element for it: a room number alone in mode 1
    // passes this test and goes on to the questions, though it is not written.
    for (const QString* t : {&note, &other, &okato, &oktmo, &postal, &kladr, &room})
        anything = anything || !t->isEmpty();
    if (!anything)
        return {};

    const QString region = RegionCod2(levels[0]);
    if (region == AddressRefused)
        return AddressRefused;
    child(QStringLiteral("Region")).setText(region);
    // The user may accept a missing code. The element is then kept with an empty text, unlike the
    // optional ones below, which are removed.
    if (kladr.isEmpty()
        && !AddressQuestion(QStringLiteral("Не заполнено обязательное поле \"! КЛАДР:\". Всё равно сохранить?")))
        return AddressRefused;
    child(QStringLiteral("KLADR")).setText(kladr);
    setOrRemove(child(QStringLiteral("Note")), note);
    setOrRemove(child(QStringLiteral("Other")), other);
    setOrRemove(child(QStringLiteral("OKATO")), okato);
    setOrRemove(child(QStringLiteral("OKTMO")), oktmo);
    setOrRemove(child(QStringLiteral("PostalCode")), postal);
    setOrRemove(child(QStringLiteral("NumberRoom")), room);
    for (int i = 1; i < static_cast<int>(levels.size()); ++i) {
        XmlNode e = child(LevelElementName(level(i), form));
        // The short form has nothing below the locality. Skipping here, before the text is looked
        // at, means that a street or house typed in that mode raises no question and is left out.
        if (e.isNull())
            continue;
        QString text = levels[static_cast<size_t>(i)];
        if (text.isEmpty()) {
            e.remove();
            continue;
        }
        if (text == SpecialCity)
            text.chop(1);
        QString* shown = written ? &written->Com[static_cast<size_t>(i)] : nullptr;
        // The template tells the two kinds of level apart: only building levels were created with
        // a Value attribute. Removing that attribute from the template would send a house through
        // the division check.
        const bool ok = e.hasAttribute(QStringLiteral("Value")) ? fillBuildingLevel(e, level(i), text, shown)
                                                                : fillDivisionLevel(e, level(i), text, false, shown);
        if (!ok)
            return AddressRefused;
    }
    if (root.childElements().isEmpty())
        return {};
    // A tick in a hidden box does not count. The prefixed form has no such element, so the search
    // finds nothing there and the step has no effect.
    if (!(boxes.chkRFVisible && boxes.chkRF))
        if (XmlNode rf = FirstElementNamed(root, QStringLiteral("RussianFederation")))
            rf.remove();
    // Works on the finished text and strips only this exact declaration; the adrInp4 declaration
    // of the prefixed form stays, as its elements need it.
    return root.toString().remove(QStringLiteral(" xmlns:adrInp2=\"adrInp2\""));
}

RegionNameLookup ClassifierRegionNames()
{
    return
        [](const QString& code) { return definitions::НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF")); };
}

namespace {

// The fragment parsed, its undeclared prefixes declared; null for a blank text or one that
// does not parse.
XmlDocument parseFragment(const QString& fragment)
{
    QString text = frame::CleanCellText(fragment, true);
    if (text.isEmpty())
        return {};
    // Fragments cut out of a document keep their prefixes undeclared.
    frame::WriteNamespaceDeclarations(text);
    return XmlDocument::parse(text);
}

// One field of the list: the element's text, its Name, Value and Type, or the region's name,
// trimmed; an apostrophe becomes a double quote, as the list has no escape for its separator.
QString fieldOfElement(const XmlNode& e, bool region, const RegionNameLookup& regionName)
{
    QString value;
    if (e.isNull()) {
        // no such element: an empty field
    } else if (region) {
        value = RegionNameOfFragmentText(e.text(), regionName);
    } else if (e.hasAttributes()) {
        // Parts are joined in this order whatever the order in the element: Name "Ленина" with
        // Type "ул" gives "Ленина ул", and Value "10" with Type "д" gives "10 д". A Type that is
        // present but empty leaves a trailing blank, which the final trim removes.
        for (const char* name : {"Name", "Value", "Type"})
            if (const auto part = e.attribute(QLatin1String(name)))
                value = value.isEmpty() ? *part : value + u' ' + *part;
        // Undoes the chop made when writing, so a fragment written and read back shows the city as
        // it stood in the box.
        if (value == u"Циолковский г")
            value = SpecialCity;
    } else {
        value = e.text();
    }
    return frame::trimSpaces(value.replace(u'\'', u'"'));
}

// The sixteen elements of the old Location form, in the order of the address dialog's list.
constexpr std::array<const char16_t*, 16> LocationListElements = {
    u"Code_KLADR",     u"Code_OKATO",     u"Postal_Code", u"Region", u"District",  u"City",
    u"Locality",       u"Street",         u"Level1",      u"Level2", u"Apartment", u"Level3",
    u"Urban_District", u"Soviet_Village", u"Note",        u"Other",
};

} // namespace

QString ReadAddressXml(const QString& fragment, AddressBoxes& boxes, const RegionNameLookup& regionName)
{
    const XmlDocument doc = parseFragment(fragment);
    const XmlNode root = doc.root();
    if (root.isNull() || (root.name() != u"Address" && root.name() != u"Location"))
        return {};
    const int mode = boxes.effectiveMode();
    const QString prefix = mode == 3 ? QStringLiteral("adrInp4:") : QString();
    QStringList fields;
    for (size_t i = 0; i < FieldListElements.size(); ++i) {
        // The position in FieldListElements is the field number, so a missing element must still
        // add an empty field or the later fields would shift. Field 3, the region, takes its name
        // through the lookup.
        const XmlNode e = FirstElementNamed(root, prefix + QString::fromUtf16(FieldListElements[i]));
        fields << fieldOfElement(e, static_cast<int>(i) == FieldOfLevel[0], regionName);
    }
    // The room number goes last, which makes it field 17 as RoomNumberField expects. It is plain
    // text, so the attribute handling of the other fields is not needed.
    if (mode == 5) {
        const XmlNode room = FirstElementNamed(root, prefix + QStringLiteral("NumberRoom"));
        fields << frame::trimSpaces(room.isNull() ? QString() : room.text().replace(u'\'', u'"'));
    }
    boxes.chkRF = !FirstElementNamed(root, QStringLiteral("RussianFederation")).isNull();
    return fields.join(u'\'');
}

QString LocationXmlToText(const QString& fragment, const RegionNameLookup& regionName)
{
    const XmlDocument doc = parseFragment(fragment);
    const XmlNode root = doc.root();
    if (root.isNull() || root.name() != u"Location")
        return {};
    QStringList fields;
    for (const char16_t* name : LocationListElements) {
        const QString element = QString::fromUtf16(name);
        fields << fieldOfElement(FirstElementNamed(root, element), element == u"Region", regionName);
    }
    return fields.join(u'\'');
}

} // namespace kvx::address
