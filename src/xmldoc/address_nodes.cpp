#include "xmldoc/address_nodes.h"

#include "address/region_codes.h"
#include "address/type_words.h"
#include "definitions/definition_store.h"
#include "frame/text_normalisation.h"
#include "xmldoc/xml_nodes.h"

#include <QList>
#include <algorithm>
#include <array>
#include <utility>

namespace kvx::xmldoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The recognition list of a level: abbreviations at the even positions, full names after them.
const QStringList& typeWords(int level)
{
    return frame::AddressTypeLists().AddressTypeWords[size_t(level)];
}

bool present(const QString& part)
{
    const QString t = frame::trimSpaces(part);
    return !t.isEmpty() && t != u"-";
}

// The children of the address element by position.
class AddressChildren {
public:
    explicit AddressChildren(const XmlNode& element) : element_(element) {}

    XmlNode at(int position) const { return element_.childElements().value(position); }
    void remove(int position) const
    {
        if (XmlNode c = at(position))
            c.remove();
    }
    void set(int position, const QString& text, const QString& attribute = {}) const
    {
        XmlNode c = at(position);
        EditNode(c, text, false, attribute);
    }
    // The text of a present part, else the child goes.
    void setOrRemove(int position, const QString& part) const
    {
        if (present(part))
            set(position, frame::trimSpaces(part));
        else
            remove(position);
    }

private:
    const XmlNode& element_;
};

// Where each part of the cell's address goes: entry k of the element order holds part
// ElementOrder[k].
constexpr std::array<int, 15> ElementOrder = {0, 1, 2, 3, 4, 5, 12, 13, 6, 7, 8, 9, 11, 10, 14};

} // namespace

QString ExportRegionCode(const QString& text)
{
    const address::RegionCode region = address::LookUpRegionCode(text);
    switch (region.result) {
    case address::RegionCode::Absent: return QStringLiteral("99");
    case address::RegionCode::NotFound: return QStringLiteral("98");
    case address::RegionCode::Found: break;
    }
    return region.code;
}

bool CleanAddressNodes(XmlNode& element, QStringList parts, bool removeEmptyParent)
{
    if (element.isNull())
        return true;
    const AddressChildren child(element);
    const qsizetype count = parts.size();
    if (count < 15) {
        // Free text: all of it goes into Other, which is the first child once the others have gone.
        for (int p = 13; p >= 0; --p)
            child.remove(p);
        child.set(0, parts.join(u','));
    } else {
        if (count == 17) {
            if (child.at(16))
                child.setOrRemove(16, parts[16]);
        } else if (XmlNode c = child.at(16); c && c.name() == u"Name_consolidation") {
            c.remove();
        }
        if (count == 15) {
            child.remove(14); // no Other: Note takes its place
            child.setOrRemove(14, parts[14]);
        } else {
            child.setOrRemove(15, parts[14]);
            child.setOrRemove(14, parts[15]);
        }

        QStringList entry;
        for (const int part : ElementOrder)
            entry << frame::trimSpaces(parts[part]);

        // House, building, structure, apartment: a type word at the end, or the default type.
        for (int p = 13; p >= 10; --p) {
            if (!present(entry[p])) {
                child.remove(p);
                continue;
            }
            const QStringList& list = typeWords(p - 3);
            QString type = list.value(0).toLower();
            QString value = entry[p];
            QStringList words = value.split(u' ');
            if (words.size() >= 2) {
                const QString last = words.last().toLower();
                for (qsizetype i = 0; i < list.size(); i += 2)
                    if (list[i].toLower() == last) {
                        type = list[i];
                        words.removeLast();
                        value = frame::trimSpaces(words.join(u' '));
                        break;
                    }
            }
            child.set(p, type, QStringLiteral("Type"));
            child.set(p, value, QStringLiteral("Value"));
        }
        // District to street: the name and its type word apart.
        for (int p = 9; p >= 4; --p) {
            if (!present(entry[p])) {
                child.remove(p);
                continue;
            }
            const QString named = address::NormaliseAddressElementName(entry[p], address::AddressLevel(p - 3));
            const qsizetype blank = named.lastIndexOf(u' ');
            child.set(p, frame::trimSpaces(named.left(std::max<qsizetype>(blank, 0))), QStringLiteral("Name"));
            child.set(p, named.mid(blank + 1).toLower(), QStringLiteral("Type"));
        }
        child.set(3, ExportRegionCode(entry[3]));
        // The field list holds KLADR before OKATO, the element OKATO first.
        std::swap(entry[0], entry[1]);
        for (int p = 2; p >= 0; --p)
            child.setOrRemove(p, entry[p]);
    }

    if (element.hasChildNodes())
        return true;
    if (!removeEmptyParent)
        return false;
    XmlNode parent = element.parent();
    if (parent.isElement() && parent.parent().isElement()) {
        parent.remove();
        element = XmlNode();
    }
    return true;
}

