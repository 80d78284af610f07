/*
 * Brings the values of an open project into the form of its new schema version, in place.
 * MigrateProjectVersion compares the source and target codes, runs the steps that fit the pair and
 * then checks list values against the target's lists. The steps share one ProjectFields, which
 * reaches the document's fields and grids and notes changes in a working protocol. Order matters:
 * some steps read or overwrite fields that others use, and the returned protocol is put together
 * last, once it is known which unplaced values a step carried.
 */
#include "project/migration.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/section_keys.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "project/migration_fields.h"
#include "project/migration_steps.h"
#include "project/project_fields.h"
#include "project/record_text.h"

#include <QRegularExpression>

namespace kvx::project {

using document::FlexGrid;
using platform::XmlNode;

namespace {

// The edition codes 2017 and 20173 are not in the family, so this is asked of a target, which is a
// schema version code.
bool isVersion06Family(int v)
{
    return v == 6 || v == 63;
}
// Version 02 is outside; a step that suits it too must name it in its own condition.
bool isVersion03Family(int v)
{
    return v == 3 || v == 33;
}

// The first attached-file element of every documents row gets the name the target reads:
// `AppliedFile` in versions 06 and 63, `AppliedFilePDF` in the others. The element keeps its
// attributes and children.
void renameAppliedFiles(ProjectFields& f, int target)
{
    const QString table = QStringLiteral("ИДДокументы");
    FlexGrid* g = f.grid(table);
    // The record sits in the last column. With fewer than two columns that would be column 0,
    // which the steps here do not treat as a data column.
    if (!g || g->cols() < 2)
        return;
    // The target alone sets the direction. A record that already uses the target's name has no
    // element of the old one and stays untouched, so the step can run whatever the source was.
    const bool to06 = isVersion06Family(target);
    const QString oldName = to06 ? QStringLiteral("AppliedFilePDF") : QStringLiteral("AppliedFile");
    const QString newName = to06 ? QStringLiteral("AppliedFile") : QStringLiteral("AppliedFilePDF");
    const int last = g->cols() - 1;
    for (int r = 1; r < g->rows(); ++r) {
        const QString text = frame::CleanCellText(g->textMatrix(r, last), true);
        if (text.isEmpty())
            continue;
        Fragment fragment = Fragment::parse(text, true);
        if (!fragment.usable())
            continue;
        XmlNode element = fragment.first(oldName);
        if (element.isNull())
            continue;
        // The prefix survives the renaming: with a prefix `a`, `a:AppliedFilePDF` becomes
        // `a:AppliedFile`.
        element.rename(sameKindName(element, newName));
        f.writeCell(table, 1, r, last, fragment.text(true));
    }
}

// The organisations of a customer record of the 2017 edition take the element names of
// version 06: DateReg, RN and Mail become RegDate, RegNumber and Email.
void renameCustomerElements(ProjectFields& f)
{
    const QString field = QStringLiteral("ТЛЗаказчикXML");
    const QString text = f.raw(field);
    if (text.isEmpty())
        return;
    Fragment fragment = Fragment::parse(text, true);
    if (!fragment.usable())
        return;
    for (XmlNode org : fragment.all(QStringLiteral("Organization"))) {
        if (XmlNode dateReg = childElement(org, QStringLiteral("DateReg"))) {
            const QString name = sameKindName(dateReg, QStringLiteral("RegDate"));
            const QString value = dateReg.text();
            // RegDate goes in front of Mail, or of Location when there is no Mail, or else to the
            // end. Mail must still be there under its old name, so this block has to come before
            // the one that replaces it.
            XmlNode before = childElement(org, QStringLiteral("Mail"));
            if (before.isNull())
                before = childElement(org, QStringLiteral("Location"));
            if (before)
                before.insertElementBefore(name, value);
            else
                org.appendElement(name, value);
            dateReg.remove();
        }
        if (XmlNode rn = childElement(org, QStringLiteral("RN"))) {
            // The old element marks the place, so the new one goes in before the old one is
            // removed.
            rn.insertElementBefore(sameKindName(rn, QStringLiteral("RegNumber")), rn.text());
            rn.remove();
        }
        if (XmlNode mail = childElement(org, QStringLiteral("Mail"))) {
            // Email goes to the end of the organisation, not to Mail's place. As with the other
            // two elements, the text is taken over but not the attributes.
            org.appendElement(sameKindName(mail, QStringLiteral("Email")), mail.text());
            mail.remove();
        }
    }
    f.write(field, 1, fragment.text(true));
}

// The permitted uses of the 2017 edition, one per line of a text, become rows of the table.
void permittedUsesIntoTable(ProjectFields& f)
{
    const QString table = QStringLiteral("ХВидИсполТабл");
    const int col = f.column(table, QStringLiteral("ХВидИспользованияТ"));
    for (int c : f.presentCopies(document::sections::Characteristics)) {
        const QString text = f.clean(QStringLiteral("ХВидИспол"), c);
        FlexGrid* g = f.grid(table, c);
        // The column number is looked up once, before the loop, so it is checked against each
        // copy's own grid. A copy with an empty text leaves its table as it is.
        if (text.isEmpty() || !g || col < 1 || col >= g->cols())
            continue;
        // CR LF comes first in the pattern so that the pair counts as one break, not as two with
        // an empty line between them.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        for (const QString& line : text.split(lineBreak)) {
            // An empty last row is filled before a new one is added: the lines "A" and "B" in a
            // table with one empty data row give rows 1 and 2. Rows already filled stay in front.
            if (!document::IsGridRowEmpty(*g, g->rows() - 1))
                g->setRows(g->rows() + 1);
            f.writeCell(table, c, g->rows() - 1, col, line);
        }
    }
}

// Pointers to string literals, so that a table can be written in place in the call.
struct Replacement {
    const char16_t* from;
    const char16_t* to;
};

// Compares whole values exactly, so a text with other letter case or extra blanks, or one outside
// the table, stays as it is. The first matching entry wins.
void recodePlanKinds(ProjectFields& f, std::initializer_list<Replacement> table)
{
    const QString field = QStringLiteral("ВидПлана");
    for (int c : f.presentCopies(document::sections::Plan)) {
        const QString value = f.raw(field, c);
        for (const Replacement& r : table)
            if (value == QString::fromUtf16(r.from)) {
                f.write(field, c, QString::fromUtf16(r.to));
                break;
            }
    }
}

// "-" stands for no number in the fields of version 03.
QString numberOrEmpty(const QString& text)
{
    // The whole text is compared, so a dash inside a longer number is kept.
    return text == u"-" ? QString() : text;
}

// The two number fields of the earlier form become one number with its type beside it. The room
// field is asked first: with "-" there and a number N in ХКадНомерЗУ, ХКадНомер becomes N and the
// type is the one for a building. The declaration's texts are cut down to the bare words.
void characteristicsTo06(ProjectFields& f)
{
    for (int c : f.presentCopies(document::sections::Characteristics)) {
        f.write(QStringLiteral("ХВидОбъекта"), c, QStringLiteral("Помещение"));
        QString number = numberOrEmpty(f.raw(QStringLiteral("ХКадКомната"), c));
        if (!number.isEmpty()) {
            f.write(QStringLiteral("ХКадНомерТип"), c, QStringLiteral("квартиры, в которой расположена комната"));
        } else {
            number = numberOrEmpty(f.raw(QStringLiteral("ХКадНомерЗУ"), c));
            if (!number.isEmpty())
                f.write(QStringLiteral("ХКадНомерТип"), c, QStringLiteral("здания (сооружения)"));
        }
        // With neither number given, ХКадНомер and ХКадНомерТип keep what they hold.
        if (!number.isEmpty())
            f.write(QStringLiteral("ХКадНомер"), c, number);
    }
    for (int c : f.presentCopies(document::sections::Declaration)) {
        f.write(QStringLiteral("ДВид"), c, QStringLiteral("Помещение"));
        const QString purpose = f.raw(QStringLiteral("ДНазначПом"), c).toLower();
        // Tested first because "нежилое" contains "жилое": "206001000000 - Нежилое помещение"
        // would otherwise come out as "жилое". A text with neither word stays unchanged.
        if (purpose.contains(QStringLiteral("нежилое")))
            f.write(QStringLiteral("ДНазначПом"), c, QStringLiteral("нежилое"));
        else if (purpose.contains(QStringLiteral("жилое")))
            f.write(QStringLiteral("ДНазначПом"), c, QStringLiteral("жилое"));
        const QString kind = f.raw(QStringLiteral("ДВидПом"), c).toLower();
        if (kind.contains(QStringLiteral("квартира")))
            f.write(QStringLiteral("ДВидПом"), c, QStringLiteral("квартира"));
        else if (kind.contains(QStringLiteral("комната")))
            f.write(QStringLiteral("ДВидПом"), c, QStringLiteral("комната"));
    }
}

// A value of the file that the target has no field for: the reader handed it in unplaced.
QString unplacedText(const QList<UnplacedValue>& unplaced, const QString& fieldId, int copy)
{
    // Row 0 marks a plain field, so table cells are passed over. The first match for the copy
    // counts; a null string means there was none.
    for (const UnplacedValue& v : unplaced)
        if (v.gridRow == 0 && v.copy == copy && v.fieldId == fieldId)
            return v.value;
    return {};
}

// Version 02 keeps the enclosing object's number in the same two fields as version 03 and has
// no field for its kind, which the reader then hands in unplaced.
void characteristicsTo03(ProjectFields& f, const QList<UnplacedValue>& unplaced)
{
    const QString typeField = QStringLiteral("ХКадНомерТип");
    for (int c : f.presentCopies(document::sections::Characteristics)) {
        // A negative code stands for a field the current definitions lack, as in version 02; the
        // type is then sought among the unplaced values.
        const QString type = f.code(typeField, c) >= 0 ? f.raw(typeField, c) : unplacedText(unplaced, typeField, c);
        // Any other type, an empty one included, sends the number to the room field.
        const bool building = type == u"здания (сооружения)";
        f.copyField(QStringLiteral("ХКадНомер"),
                    building ? QStringLiteral("ХКадНомерЗУ") : QStringLiteral("ХКадКомната"), c);
    }
    for (int c : f.presentCopies(document::sections::Declaration)) {
        const QString purpose = f.raw(QStringLiteral("ДНазначПом"), c).toLower();
        // The longer word has to be tested first here too. The target's texts carry their code:
        // "жилое" becomes "206002000000 - Жилое помещение".
        if (purpose.contains(QStringLiteral("нежилое")))
            f.write(QStringLiteral("ДНазначПом"), c, QStringLiteral("206001000000 - Нежилое помещение"));
        else if (purpose.contains(QStringLiteral("жилое")))
            f.write(QStringLiteral("ДНазначПом"), c, QStringLiteral("206002000000 - Жилое помещение"));
        const QString kind = f.raw(QStringLiteral("ДВидПом"), c).toLower();
        if (kind.contains(QStringLiteral("квартира")))
            f.write(QStringLiteral("ДВидПом"), c, QStringLiteral("205001000000 - Квартира"));
        else if (kind.contains(QStringLiteral("комната")))
            f.write(QStringLiteral("ДВидПом"), c, QStringLiteral("205002000000 - Комната"));
    }
}

// The engineer's number: in version 03 `КИДокФЮ` is the qualification certificate's number,
// in version 06 the number of registration in the state register, which keeps the certificate
// of the earlier versions in `КИАттестат`.
void engineerNumbersTo03(ProjectFields& f)
{
    const QString field = QStringLiteral("КИДокФЮ");
    const QString registration = f.raw(field);
    const QString certificate = f.raw(QStringLiteral("КИАттестат"));
    // The certificate replaces the registration number below, so a number that differs from it
    // would be lost and is noted. With registration "111" and certificate "222" the note names 111
    // and the field ends as 222; when both are "111" nothing is lost.
    if (!frame::trimSpaces(registration).isEmpty() && registration != certificate)
        f.noteNotCarried(field, 1, registration,
                         QStringLiteral("в версии ") + u'"' + schemaVersionLabel(f.defs().SchemaVersionCode)
                             + QStringLiteral("\" нет поля для номера регистрации в государственном реестре лиц, "
                                              "осуществляющих кадастровую деятельность"));
    f.write(field, 1, certificate);
}

void engineerNumbersTo06(ProjectFields& f)
{
    const QString field = QStringLiteral("КИДокФЮ");
    // Copy first, then clear: the other way round the certificate number would be gone. The field
    // is emptied because in version 06 the old number would read as a registration number.
    f.copyField(field, QStringLiteral("КИАттестат"));
    f.write(field, 1, QString());
}

// A list value of the source version that the target's list of the same field or column does
// not hold stays as text, and the protocol says so. The values that the source's list does not
// hold either were typed so.
void reportValuesOutsideTheLists(ProjectFields& f, int source)
{
    const definitions::DefinitionStore& d = f.defs();
    // The editions are looked up under a schema version code: 2017 as 6 and 20173 as 63. When that
    // generation is the active one, both sides use the same lists and there is nothing to compare.
    const int generation = definitions::generationFor(source == 2017 ? 6 : source == 20173 ? 63 : source);
    if (generation == d.activeGeneration())
        return;
    const definitions::FieldDefinitionTable& from = d.fieldGeneration(generation);
    const definitions::TableColumnTable& fromColumns = d.columnGeneration(generation);
    const QString target = QStringLiteral("в версии \"") + schemaVersionLabel(d.SchemaVersionCode)
                           + QStringLiteral("\" такого значения нет в списке");
    // True when the value is in the source's list but not in the target's. Blank values and
    // targets without a list are passed over.
    const auto outside = [&d](const QString& value, const QString& sourceList, const QString& targetList) {
        return !targetList.isEmpty() && !frame::trimSpaces(value).isEmpty()
               && !d.НайтиВКлассификаторе(value, sourceList, false).isEmpty()
               && d.НайтиВКлассификаторе(value, targetList, false).isEmpty();
    };
    for (int row = 0; row < d.fieldRowCount(); ++row) {
        const QString& id = d.FieldId[row];
        if (id.isEmpty())
            continue;
        // Rows are matched by identifier, since `row` counts in the active definitions and `old`
        // in the source's. A field new in the target has no earlier list to compare with.
        const qsizetype old = from.FieldId.indexOf(id);
        if (old < 0)
            continue;
        const QString& sectionKey = d.SectionKey[row];
        if (d.FieldKind[row] == document::kinds::Combo && from.FieldKind.value(old) == document::kinds::Combo) {
            for (int c : f.presentCopies(sectionKey)) {
                const QString value = f.raw(id, c);
                if (outside(value, from.ListName.value(old), d.ListName[row]))
                    f.noteNotConverted(id, c, 0, 0, value, target);
            }
        } else if (d.FieldKind[row] == document::kinds::Table) {
            // A table's columns lie in consecutive rows from its first one, and the run ends where
            // the table identifier changes. Without a first row the index is -1 and the loop is
            // not entered.
            for (int j = d.TableFirstColumnRow.value(row, -1); j >= 0 && j < d.columnRowCount() && d.TableId[j] == id;
                 ++j) {
                if (frame::LeadingNumber(d.ColumnKindCode[j]) != 10 || d.ColumnListName[j].isEmpty())
                    continue;
                QString sourceList;
                // The column is matched by table and column identifier; without a match the
                // source's list name stays empty.
                for (int k = 0; k < fromColumns.rowCount(); ++k)
                    if (fromColumns.TableId[k] == id && fromColumns.ColumnId[k] == d.ColumnId[j])
                        sourceList = fromColumns.ColumnListName[k];
                const int col = f.column(id, d.ColumnId[j]);
                for (int c : f.presentCopies(sectionKey)) {
                    const document::FlexGrid* g = f.grid(id, c);
                    // Data rows start at 1. The condition also passes over a copy that has no grid
                    // or whose grid lacks the column.
                    for (int r = 1; g && col > 0 && col < g->cols() && r < g->rows(); ++r)
                        if (outside(g->textMatrix(r, col), sourceList, d.ColumnListName[j]))
                            f.noteNotConverted(id, c, r, col, g->textMatrix(r, col), target);
                }
            }
        }
    }
}

} // namespace

