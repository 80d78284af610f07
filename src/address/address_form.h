#pragma once
// Address levels and the Address form of a stored address fragment.

#include "platform/xml.h"

#include <QString>
#include <array>
#include <functional>

namespace kvx::address {

// 0 region ... 10 apartment: the numbering of the address dialog, the forms and the type words.
enum class AddressLevel {
    Region,
    District,
    City,
    UrbanDistrict,
    SovietVillage,
    Locality,
    Street,
    House,
    Building,
    Structure,
    Apartment,
};

struct AddressLevelNames {
    const char16_t* element;     // in the Address form
    const char16_t* levelName;   // as the questions about a missing type word name it
    const char16_t* defaultType; // the level's first type abbreviation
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

inline const AddressLevelNames& levelNames(AddressLevel level)
{
    return AddressLevels[static_cast<size_t>(level)];
}

// House, building, structure and apartment carry Type and Value; the levels of the
// administrative division carry Name and Type.
inline bool isBuildingLevel(AddressLevel level)
{
    return level >= AddressLevel::House;
}

// The refusal of the address routines: the user answered No to one of their questions.
inline const QString AddressRefused = QStringLiteral("Error!");

inline const QString RussianFederationText = QStringLiteral("Российская Федерация");

// The Address form's template: the root Address with its 18 children in their order, empty
// codes and texts, "Российская Федерация", empty Name and Type on the division levels and the
// default Type with an empty Value on the building levels.
QString AddressFormTemplate();

// The stored forms of an address: the old Location form (A), the Address form (B), with the
// room number (C), short, ending at the locality (D), and the Location form whose children
// carry the prefix "adrInp4:" (E).
enum class AddressFragmentForm { Location, Address, AddressWithRoom, ShortAddress, PrefixedLocation };

// The form's template with every child in its order, as AddressFormTemplate describes them;
// form A names its codes and two of its levels in its own way (Code_OKATO, Urban_District).
platform::XmlDocument AddressFragmentTemplate(AddressFragmentForm form);
// The local name of a level's element in the form (the region included).
QString LevelElementName(AddressLevel level, AddressFragmentForm form);

// An address field list: the fields of one address joined by apostrophes, with no escape for
// the apostrophe. The element each field is read from in the Address form, fields 0 to 16.
inline constexpr std::array<const char16_t*, 17> FieldListElements = {
    u"KLADR",         u"OKATO",         u"PostalCode", u"Region", u"District",  u"City",
    u"Locality",      u"Street",        u"Level1",     u"Level2", u"Apartment", u"Level3",
    u"UrbanDistrict", u"SovietVillage", u"Note",       u"Other",  u"OKTMO",
};
// Field 16 is the association name in mode 0 and the OKTMO code in modes 1 to 6; field 17,
// the room number, is there in mode 5 only.
inline constexpr int KladrField = 0, OkatoField = 1, PostalCodeField = 2, NoteField = 14, OtherField = 15,
                     OktmoOrAssociationField = 16, RoomNumberField = 17;
// The field of each level, region to apartment.
inline constexpr std::array<int, 11> FieldOfLevel = {3, 4, 5, 12, 13, 6, 7, 8, 9, 11, 10};

// The region name of a two-digit code from the region classifier, "" for an unknown code.
using RegionNameLookup = std::function<QString(const QString& code)>;

// The region name of a fragment's Region text: the name after "NN!", "" for "99", the
// lookup's name for a code. Any other text is looked up as a code too and stays the name
// when it is none, so a region stored by name is not lost.
QString RegionNameOfFragmentText(const QString& text, const RegionNameLookup& regionName);

// The first element of that qualified name in document order, below or at `from`.
platform::XmlNode FirstElementNamed(const platform::XmlNode& from, const QString& qualifiedName);

// A level text split at its last blank: the type after it, the name before it, trimmed. A
// text without a blank is all name.
struct NameAndType {
    QString name;
    QString type;
};
NameAndType SplitAtLastBlank(const QString& text);

} // namespace kvx::address
