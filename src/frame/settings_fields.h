#pragma once
// Field values the engineer keeps for every new project (names, folders, template files)
// live in the settings store, section "Settings", keyed by the field id. FillFieldsFromSettings
// copies them into one contiguous range of a section's fields in every copy of the section.
//
// The frame knows neither the definitions nor the document: the caller hands over the field
// table's columns with its row lookup, the copies of the section, and how a value is set.

#include "frame/settings_keys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::frame {

// Never filled from the store: the folder of the plan's files belongs to the plan.
inline const QString PlanFolderFieldId = QStringLiteral("МППутьПлана");

struct FieldTableRows {
    const QStringList& sectionKeys;                   // per field row
    const QStringList& fieldIds;                      // per field row
    std::function<int(const QString& fieldId)> rowOf; // first row of an id ignoring case, -1
};

// Sets the value of the field of an element code ((copy - 1) * 1000 + row). A value the field
// refuses is simply not taken.
using FieldValueSetter = std::function<void(int code, const QString& value)>;

// For every copy in `copies` (the copy numbers of the section's tabs, 0 read as 1) and every row
// from the row of `firstFieldId` to the row of `lastFieldId` (empty or unknown: to the end of the
// table), stopping at the first row of another section: rows without an id and the plan folder
// are skipped; a non-empty value saved under the row's field id is set. A first id that is not
// in the table fills nothing.
void FillFieldsFromSettings(const FieldTableRows& rows, const QList<int>& copies, const QString& sectionKey,
                            const QString& firstFieldId, const QString& lastFieldId, const FieldValueSetter& set);

// The value to store for the field row of copy 1, or nothing when the row stores none (a
// table, whose content the caller keeps itself).
using FieldValueReader = std::function<std::optional<QString>(int row)>;

// The sibling of FillFieldsFromSettings: for every row of the same range (rows of another
// section, rows without an id and the plan folder passed over) the value `read` gives is saved
// under the row's field id. A last id that is not in the table saves nothing.
void SaveFieldsToSettings(const FieldTableRows& rows, const QString& sectionKey, const QString& firstFieldId,
                          const QString& lastFieldId, const FieldValueReader& read);

} // namespace kvx::frame
