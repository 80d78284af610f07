#pragma once
// What the nested record's own code calls in the libraries above it: the three calls the build
// of its controls and its fields make into the editing library. Each is a hook that library
// fills from its registration function at start-up; the routine of the same name runs the
// hook, or nothing without it (the combos stay empty, every field stays available). The window
// reaches everything else (its records' load and save, its commands) by linking the libraries.
//
// ЗаголовокОкна is no hook: the title, " *" after it while the record has changes.

#include <QString>

#include <functional>

namespace kvx::document {
class ElementHandle;
}

namespace kvx::nested_editor {

class NestedRecord;

struct NestedEditorServices {
    // Fills a combo field's list from the record's list of that name.
    std::function<void(NestedRecord&, const document::ElementHandle& combo, const QString& list)> ЗаполнитьСправочник;
    // Adds the user's saved pick-list items to the combo fields: of every copy, or with
    // onlyOne of the newest copy of `section` (none for a negative section).
    std::function<void(NestedRecord&, bool onlyOne, int section)> ОткрытьСписки;
    // Enables the fields that depend on the field of `code` (0: on every field shown).
    std::function<void(NestedRecord&, int code)> UpdateFieldAvailability;
};

NestedEditorServices& services();

void ЗаголовокОкна(NestedRecord& record);
void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& list);
void ОткрытьСписки(NestedRecord& record, bool onlyOne, int section);
void UpdateFieldAvailability(NestedRecord& record, int code);

} // namespace kvx::nested_editor
