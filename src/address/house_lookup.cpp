#include "address/house_lookup.h"

#include "address/address_form.h"

#include "frame/numbers.h"
#include "frame/text_normalisation.h"

#include <cmath>

namespace kvx::address {

using platform::AddressRow;

namespace {

// A text split at its first blank: the number before it, the word after it in lower case.
struct NumberAndWord {
    bool blank = false;
    QString number;
    QString word;
};

NumberAndWord splitAtFirstBlank(const QString& text)
{
    const qsizetype i = text.indexOf(u' ');
    if (i < 0)
        return {};
    return {true, text.left(i), text.mid(i + 1).toLower()};
}

QString rewriteHouse(const QString& house)
{
    const NumberAndWord s = splitAtFirstBlank(house);
    if (!s.blank)
        return house;
    if (s.word == u"вл")
        return QStringLiteral("влд") + s.number;
    if (s.word == u"сооружение")
        return QStringLiteral("сооружение") + s.number;
    return s.number;
}

QString rewriteBuilding(const QString& building, const QString& house, const QString& structure)
{
    const NumberAndWord s = splitAtFirstBlank(building);
    if (!s.blank)
        return QStringLiteral("к") + building;
    if (s.word == u"вл" && house.isEmpty())
        return QStringLiteral("влд") + s.number;
    if (s.word == u"сооружение")
        return QStringLiteral("сооружение") + s.number;
    if (s.word == u"строение" && (structure.isEmpty() || structure.contains(u"литера")))
        return QStringLiteral("стр") + s.number;
    return QStringLiteral("к") + s.number;
}

QString rewriteStructure(const QString& structure, const QString& building)
{
    const NumberAndWord s = splitAtFirstBlank(structure);
    if (!s.blank)
        return QStringLiteral("стр") + structure;
    if (s.word == u"литера")
        return QStringLiteral("литер") + s.number;
    if (s.word == u"сооружение" && building.isEmpty())
        return QStringLiteral("сооружение") + s.number;
    if (s.word == u"корп" && building.isEmpty())
        return QStringLiteral("к") + s.number;
    return QStringLiteral("стр") + s.number;
}

double wholeValue(QStringView text)
{
    return frame::roundHalfToEven(frame::LeadingNumber(text));
}

bool partHolds(QString part, const QString& number)
{
    int parity = 0; // 1 odd, 2 even
    double lower = 1;
    double upper = 999;
    bool range = false;
    if (part.left(1).toUpper() == u"Ч") {
        parity = 2;
        part.remove(0, 1);
        range = true;
    }
    if (part.left(1).toUpper() == u"Н") {
        parity = 1;
        part.remove(0, 1);
        range = true;
    }
    if (part.contains(u'-')) {
        range = true;
        part.remove(u'(').remove(u')');
        lower = wholeValue(part);
        upper = wholeValue(QStringView(part).mid(part.indexOf(u'-') + 1));
    }
    if (range) {
        if (number.isEmpty() || !frame::isDigitChar(number.front()))
            return false;
        const double n = frame::LeadingNumber(number);
        const double limit = upper == 999 ? 10000 : upper;
        if (n < lower || n > limit)
            return false;
        const bool even = std::fmod(frame::roundHalfToEven(n), 2.0) == 0;
        return parity == 0 || (parity == 2 && even) || (parity == 1 && !even);
    }
    const QString lowerPart = part.toLower();
    if (number.toLower() == lowerPart)
        return true;
    return number.contains(u"влд")
           && QString(number).replace(QStringLiteral("влд"), QStringLiteral("двлд")).toLower() == lowerPart;
}

int innerBlanks(const QString& text)
{
    return int(text.count(u' '));
}

} // namespace

QString ComposeHouseNumber(const QString& house, const QString& building, const QString& structure)
{
    // Rewriting never empties a text, so each test of an empty text sees the typed one.
    return rewriteHouse(house) + (building.isEmpty() ? QString() : rewriteBuilding(building, house, structure))
           + (structure.isEmpty() ? QString() : rewriteStructure(structure, building));
}

std::optional<qsizetype> FindHouse(const QString& house, const QString& building, const QString& structure,
                                   const QStringList& nameLists)
{
    const QString number = ComposeHouseNumber(house, building, structure);
    for (qsizetype i = 0; i < nameLists.size(); ++i) {
        if (nameLists[i].isEmpty())
            continue;
        for (const QString& part : nameLists[i].split(u','))
            if (partHolds(part, number))
                return i;
    }
    return std::nullopt;
}

bool LookUpHouse(platform::AddressDatabase& db, bool listsReady, AddressBoxes& b, ChosenCodeParts& p,
                 HouseLookUpMemory& memory, HouseNote& note)
{
    if (!listsReady)
        return false;
    constexpr size_t House = size_t(AddressLevel::House);
    const auto typed = [&b](size_t i) -> const QString& { return b.Com[House + i]; };
    const bool changed = memory.rememberedCode != p.joined() || typed(0) != memory.tags[0] || typed(1) != memory.tags[1]
                         || typed(2) != memory.tags[2];
    if (changed) {
        note.visible = false;
        std::optional<AddressRow> row;
        if (!p.street.isZero()) {
            const QString& street = b.Com[size_t(AddressLevel::Street)];
            for (const AddressRow& r : db.streetRows(p.region, p.district, p.city, p.locality, p.street))
                if (r.itemText() == street) {
                    row = r;
                    break;
                }
        } else {
            row = db.settlementRow(p.region, p.district, p.city, p.locality);
        }
        if (row) {
            b.Index1 = row->index;
            b.Txt1 = row->ocatd;
            b.Txt2 = row->code;
        }
        p.houseBlock = {};
        const int mode = b.effectiveMode();
        if (mode != 2 && mode != 4) {
            const QString house = frame::trimSpaces(typed(0));
            const QString building = frame::trimSpaces(typed(1));
            const QString structure = frame::trimSpaces(typed(2));
            for (size_t i = 0; i < memory.tags.size(); ++i)
                memory.tags[i] = typed(i);
            bool worth = false;
            for (const QString* t : {&house, &building, &structure})
                worth = worth || (!t->isEmpty() && innerBlanks(*t) < 2);
            if (worth) {
                const QList<AddressRow> groups = db.houseGroups(p.region, p.district, p.city, p.locality, p.street);
                QStringList names;
                names.reserve(groups.size());
                for (const AddressRow& g : groups)
                    names << QString(g.name).remove(u' ');
                if (const auto i = FindHouse(house, building, structure, names)) {
                    const AddressRow& g = groups[*i];
                    b.Index1 = g.index;
                    b.Txt1 = g.ocatd;
                    b.Txt2 = g.code;
                    p.houseBlock = platform::HouseBlockCodePart::of(g.code);
                    note = {true, HouseNotePrefix + names[*i]};
                }
            }
        }
    }
    memory.rememberedCode = p.joined();
    return true;
}

} // namespace kvx::address
