#pragma once
// The level lists of the address dialog: which classifier rows a level's list is loaded with,
// the codes kept for every listed item, the type-ahead over a list and the Backspace that
// takes the completed tail with it.

#include "address/code_parts.h"
#include "platform/address_database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kvx::address {

// Levels 0 (region) to 6 (street) have lists from the classifier.
inline constexpr int ListedLevels = 7;
inline bool isListedLevel(int level)
{
    return level >= 0 && level < ListedLevels;
}

// The rows behind the items of each level's list. A load overwrites the rows from position 0
// as far as it adds items and leaves the rest, and emptying a list leaves them all, so
// position 0 holds the first item of the last load that added any.
class LevelItemTable {
public:
    void store(int level, const QList<platform::AddressRow>& rows);
    // The row at a position, nullptr beyond the rows kept.
    const platform::AddressRow* at(int level, qsizetype position) const;
    QString firstCode(int level) const;

private:
    std::array<QList<platform::AddressRow>, ListedLevels> rows_;
};

struct LevelListLoad {
    enum Action {
        Keep,  // the list stays as it is
        Empty, // the list is emptied
        Load,  // the list gets `rows`
    };
    Action action = Keep;
    QList<platform::AddressRow> rows;
};

// What the list of a level gets when its combo is entered. `filled` tells for each of the
// levels 0 to 6 whether its combo holds a text. The district list and the city list stay
// while their first item belongs to the chosen region (and district); the lists of the
// localities and streets follow the deepest filled level above them. Levels without a list
// of their own (0, 3, 4, 7 to 10) keep theirs.
LevelListLoad LevelListRows(platform::AddressDatabase& db, int level, const ChosenCodeParts& parts,
                            const std::array<bool, ListedLevels>& filled, const LevelItemTable& table);

// The first item that begins with the text, letter case aside; none for an empty text.
std::optional<qsizetype> TypeAheadItem(const QStringList& items, const QString& text);

struct TextSelection {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// The selection a Backspace deletes when a part of the text (or nothing) is selected: the
// selected tail with the character before it, so the last typed character goes with the
// completion; with nothing selected the text's last character. None when the whole text is
// selected (it goes as it is) or the text is empty.
std::optional<TextSelection> BackspaceSelection(const QString& text, const TextSelection& selected);

} // namespace kvx::address
