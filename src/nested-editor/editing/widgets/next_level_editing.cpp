// The edit command of a nested-record window (Редактирование): a record or an address held by a
// field, or by a row of a table, opened one nesting level deeper; and the window's own file
// choosers of its browse fields.

#include "address/address_dialog_request.h"
#include "address/address_fragment.h"
#include "definitions/definition_store.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/field_file_choice.h"
#include "frame/dialog_state.h"
#include "frame/text_normalisation.h"
#include "frame/user_paths.h"
#include "nested-editor/editing/next_level.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "printing/section_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace kvx::nested_editor::editing {

using editor::fields::CellEditing;
using editor::fields::FieldActions;
using platform::Files;

namespace {

void refuseEditing()
{
    platform::prompts().information(
        QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено."));
}

// The caption of the window that holds the editing, without its unsaved mark.
QString ownerCaption(const CellEditing& editing)
{
    // An editing without a host widget gives an empty caption.
    const QWidget* host = editing.host();
    return host ? frame::CleanStars(host->window()->windowTitle()) : QString();
}

std::optional<address::AddressDialogResult> showAddressDialog(CellEditing& editing,
                                                              const address::AddressDialogRequest& request)
{
    // The flag is shared by the dialogs, so it is cleared before one opens; an acceptance left
    // from an earlier dialog would otherwise still be set.
    frame::DialogAccepted() = false;
    const address::AddressDialog& dialog = editing.services().addressDialog;
    // Without a dialog service the result is empty, and the callers then write nothing.
    return dialog ? dialog(request) : std::nullopt;
}

// A record field: the deeper window, or the address dialog.
void editRecordField(CellEditing& editing, FieldActions& actions, NestedRecord& record, bool copy)
{
    // One field has two elements: EditedRecordCode holds the XML and gives the row whose kind, id
    // and filter are read, EditedDisplayCode shows the text. The caller makes sure that both are 0
    // or above.
    const int code = editing.EditedRecordCode;
    const int textCode = editing.EditedDisplayCode;
    const int row = document::fieldRowOf(code);
    const QString kind = record.idCSM().value(row);
    const QString fieldId = record.sIM().value(row);
    // A kind that is no address goes to the deeper window as sRVers, with both element codes
    // beside it.
    if (!isAddressKind(kind)) {
        NestedEditorParameters p;
        p.sRVers = kind;
        p.formname = frame::CleanStars(actions.selectedCaption() + QStringLiteral(" - ") + record.sCM().value(row));
        p.qMain = code;
        p.kMain = textCode;
        p.filtrDoc = record.sFiltrM().value(row);
        p.itsCopy = copy;
        // The copy source is read for a details copy alone; otherwise copyText and copyXml keep
        // their defaults.
        if (copy) {
            p.copyText = editing.copySourceText();
            p.copyXml = editing.copySourceXml();
        }
        p.flatFieldSet = deeperFieldSet(record, kind);
        frame::DialogAccepted() = false;
        const NestedEditorOutcome outcome = editing.openNestedEditor(p);
        // A window that did not open brings the refusal, an accepted one calls УбратьКомбо, and a
        // cancelled one does neither. The availability rules run after all three.
        if (!outcome.opened)
            refuseEditing();
        else if (outcome.accepted)
            editing.УбратьКомбо();
        UpdateFieldAvailability(record, 0);
        return;
    }

    const int mode = addressModeOfKind(kind);
    const QString stored = record.Элемент(code, 0).text();
    address::AddressDialogRequest request;
    request.mode = mode;
    // Mode 0 gives the dialog text made from the stored XML, even when copy is set. The other
    // modes give it XML: the copy source with its <ENTER> marks turned into line breaks, or the
    // stored XML as it is.
    if (mode == 0) {
        request.input = address::LocationXmlToText(stored);
    } else {
        request.input =
            copy ? editing.copySourceXml().replace(QLatin1String("<ENTER>"), QLatin1String("\r\n")) : stored;
        // In mode 3 the dialog is given a Location root, whichever of the prefixed roots the
        // fragment has. The field's own root is put back on the result below.
        if (mode == 3)
            request.input = RenameFragmentRoot(request.input, prefixedLocationRoots(), QStringLiteral("Location"));
    }
    request.ownerCaption = ownerCaption(editing);
    // With no result neither element is touched; with one, XML and text are set together so that
    // the field shows the address it holds.
    if (const std::optional<address::AddressDialogResult> result = showAddressDialog(editing, request)) {
        QString xml = result->xml;
        // When no prefixed root belongs to the field's id, the XML keeps the root the dialog
        // returned.
        if (const QString root = prefixedLocationRootOf(fieldId); mode == 3 && !root.isEmpty())
            xml = RenameFragmentRoot(xml, {QStringLiteral("Location")}, root);
        record.Элемент(code, 0).setText(xml);
        record.Элемент(textCode, 0).setText(address::AddressFieldText(result->text));
    }
    UpdateFieldAvailability(record, 0);
}

// The record or the address of a table row: the first column of editor kind 20 shows it, its
// linked column holds it.
void editRecordCell(CellEditing& editing, NestedRecord& record, int tableCode, bool copy)
{
    // Without a record cell for this table the user gets the refusal, and the availability rules
    // do not run.
    const std::optional<CellEditing::RecordCell> cell = editing.recordCellOf(tableCode);
    if (!cell) {
        refuseEditing();
        return;
    }
    const definitions::DefinitionStore& d = record.definitions();
    const QString kind = d.ColumnListName.value(cell->recordColumn);
    if (!isAddressKind(kind)) {
        // Unlike the field path, this one calls УбратьКомбо whatever the outcome, even after a
        // refusal or a cancelled window.
        const NestedEditorOutcome outcome =
            editing.openRecordCell(*cell, copy, ownerCaption(editing), record.parameters().filtrDoc);
        if (!outcome.opened)
            refuseEditing();
        editing.УбратьКомбо();
        return;
    }
    document::FlexGrid& g = *cell->grid;
    const QString tableId = d.FieldId.value(cell->fieldRow);
    // The cell gives columns as rows of the definitions; the grid numbers its own, so both are
    // looked up again by table id and column id.
    const int textCol = d.НомерГрафы(tableId, d.ColumnId.value(cell->recordColumn));
    const int xmlCol = d.НомерГрафы(tableId, d.ColumnId.value(cell->xmlColumn));
    // The row is taken before the dialog opens, so the result goes to the row the address was read
    // from even if the current row changes meanwhile.
    const int row = g.row();
    address::AddressDialogRequest request;
    request.mode = 1;
    request.input = copy ? editing.copySourceXml() : g.textMatrix(row, xmlCol);
    // Both sources lose their <ENTER> marks here, where the field path turns those of a copy into
    // line breaks.
    request.input.remove(QLatin1String("<ENTER>"));
    if (const std::optional<address::AddressDialogResult> result = showAddressDialog(editing, request)) {
        editing.УбратьКомбо();
        // The grid may have fewer rows by now, and a column position of 0 or below is not written
        // to. The two cells are therefore set together or not at all.
        if (row < g.rows() && xmlCol > 0 && textCol > 0) {
            g.setTextMatrix(row, xmlCol,
                            RenameFragmentRoot(result->xml, {QStringLiteral("Address")}, QStringLiteral("Location")));
            g.setTextMatrix(row, textCol, address::AddressFieldText(result->text));
        }
    }
    UpdateFieldAvailability(record, 0);
}

// The folder of a file and a folder alike, as the file system names them, in any letter case.
bool sameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath resolves links and dots but returns an empty string for a path that does
    // not exist. Such a path is only tidied, so a missing D:/x/../y compares as D:/y.
    const auto canonical = [](const QString& path) {
        const QString c = QFileInfo(path).canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(path) : c;
    };
    return canonical(a).compare(canonical(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void editNextLevel(CellEditing& editing, FieldActions& actions, NestedRecord& record, bool copy)
{
    const int code = editing.EditedRecordCode;
    // The sign tests come first, so fieldRowOf gets no negative code. A field whose sEM entry is
    // not "Исправить" goes on to the table route, even with both targets set.
    if (code >= 0 && editing.EditedDisplayCode >= 0 && record.sEM().value(document::fieldRowOf(code)) == u"Исправить") {
        editRecordField(editing, actions, record, copy);
        return;
    }
    // A details copy into a table row edits the row of the table it names, wherever the focus is.
    const int table = copy ? editing.EditedGridCode : record.FGIndexM;
    // The table's code is passed on when a cell editor is active, or when a copy names an element
    // that has a grid. So a copy started from a text field still reaches its table, while a plain
    // edit from there passes 0.
    const bool fromCell = editing.activeIsCellEditor() || (copy && record.Элемент(table, 0).grid());
    editRecordCell(editing, record, fromCell ? table : 0, copy);
}

void ChooseAppliedFile(NestedRecord& record, int code, const editor::fields::StatusText& status)
{
    editor::fields::FieldFileChoice choice;
    choice.filters = {
        QStringLiteral("Все файлы (*)"), QStringLiteral("XML-файл (*.xml)"),
        QStringLiteral("Все изображения (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.cgm *.pict *.wmf *.pdf)")};
    // The index counts from 0, so 2 preselects the third filter, the images.
    choice.filterIndex = 2;
    choice.startStatus = QStringLiteral("Выберите приложенный файл...");
    choice.doneStatus = QStringLiteral("Файл успешно выбран.");
    editor::fields::BrowseXmlFile(record.document(), code, frame::userPaths().sOpenXMLPath,
                                  platform::ProgramFolder::path(), status, choice);
}

editor::fields::FieldFileChoice rasterFileChoice(const QString& kind)
{
    editor::fields::FieldFileChoice choice;
    // This kind has its own title and fixed filters, with the first one, covering PDF, XML and ZIP
    // together, preselected. The other kinds leave the title at its default.
    if (kind == u"pxz") {
        choice.title = QStringLiteral("Выбрать файл");
        choice.filters = {QStringLiteral("Все доступные форматы (*.pdf *.xml *.zip)"),
                          QStringLiteral("Образы (PDF) (*.pdf)"), QStringLiteral("Электронные документы (XML) (*.xml)"),
                          QStringLiteral("ZIP-архивы (*.zip)"), QStringLiteral("Все файлы (*)")};
        choice.filterIndex = 0;
    } else {
        // The pictures of every kind, or of the one asked for, preselected.
        choice.filters = printing::PictureFilters(kind);
        choice.filterIndex = 1;
    }
    choice.startStatus = QStringLiteral("Выберите файл...");
    choice.doneStatus = QStringLiteral("Файл успешно выбран.");
    choice.emptyMessage = QStringLiteral("Файл не был выбран.");
    return choice;
}

void ChooseRasterFile(NestedRecord& record, int code, const QString& kind, const editor::fields::StatusText& status)
{
    const QString program = platform::ProgramFolder::path();
    const QString rasters = Files::join(program, QStringLiteral("Растры"));
    // A reference, so the assignment at the end changes the stored user path and the next raster
    // choice starts from it.
    QString& remembered = frame::userPaths().sOpenRisPath;
    const QString current = record.Элемент(code, 0).text().trimmed();
    const QString fallback = editor::fields::RasterDialogStart(remembered, program);
    QString start = fallback;
    // An empty field starts in the fallback folder. One holding D:/a/p.tif starts in D:/a, and one
    // holding just p.tif has no parent folder, so it starts in "Растры", where files stored by
    // name alone are kept.
    if (!current.isEmpty()) {
        start = Files::parentFolder(current).trimmed();
        if (start.isEmpty())
            start = rasters;
    }
    editor::fields::FieldFileChoice choice = rasterFileChoice(kind);
    // A file of the program's "Растры" is kept by its name alone.
    choice.fieldText = [rasters](const QString& file) {
        // Only the direct parent is compared, so a file in a subfolder of "Растры" keeps its full
        // path.
        return sameFolder(Files::parentFolder(file), rasters) ? Files::fileName(file) : file;
    };
    // An empty result leaves the remembered folder as it was.
    if (const std::optional<QString> folder =
            editor::fields::ChooseFieldFile(record.document(), code, start, choice, status))
        remembered = *folder;
}

bool RunNestedBrowse(NestedRecord& record, int code, const QString& action, const editor::fields::StatusText& status)
{
    // The action text serves as the raster kind too: "pxz" selects the document filters and "pdf"
    // is handed to PictureFilters. Action "6" below passes an empty kind, which asks for pictures
    // of every format.
    if (action == u"pdf" || action == u"pxz") {
        ChooseRasterFile(record, code, action, status);
        return true;
    }
    if (action == u"6") {
        ChooseRasterFile(record, code, QString(), status);
        return true;
    }
    if (action == u"12") {
        ChooseAppliedFile(record, code, status);
        return true;
    }
    return false;
}

} // namespace kvx::nested_editor::editing