QString ReadAddressNodes(const XmlNode& element, ReadMarks& marks)
{
    // Child, the part it holds and, for a level, the level its type word belongs to (-1 none;
    // the house levels write their value before the type).
    struct Slot {
        const char16_t* name;
        int part;
        int level;
        bool valueFirst;
    };
    static constexpr Slot AddressSlots[] = {
        {u"Code_KLADR", 0, -1, false},
        {u"Code_OKATO", 1, -1, false},
        {u"Postal_Code", 2, -1, false},
        {u"Region", 3, -1, false},
        {u"District", 4, 1, false},
        {u"City", 5, 2, false},
        {u"Urban_District", 12, 3, false},
        {u"Soviet_Village", 13, 4, false},
        {u"Locality", 6, 5, false},
        {u"Street", 7, 6, false},
        {u"Level1", 8, 7, true},
        {u"Level2", 9, 8, true},
        {u"Level3", 11, 9, true},
        {u"Apartment", 10, 10, true},
        {u"Note", 14, -1, false},
        {u"Other", 15, -1, false},
        {u"Name_consolidation", 16, -1, false},
    };
    QStringList parts(16);
    bool onlyOther = true;
    for (const XmlNode& c : element.childElements()) {
        const QString name = c.name();
        const Slot* slot = nullptr;
        for (const Slot& s : AddressSlots)
            if (name == s.name)
                slot = &s;
        if (!slot)
            continue;
        if (slot->part == 16 && parts.size() < 17)
            parts.resize(17);
        QString text;
        if (slot->level < 0) {
            marks.text(c);
            text = frame::trimSpaces(c.text());
            if (slot->part == 3 && !text.isEmpty()) {
                // The region's name, when the name leads back to its code.
                const QString named =
                    definitions::definitions().НайтиВКлассификатореТекст(text, QStringLiteral("dRegionsRF"));
                if (!named.isEmpty() && ExportRegionCode(named) == text)
                    text = named;
            }
        } else {
            const QString type = frame::trimSpaces(c.attribute(QStringLiteral("Type")).value_or(QString()));
            const QString value = frame::trimSpaces(
                c.attribute(slot->valueFirst ? QStringLiteral("Value") : QStringLiteral("Name")).value_or(QString()));
            marks.attribute(c, QStringLiteral("Type"));
            marks.attribute(c, slot->valueFirst ? QStringLiteral("Value") : QStringLiteral("Name"));
            // The default type word of a house level is what the writer gives a value without one.
            const bool defaultType = slot->valueFirst && type == typeWords(slot->level).value(0).toLower();
            text = defaultType || type.isEmpty() ? value : value.isEmpty() ? type : value + u' ' + type;
        }
        if (!text.isEmpty() && slot->part != 15)
            onlyOther = false;
        parts[slot->part] = text;
    }
    if (onlyOther)
        return parts[15];
    return parts.join(u'\'');
}

QString SerializeAddress(const XmlNode& node)
{
    static const QList<std::pair<QString, QString>> newNames = {
        {QStringLiteral("Code_OKATO"), QStringLiteral("OKATO")},
        {QStringLiteral("Code_KLADR"), QStringLiteral("KLADR")},
        {QStringLiteral("Postal_Code"), QStringLiteral("PostalCode")},
        {QStringLiteral("Urban_District"), QStringLiteral("UrbanDistrict")},
        {QStringLiteral("Soviet_Village"), QStringLiteral("SovietVillage")},
    };
    XmlDocument d = XmlDocument::create();
    XmlNode address = d.node().appendElement(QStringLiteral("Address"));
    for (const XmlNode& c : node.childElements()) {
        QString name = c.localName();
        for (const auto& [older, newer] : newNames)
            if (name == older)
                name = newer;
        const QList<platform::XmlAttribute> attributes = c.attributes();
        XmlNode e = address.appendElement(name, attributes.isEmpty() ? c.text() : QString());
        if (e.isNull())
            continue;
        for (const platform::XmlAttribute& a : attributes)
            e.setAttribute(a.localName, a.value);
    }
    return address.toString();
}

} // namespace kvx::xmldoc
