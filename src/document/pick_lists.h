#pragma once
// The filling of the user pick lists from their files, shared by both editors: each reads and
// cuts its own file, finds the fields or columns its lines name, then hands the items here.

#include <QList>
#include <QString>

namespace kvx::frame {
class ColumnListEditors;
}

namespace kvx::document {

class Document;

// An item of a field combo's list: the field row, the section its line names.
struct FieldListItem {
    int section = -1;
    int row = -1;
    QString item;
};

// Adds each item to the combo of its row in every added copy of its section; with
// `oneSection`, only the items of section `section`, into its last copy (one just added), and
// none when `section` is negative. An item without a section or row is passed over. Items go
// in as they stand, in order, duplicates included; a combo keeps the item chosen.
void addPickListItems(Document& doc, const QList<FieldListItem>& items, bool oneSection, int section);

// A remembered value of a table column's list: the column row (-1 for none) and the value.
struct ColumnListItem {
    int columnRow = -1;
    QString value;
};

// Adds each value, trimmed, to its column's list when that list exists and lacks it.
void addPickListItems(frame::ColumnListEditors& lists, const QList<ColumnListItem>& items);

} // namespace kvx::document
