// The edit command: the address dialog or the nested-record editor for the record field or the
// record cell in hand.

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing_p.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace kvx::editor::fields {

namespace {

QString caption(const std::function<QString()>& f)
{
    return f ? f() : QString();
}

// The match is exact and case-sensitive. These are kinds of record fields; an address cell in a
// table is recognised by its column's list "dAddress" instead.
bool isAddressKind(const QString& kind)
{
    return kind == QLatin1String("Location") || kind == QLatin1String("LocationZon")
           || kind == QLatin1String("tAddressInpFull");
}

// The setting reads as true for a number other than 0 or the word True.
bool settingIsTrue(const QString& v)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return frame::LeadingNumber(t) != 0;
}

void refuse()
{
    platform::prompts().warning(QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено."));
}

} // namespace

// The targets are tried in a fixed order: the settings, another editor's own rule, the record
// field in hand, then the table cell. Each branch returns, so a later one runs only when the
// earlier ones do not apply. `focusOnLogin` matters only together with `settings`.
void CellEditing::Редактирование(bool& copy, bool settings, bool focusOnLogin)
{
    const definitions::DefinitionStore& d = doc_.definitions();
    const QString owner = frame::CleanStars(caption(services_.mainCaption));
    const auto openEditor = [this](const NestedEditorParameters& p) { return openNestedEditor(p); };
    if (settings) {
        NestedEditorParameters p;
        p.sRVers = QStringLiteral("Настройки");
        p.formname = QStringLiteral("Настройки");
        p.rejim = true;
        p.isOwner = owner;
        p.itsCopy = copy;
        p.setFocusOnLogin = focusOnLogin;
        openEditor(p);
        return;
    }
    // Another editor's records and addresses follow its own rules.
    if (rules_.editCommand) {
        rules_.editCommand(copy);
        return;
    }

    // A details copy into a table row edits the row of the table it names, wherever the focus is.
    const bool fromCell = activeIsCellEditor() || (copy && editedGrid());
    // The 0 is only a filler: without a cell the grid pointer below stays null and `t` is not
    // used.
    const int t = fromCell ? EditedGridCode : 0;
    // A record field is a pair of elements, one holding the XML and one showing its text, so both
    // codes must be set. The pair is tested before the table, and so wins even when `fromCell` is
    // true.
    if (EditedRecordCode >= 0 && EditedDisplayCode >= 0) {
        const int r = document::fieldRowOf(EditedRecordCode);
        if (d.FieldKind.value(r) != QStringLiteral("Исправить")) {
            refuse();
            return;
        }
        const QString kind = d.ListName.value(r);
        if (isAddressKind(kind)) {
            // For a copy the dialog starts from the XML of the chosen source, otherwise from the
            // XML the field already holds.
            const QString input = copy ? copySourceXml() : doc_.Элемент(EditedRecordCode, 0).text();
            address::AddressDialogRequest request;
            // The kind is tested before the field: "LocationZon" gives 2 even for the field
            // "ЧАдресXML". Another address kind gives 5 in that field and 1 elsewhere.
            request.mode = kind == QLatin1String("LocationZon")                ? 2
                           : d.FieldId.value(r) == QStringLiteral("ЧАдресXML") ? 5
                                                                               : 1;
            request.input = input;
            request.ownerCaption = owner;
            const std::optional<address::AddressDialogResult> res =
                services_.addressDialog ? services_.addressDialog(request) : std::nullopt;
            // Cleared before the result is looked at, so the caller sees the copy as used up after
            // a cancelled dialog too. An unset dialog service counts as cancelled.
            copy = false;
            if (!res)
                return;
            УбратьКомбо();
            // The XML and its display text are written together; changing one without the other
            // would make the field show an address it does not hold.
            doc_.Элемент(EditedRecordCode, 0).setText(res->xml);
            doc_.Элемент(EditedDisplayCode, 0).setText(address::AddressFieldText(res->text));
            return;
        }
        QString k = kind;
        // This kind can open under either of two names. The text of the stored record decides
        // first, and "StatementGKN" is looked for first, so it wins if both names occur. Failing
        // that, schema version 2 gives "Requests_GZK_Realty", and otherwise the setting decides;
        // its default "0" reads as false and also gives "Requests_GZK_Realty".
        if (k == QLatin1String("Requests_GZK_Realty")) {
            const QString record = doc_.Элемент(EditedRecordCode, 0).text();
            if (record.contains(QLatin1String("StatementGKN")))
                k = QStringLiteral("StatementGKN");
            else if (record.contains(QLatin1String("Requests_GZK_Realty")))
                k = QStringLiteral("Requests_GZK_Realty");
            else if (d.SchemaVersionCode == 2)
                k = QStringLiteral("Requests_GZK_Realty");
            else
                k = settingIsTrue(platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection,
                                                               frame::StatementVersionKey, QStringLiteral("0")))
                        ? QStringLiteral("StatementGKN")
                        : QStringLiteral("Requests_GZK_Realty");
        }
        NestedEditorParameters p;
        p.sRVers = k;
        p.formname = frame::CleanStars(tabCaption() + QStringLiteral(" - ") + d.Caption.value(r));
        p.qMain = EditedRecordCode;
        p.kMain = EditedDisplayCode;
        p.isOwner = owner;
        p.itsCopy = copy;
        if (copy) {
            p.copyText = copySourceText();
            p.copyXml = copySourceXml();
        }
        // The cell editing is changed only after an accepted edit; a cancelled editor leaves it as
        // it was.
        if (openEditor(p).accepted)
            УбратьКомбо();
        return;
    }

    // A record cell of the table under the floating editor.
    document::FlexGrid* g = fromCell ? doc_.Элемент(t, 0).grid() : nullptr;
    if (!g) {
        refuse();
        return;
    }
    // Address columns are taken out before the record lookup, because they open the address dialog
    // and not the nested editor.
    if (columnOf(t, g->col()).list == QLatin1String("dAddress")) {
        editAddressCell(t, owner);
        return;
    }
    const std::optional<RecordCell> cell = recordCellOf(t);
    if (!cell) {
        refuse();
        return;
    }
    // A kind the nested editor does not edit opens nothing.
    const NestedEditorOutcome outcome = openRecordCell(*cell, copy, owner, QString());
    // An editor that did not open is refused with a message, while one that opened and was
    // cancelled ends silently.
    if (!outcome.opened)
        refuse();
    else if (outcome.accepted)
        УбратьКомбо();
}

