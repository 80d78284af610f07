#include "address/region_codes.h"

#include <QList>

namespace kvx::address {

namespace {

struct Entry {
    QString code;
    QString word;  // lower case
};

const QList<Entry>& entries()
{
    static const QList<Entry> all = [] {
        QList<Entry> r;
        const QStringList parts = QString::fromUtf16(RegionCodeTable).split(u'\'');
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            r.append({parts[i], parts[i + 1].toLower()});
        return r;
    }();
    return all;
}

} // namespace

RegionCode LookUpRegionCode(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.isEmpty() || lower == u"-")
        return {RegionCode::Absent, {}};
    for (const Entry& e : entries())
        if (lower.contains(e.word) || e.code == text)
            return {RegionCode::Found, e.code};
    return {RegionCode::NotFound, {}};
}

} // namespace kvx::address
