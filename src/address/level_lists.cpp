/*
 * Decides which classifier rows a level's list is offered, keeps the rows behind the items, and
 * works out the type-ahead match and the Backspace selection. LevelListRows judges whether a list
 * still fits by the first code kept in LevelItemTable, and queries the database where it doesn't.
 * It stores nothing itself: loaded rows have to go through LevelItemTable::store before a later
 * call can see them. The two text functions keep no state.
 */
#include "address/level_lists.h"

namespace kvx::address {

using platform::AddressRow;
using platform::CityCodePart;
using platform::DistrictCodePart;
using platform::LocalityCodePart;
using platform::RegionCodePart;

void LevelItemTable::store(int level, const QList<AddressRow>& rows)
{
    if (!isListedLevel(level))
        return;
    QList<AddressRow>& kept = rows_[size_t(level)];
    // The list grows but never shrinks: storing 5 rows over 8 leaves positions 5 to 7 from the
    // earlier load, and storing none leaves firstCode unchanged.
    if (kept.size() < rows.size())
        kept.resize(rows.size());
    std::copy(rows.begin(), rows.end(), kept.begin());
}

const AddressRow* LevelItemTable::at(int level, qsizetype position) const
{
    // The level is tested first because it indexes the array.
    if (!isListedLevel(level) || position < 0 || position >= rows_[size_t(level)].size())
        return nullptr;
    return &rows_[size_t(level)][position];
}

QString LevelItemTable::firstCode(int level) const
{
    const AddressRow* row = at(level, 0);
    return row ? row->code : QString();
}

LevelListLoad LevelListRows(platform::AddressDatabase& db, int level, const ChosenCodeParts& p,
                            const std::array<bool, ListedLevels>& filled, const LevelItemTable& table)
{
    using A = LevelListLoad::Action;
    const auto load = [](QList<AddressRow> rows) { return LevelListLoad{A::Load, std::move(rows)}; };
    const LevelListLoad empty{A::Empty, {}};
    const QString first = table.firstCode(level);
    // An empty code means that no row was kept for the level, so it must not pass as a match,
    // whatever region part is read from it.
    const bool sameRegion = RegionCodePart::of(first) == p.region && !first.isEmpty();
    switch (level) {
    case 1:
        if (sameRegion)
            return {};
        return load(db.districts(p.region));
    case 2:
        if (filled[1]) {
            if (sameRegion && DistrictCodePart::of(first) == p.district)
                return {};
            return load(db.citiesOfDistrict(p.region, p.district));
        }
        if (filled[0]) {
            if (sameRegion && !p.district.isZero())
                return {};
            return load(db.citiesOfRegion(p.region));
        }
        return empty;
    case 5:
        // These queries run on every call, with no check of the kept rows. Levels below the
        // deepest filled one get default parts, so a city code left in `p` has no effect once its
        // combo is empty.
        if (filled[2])
            return load(db.localities(p.region, p.district, p.city));
        if (filled[1])
            return load(db.localities(p.region, p.district, CityCodePart()));
        if (filled[0])
            return load(db.localities(p.region, DistrictCodePart(), CityCodePart()));
        return empty;
    case 6:
        if (filled[5])
            return load(db.streets(p.region, p.district, p.city, p.locality));
        if (filled[2])
            return load(db.streets(p.region, p.district, p.city, LocalityCodePart()));
        if (filled[1])
            return load(db.streets(p.region, p.district, CityCodePart(), LocalityCodePart()));
        if (filled[0])
            return load(db.streets(p.region, DistrictCodePart(), CityCodePart(), LocalityCodePart()));
        return empty;
    default: return {};
    }
}

std::optional<qsizetype> TypeAheadItem(const QStringList& items, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString typed = text.toUpper();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].left(typed.size()).toUpper() == typed)
            return i;
    return std::nullopt;
}

std::optional<TextSelection> BackspaceSelection(const QString& text, const TextSelection& selected)
{
    if (text.mid(selected.start, selected.length) == text)
        return std::nullopt;
    // Counted from the end, so the selection is taken to be the tail: «Москва» with 3 characters
    // selected gives start 2 and length 4, leaving «Мо».
    const qsizetype start = text.size() - selected.length - 1;
    if (start < 0)
        return std::nullopt;
    return TextSelection{start, selected.length + 1};
}

} // namespace kvx::address
