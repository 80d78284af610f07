/*
 * Recognises the type words that end an address element and replaces them with abbreviations, or
 * adds the level's default type. Normalising and checking share the same path: pass some texts
 * through untouched, try the trailing words against a list, then fall back to the default. They
 * differ in the list used and in that checking asks the user before the fallback, while
 * normalising never prompts.
 */
#include "address/type_words.h"

#include "address/address_type_lists.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"

#include <QStringList>
#include <array>

namespace kvx::address {

namespace {

using TypeList = std::array<QStringList, 11>;

bool validLevel(AddressLevel level)
{
    const int i = static_cast<int>(level);
    return i >= 0 && i < static_cast<int>(AddressLevels.size());
}

QString findTypeWord(const TypeList& lists, const QString& word, AddressLevel level)
{
    if (!validLevel(level))
        return {};
    const QStringList& list = lists[static_cast<size_t>(level)];
    const QString wanted = word.toLower();
    // The list alternates abbreviation and full name. All abbreviations are tried before any full
    // name, so a word that is both counts as an abbreviation. With a pair "ул", "улица", the word
    // "УЛ" comes back as "УЛ" and "Улица" as "ул".
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return word;
    for (qsizetype i = 1; i < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return list.at(i - 1);
    return {};
}

// Trimmed, and each pair of blanks made one in a single pass (three blanks leave two).
QString cleaned(const QString& text)
{
    return frame::trimSpaces(text).replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString defaultType(AddressLevel level)
{
    return QString::fromUtf16(levelNames(level).defaultType);
}

struct TypedText {
    QString text;
    bool found = false;
    // Number of words after cleaning; it decides how the default type is added and how the
    // question is worded.
    int words = 0;
};

// The text with its trailing type words as the abbreviation the look-up gives; the
// division levels try the last three and two words before the last one.
TypedText withAbbreviatedType(const QString& text, AddressLevel level, QString (*lookUp)(const QString&, AddressLevel))
{
    const QString c = cleaned(text);
    const QStringList words = c.split(u' ');
    TypedText r{c, false, static_cast<int>(words.size())};
    // A single word is taken as the name even if it is a type word, so «ул» alone counts as having
    // no type.
    if (words.size() < 2)
        return r;
    // The longest ending goes first, so a type of several words is not cut down to a match on its
    // last word.
    const int longest = isBuildingLevel(level) ? 1 : 3;
    for (int n = longest; n >= 1; --n) {
        // At least one word must remain as the name: «Ленина ул» skips 3 and 2 and tries just
        // «ул».
        if (words.size() <= n)
            continue;
        const QString abbreviation = lookUp(words.mid(words.size() - n).join(u' '), level);
        if (!abbreviation.isEmpty()) {
            r.text = words.mid(0, words.size() - n).join(u' ') + u' ' + abbreviation;
            r.found = true;
            return r;
        }
    }
    return r;
}

// Without a type word: a text of several words is kept as passed (trimmed), one word cleaned.
QString withDefaultType(const QString& text, const TypedText& t, AddressLevel level)
{
    return (t.words > 1 ? frame::trimSpaces(text) : t.text) + u' ' + defaultType(level);
}

bool passedAsItStands(const QString& text, AddressLevel level)
{
    // The level check also protects the later steps, which look up the level's default type and
    // names.
    return !validLevel(level) || level == AddressLevel::Region || cleaned(text).isEmpty();
}

} // namespace

QString FindTypeWordInLevelList(const QString& word, AddressLevel level)
{
    return findTypeWord(addressTypeLists().AddressTypeWords, word, level);
}

QString FindTypeInLevelTypeList(const QString& word, AddressLevel level)
{
    return findTypeWord(addressTypeLists().AddressDialogTypes, word, level);
}

QString NormaliseAddressElementName(const QString& name, AddressLevel level)
{
    if (passedAsItStands(name, level))
        return name;
    const TypedText t = withAbbreviatedType(name, level, FindTypeWordInLevelList);
    return t.found ? t.text : withDefaultType(name, t, level);
}

QString CheckAddressElementType(const QString& text, AddressLevel level)
{
    if (passedAsItStands(text, level))
        return text;
    const TypedText t = withAbbreviatedType(text, level, FindTypeInLevelTypeList);
    if (t.found)
        return t.text;
    // The refusal marker is returned in place of the text, so callers must test for it before
    // storing the result.
    return ConfirmDefaultType(level, t.words > 1) ? withDefaultType(text, t, level) : AddressRefused;
}

bool ConfirmDefaultType(AddressLevel level, bool incorrect)
{
    const QString opening = incorrect ? QStringLiteral("Не заполнен или некорректно заполнен тип адресного элемента ")
                                      : QStringLiteral("Не заполнен тип адресного элемента ");
    const QString text = opening + u'"' + QString::fromUtf16(levelNames(level).levelName)
                         + QStringLiteral("\". \"Да\" - сохранить значение по умолчанию \"")
                         + defaultType(level).toLower() + QStringLiteral("\", \"Нет\" - отменить сохранение.");
    return AddressQuestion(text);
}

bool AddressQuestion(const QString& text)
{
    // Any answer other than Yes counts as a refusal.
    return platform::prompts().question(text, platform::MessageButtons::YesNo, platform::Answer::Yes)
           == platform::Answer::Yes;
}

} // namespace kvx::address
