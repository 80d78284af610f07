#include "calculated-fields/blocks.h"

#include "address/address_form.h"
#include "frame/text_normalisation.h"

#include <QStringList>

namespace kvx::calculated_fields {

namespace {

// The short type word of a word at a level: the word itself when it is a short form, the
// short form of a full one; "" when the level's list has neither.
QString shortType(const QString& word, int level)
{
    const QStringList& list = frame::AddressTypeLists().AddressTypeWords[size_t(level)];
    const QString wanted = word.toLower();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return word;
    for (qsizetype i = 1; i < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return list.at(i - 1);
    return {};
}

} // namespace

QString NormaliseAddressName(const QString& name, int level)
{
    if (level < 1 || level > 10)
        return name;
    const QString s = frame::trimSpaces(name).replace(QStringLiteral("  "), QStringLiteral(" "));
    if (s.isEmpty())
        return name;
    const QStringList words = s.split(u' ');
    const int longest = level < int(address::AddressLevel::House) ? 3 : 1;
    for (int n = longest; n >= 1; --n) {
        if (words.size() <= n)
            continue;
        const QString type = shortType(words.mid(words.size() - n).join(u' '), level);
        if (!type.isEmpty())
            return words.mid(0, words.size() - n).join(u' ') + u' ' + type;
    }
    return s + u' ' + QString::fromUtf16(address::AddressLevels[size_t(level)].defaultType);
}

} // namespace kvx::calculated_fields
