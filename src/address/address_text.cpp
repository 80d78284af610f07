/*
 * Composes printable address lines from level texts and tidies such a line for display in a field.
 * The line builder normalises a level before it moves or drops the type word.
 */
#include "address/address_text.h"

#include "address/address_dialog_request.h"
#include "address/type_words.h"
#include "frame/text_normalisation.h"

namespace kvx::address {

QString MoveLastWord(const QString& text, bool drop)
{
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return text;
    const QString head = text.left(blank + 1);
    // "Ленина ул" becomes "Ленина " with drop and "ул Ленина " without.
    return drop ? head : text.mid(blank + 1) + u' ' + head;
}

QString AddressLevelsLine(const std::array<QString, 11>& levels, bool omitType, bool typeFirst)
{
    QString line;
    for (size_t k = 0; k < levels.size(); ++k) {
        const QString& t = levels[k];
        if (t.isEmpty() || t == u"-")
            continue;
        QString piece = t;
        if (omitType || typeFirst) {
            // Normalised first because MoveLastWord takes whatever stands last for the type; a
            // bare name of two words would otherwise lose its second word.
            const QString normal = NormaliseAddressElementName(frame::trimSpaces(t), static_cast<AddressLevel>(k));
            piece = frame::trimSpaces(MoveLastWord(normal, omitType));
        }
        line += QStringLiteral(", ") + piece;
    }
    // The line starts with its first piece.
    if (line.startsWith(u','))
        line = frame::trimSpaces(line.mid(1));
    return line;
}

QString AddressFieldText(const QString& resultText)
{
    QString text = frame::trimSpaces(resultText);
    // "ул Ленина, " is trimmed to "ул Ленина," and then loses the comma.
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

} // namespace kvx::address
