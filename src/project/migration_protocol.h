#pragma once
// What a migration of a project between schema versions did to its values: every value it
// converted (old and new text) and every value that found no place in the target version.
// Nothing is dropped silently: the project reader hands in the records it could not place,
// the migration adds what it changed, and the protocol file lists both.

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::project {

// A record of the file that the target version has no place for.
struct UnplacedValue {
    enum class Why {
        NoField,  // the target has no such field or table
        NoCopy,   // nor that copy of the section (a section of one copy only, or none)
        NoColumn, // nor that column of the table
    };
    QString sectionKey;
    int copy = 1;
    QString fieldId; // the field, or the table of a cell
    QString value;
    int gridRow = 0;    // a cell: its data row (1 ...)
    QString columnId{}; // a cell: its column
    Why why = Why::NoField;
};

struct MigrationEntry {
    // NotConverted: kept as it stands, though the target version would hold it otherwise.
    enum class Kind { Converted, NotCarried, NotConverted };
    Kind kind = Kind::Converted;
    QString sectionKey;
    int copy = 1;
    QString fieldId;  // the field, or the table of a cell
    QString caption;  // of the field or column, without its marks; may be empty
    int gridRow = 0;  // a cell: its data row (1 ...); 0 for a field
    QString columnId; // a cell: its column
    QString before;
    QString after;  // Converted only
    QString reason; // NotCarried and NotConverted
};

class MigrationProtocol {
public:
    MigrationProtocol() = default;
    MigrationProtocol(int sourceVersion, int targetVersion) : source_(sourceVersion), target_(targetVersion) {}

    int sourceVersion() const { return source_; }
    int targetVersion() const { return target_; }

    void add(const MigrationEntry& entry) { entries_.append(entry); }
    // Without a reason: the one the value's `why` names in the target version.
    void addUnplaced(const UnplacedValue& value, const QString& reason = {});

    const QList<MigrationEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

    // The protocol as the lines of its file: a heading naming both versions, the line that
    // names the program, an empty line, then one numbered line per entry (a line break inside
    // a value is shown as "<ENTER>"), or one line saying that nothing was changed.
    QStringList lines() const;
    // Replaces the file by the lines (windows-1251, CR LF), creating its folder. False when
    // it could not be written.
    bool write(const QString& path) const;

private:
    int source_ = 0;
    int target_ = 0;
    QList<MigrationEntry> entries_;
};

// A record that found no place, in one line: where it stood, its value and why
// (раздел "План", экземпляр 301, поле ПУТочки, значение "..." (нет такого экземпляра раздела)).
QString unplacedValueText(const UnplacedValue& value);

// "Версия 02", "Версия 06", "Версия 2017", "Версия 2017 (>1 кад. округа)" ...
QString schemaVersionLabel(int version);

// "Протокол изменения версии.txt" in the program folder.
QString migrationProtocolPath();

} // namespace kvx::project
