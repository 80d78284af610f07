#include "frame/settings_fields.h"

#include "frame/names.h"
#include "platform/settings_store.h"

#include <algorithm>

namespace kvx::frame {

void FillFieldsFromSettings(const FieldTableRows& rows, const QList<int>& copies, const QString& sectionKey,
                            const QString& firstFieldId, const QString& lastFieldId, const FieldValueSetter& set)
{
    const int rowCount = int(std::min(rows.sectionKeys.size(), rows.fieldIds.size()));
    const int first = rows.rowOf(firstFieldId);
    if (first < 0 || first >= rowCount)
        return;
    int last = lastFieldId.isEmpty() ? -1 : rows.rowOf(lastFieldId);
    if (last < 0 || last >= rowCount)
        last = rowCount - 1;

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
