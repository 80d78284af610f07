#pragma once
// Reading a premises passport: a pure function of the loaded passport and the active
// definitions. The definition rows name each field's source (the import path of the
// passport's form); the reading gives, per section in table order, the values of the fields
// and the rows to append to its tables. Nothing of the project is read or changed here: the
// apply step (passport_import.h) chooses the copies and writes.

#include "platform/xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::import_extracts {

// A field's new value (a text, combo or record field).
struct FieldWrite {
    int row = -1;
    QString text;
};

// When the last row of a table is free to take the next imported row.
enum class FreeRowTest {
    FirstColumn,      // column 1 is empty
    FirstFourColumns, // columns 1 to 4 are empty
    WholeRow,         // every data column is empty
};

struct CellWrite {
    int column = 0;
    QString text;
};

// Rows appended to a table: each goes into the last row when it is free, else into a new one.
struct TableRowsWrite {
    int row = -1;
    FreeRowTest test = FreeRowTest::FirstColumn;
    QList<QList<CellWrite>> rows;
};

// One floor (or a position lying directly under the flat) for the floor, position and
// plan-file tables of the first generation.
struct FloorEntry {
    bool floor = true; // false: a position without a floor, which writes no floor number
    QString number;
    QString type;
    bool hasPosition = false;
    QString numberOnPlan;
    QStringList plans; // plan files, the first in the plan row made with the position
};

// The three tables of the first generation filled together: the plan files name the row of
// the positions table they belong to, which only the apply step knows.
struct FloorTablesWrite {
    int floorsRow = -1;
    int positionsRow = -1;
    int plansRow = -1;
    QList<FloorEntry> entries;
};

using SectionWriteItem = std::variant<FieldWrite, TableRowsWrite, FloorTablesWrite>;

struct SectionWrites {
    QString sectionKey;
    QList<SectionWriteItem> items;
};

struct PassportReading {
    bool hasFlat = false;
    bool newNames = false;
    platform::XmlNode root;
    // Of a flat that carries a building contour, for the contour step.
    platform::XmlNode conditionalPartsLinear;
    QList<SectionWrites> sections; // in table order, one entry per run of rows of a section

    const SectionWrites* section(const QString& key) const;
};

// A passport of the second version ("KP_OKS" 02, old element names) or of the later form
// ("KPOKS", new names).
PassportReading readPassportNew(const platform::XmlDocument& passport, bool newNames,
                                const definitions::DefinitionStore& defs);
// A passport of the first version ("KP_OKS" 01).
PassportReading readPassportOld(const platform::XmlDocument& passport, const definitions::DefinitionStore& defs);

// The two texts of an address element: the address text of `ХАдресЗд` (empty when nothing but
// codes is there) and the value of `ЧАдресXML`: the "<Address>" record in the later
// generations, the sixteen apostrophe-separated slots in the first.
struct AddressTexts {
    QString text;
    QString value;
};
AddressTexts readAddress(const platform::XmlNode& address, bool newNames, const definitions::DefinitionStore& defs);

} // namespace kvx::import_extracts
