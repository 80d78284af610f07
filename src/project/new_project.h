#pragma once
// A new project (`СоздатьФайл`): the version the user saved as the default, the sections of an
// empty project, the field values kept in the settings store, the default rows of the tables
// from "tabl.txt" / "tabl03.txt", and a free name "План N" in the project folder.
//
// The default table files and the starter plans of each version ship with the program and are
// copied into the program folder (the plans into "Планы КВХ") when missing. A starter plan is
// opened as a new project: it gets a free name, so saving never writes over it.

#include <QString>

#include <QList>
#include <QStringList>

namespace kvx::document {
class Document;
class FlexGrid;
} // namespace kvx::document

namespace kvx::project {

// The settings store key of the version of new projects ("06", "Версия 03" ...).
inline const QString NewProjectVersionKey = QStringLiteral("МПВерсияXML");

// "План 1_2017.kvx" (6), "План 1_03.kvx" (3), "План 1_05.kvx" (5), "План 1_03 (лин).kvx" (33),
// "План 1_2017 (лин).kvx" (63), "План 1.kvx" (2 and below).
QString starterPlanFileName(int code);
// The starter plan's path in the plans folder.
QString starterPlanPath(int code);
// Copies the shipped default table files into the program folder and the starter plans into
// the plans folder, each only when it is missing there: the user's own edits of them stay.
void installTemplateFiles();
// Opens the starter plan of a version as a new project; false when there is none.
bool openStarterPlan(int code);

// "tabl.txt" for version 2, "tabl03.txt" for 3 and for 6 and above, empty otherwise.
QString defaultTableFileName(int code);
// The default rows of one table in a default-table file.
struct DefaultTableRows {
    QString fieldId;
    QList<QStringList> rows; // per row its cells from column 1 on
};
// A default-table file ("tabl.txt", "tabl03.txt", the nested editor's "tablM.txt") read: the
// text is cut at "|"; the piece before the first is a heading; each further piece is a record
// whose first line is the table's field id and whose second line holds the rows, cut at "*",
// each row cut at "//" into cells (cell 0, the row number, is dropped). Only CR LF ends a line;
// later lines are ignored, and so is a record without rows. An empty text, or CR LF alone,
// holds none.
QList<DefaultTableRows> parseDefaultTableRows(const QString& text);
// The rows written into a grid: it grows by the rows listed beyond the first (within
// FlexGrid::MaxRows), row i of the list goes into grid row i + 1, cells beyond the last column
// are dropped and the cells without a piece keep their text.
void applyDefaultRows(document::FlexGrid& grid, const DefaultTableRows& table);
// Fills copy 1 of the tables the text names with their default rows (ids compared exactly;
// ids that name no table are ignored) and numbers their rows.
void applyDefaultTableContents(document::Document& doc, const QString& text);

// The free name of a new project: "План N" with the smallest N >= 1 for which the folder holds
// no "План N.kvx". The folder is the one "МППутьФайлМП" names, else the plans folder, else the
// program folder; the name stands alone for the plans folder and with its folder otherwise.
QString newProjectName(document::Document& doc);

// FillFieldsFromSettings on the document: every copy of the section that has a page.
void FillFieldsFromSettings(document::Document& doc, const QString& sectionKey, const QString& firstFieldId,
                            const QString& lastFieldId);

// The new project of a version in the document, as `СоздатьФайл` makes it, without asking or
// telling anything and without touching the program's tables or the file name: the version
// applied to the document's definitions, the sections of an empty project, the values kept in
// the settings store, the default table rows and the version text. The calculated values are
// cleared.
void BuildNewProject(document::Document& doc, int code);

struct NewProjectOutcome {
    bool created = false; // false only when the save question was cancelled
    QString status;
};

// `СоздатьФайл`: asks to save the open project (Cancel keeps it and changes nothing), then
// replaces it by a new one and runs the window's and the later subsystems' hooks. The loading
// flag is the caller's.
NewProjectOutcome СоздатьФайл(document::Document& doc);
NewProjectOutcome СоздатьФайл();

} // namespace kvx::project
