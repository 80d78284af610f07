#include "address/address_text.h"

namespace kvx::address {

QString MoveLastWord(const QString& text, bool drop)
{
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return text;
    const QString head = text.left(blank + 1);
    return drop ? head : text.mid(blank + 1) + u' ' + head;
}

} // namespace kvx::address