MigrationProtocol MigrateProjectVersion(document::Document& doc, int source, const QList<UnplacedValue>& unplaced)
{
    const int target = doc.definitions().SchemaVersionCode;
    // Collects the steps' changes apart from the returned protocol, in which the unplaced values
    // must come first.
    MigrationProtocol changes(source, target);
    ProjectFields f(doc, &changes);
    QList<const UnplacedValue*> carried; // values the reader could not place that a step took

    // The floating cell editors live on the pages, which are built anew after a migration;
    // the document itself holds none to hide.
    renameAppliedFiles(f, target);
    if ((source == 2017 && target == 6) || (source == 20173 && target == 63))
        renameCustomerElements(f);
    // Done for 2017 to 06 only, not for 20173 to 63, and separately for each present copy of the
    // section.
    if (source == 2017 && target == 6) {
        for (int c : f.presentCopies(document::sections::Location))
            f.copyField(QStringLiteral("ХМестополХАр"), QStringLiteral("МОбХарак"), c);
    }
    if ((source == 2017 && target == 6) || (source == 20173 && target == 63))
        permittedUsesIntoTable(f);
    if (isVersion03Family(source) && isVersion06Family(target))
        recodePlanKinds(f, {{u"План здания", u"План объекта недвижимости"},
                            {u"План сооружения", u"План объекта недвижимости"},
                            {u"План части здания", u"План части объекта недвижимости"},
                            {u"План части сооружения", u"План части объекта недвижимости"}});
    // Besides 6 and 63 this lets in 2017 and 20173; 33 is above 6 as well, hence the exception.
    // The way back is not exact: "План сооружения" taken to version 06 becomes "План объекта
    // недвижимости" and returns as "План здания".
    if (source >= 6 && source != 33 && isVersion03Family(target))
        recodePlanKinds(f, {{u"План объекта недвижимости", u"План здания"},
                            {u"План части объекта недвижимости", u"План части здания"}});
    // Version 02 holds these fields as version 03 does, with the same lists.
    if ((source == 3 || source == 2) && target == 6)
        characteristicsTo06(f);
    // Must precede MigrateToVersion02, which overwrites ХКадНомер of copy 1 with the title page's
    // number; the enclosing object's number has to be moved out before that.
    if (source == 6 && (target == 3 || target == 2))
        characteristicsTo03(f, unplaced);
    if (source == 6 && target == 3)
        engineerNumbersTo03(f);
    if (source == 3 && target == 6)
        engineerNumbersTo06(f);
    if (source == 2 && isVersion03Family(target))
        MigrateFromVersion02(f);
    if (source != 2 && target == 2)
        carried = MigrateToVersion02(f, source, unplaced);
    // Comes after the steps so that it judges the final values, not those still to be recoded.
    reportValuesOutsideTheLists(f, source);
    // Follows the steps because permittedUsesIntoTable may have added rows.
    document::RenumberAllGrids(doc);
    MigrationProtocol protocol(source, target);
    // Taken by reference: the address is compared with the pointers a step returned into this same
    // list, so a copy in the loop would list carried values as lost.
    for (const UnplacedValue& v : unplaced)
        if (!carried.contains(&v))
            protocol.addUnplaced(v);
    for (const MigrationEntry& e : changes.entries())
        protocol.add(e);
    return protocol;
}

MigrationProtocol MigrateProjectVersion(qint16& sourceVersion, const QList<UnplacedValue>& unplaced)
{
    // The document as first argument picks the other overload. The largest source code, 20173,
    // still fits in a qint16.
    MigrationProtocol protocol = MigrateProjectVersion(document::document(), sourceVersion, unplaced);
    protocol.write(migrationProtocolPath());
    return protocol;
}

} // namespace kvx::project