// The parameters are taken by value so that the parent document can be filled in here, once for
// every caller. Without a registered editor the user is told so, and the default outcome is
// returned.
NestedEditorOutcome CellEditing::openNestedEditor(NestedEditorParameters p)
{
    p.parentDocument = &doc_;
    if (!services_.nestedEditor) {
        frame::reportNotAvailable(p.rejim ? QStringLiteral("Настройки") : QStringLiteral("Редактировать"));
        return NestedEditorOutcome{};
    }
    return services_.nestedEditor(p);
}

// Finds the pair of columns behind a record cell in two passes over the table's column
// definitions, which stand in one unbroken run. The first pass takes the first column of kind code
// 20, the second the first column whose list name refers to that column's id. If either is missing
// there is no record cell.
std::optional<CellEditing::RecordCell> CellEditing::recordCellOf(int code) const
{
    const definitions::DefinitionStore& d = doc_.definitions();
    document::FlexGrid* g = doc_.Элемент(code, 0).grid();
    if (!g)
        return std::nullopt;
    const int r = document::fieldRowOf(code);
    const QString tableId = d.FieldId.value(r);
    const int first = d.НомерНачальныйТаблицы(tableId);
    RecordCell cell{code, r, -1, -1, g};
    // `j >= 0` ends the loop at once when the table has no first column.
    for (int j = first; j >= 0 && j < d.columnRowCount() && d.TableId[j] == tableId; ++j)
        if (frame::LeadingNumber(d.ColumnKindCode[j]) == 20) {
            cell.recordColumn = j;
            break;
        }
    if (cell.recordColumn < 0)
        return std::nullopt;
    const QString id = d.ColumnId[cell.recordColumn];
    // No check for a negative start is needed here: a record column was found, so `first` is a
    // valid index.
    for (int j = first; j < d.columnRowCount() && d.TableId[j] == tableId; ++j) {
        const QString& l = d.ColumnListName[j];
        // With the id "A1", the list names "A1", "A1 B" and "B A1" all match.
        if (l == id || l.contains(id + u' ') || l.contains(u' ' + id)) {
            cell.xmlColumn = j;
            return cell;
        }
    }
    return std::nullopt;
}

NestedEditorOutcome CellEditing::openRecordCell(const RecordCell& cell, bool copy, const QString& owner,
                                                const QString& filter)
{
    const definitions::DefinitionStore& d = doc_.definitions();
    // The row is the grid's current one, so the grid must still stand on the record when this is
    // called.
    const int row = cell.grid->row();
    NestedEditorParameters p;
    p.sRVers = d.ColumnListName[cell.recordColumn];
    p.formname = frame::CleanStars(tabCaption() + QStringLiteral(" - ") + d.Caption.value(cell.fieldRow)
                                   + QStringLiteral(" - строка ") + QString::number(row) + QStringLiteral(" - ")
                                   + d.ColumnCaption[cell.recordColumn]);
    // Here `qMain` is the field's row and `kMain` the table's element code, with `rowMain` giving
    // the grid row. For a record field the same two members carry the element codes of the XML and
    // of its display text.
    p.qMain = cell.fieldRow;
    p.kMain = cell.code;
    p.rowMain = row;
    p.isOwner = owner;
    p.itsCopy = copy;
    p.filtrDoc = filter;
    if (copy) {
        p.copyText = copySourceText();
        p.copyXml = copySourceXml();
    }
    return openNestedEditor(p);
}

// An address cell keeps the field list the dialog composed; the one-line text is not written
// over it.
void CellEditing::editAddressCell(int code, const QString& owner)
{
    const document::FlexGrid* g = doc_.Элемент(code, 0).grid();
    if (!g || !services_.addressDialog)
        return;
    address::AddressDialogRequest request;
    request.input = g->text();
    request.ownerCaption = owner;
    request.fromMainWindow = true;
    // The row and column are captured as they are when the dialog opens, so a later move in the
    // grid does not redirect the address. The grid itself is looked up again on writing, since it
    // may be gone or have fewer rows by then; in that case AddressNotWritten is returned and
    // nothing changes. An empty string means success.
    request.writeFields = [this, code, row = g->row(), col = g->col()](const QString& fieldList, const QString&) {
        document::FlexGrid* grid = doc_.Элемент(code, 0).grid();
        if (!grid || row >= grid->rows() || col >= grid->cols())
            return address::AddressNotWritten;
        УбратьКомбо();
        grid->setTextMatrix(row, col, fieldList);
        markModified();
        return QString();
    };
    // The result is not needed, because the cell is written through `writeFields`.
    services_.addressDialog(request);
}

} // namespace kvx::editor::fields
