#pragma once
// The nested-record editor's three built-in tables: the field table (17 items a record), the
// column table (11) and the list table (4). They are kept as the definition tables are (see
// definitions/definition_tables.h): UTF-8 files, one record a line, items separated by
// apostrophes and each record ending with one, "#" lines comments, empty lines ignored, "¶"
// inside an item standing for CR LF. The files are resources/nested-editor/fields.txt,
// columns.txt and lists.txt, compiled in; a file that is not there loads as an empty table.
//
// The tables are parsed once a run; every window picks the records of its kind from them and
// keeps its own copy (record_kinds.h).
//
//     const RecordTables& t = builtInRecordTables();
//     for (int r = 0; r < t.fields.records; ++r)
//         if (t.fields.columns[field::sRM][r] == u"Declarant") ...

#include "definitions/definition_tables.h"

#include <QString>
#include <QStringView>

namespace kvx::nested_editor {

// The items of a field record, by the window's column names.
namespace field {
enum : int {
    sRM,      // record key (becomes the section key)
    sIM,      // field id: path inside the record's XML, or the settings key
    sCM,      // caption ("! " marks a field that must be filled)
    shm,      // hint
    sEM,      // field kind
    iHM,      // lines of a text field, visible rows of a table
    iCcM,     // "1": the Calculate command fills it
    redM,     // "1": read-only; for "Обзор" the file-choice code
    sXMLM,    // empty; read by nothing
    sXMLOM,   // "1": must be filled
    iorM,     // "1": the rows of the table are nested records
    kolSimvM, // maximum length; "9=" demands exactly 9
    idCSM,    // list of a combo, kind of a nested record, the field a mirror shows
    VXMLM,    // empty; read by nothing
    sFCadNM,  // cadastral-number check
    sFiltrM,  // document-code filter handed to the next editor
    sOkrM,    // number format ("-2": a whole number)
    Width
};
}

// The items of a column record.
namespace column {
enum : int {
    sZtM,      // record key
    sRtM,      // id of the table field
    sItM,      // column id
    sCtM,      // caption
    iWtM,      // width in percent of the grid; 0 hidden
    ICmm,      // cell editor: "" text, "10" list, "20" nested record
    iNmM,      // decimal places
    kolSimvTM, // maximum length of a cell
    idCSTM,    // list, record kind, or the visible column a hidden one belongs to
    sXMLOTM,   // "1": must be filled in every row
    sFCadNTM,  // cadastral-number check of the cells
    Width
};
}

// The items of a list row.
namespace list {
enum : int {
    sIdSprM,  // list name
    sKodXMLM, // code
    sTSprM,   // text
    sKTM,     // "1": shown as code, " - " and text
    Width
};
}

struct RecordTables {
    definitions::ParsedTable fields;  // field::Width columns
    definitions::ParsedTable columns; // column::Width columns
    definitions::ParsedTable lists;   // list::Width columns

    static RecordTables fromTexts(QStringView fields, QStringView columns, QStringView lists);
    // "fields.txt", "columns.txt" and "lists.txt" of a folder (a resource folder too); a file
    // that is missing gives an empty table.
    static RecordTables fromFolder(const QString& folder);
};

// The folder of the built-in files among the program's resources.
inline const QString BuiltInRecordTableFolder = QStringLiteral(":/nested-editor");

// The built-in tables, parsed on first use.
const RecordTables& builtInRecordTables();

} // namespace kvx::nested_editor
