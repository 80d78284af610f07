#include "frame/settings_fields.h"

#include "frame/names.h"
#include "platform/settings_store.h"

#include <algorithm>

namespace kvx::frame {

namespace {

// The rows from the row of the first id to the row of the last (empty or unknown: the end).
std::optional<std::pair<int, int>> rowRange(const FieldTableRows& rows, const QString& firstFieldId,
                                            const QString& lastFieldId)
{
    const int rowCount = int(std::min(rows.sectionKeys.size(), rows.fieldIds.size()));
    const int first = rows.rowOf(firstFieldId);
    if (first < 0 || first >= rowCount)
        return std::nullopt;
    int last = lastFieldId.isEmpty() ? -1 : rows.rowOf(lastFieldId);
    if (last < 0 || last >= rowCount)
        last = rowCount - 1;
    return std::pair{first, last};
}

} // namespace

void SaveFieldsToSettings(const FieldTableRows& rows, const QString& sectionKey, const QString& firstFieldId,
                          const QString& lastFieldId, const FieldValueReader& read)
{
    // An end the table does not hold leaves the range empty: nothing is written on a guess.
    if (!lastFieldId.isEmpty() && rows.rowOf(lastFieldId) < 0)
        return;
    const std::optional<std::pair<int, int>> range = rowRange(rows, firstFieldId, lastFieldId);
    if (!range)
        return;
    for (int r = range->first; r <= range->second; ++r) {
        const QString& id = rows.fieldIds[r];
        if (rows.sectionKeys[r] != sectionKey || id.isEmpty() || id == PlanFolderFieldId)
            continue;
        if (const std::optional<QString> value = read(r))
            platform::SettingsStore::save(ApplicationTitle, FieldSettingsSection, id, *value);
    }
}

void FillFieldsFromSettings(const FieldTableRows& rows, const QList<int>& copies, const QString& sectionKey,
                            const QString& firstFieldId, const QString& lastFieldId, const FieldValueSetter& set)
{
    const std::optional<std::pair<int, int>> range = rowRange(rows, firstFieldId, lastFieldId);
    if (!range)
        return;
    const auto [first, last] = *range;

    // The saved values are the same for every copy: read each once.
    QList<QPair<int, QString>> values;
    for (int r = first; r <= last; ++r) {
        if (rows.sectionKeys[r] != sectionKey)
            break;
        const QString& id = rows.fieldIds[r];
        if (id.isEmpty() || id == PlanFolderFieldId)
            continue;
        const QString saved = platform::SettingsStore::get(ApplicationTitle, FieldSettingsSection, id);
        if (!saved.isEmpty())
            values.append({r, saved});
    }
    for (int copy : copies) {
        const int c = copy < 1 ? 1 : copy;
        for (const auto& [row, value] : values)
            set((c - 1) * 1000 + row, value);
    }
}

} // namespace kvx::frame
