#pragma once
// The record kinds the nested-record editor edits, and the two tabs of the program settings.
// A kind is one section of the editor's window: its key, the title of the field frame (also
// the tab's tool tip), the tab caption and four flags. These rows are the program's own code;
// the fields of each kind come from the built-in tables (record_tables.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::nested_editor {

struct RecordKindTable {
    QStringList key;
    QStringList title; // the frame caption while the tab is selected, the tab's tool tip
    QStringList tabCaption;
    QList<bool> mandatory;         // one copy from the start, the last one never deleted
    QList<bool> severalCopies;     // a copy may be added
    QList<bool> templateExemption; // the template choice of a field button does nothing
    QList<bool> spare;

    int size() const { return int(key.size()); }
    // The table of one row.
    RecordKindTable row(int index) const;
};

// The 31 record kinds, or the two settings tabs "Настройки" and "Отправка".
RecordKindTable recordKindTable(bool settingsMode);

// The key the settings are opened with.
inline const QString SettingsKindKey = QStringLiteral("Настройки");

// The kinds whose window has no printed-text header.
bool hasNoPrintedTextHeader(const QString& kindKey);

// The section key a kind's records get: the first change, made before the column records are
// taken (the document kinds become "Document", "Declarant03" becomes "Declarant"), and the
// second, made after (the other version variants get their common key). A key that no change
// names comes back as it is.
QString firstKeyChange(const QString& key);
QString secondKeyChange(const QString& key);

} // namespace kvx::nested_editor
