#pragma once
// Address levels and the Address form of a stored address fragment.

#include <QString>
#include <array>

namespace kvx::address {

// 0 region ... 10 apartment: the numbering of the address dialog, the forms and the type words.
enum class AddressLevel {
    Region, District, City, UrbanDistrict, SovietVillage, Locality, Street, House, Building, Structure, Apartment,
};

struct AddressLevelNames {
    const char16_t* element;      // in the Address form
    const char16_t* levelName;    // as the questions about a missing type word name it
    const char16_t* defaultType;  // the level's first type abbreviation
};

inline constexpr std::array<AddressLevelNames, 11> AddressLevels = {{
    {u"Region", u"", u""},
    {u"District", u"Район", u"р-н"},
    {u"City", u"Муниципальное образование", u"г"},
    {u"UrbanDistrict", u"Городской район", u"р-н"},
    {u"SovietVillage", u"Сельсовет", u"с/с"},
    {u"Locality", u"Населенный пункт", u"нп"},
    {u"Street", u"Улица", u"ул"},
    {u"Level1", u"Дом", u"д"},
    {u"Level2", u"Корпус", u"корп"},
    {u"Level3", u"Строение", u"строен"},
    {u"Apartment", u"Квартира", u"кв"},
}};

inline const AddressLevelNames& levelNames(AddressLevel level) { return AddressLevels[static_cast<size_t>(level)]; }

// House, building, structure and apartment carry Type and Value; the levels of the
// administrative division carry Name and Type.
inline bool isBuildingLevel(AddressLevel level) { return level >= AddressLevel::House; }

inline const QString RussianFederationText = QStringLiteral("Российская Федерация");

// The Address form's template: the root Address with its 18 children in their order, empty
// codes and texts, "Российская Федерация", empty Name and Type on the division levels and the
// default Type with an empty Value on the building levels.
QString AddressFormTemplate();

} // namespace kvx::address
