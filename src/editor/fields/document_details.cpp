// The details copy: a record field, or a row of a details table, filled from another record of
// the same kind anywhere in the project. The run gathers the candidates, lets the user choose
// one and hands it to the edit command in its copy mode, whose editor writes the record.

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/copy_operations.h"
#include "document/grid_emptiness.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"

#include <QWidget>

namespace kvx::editor::fields {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
namespace kinds = document::kinds;

namespace {

QString cleaned(const QString& text)
{
    return frame::CleanCellText(text, true);
}

bool isEditorKind20(const definitions::DefinitionStore& d, int j)
{
    return frame::LeadingNumber(d.ColumnKindCode.value(j)) == 20;
}

bool isDetailsTable(const definitions::DefinitionStore& d, int row)
{
    return d.FieldKind.value(row) == kinds::Table && d.ShadeRecordColumns.value(row) == QLatin1String("1");
}

// The first display field ("Текст") whose list names `id`, or with `inColumns` the first column
// whose list names it; -1 for none or an empty id.
int FindLinkedRow(const definitions::DefinitionStore& d, const QString& id, bool inColumns)
{
    if (id.isEmpty())
        return -1;
    if (inColumns) {
        for (int j = 0; j < d.columnRowCount(); ++j)
            if (d.ColumnListName[j].contains(id))
                return j;
        return -1;
    }
    for (int j = 0; j < d.fieldRowCount(); ++j)
        if (d.FieldKind[j] == kinds::Text && d.ListName[j].contains(id))
            return j;
    return -1;
}

// The column rows of a table, in order.
QList<int> tableColumns(const definitions::DefinitionStore& d, const QString& tableId)
{
    QList<int> out;
    // The rows of a table stand together, so the walk starts at its first row and ends at the
    // first row of another table. A negative start gives an empty list.
    for (int j = d.НомерНачальныйТаблицы(tableId); j >= 0 && j < d.columnRowCount() && d.TableId[j] == tableId; ++j)
        out.append(j);
    return out;
}

void inform(const QString& text)
{
    platform::prompts().information(text);
}

} // namespace

// Brings five document kinds under the one name "Document", so that a "DocumentAct" can be filled
// from a "DocumentP". Other kinds come back unchanged and match only themselves. Both sides of a
// comparison must pass through here.
QString NormalRecordKind(const QString& kind)
{
    static const QStringList documents = {QStringLiteral("Input_Data/Documents/Document"), QStringLiteral("DocumentD"),
                                          QStringLiteral("DocumentAct"), QStringLiteral("DocumentP"),
                                          QStringLiteral("DocumentSimple")};
    return documents.contains(kind) ? QStringLiteral("Document") : kind;
}

// Fills the record at code from another one of the same normal kind. A tableRow of -1 means a
// plain field, otherwise the row of a details table. With nestedEditor the target lies in that
// editor's window while this object adds its own window's records; without it both are the same.
// The caller's code may change: started from a display text, it is moved to the record field.
void FieldActions::CopyDocumentDetails(int& code, int tableRow, FieldActions* nestedEditor)
{
    FieldActions& target = nestedEditor ? *nestedEditor : *this;
    CellEditing& editing = target.editing_;
    const definitions::DefinitionStore& d = target.doc().definitions();
    // Cleared before the first return, so that a run that stops early leaves no candidates or
    // codes of an earlier one.
    DocumentSourceList.clear();
    editing.EditedRecordCode = -1;
    editing.EditedDisplayCode = -1;
    QString recordKind;
    bool found = false;
    const int row = document::fieldRowOf(code);
    const int base = code - row;
    const QString kind = d.FieldKind.value(row);
    const QString id = d.FieldId.value(row);
    // Only the main window has other copies of a section to point to.
    const int section = d.НомерРаздела(selectedTag());
    const QString hint = !nestedEditor && d.SectionMultiCopy.value(section, false)
                             ? QStringLiteral("\r\nЕсли Вы хотите скопировать сведения, содержащиеся на другой вкладке "
                                              "данного раздела, нажмите кнопку \"Копировать из другой вкладки...\".")
                             : QString();
    const auto value = [&target](int c) { return cleaned(target.doc().Элемент(c, 0).text()); };

    if (tableRow == -1) {
        int displayCode = -1;
        if (kind == kinds::Record && !d.ListName.value(row).isEmpty()) {
            recordKind = d.ListName.value(row);
            const int displayRow = FindLinkedRow(d, id, false);
            if (displayRow >= 0) {
                displayCode = base + displayRow;
                found = true;
            }
        } else if (kind == kinds::Text && !d.ListName.value(row).isEmpty()) {
            displayCode = code;
            // The display text names its record by field id. The matching row gives both the
            // record kind and the new code, so a record in row 5 turns code into base + 5, while
            // displayCode keeps the field the user started from.
            for (int j = 0; j < d.fieldRowCount(); ++j)
                if (d.FieldId[j] == d.ListName.value(row)) {
                    recordKind = d.ListName.value(j);
                    code = base + j;
                    found = true;
                    break;
                }
        }
        if (!found) {
            inform(QStringLiteral("Поле не содержит сведений электронного документа!") + hint);
            return;
        }
        // The question comes up when both the record and its display text hold something; if one
        // of them is blank the copy goes on without asking.
        if (!value(code).isEmpty() && !value(displayCode).isEmpty()
            && platform::prompts().message(QStringLiteral("Поле уже заполнено! Заменять сведения?"),
                                           MessageIcon::Question, MessageButtons::OkCancel, Answer::None, QString())
                   != Answer::Ok)
            return;
        editing.EditedRecordCode = code;
        editing.EditedDisplayCode = displayCode;
    } else {
        QList<int> displayColumns;
        QString lastDisplayId;
        if (isDetailsTable(d, row)) {
            // Several columns may show parts of one record. Their grid columns are collected for
            // the check below, while the record kind and the id used to find the record column
            // come from the last of them.
            for (int j : tableColumns(d, id)) {
                if (!isEditorKind20(d, j) || d.ColumnListName[j].isEmpty())
                    continue;
                recordKind = d.ColumnListName[j];
                found = true;
                displayColumns.append(d.НомерГрафы(id, d.ColumnId[j]));
                lastDisplayId = d.ColumnId[j];
            }
        }
        // The record itself sits in a column whose list names the display column. Without such a
        // column there is nowhere to write, and the run ends with the message below.
        const int xmlRow = found ? FindLinkedRow(d, lastDisplayId, true) : -1;
        const document::FlexGrid* g = target.doc().Элемент(code, 0).grid();
        if (displayColumns.isEmpty() || xmlRow < 0 || !g) {
            inform(QStringLiteral("В таблице не содержится сведений электронного документа!") + hint);
            return;
        }
        const int xmlCol = d.НомерГрафы(id, d.ColumnId[xmlRow]);
        bool displayFilled = false;
        // One filled display column is enough to count the row as filled, but the question also
        // needs a filled record cell.
        for (int c : displayColumns)
            displayFilled = displayFilled || !frame::CleanCellText(g->textMatrix(tableRow, c), false).isEmpty();
        if (displayFilled && !frame::CleanCellText(g->textMatrix(tableRow, xmlCol), false).isEmpty()
            && platform::prompts().message(QStringLiteral("Заменять сведения электронного документа в данной строке?"),
                                           MessageIcon::Question, MessageButtons::OkCancel, Answer::None, QString())
                   != Answer::Ok)
            return;
    }
    if (recordKind.isEmpty())
        return;

    const QString normalKind = NormalRecordKind(recordKind);
    // This window is searched first, then the nested editor. The fourth flag tells which of them
    // holds the target: codes are compared there alone, because the same code in the other window
    // is a different field.
    gatherSources(*this, false, code, tableRow, !nestedEditor, normalKind);
    if (nestedEditor)
        gatherSources(*nestedEditor, true, code, tableRow, true, normalKind);
    // The exits from here on clear the two codes, so that a later edit is not taken for part of
    // this copy.
    const auto forget = [&editing] {
        editing.EditedRecordCode = -1;
        editing.EditedDisplayCode = -1;
    };
    if (DocumentSourceList.empty()) {
        inform(QStringLiteral("Не найдены документы, подходящие для копирования!"));
        forget();
        return;
    }
    if (!services_.chooseDocumentSource) {
        // The chooser of the sources comes with the XML tools' window.
        frame::reportNotAvailable(QStringLiteral("Копировать из..."));
        forget();
        return;
    }
    // Reset before the chooser runs so that an old acceptance cannot count. The choice is then
    // taken on three conditions: the chooser returned true, the dialog was accepted, and the index
    // lies in the list, which for three candidates means 0 to 2.
    frame::DialogAccepted() = false;
    const bool chosen = services_.chooseDocumentSource(DocumentSourceList);
    const qint32 index = frame::DialogMode();
    if (chosen && frame::DialogAccepted() && index >= 0 && size_t(index) < DocumentSourceList.size()) {
        if (tableRow != -1) {
            // The edit command works on this table's current row: the target row.
            editing.EditedGridCode = code;
            // The current row may have moved off the target row, for instance when CopyFrom fell
            // back to row 1. The busy scope covers just the move and ends before the edit command
            // starts.
            if (document::FlexGrid* g = target.doc().Элемент(code, 0).grid(); g && g->row() != tableRow) {
                const document::BusyScope quiet;
                g->setRow(tableRow);
            }
        }
        bool copy = true;
        editing.Редактирование(copy, false, false);
    }
    forget();
}

// Adds the records of window w that match normalKind to DocumentSourceList. It goes through the
// field rows, then the tabs of the field's section, and for a table through its rows. targetCode
// and targetRow serve to leave the target itself out. A candidate needs both a display text and a
// record, so the user does not meet nameless or empty entries.
void FieldActions::gatherSources(FieldActions& w, bool editorWindow, int targetCode, int targetRow, bool targetHere,
                                 const QString& normalKind)
{
    const definitions::DefinitionStore& d = w.doc().definitions();
    const QList<Tab> allTabs = w.tabs();
    // An editor's entries are told apart by their negative rows and tabs, and named by its
    // caption and the field's.
    const int sign = editorWindow ? -1 : 1;
    const QString windowCaption =
        editorWindow && w.editing_.host() ? frame::CleanStars(w.editing_.host()->window()->windowTitle()) : QString();
    for (int j = 0; j < d.fieldRowCount(); ++j) {
        const QString id = d.FieldId[j];
        int xmlColumnRow = -1;
        QList<int> columns;
        bool table = false;
        if (isDetailsTable(d, j)) {
            columns = tableColumns(d, id);
            // The first column of the wanted kind settles where the record is kept; a table
            // without one is skipped.
            for (int c : columns)
                if (isEditorKind20(d, c) && NormalRecordKind(d.ColumnListName[c]) == normalKind) {
                    xmlColumnRow = FindLinkedRow(d, d.ColumnId[c], true);
                    table = true;
                    break;
                }
            if (!table)
                continue;
        } else if (d.FieldKind[j] != kinds::Record || NormalRecordKind(d.ListName[j]) != normalKind) {
            continue;
        }
        const QString fieldCaption = editorWindow ? d.Caption.value(j) : QString();
        const auto add = [&](const QString& display, int tab, int gridRow, const QString& xml) {
            DocumentSourceList.push_back(
                {display, sign * j, sign * (tab + 1), gridRow, xml, windowCaption, fieldCaption});
        };
        for (int t = 0; t < allTabs.size(); ++t) {
            if (allTabs[t].tag != d.SectionKey[j])
                continue;
            const int s = d.НомерРаздела(allTabs[t].tag);
            const int c = document::copyOfCaption(allTabs[t].caption);
            // An editor shows only the copies of its record.
            if (!editorWindow && !w.doc().sectionCopies().added(s, c))
                continue;
            const int sourceCode = document::elementCode(c, j);
            const bool isTarget = targetHere && sourceCode == targetCode;
            if (table) {
                const document::FlexGrid* g = w.doc().Элемент(sourceCode, 0).grid();
                if (!g || xmlColumnRow < 0 || document::IsGridEmpty(g, 0))
                    continue;
                const int xmlCol = d.НомерГрафы(id, d.ColumnId[xmlColumnRow]);
                for (int r = 1; r < g->rows(); ++r) {
                    // Just the target row is left out: the other rows of the same table may serve
                    // as sources for it.
                    if (isTarget && r == targetRow)
                        continue;
                    QStringList parts;
                    // Grid column 0 has no definition, so grid column c2 belongs to columns[c2 -
                    // 1]: column 3 reads the third entry. The second bound stops at the last
                    // defined column when the grid is wider.
                    for (int c2 = 1; c2 < g->cols() && c2 <= columns.size(); ++c2) {
                        const int def = columns[c2 - 1];
                        if (!isEditorKind20(d, def) || NormalRecordKind(d.ColumnListName[def]) != normalKind)
                            continue;
                        const QString p = cleaned(g->textMatrix(r, c2));
                        if (!p.isEmpty())
                            parts.append(p);
                    }
                    const QString xml = g->textMatrix(r, xmlCol);
                    // The cleaned text serves to test for emptiness; what is stored below comes
                    // from the uncleaned cell.
                    if (parts.isEmpty() || cleaned(xml).isEmpty())
                        continue;
                    // The record as it was written: line breaks back, nothing else touched.
                    QString record = xml;
                    record.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
                    add(parts.join(QStringLiteral(", ")), t, r, record);
                }
            } else {
                // A record field is not offered as a source for itself.
                if (isTarget)
                    continue;
                const int displayRow = FindLinkedRow(d, id, false);
                if (displayRow < 0)
                    continue;
                const QString display = cleaned(w.doc().Элемент(document::elementCode(c, displayRow), 0).text());
                const QString record = w.doc().Элемент(sourceCode, 0).text();
                if (display.isEmpty() || cleaned(record).isEmpty())
                    continue;
                // The grid row of -1 marks a plain field, as tableRow does in CopyDocumentDetails;
                // table entries carry a row from 1 up.
                add(display, t, -1, record);
            }
        }
    }
}

} // namespace kvx::editor::fields
