/*
 * Turns the stored text of a nested record, or the settings store in settings mode, into the
 * values of the window's controls. LoadRecord leads: it builds the controls, copies the printed
 * fields from the parent, fetches and parses the text, and lets fillSingleFields hand each field
 * row to fillFromRecord or fillFromSettings. The document's loading flag stays up during the fill
 * and is put back at the end. A parent text that does not parse is kept in DamagedRecordText, by
 * which the save knows to ask before replacing it.
 */
#include "nested-editor/records/record_load.h"

#include "document/busy_flag.h"
#include "document/column_widths.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "frame/numbers.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_settings.h"
#include "nested-editor/records/record_tables_fill.h"
#include "nested-editor/records/statement_prefill.h"
#include "platform/prompts.h"
#include "project/record_text.h"
#include "xmldoc/xml_nodes.h"

#include <QDate>

namespace kvx::nested_editor::records {

using platform::XmlNode;
namespace kinds = document::kinds;

namespace {

// Must stay the same text as PrintedFieldPrefix in record_build.h, by which the save finds these
// fields again.
const QString PrintedPrefix = QStringLiteral("NotXML_");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The value as a text box of the field holds it: cut to the field's maximum length when it
// has one (a record text is never cut: it would no longer parse).
QString fitted(const NestedRecord& record, int row, const QString& value)
{
    // Zero means no limit. With a maximum of 3, "12345" becomes "123".
    const int max = int(frame::LeadingNumber(record.kolSimvM().value(row)));
    return max > 0 && value.size() > max ? value.left(max) : value;
}

// A coded field shows the classifier text of its code; display fields and plain fields the
// value as it stands.
QString displayValue(const NestedRecord& record, int row, const QString& value)
{
    const QString& list = record.idCSM().value(row);
    // Only a field with a real classifier list is looked up; a field marked "1" in redM, one
    // without a list, and lists naming "dVibrat" or printed fields give the value back unchanged.
    if (record.redM().value(row) == u"1" || list.isEmpty() || list.contains(QLatin1String("dVibrat"))
        || list.contains(PrintedPrefix))
        return value;
    return editing::FindInClassifierText(record, value, list);
}

void setChecked(const document::ElementHandle& box, const QString& text)
{
    box.setChecked(frame::TextToBool(text));
}

// The printed-document fields take the parent's field, the same row's cells or the copied
// entry's text.
void fillPrintedFields(NestedRecord& record)
{
    const NestedEditorParameters& p = record.parameters();
    document::Document* parent = record.parentDocument();
    // A rowMain of -1 means the record was opened from a single field of the parent; otherwise it
    // belongs to a table row and the parent grid is needed.
    if (!parent || !(record.ParentGrid || p.rowMain == -1))
        return;
    const QStringList& ids = record.sIM();
    for (int i = 0; i < ids.size(); ++i) {
        if (!ids[i].startsWith(PrintedPrefix))
            continue;
        int x = -1;
        if (p.rowMain == -1) {
            x = p.kMain;
        } else {
            const int code = parent->ЭлементНомер(record.ParentGrid);
            // The parent does not know the grid, so no column can be looked up.
            if (code < 0)
                continue;
            const definitions::DefinitionStore& pd = parent->definitions();
            // The rest of the id after the prefix names the column: "NotXML_Name" takes the cell
            // of column "Name" in the parent's table.
            x = pd.НомерГрафы(pd.FieldId.value(document::fieldRowOf(code)), ids[i].mid(PrintedPrefix.size()));
        }
        // x is the display field's code or a column number; without a positive one the control
        // keeps what it holds.
        if (x <= 0)
            continue;
        QString value;
        // For a copied entry its text comes first, whichever way the record was opened.
        if (p.itsCopy)
            value = p.copyText;
        else if (p.rowMain == -1)
            value = parent->Элемент(p.kMain, 0).text();
        else
            value = record.ParentGrid->textMatrix(p.rowMain, x);
        record.Элемент(i, 0).setText(value);
    }
}

// The defaults of an empty text; true when the declarant was taken from the settings (the text
// then holds it).
bool applyEmptyDefaults(NestedRecord& record, const QString& kind, QString& text)
{
    if (kind == u"Declarant") {
        // A negative row means the definitions have no such field, and the default is left out.
        if (const int f = record.НомерЗакладки(QStringLiteral("Declarant/GKN1:IncomingDate")); f >= 0)
            record.Элемент(f, 0).setText(today());
    } else if (kind == u"Requests_GZK_Realty" && record.definitions().SchemaVersionCode > 2) {
        if (const int f = record.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqКолМеж")); f >= 0)
            record.Элемент(f, 0).setText(QStringLiteral("1"));
    }
    if (kind == u"Flat" || kind == u"StatementGKN")
        FillStatementFromPlan(record, NestedRecord::programDocument());
    if (record.settingsMode() || kind != u"Declarant")
        return false;
    // The text is handed back through the parameter, and LoadRecord parses it as if the parent had
    // stored it.
    text = frame::programSetting(frame::DefaultDeclarantXmlKey);
    if (text.isEmpty()) {
        record.declarantKind = 0;
        return false;
    }
    return true;
}

// Whether a copied record holds the map-plan or boundary parts that may stand at another depth.
bool holdsMovedParts(const XmlNode& root)
{
    return !root.firstElementNamed(QStringLiteral("MapPlan")).isNull()
           || !root.firstElementNamed(QStringLiteral("BoundToGKN")).isNull();
}

// Puts one field's value from the parsed record into its control of the first copy. movedParts
// caches the answer of holdsMovedParts over the whole walk, so the tree is searched for it once at
// most: -1 not asked yet, 0 no, 1 yes.
void fillFromRecord(NestedRecord& record, int i, const XmlNode& root, int& movedParts)
{
    const QString& id = record.sIM()[i];
    const QString path = fieldLookupPath(id);
    QString elementPath = path;
    QString attribute;
    // The slash before "@" is cut off too: "A/B/@C" gives the element path "A/B" and the attribute
    // "C". The max keeps a path that starts with "@" from asking for a negative length.
    if (const qsizetype at = path.indexOf(u'@'); at >= 0) {
        elementPath = path.left(std::max<qsizetype>(at - 1, 0));
        attribute = path.mid(at + 1);
    }
    XmlNode node = xmldoc::FindElementByPath(root, elementPath, 0);
    // Only a copied record gets a second search, by the last step of the path alone: for "X/Y/Z"
    // the first element named "Z" at whatever depth. It is limited to records or paths with the
    // map-plan or boundary parts, since elsewhere a bare name could hit the wrong element.
    if (node.isNull() && record.parameters().itsCopy && elementPath.contains(u'/')) {
        if (movedParts < 0)
            movedParts = holdsMovedParts(root) ? 1 : 0;
        if (movedParts == 1 || path.contains(QLatin1String("/MapPlan/"))
            || path.contains(QLatin1String("/BoundToGKN/")))
            node = root.firstElementNamed(elementPath.section(u'/', -1));
    }
    // A field with no element in the record keeps the state its control was built with.
    if (node.isNull())
        return;
    const QString& kind = record.sEM()[i];
    if (kind == kinds::Table) {
        FillTableField(record, i, node, root);
        return;
    }
    // The optional tells a missing attribute from an empty one: a check box keeps its state when
    // the attribute is missing, but is set from an empty text.
    std::optional<QString> source;
    if (attribute.isEmpty())
        source = node.text();
    else
        source = node.attribute(attribute);
    const document::ElementHandle control = record.Элемент(i, 0);
    if (kind == kinds::TextDate) {
        control.setText(source && !source->isEmpty() ? fitted(record, i, shownDate(*source)) : QString());
    } else if (kind == kinds::Date) {
        // A date control without a stored value shows today, whereas the text date above is left
        // empty.
        control.setText(source && !source->isEmpty() ? shownDate(*source) : today());
    } else if (kind == kinds::CheckYes || kind == kinds::CheckNo) {
        if (source)
            setChecked(control, *source);
    } else if (kind == kinds::Record) {
        control.setText(project::storedElementText(node));
    } else if (kind == kinds::Password) {
        // no record kind holds one
    } else {
        // The cut comes after the classifier lookup, so the limit applies to the text shown and
        // not to the code.
        control.setText(source ? fitted(record, i, displayValue(record, i, *source)) : QString());
    }
}

void fillFromSettings(NestedRecord& record, int i)
{
    const QString& id = record.sIM()[i];
    const QString& kind = record.sEM()[i];
    const document::ElementHandle control = record.Элемент(i, 0);
    if (kind == kinds::Table)
        return;
    // A password opens empty: it is never read back, and an empty field keeps it. Reading it
    // seals a mail password written by hand.
    if (kind == kinds::Password) {
        storedPassword(id);
        return;
    }
    if (kind == kinds::TextDate) {
        const QString v = storedSetting(id);
        control.setText(v.isEmpty() ? QString() : shownDate(v));
    } else if (kind == kinds::Date) {
        // A date that was never stored opens as today.
        control.setText(shownDate(storedSetting(id, today())));
    } else if (kind == kinds::CheckYes || kind == kinds::CheckNo) {
        // Without a stored value the kind decides: CheckYes opens checked, CheckNo unchecked. A
        // stored text that is not a whole number leaves the box as built; any number but 0 checks
        // it.
        bool number = false;
        const int v =
            storedSetting(id, kind == kinds::CheckYes ? QStringLiteral("1") : QStringLiteral("0")).toInt(&number);
        if (number)
            control.setChecked(v != 0);
    } else if (kind == kinds::Record) {
        control.setText(storedSetting(id));
    } else if (isBuiltInAddress(id)) {
        control.setText(BuiltInSetting(id));
    } else {
        control.setText(fitted(record, i, displayValue(record, i, storedSetting(id))));
    }
}

} // namespace

QString shownDate(const QString& text)
{
    // The text is normalised first and then parsed strictly: "2024-03-05" is shown as
    // "05.03.2024", while "2024-02-30" is no valid date and the original text comes back.
    const QString iso = frame::NormalizeDate(text);
    const QDate d = QDate::fromString(iso, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

void returnColumnWidths(NestedRecord& record)
{
    if (!document::keepsColumnWidths(NestedRecord::programDocument())) {
        bool reset = true;
        record.ApplyColumnWidths(-1, reset, false);
    }
}

QString fieldLookupPath(const QString& fieldId)
{
    QString path = fieldId;
    // For example, "InputData/Documents/A/B&C/D" becomes "A/B": the prefix goes, then everything
    // from the first "&".
    path.remove(QStringLiteral("Input_Data/Documents/"));
    path.remove(QStringLiteral("InputData/Documents/"));
    if (const qsizetype amp = path.indexOf(u'&'); amp >= 0)
        path.truncate(amp);
    return path;
}

int declarantKindOf(const XmlNode& root, bool declarant03)
{
    // No record counts as a person, the same answer as for a record without a known child.
    if (root.isNull())
        return 0;
    const QList<XmlNode> children = root.childElements();
    // Only direct children are compared, by full name with the prefix, so the same name deeper in
    // the record does not count.
    const auto has = [&](QStringView name) {
        return std::any_of(children.begin(), children.end(), [&](const XmlNode& c) { return c.name() == name; });
    };
    if (declarant03) {
        if (has(u"GKN1:Organization"))
            return 1;
        if (has(u"GKN1:Governance"))
            return 2;
        if (has(u"GKN1:ForeignOrganization"))
            return 3;
        return 0;
    }
    // A person wins when both elements are present.
    if (has(u"Person"))
        return 0;
    return has(u"Organization") ? 1 : 0;
}

QString parentRecordText(const NestedRecord& record)
{
    const NestedEditorParameters& p = record.parameters();
    // A copy carries its own XML, so the parent is not asked.
    if (p.itsCopy)
        return p.copyXml;
    document::Document* parent = record.parentDocument();
    if (!parent)
        return {};
    // qMain is the field with the record's text; kMain, used for the printed fields, is the one
    // that displays it.
    if (p.rowMain == -1)
        return parent->Элемент(p.qMain, 0).text();
    const document::FlexGrid* grid = record.ParentGrid;
    // The last column of a parent row holds the record text; without a grid or columns the record
    // counts as empty.
    return grid && grid->cols() > 0 ? grid->textMatrix(p.rowMain, grid->cols() - 1) : QString();
}

void fillSingleFields(NestedRecord& record, const XmlNode& root)
{
    // A null root is the sign for settings mode, so the root of a failed parse must not be passed
    // here.
    const bool fromSettings = root.isNull();
    int movedParts = -1;
    const QStringList& ids = record.sIM();
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i].isEmpty())
            continue;
        if (fromSettings)
            fillFromSettings(record, i);
        else
            fillFromRecord(record, i, root, movedParts);
    }
}

void LoadRecord(NestedRecord& record)
{
    record.view().showStatus(QStringLiteral("Открытие"));
    const document::BusyScope busy;
    document::Document& doc = record.document();
    const bool wasLoading = doc.loading();
    doc.setLoading(true);
    // Cleared first, or a damaged text from an earlier load would make the next save ask about it.
    record.DamagedRecordText.clear();

    // The controls have to exist before values are written into them.
    record.ResetControls();
    record.FillSectionGrid(false, 0);
    const bool settingsMode = record.settingsMode();
    const QString kind = record.kindKeys().value(0);
    const bool copied = !settingsMode && record.parameters().itsCopy;

    QString text;
    QString raw;
    if (!settingsMode) {
        // Done before the text is read, so the printed fields are filled even when the record is
        // empty or damaged.
        fillPrintedFields(record);
        text = parentRecordText(record);
        raw = text;
        if (copied)
            text = project::withoutShortDeclarations(text);
    }
    bool declarantFromSettings = false;
    // Defaults apply only to an empty text; a declarant taken from the settings then goes through
    // the same parse below.
    if (text.isEmpty())
        declarantFromSettings = applyEmptyDefaults(record, kind, text);

    bool damaged = false;
    if (settingsMode) {
        fillSingleFields(record, {});
    } else if (!text.isEmpty()) {
        const project::Fragment fragment = project::Fragment::parseRecord(text, kind);
        if (!fragment.usable()) {
            damaged = true;
            // The parent keeps its text: the save asks before it replaces it.
            if (!declarantFromSettings && !copied)
                record.DamagedRecordText = raw;
            platform::prompts().warning(QString::fromUtf16(DamagedRecordMessage));
            record.view().showStatus(QStringLiteral("При открытии возникли ошибки."));
        } else {
            // The stored names of the children decide the kind here, replacing the value the
            // record held so far.
            if (kind == u"Declarant")
                record.declarantKind = declarantKindOf(fragment.root(), record.IsDeclarant03);
            fillSingleFields(record, fragment.root());
        }
    }

    record.FormatAllGrids();
    returnColumnWidths(record);
    // A default declarant or a copied entry is not stored in the parent yet, so the record opens
    // as changed and closing it will ask. A record read from its parent opens unchanged.
    record.setNoSaveM(declarantFromSettings || copied);
    doc.setLoading(wasLoading);
    ЗаголовокОкна(record);
    // After a damaged text the error status set above stays visible.
    if (!damaged)
        record.view().showStatus(QStringLiteral("Открыто."));
}

} // namespace kvx::nested_editor::records
