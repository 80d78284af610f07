/*
 * Builds the definitions a nested-record window works on and the document over them. The
 * constructor makes an empty store and its document; DefineRecordKinds picks the kind, gathers its
 * field and column rows, changes their keys and hands the tables to the store. buildEmptyRecord
 * comes last, because the controls and values it makes follow those rows. Rows are gathered column
 * by column so that whole columns can be moved into the store.
 */
#include "nested-editor/nested_record.h"

#include "document/element_codes.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "nested-editor/nested_editor_services.h"
#include "platform/files.h"
#include "platform/program_folder.h"

#include <algorithm>
#include <array>

namespace kvx::nested_editor {
namespace {

const QString PrintedTextHint = QStringLiteral("(обязательно заполняется, только для печатного документа)");

// Shared by the records without a window. The base class's do-nothing methods let callers use
// view() without a null test.
NestedRecordView& silentView()
{
    static NestedRecordView v;
    return v;
}

} // namespace

// The field records picked for the window, column by column.
struct NestedRecord::PickedFields {
    // One list per column, all equally long: entry i of each list belongs to row i.
    std::array<QStringList, field::Width> c;

    void append(const definitions::ParsedTable& t, int record)
    {
        for (int j = 0; j < field::Width; ++j)
            c[size_t(j)].append(t.columns[j][record]);
    }
    // A record the window makes itself: the printed-text header.
    void append(const QString& key, const QString& id, const QString& caption, const QString& hint, const QString& kind,
                int height, bool printed)
    {
        // Every column gets an empty entry first, so the lists stay equally long whichever columns
        // are then filled.
        for (QStringList& column : c)
            column.append(QString());
        c[field::sRM].last() = key;
        c[field::sIM].last() = id;
        c[field::sCM].last() = caption;
        c[field::shm].last() = hint;
        c[field::sEM].last() = kind;
        c[field::iHM].last() = QString::number(height);
        if (printed) {
            c[field::iCcM].last() = QStringLiteral("1");
            c[field::sXMLOM].last() = QStringLiteral("1");
        }
    }
    void separator(const QString& key, const QString& caption)
    {
        append(key, {}, caption, {}, document::kinds::Separator, 1, false);
    }
    void printedText(const QString& key, const QString& id, const QString& caption, const QString& hint, int height)
    {
        // The prefix keeps the row's id apart from the opener's: ЗакКР becomes NotXML_ЗакКР.
        append(key, QStringLiteral("NotXML_") + id, caption, hint, document::kinds::Text, height, true);
    }
    int rows() const { return int(c[0].size()); }
};

QString nestedGridSizeFilePath()
{
    return platform::ProgramFolder::filePath(QStringLiteral("iniM") + frame::shortCodeLower() + QStringLiteral(".txt"));
}

NestedRecord::NestedRecord(NestedEditorParameters parameters, const RecordTables& tables)
    : p_(std::move(parameters)), tables_(tables), defs_(std::make_unique<definitions::DefinitionStore>())
{
    // An opener that passes only its record gets its document filled in here, so later code can
    // test parentDocument alone.
    if (p_.parentRecord) {
        ParentEditor = p_.parentRecord;
        if (!p_.parentDocument)
            p_.parentDocument = &p_.parentRecord->document();
    }
    const document::Document* schemaSource = p_.parentDocument;
    // Set before the document is made on this store. Without an opener's document, as in settings,
    // the program-wide definitions supply the version.
    defs_->SchemaVersionCode =
        schemaSource ? schemaSource->definitions().SchemaVersionCode : definitions::definitions().SchemaVersionCode;
    // The class declares doc_ after defs_, so the document is destroyed first and does not outlive
    // the store it was built on.
    doc_ = std::make_unique<document::Document>(*defs_, document::FieldKindSet::NestedEditor);
    // Positions are indexed by section + copy × 21, so the index of section 0 in the copy after
    // the last, (MaxCopies + 1) × 21, is one past the largest index and serves as the size.
    SavedScrollPosition.assign(
        size_t(document::SectionCopyTables::flatIndex(0, document::SectionCopyTables::MaxCopies + 1)), 0);
}

NestedRecord::~NestedRecord() = default;

NestedRecordView& NestedRecord::view() const
{
    return view_ ? *view_ : silentView();
}

void NestedRecord::buildEmptyRecord()
{
    // The reset comes first: it drops the old values and adds the mandatory copies that the full
    // build then fills.
    ResetControls();
    FillSectionGrid(false, 0);
}

// The printed-text fields that show the record's text as its opener does: the opener's field,
// or each nested-record column of the opener's table.
void NestedRecord::pickParentFields(PickedFields& f) const
{
    if (!p_.parentDocument)
        return;
    document::Document& parent = *p_.parentDocument;
    const definitions::DefinitionStore& pd = parent.definitions();
    const bool mainWindow = !p_.parentRecord;
    const QString& key = pickedKind_;
    // Without a table row the record is held in a field, so a single printed row is made from the
    // display field kMain. Otherwise qMain names the table whose columns are searched.
    if (p_.rowMain == -1) {
        const int row = document::fieldRowOf(p_.kMain);
        if (row < 0 || row >= pd.fieldRowCount())
            return;
        const QString& id = pd.FieldId[row];
        if (mainWindow)
            f.printedText(key, id, pd.Caption[row], PrintedTextHint, id == u"ЗакКР" ? 3 : 1);
        else
            f.printedText(key, id, pd.Caption[row], {}, 1);
        return;
    }
    if (p_.qMain < 0 || p_.qMain >= pd.fieldRowCount())
        return;
    const QString& tableId = pd.FieldId[p_.qMain];
    // Relies on the column rows of a table standing together: the loop starts at the table's first
    // row and stops at the first row of another table. A table without columns gives -1 and no
    // pass.
    for (int j = pd.НомерНачальныйТаблицы(tableId); j >= 0 && j < pd.columnRowCount() && pd.TableId[j] == tableId; ++j)
        if (frame::LeadingNumber(pd.ColumnKindCode[j]) == 20)
            f.printedText(key, pd.ColumnId[j], pd.ColumnCaption[j], PrintedTextHint, 1);
}

// An unknown kind returns before anything is picked, leaving the store's tables as they were. A
// second run would append to sFCadNTM_ again and put it out of step with the columns.
bool NestedRecord::DefineRecordKinds()
{
    // The kind table, cut to the kind named (both settings tabs stay).
    const RecordKindTable all = recordKindTable(p_.rejim);
    const QString wanted = p_.sRVers.toLower();
    int hit = -1;
    for (int i = 0; i < all.size() && hit < 0; ++i)
        if (all.key[i].toLower() == wanted)
            hit = i;
    if (hit < 0)
        return true;
    // Settings keep every row, so pickedKind_ is then the key of the first one, whichever row
    // matched.
    RecordKindTable kinds = p_.rejim ? all : all.row(hit);
    pickedKind_ = kinds.key[0];

    // The field records: the printed-text header, then the kind's own.
    PickedFields f;
    const bool header = !p_.rejim && !hasNoPrintedTextHeader(pickedKind_);
    if (header)
        f.separator(pickedKind_, QStringLiteral("Поля для печатного документа"));
    if (!p_.rejim && p_.parentDocument) {
        // Stands outside the header test because the opener's grid is wanted for kinds without
        // printed fields too.
        if (p_.rowMain != -1)
            ParentGrid = p_.parentDocument->Элемент(p_.kMain, 0).grid();
        if (header)
            pickParentFields(f);
    }
    if (header)
        f.separator(pickedKind_, QStringLiteral("Поля для электронного документа (XML-документа)"));
    const definitions::ParsedTable& fields = tables_.fields;
    // With flatFieldSet at 35, its default, the "Flat" rows whose id contains chAddressOwner are
    // left out; with 0 they stay.
    const bool withoutOwnerAddress = pickedKind_ == u"Flat" && p_.flatFieldSet == FlatChangeFieldSet;
    for (int r = 0; r < fields.records; ++r) {
        const QString& key = fields.columns[field::sRM][r];
        if (!kinds.key.contains(key))
            continue;
        if (withoutOwnerAddress && fields.columns[field::sIM][r].contains(QLatin1String("chAddressOwner")))
            continue;
        f.append(fields, r);
    }
    // Must be read here, since the columns of f are moved away further down.
    editButtonShown_ = f.c[field::sEM].contains(document::kinds::Record) || f.c[field::iorM].contains(u"1");
    IsDeclarant03 = pickedKind_ == u"Declarant03";

    // The first change of the key, then the kind's column records, then the second change.
    const auto changeKeys = [&](QString (*change)(const QString&)) {
        for (QString& k : kinds.key)
            k = change(k);
        for (QString& k : f.c[field::sRM])
            k = change(k);
    };
    // The field rows above were matched by the original keys, the column rows below by the changed
    // ones, so this step cannot move. Kinds and fields change together to keep each field in its
    // section.
    if (!p_.rejim)
        changeKeys(firstKeyChange);
    definitions::TableColumnTable columns;
    const definitions::ParsedTable& ct = tables_.columns;
    for (int r = 0; r < ct.records; ++r) {
        if (!kinds.key.contains(ct.columns[column::sZtM][r]))
            continue;
        columns.ColumnSectionKey.append(ct.columns[column::sZtM][r]);
        columns.TableId.append(ct.columns[column::sRtM][r]);
        columns.ColumnId.append(ct.columns[column::sItM][r]);
        columns.ColumnCaption.append(ct.columns[column::sCtM][r]);
        // A width that does not read as a whole number becomes 0.
        columns.ColumnWidthPercent.append(frame::readWholeNumber(ct.columns[column::iWtM][r]).value_or(0));
        columns.ColumnKindCode.append(ct.columns[column::ICmm][r]);
        columns.ColumnNumberFormat.append(ct.columns[column::iNmM][r]);
        columns.ColumnMaxLength.append(ct.columns[column::kolSimvTM][r]);
        columns.ColumnListName.append(ct.columns[column::idCSTM][r]);
        // The column records carry no XML path; the empty entry keeps this list as long as the
        // others.
        columns.ColumnXmlPath.append(QString());
        columns.ColumnXmlMandatory.append(ct.columns[column::sXMLOTM][r]);
        // Kept beside the store under the same row numbers as its column table.
        sFCadNTM_.append(ct.columns[column::sFCadNTM][r]);
    }
    // The columns were picked under the first change, so their keys need the second one as well or
    // they would lose their section.
    if (!p_.rejim) {
        changeKeys(secondKeyChange);
        for (QString& k : columns.ColumnSectionKey)
            k = secondKeyChange(k);
    }

    definitions::FieldDefinitionTable t;
    t.SectionKey = std::move(f.c[field::sRM]);
    t.FieldId = std::move(f.c[field::sIM]);
    t.Caption = std::move(f.c[field::sCM]);
    t.Hint = std::move(f.c[field::shm]);
    t.FieldKind = std::move(f.c[field::sEM]);
    // All three sizes start equal; the user's saved heights are applied once the store has the
    // tables.
    t.FieldSizeCurrent = definitions::wholeNumbers(f.c[field::iHM]);
    t.FieldSizeDefault = t.FieldSizeCurrent;
    t.FieldLayoutSize = t.FieldSizeCurrent;
    // -1 stands until BuildTableFirstColumnRow finds the tables' first column rows.
    t.TableFirstColumnRow = QList<int>(t.FieldSizeCurrent.size(), -1);
    t.Highlight = std::move(f.c[field::iCcM]);
    t.ActionCode = std::move(f.c[field::redM]);
    t.XmlPath = std::move(f.c[field::sXMLM]);
    t.XmlMandatory = std::move(f.c[field::sXMLOM]);
    t.ShadeRecordColumns = std::move(f.c[field::iorM]);
    t.MaxLength = std::move(f.c[field::kolSimvM]);
    t.ListName = std::move(f.c[field::idCSM]);
    t.NumberFormat = std::move(f.c[field::sOkrM]);
    // Counted from t because f's list has been moved out. The five columns with no source here get
    // an empty string per row, so a field row is a valid index in them too.
    const int rows = int(t.FieldId.size());
    for (QStringList* empty : {&t.PassportPathV1, &t.PassportPathV2, &t.ActXmlPath, &t.ActXmlMandatory, &t.ExtractPath})
        *empty = QStringList(rows);
    // These columns have no place in the store; entry i still belongs to field row i there.
    VXMLM_ = std::move(f.c[field::VXMLM]);
    sFCadNM_ = std::move(f.c[field::sFCadNM]);
    sFiltrM_ = std::move(f.c[field::sFiltrM]);

    definitions::ClassifierDictionary lists;
    lists.ClassifierName = tables_.lists.columns[list::sIdSprM];
    lists.ClassifierCode = tables_.lists.columns[list::sKodXMLM];
    lists.ClassifierText = tables_.lists.columns[list::sTSprM];
    lists.ClassifierShowCode = tables_.lists.columns[list::sKTM];

    definitions::SectionSet sections;
    sections.SectionKeys = kinds.key;
    sections.SectionTitles = kinds.title;
    sections.SectionTabCaptions = kinds.tabCaption;
    sections.SectionRequired = kinds.mandatory;
    sections.SectionMultiCopy = kinds.severalCopies;
    sections.SectionHasRaster = QList<bool>(kinds.size(), false);
    sections.SectionHasDrawing = QList<bool>(kinds.size(), false);
    templateExemption_ = kinds.templateExemption;
    spare_ = kinds.spare;
    // The local tables are given up here, so whatever follows reads and changes the store.
    defs_->setActiveTables(std::move(t), std::move(columns), std::move(lists), std::move(sections));

    // The request of the newer schemas counts its copies itself.
    if (pickedKind_ == u"Requests_GZK_Realty" && defs_->SchemaVersionCode >= 3)
        if (const int r = defs_->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqКолМеж")); r >= 0)
            defs_->Highlight[r].clear();

    // The user's heights, the first column rows of the tables, the user's column widths.
    if (const std::optional<QStringList> lines = frame::SharedFileSystem().readTextLines(nestedGridSizeFilePath()))
        defs_->applyFieldSizeLines(*lines);
    // Needs the active tables in place.
    defs_->BuildTableFirstColumnRow(false);
    ЗагрузитьНастройкиТаблиц(*this);
    // The document follows the window's own rows from now on; the values come with the load.
    doc_->unload();
    return false;
}

} // namespace kvx::nested_editor
