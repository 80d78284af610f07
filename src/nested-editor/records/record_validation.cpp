/*
 * Checks one copy of a record's field and writes what it finds to the protocol; nothing is
 * returned to the caller. ValidateRecord hands the code to validate, which splits it into row and
 * copy, gathers what the checks need in a ValidatedField and sends tables to validateTable and
 * other fields through a fixed chain of checks. The checks share the record's mandatory marks: a
 * choice or a quantity in one field can mark another, and the mark counts only when that other
 * field is validated afterwards. The order in which the caller validates the fields is therefore
 * part of the rules.
 */
#include "nested-editor/records/record_validation.h"

#include "definitions/attachment_types.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/grid_emptiness.h"
#include "frame/cadastral_number.h"
#include "frame/numbers.h"
#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_kinds.h"
#include "nested-editor/records/record_settings.h"
#include "project/record_text.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace kvx::nested_editor::records {

namespace kinds = document::kinds;

namespace {
// Kept apart from the other sources of the library, which are compiled in one unit with it.
namespace checks {

using Slots = std::initializer_list<std::pair<QStringView, QString>>;

// A message with its "{name}" places filled.
QString filledMessage(const char16_t* text, Slots values)
{
    QString m = QString::fromUtf16(text);
    // Each name is replaced wherever it stands, and a name the text does not contain changes
    // nothing. One set of values can therefore serve messages with different places.
    for (const auto& [name, value] : values)
        m.replace(name.toString(), value);
    return m;
}

void writeValidationFinding(const QString& message, int severity)
{
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    // Errors and warnings share this call and differ in severity alone, so a change to the other
    // arguments affects both.
    frame::WriteProtocol(false, message, frame::ProtocolFreeMessage, severity, false, QString(), false, true, false, -1,
                         kind);
}
void validationError(const QString& message)
{
    writeValidationFinding(message, frame::ProtocolError);
}
void validationWarning(const QString& message)
{
    writeValidationFinding(message, frame::ProtocolWarning);
}

// What one call knows of its field copy.
struct ValidatedField {
    NestedRecord& record;
    // Row and copy in one number, row + 1000 * copy with copies counted from 0: 2015 is row 15 in
    // the third copy of its tab.
    int code;
    int row;
    QString id;
    QString caption;
    QString kind;
    QString list;
    QString tab;
    // Filled in after construction and left empty for tables, which are read cell by cell.
    QString value;

    QString message(const char16_t* text, const QString& n = {}) const
    {
        return filledMessage(text, {{u"{caption}", caption}, {u"{tab}", tab}, {u"{N}", n}});
    }
};

// Reads the mark at the moment of the check, so marks set while earlier fields were validated
// count as well as those the record came with.
bool markedMandatory(const NestedRecord& record, int row)
{
    return record.sXMLOM().value(row).trimmed() == u"1";
}

// The mark belongs to the row of the field table and so holds for each copy of the tab. Nothing
// here takes it back. An id the record does not have is passed over.
void setMandatory(NestedRecord& record, const QString& id)
{
    const int row = record.НомерЗакладки(id);
    if (row >= 0 && row < record.sXMLOM().size())
        record.sXMLOM()[row] = QStringLiteral("1");
}

// A partner field: another field of the record, read in the first copy of its tab. Absent
// fields are not partners: the steps that would read them pass.
struct PartnerField {
    bool present = false;
    int row = -1;
    QString text; // the control's text as it stands
    QString caption;
    bool ticked = false;
    bool enabled = true;
};

PartnerField partnerField(NestedRecord& record, const QString& id)
{
    PartnerField p;
    p.row = record.НомерЗакладки(id);
    // The defaults describe an absent field: not present, no text, not ticked. Callers that would
    // take an empty text for an unfilled field have to look at present first.
    if (p.row < 0)
        return p;
    p.present = true;
    // A bare row is also the code of the first copy, 1000 * 0 + row, which is why no copy is added
    // here.
    const document::ElementHandle h = record.Элемент(p.row);
    p.text = h.text();
    p.ticked = h.checked();
    p.caption = record.sCM().value(p.row);
    p.enabled = record.controlState(p.row, 0).enabled;
    return p;
}

QString cleanedDashEmpty(const QString& text)
{
    return frame::CleanCellText(text, true);
}

// The value as the checks read it: files, record texts and listed values as typed, the others
// cleaned; a lone "-" is empty.
QString fieldValue(NestedRecord& record, int code, int row)
{
    const QString& kind = record.sEM().value(row);
    QString text = record.Элемент(code).text();
    if (kind != kinds::Browse && kind != kinds::Record && record.idCSM().value(row).isEmpty())
        text = frame::CleanCellText(text, false);
    // Done after the cleaning, so a text that is cleaned down to "-" counts as empty too. Where
    // the dash has a meaning of its own, as for the settings' passwords, the control's text has to
    // be read again.
    return text == u"-" ? QString() : text;
}

bool digitsOnly(const QString& text)
{
    // Filter 2 keeps the digits, so the text comes back unchanged when it holds nothing else.
    // Length is not looked at here; the identifier checks compare it themselves.
    return frame::FilterNumberChars(text, 2) == text;
}

// ---- Tables --------------------------------------------------------------------------------

constexpr auto MandatoryTable = u"Не заполнена обязательная таблица \"{caption}\" на вкладке \"{tab}\"";
constexpr auto PlansWithoutLevels =
    u"Не заполнена обязательная таблица \"{caption}\" на вкладке \"{tab}\". Данная таблица является обязательной "
    u"для заполнения в случае расположения в пределах объекта недвижимости, не имеющего этажи. При необходимости "
    u"снимите галочку \"Объект недвижимости не имеет этажи\"";
constexpr auto LevelsWithLevels =
    u"Не заполнена обязательная таблица \"{caption}\" на вкладке \"{tab}\". Данная таблица является обязательной "
    u"для заполнения в случае расположения в пределах объекта недвижимости, имеющего этажность. При необходимости "
    u"установите галочку \"Объект недвижимости не имеет этажи\"";

// The cell findings begin alike; {row} and {column} name the cell.
constexpr auto CellPlace = u"Некорректно заполнена таблица \"{caption}\" на вкладке \"{tab}\". В строке {row}";
// The texts from here on start with a space because they are appended to an already filled
// CellPlace. Only {column} and {N} are left to fill in them.
constexpr auto CellMandatory = u" не заполнено обязательное поле \"{column}\"";
constexpr auto CellTooLong = u" в поле \"{column}\" количество символов должно быть не более {N}";
constexpr auto CellNotListed =
    u" в поле \"{column}\" введенное значение не соответствует ни одному из списка. Выберите значение из списка";
constexpr auto CellPlanFile = u" в поле \"{column}\" значение не соответствует XML-схеме, так как необходимо "
                              u"прикладывать файлы планов в формате jpg";
constexpr auto CellPdfFile = u" в поле \"{column}\" значение не соответствует XML-схеме, так как необходимо "
                             u"прикладывать файлы в формате pdf";
constexpr auto CellDate = u" в поле \"{column}\" введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\"";
constexpr auto CellForeignMissing =
    u" не заполнено поле \"{column}\", поле заполняется обязательно для иностранных организаций";
constexpr auto CellForeignSuperfluous = u" заполнено поле \"{column}\", при этом организация не является иностранной";
constexpr auto CellDigits = u" некорректно заполнено обязательное поле \"{column}\". Введите {N} цифр без разделителей";
constexpr auto CellOgrnFirst =
    u" некорректно заполнено обязательное поле \"{column}\". Номер должен начинаться с цифры 1, 2 или 5";
constexpr auto CellScalePrefix =
    u" некорректно заполнено обязательное поле \"{column}\". Масштаб необходимо ввести в формате \"1:N\"";
constexpr auto CellScaleNumber = u" некорректно заполнено обязательное поле \"{column}\". Масштаб необходимо ввести в "
                                 u"формате \"1:N\", где N - целое число";
// A record held in a cell that the record's text could not carry: it would be dropped unseen.
constexpr auto CellRecordDamaged = u" нарушена структура сведений в поле \"{column}\". Введите данные заново";

// The organisation kind of a foreign organisation in the customer tables ("dClient").
const QString ForeignOrganisation = QStringLiteral("4");

// These columns go by the kind of organisation in their row: required for a foreign one and
// required to be blank for any other. The last id is the column with the address's display text.
bool foreignColumn(const QString& id)
{
    return id == u"Clients/Organization/Country" || id == u"Clients/Organization/RegDate"
           || id == u"Clients/Organization/Email" || id == u"Clients/Organization/RegNumber"
           || id == u"NotXML_Clients/Organization/Location/XMLTextAddr";
}

// The record kind of a column that holds a nested record: the list of the visible column it
// belongs to. Empty for any other column.
QString cellRecordKind(const NestedRecord& record, int first, int column)
{
    // The list of an XML column is the id of its display column. For a list
    // "NotXML_Clients/Organization/Location/XMLTextAddr" the loop looks for the column with that
    // id, whose own list names the record kind. The search ends where the entries of this table
    // end, so a like id in another table is not taken.
    const QString& link = record.idCSTM().value(column);
    if (!link.startsWith(QLatin1String("NotXML_")))
        return QString();
    const QString& table = record.sRtM().value(column);
    for (int j = first; j < record.sItM().size() && record.sRtM().value(j).compare(table, Qt::CaseInsensitive) == 0;
         ++j)
        if (record.sItM().value(j) == link)
            return record.idCSTM().value(j);
    return QString();
}

void validateTable(const ValidatedField& f)
{
    NestedRecord& record = f.record;
    const document::FlexGrid* grid = record.Элемент(f.code).grid();
    if (!grid)
        return;
    // A blank table has no cells to check, so the one question left is whether it may be blank.
    // The table's own mark comes first; after it the "no levels" box decides, ticked asking for
    // the plans and not ticked for the levels. A record without that box asks for neither.
    if (document::IsGridBlank(*grid)) {
        const PartnerField noLevels = partnerField(record, QStringLiteral("PositionInObject/XMLTextNode"));
        if (markedMandatory(record, f.row))
            validationError(f.message(MandatoryTable));
        else if (f.id == u"PositionInObject/Position/Plans" && noLevels.present && noLevels.ticked)
            validationError(f.message(PlansWithoutLevels));
        else if (f.id == u"PositionInObject/Levels" && noLevels.present && !noLevels.ticked)
            validationError(f.message(LevelsWithLevels));
        return;
    }

    const int first = record.НомерНачальныйТаблицы(f.id);
    // Taken for the copy being validated, so a table disabled in one copy of the tab does not
    // relax the checks in another.
    const bool enabled = record.controlState(f.code, 0).enabled;
    const int schema = record.definitions().SchemaVersionCode;
    // Under these two schema versions a foreign organisation may leave INN and OGRN blank; under
    // the others a blank one fails the digit check below.
    const bool foreignMayLackIds = schema == 6 || schema == 63;
    // Grid column 1 holds the organisation kind as shown text. The list of the table's first
    // column turns that text into the code compared with ForeignOrganisation.
    const QString organisationList = record.idCSTM().value(first);

    for (int r = 1; r < grid->rows(); ++r) {
        // A row that is blank or holds just dashes is no entry, so its mandatory cells are not
        // asked for.
        if (document::IsGridEmptyOrDash(*grid, r))
            continue;
        const QString place =
            filledMessage(CellPlace, {{u"{caption}", f.caption}, {u"{tab}", f.tab}, {u"{row}", QString::number(r)}});
        QString organisation;
        bool organisationRead = false;
        auto organisationKind = [&] {
            // Looked up when a column of the row first needs it and then kept for the row. A flag
            // remembers this rather than the text, because an empty code is a possible result and
            // would otherwise be looked up again.
            if (!organisationRead) {
                organisation = editing::FindInClassifier(record, grid->textMatrix(r, 1), organisationList);
                organisationRead = true;
            }
            return organisation;
        };
        for (int c = 1; c < grid->cols(); ++c) {
            const int j = first + c - 1;
            // The grid may have more columns than the column table has entries; columns beyond the
            // last entry have no rules.
            if (j >= record.sItM().size())
                break;
            const QString& columnId = record.sItM().at(j);
            const QString& list = record.idCSTM().value(j);
            const QString& editor = record.ICmm().value(j);
            const QString raw = grid->textMatrix(r, c);
            // A listed cell keeps its typed text because it is compared with the list as it
            // stands. As in fieldValue, a lone "-" then counts as empty.
            QString cell = list.isEmpty() ? frame::CleanCellText(raw, false) : raw;
            if (cell == u"-")
                cell.clear();
            auto cellError = [&](const char16_t* text, const QString& n = {}) {
                validationError(place + filledMessage(text, {{u"{column}", record.sCtM().value(j)}, {u"{N}", n}}));
            };

            // A disabled table skips the general checks on marks, lengths, lists, dates and
            // cadastral numbers. The checks after this block on foreign organisations, INN and
            // OGRN, scales and nested records still run.
            if (enabled) {
                const QString maxLength = record.kolSimvTM().value(j).trimmed();
                if (cell.isEmpty() && record.sXMLOTM().value(j).trimmed() == u"1")
                    cellError(CellMandatory);
                if (!maxLength.isEmpty() && cell.size() > qsizetype(frame::LeadingNumber(maxLength)))
                    cellError(CellTooLong, maxLength);
                // Editor "10" is a choice. A list without "dVibrat" in its name is a classifier,
                // and a text without a code in it is an error. The "dVibrat" lists choose files:
                // "dVibratJPG" is tested as a plan, plain "dVibrat" is not tested at all, and the
                // others are tested as pdf.
                if (!cell.isEmpty() && editor == u"10" && !list.isEmpty()) {
                    if (!list.contains(QLatin1String("dVibrat"))) {
                        if (editing::FindInClassifier(record, cell, list).isEmpty())
                            cellError(CellNotListed);
                    } else if (list != u"dVibrat") {
                        const bool plans = list == u"dVibratJPG";
                        if (!definitions::IsAttachmentTypeAllowed(cell, plans ? 5 : 1, QString(), record.definitions()))
                            cellError(plans ? CellPlanFile : CellPdfFile);
                    }
                }
                // The registration date is named by its id as well, so that it is checked as a
                // date whatever editor its column has.
                if (!cell.isEmpty() && (editor == u"30" || columnId == u"Clients/Organization/RegDate")
                    && frame::NormalizeDate(cell).isEmpty())
                    cellError(CellDate);
                const QString cadastralKind = record.sFCadNTM().value(j).trimmed();
                if (!cell.isEmpty() && !cadastralKind.isEmpty())
                    frame::CheckCadastralNumber(cell, cadastralKind.toInt(), record.sCtM().value(j), r, f.caption, true,
                                                true, false, schema);
            }

            if (foreignColumn(columnId)) {
                const bool foreign = organisationKind() == ForeignOrganisation;
                if (foreign && cell.isEmpty())
                    cellError(CellForeignMissing);
                else if (!foreign && !cell.isEmpty())
                    cellError(CellForeignSuperfluous);
            }
            const bool inn = columnId == u"Clients/Organization/INN";
            const bool ogrn = columnId == u"Clients/Organization/OGRN";
            // A blank identifier is let through only when the schema allows it and the row is a
            // foreign organisation. Any other blank goes on to the digit check, where its length
            // of 0 differs from the required one.
            if ((inn || ogrn) && !(cell.isEmpty() && foreignMayLackIds && organisationKind() == ForeignOrganisation)) {
                const QString n = record.kolSimvTM().value(j).trimmed();
                const QString digits = frame::FilterNumberChars(cell, 2);
                // The first digit is looked at only once the digits and the length are right, so a
                // cell gets one finding from this chain. With a length of 13, "12345" is told for
                // its digits, and thirteen digits starting with 3 for the first one.
                if (digits != cell || digits.size() != qsizetype(frame::LeadingNumber(n)))
                    cellError(CellDigits, n);
                else if (ogrn && !cell.startsWith(u'1') && !cell.startsWith(u'2') && !cell.startsWith(u'5'))
                    cellError(CellOgrnFirst);
            }
            if (editing::scaleColumn(columnId)) {
                // A blank cell fails here as well, whatever its mandatory mark says. "1:500"
                // passes, since "500" is left after the prefix; "500" lacks the prefix and "1:x"
                // has no number.
                if (!cell.startsWith(QLatin1String("1:")))
                    cellError(CellScalePrefix);
                else if (!digitsOnly(cell.mid(2)))
                    cellError(CellScaleNumber);
            }
            const QString recordKind = cellRecordKind(record, first, j);
            // The raw text is parsed, not the cleaned one, because the cell's XML has to be sound
            // exactly as it is kept.
            if (!recordKind.isEmpty() && !cell.isEmpty() && !nestedRecordTextSound(raw, recordKind, false))
                cellError(CellRecordDamaged);
        }
    }
}

// ---- Single fields: mandatory, check-box rules, files, numbers, lengths --------------------

constexpr auto Mandatory = u"Не заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\"";
// Appended to the filled Mandatory text, hence the full stop at its start.
constexpr auto MandatoryAgent = u". Если вносятся сведения о представителе организации, данное поле обязательно "
                                u"заполняется";
constexpr auto MandatoryMap =
    u"Не заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Данное поле является обязательным для "
    u"заполнения в случае, если вносятся сведения о картографическом материале. При необходимости снимите галочку "
    u"\"Дополнительная информация к картографическому материалу\"";
// {presence} and {action} follow the box, so one text serves both cases: ticked, it speaks of a
// SNILS that is there and of clearing the tick; not ticked, the reverse.
constexpr auto MandatorySnils =
    u"Не заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Данное поле является обязательным для "
    u"заполнения в случае {presence} СНИЛС. При необходимости {action} галочку \"СНИЛС в наличии\"";
constexpr auto MandatoryWithoutLevels =
    u"Не заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Данное поле является обязательным для "
    u"заполнения в случае расположения в пределах объекта недвижимости, не имеющего этажи. При необходимости "
    u"снимите галочку \"Объект недвижимости не имеет этажи\"";
constexpr auto MandatoryWithLevels =
    u"Не заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Данное поле является обязательным для "
    u"заполнения в случае расположения в пределах объекта недвижимости, имеющего этажи. При необходимости "
    u"установите галочку \"Объект недвижимости не имеет этажи\"";
constexpr auto FilePdf = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Формат файла не "
                         u"соответствует утвержденному формату pdf";
constexpr auto FilePdfXmlZip = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Формат файла не "
                               u"соответствует утвержденным форматам pdf, xml или zip";
constexpr auto WholeNumber =
    u"Некорректно заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Введите целое число";
constexpr auto ExactLength = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Количество символов в "
                             u"строке должно быть равно {N}";
constexpr auto MaxLength = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Количество символов в "
                           u"строке должно быть не более {N}";

constexpr auto PasswordUnreadable =
    u"Сохраненный пароль поля \"{caption}\" на вкладке \"{tab}\" не удается прочитать (он сохранен с другим ключом "
    u"шифрования или поврежден). Введите пароль заново или \"-\", чтобы удалить его";
constexpr auto PasswordKeyDamaged =
    u"Сохраненный пароль поля \"{caption}\" на вкладке \"{tab}\" не удается прочитать: файл ключа шифрования "
    u"\"{N}\" поврежден. Пока он поврежден, сохраненные пароли и реестр обмена прочитать нельзя; если удалить этот "
    u"файл, они будут потеряны. Программа этот файл не заменяет";
// Ends in a colon because the text returned by settingFault is put after it.
constexpr auto SettingFault = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\": ";

// Step 1 and 2 of the single fields: an empty value that is mandatory, by its mark or by a
// check box of the record.
void validateEmpty(const ValidatedField& f, bool agentFieldsEmpty)
{
    // The questions are asked in a fixed order: a stored password, the mandatory mark, the check
    // boxes. Each of the first two returns once it has decided, so an empty field gets at most one
    // finding here.
    NestedRecord& record = f.record;
    // The settings' passwords open empty: a stored one that decrypts fills them; one that no
    // longer does is asked for again, unless "-" removes it.
    if (record.settingsMode() && f.kind == kinds::Password && record.Элемент(f.code).text() != u"-") {
        const StoredPassword stored = storedPassword(f.id);
        // A readable stored password fills even a mandatory field. With none stored, the code
        // falls through to the mandatory mark.
        if (stored == StoredPassword::Readable)
            return;
        if (stored == StoredPassword::Unreadable) {
            // A damaged key file is told before anything else, with its path in {N}, because
            // nothing sealed under it can be read. Otherwise a caption that begins with "! " gets
            // the plain mandatory message, and any other the one about the unreadable password.
            if (const QString key = damagedKeyFile(); !key.isEmpty())
                validationError(f.message(PasswordKeyDamaged, key));
            else
                validationError(f.message(f.caption.startsWith(u"! ") ? Mandatory : PasswordUnreadable));
            return;
        }
    }
    if (markedMandatory(record, f.row)) {
        const bool agent = f.id.contains(QLatin1String("Agent"));
        // For a declarant the marks on the agent's fields hold only once an agent is being
        // entered. The caller says so through agentFieldsEmpty: with no agent field filled the
        // empty field is accepted, with one filled it is reported with the added explanation.
        if (record.kindKeys().value(0) == u"Declarant" && agent) {
            if (!agentFieldsEmpty)
                validationError(f.message(Mandatory) + QString::fromUtf16(MandatoryAgent));
        } else {
            validationError(f.message(Mandatory));
        }
        return;
    }
    // Under schema version 2 the check boxes make nothing mandatory; the marks handled above still
    // do.
    if (record.definitions().SchemaVersionCode == 2)
        return;
    auto box = [&](const char* id) { return partnerField(record, QString::fromUtf8(id)); };
    if (f.id == u"InputData/Documents/Document/AdditionalMap/Scale"
        || f.id == u"InputData/Documents/Document/AdditionalMap/DateMap") {
        const PartnerField map = box("InputData/Documents/Document/AdditionalMap/XMLTextNode");
        if (map.present && map.ticked)
            validationError(f.message(MandatoryMap));
    } else if (f.id == u"GroupSnils/SNILS" || f.id == u"GroupSnils/Address" || f.id == u"GroupSnils/Document") {
        const PartnerField snils = box("GroupSnils/XMLTextNode");
        // Ticked asks for the number, not ticked for the address and the document. For
        // "GroupSnils/Address" the comparison with the id gives false, so the finding is written
        // when the box is not ticked.
        if (snils.present && snils.ticked == (f.id == u"GroupSnils/SNILS"))
            validationError(filledMessage(
                MandatorySnils,
                {{u"{caption}", f.caption},
                 {u"{tab}", f.tab},
                 {u"{presence}", snils.ticked ? QStringLiteral("наличия") : QStringLiteral("отсутствия")},
                 {u"{action}", snils.ticked ? QStringLiteral("снимите") : QStringLiteral("установите")}}));
    } else if (f.id == u"PositionInObject/Position/@NumberOnPlan") {
        const PartnerField noLevels = box("PositionInObject/XMLTextNode");
        if (noLevels.present && noLevels.ticked)
            validationError(f.message(MandatoryWithoutLevels));
    } else if (f.id == u"PositionInObject/Level/@Number" || f.id == u"PositionInObject/Level/@Type"
               || f.id == u"PositionInObject/Level/Position") {
        const PartnerField noLevels = box("PositionInObject/XMLTextNode");
        // The reverse of the plan number above: level fields are needed while the box "no levels"
        // is not ticked. One box thus asks for one of the two groups, not for both.
        if (noLevels.present && !noLevels.ticked)
            validationError(f.message(MandatoryWithLevels));
    }
}

void validateFormats(const ValidatedField& f)
{
    NestedRecord& record = f.record;
    // An empty value has no format to break; whether it may be empty was settled by validateEmpty.
    if (f.value.isEmpty())
        return;
    const QString& format = record.redM().value(f.row);
    // The two applied-file names are exempt from the pdf test even when the field table gives them
    // that format. The tests for "pdf" and "pxz" take different type codes, 1 and 6, so the
    // messages must stay paired with them.
    if (format == u"pdf" && f.id != u"AppliedDocument/Doc4:AppliedFile/@Name"
        && f.id != u"AttorneyDocument/Doc4:AppliedFile/@Name"
        && !definitions::IsAttachmentTypeAllowed(f.value, 1, QString(), record.definitions()))
        validationError(f.message(FilePdf));
    else if (format == u"pxz" && !definitions::IsAttachmentTypeAllowed(f.value, 6, QString(), record.definitions()))
        validationError(f.message(FilePdfXmlZip));
    // "-2" in this column marks a field that takes whole numbers. It is tested apart from the file
    // format, so both findings are possible for one field.
    if (record.sOkrM().value(f.row).trimmed() == u"-2" && !IsPlainWholeNumber(f.value))
        validationError(f.message(WholeNumber));
}

void validateLength(const ValidatedField& f)
{
    const QString rule = f.record.kolSimvM().value(f.row).trimmed();
    if (rule.isEmpty())
        return;
    const auto n = frame::readLeadingNumber(rule);
    // A rule that does not begin with a number sets no limit.
    if (!n)
        return;
    const QString shown = QString::number(qint64(*n));
    // A trailing "=" turns the limit into an exact length. For nine characters, "10=" gives a
    // finding and "10" does not; for eleven, both do. An empty value passes the exact rule, since
    // being empty is judged elsewhere.
    if (rule.endsWith(u'=')) {
        if (!f.value.isEmpty() && f.value.size() != qsizetype(*n))
            validationError(f.message(ExactLength, shown));
    } else if (f.value.size() > qsizetype(*n)) {
        validationError(f.message(MaxLength, shown));
    }
}

// ---- Single fields: documents, statement and identifiers -------------------------------------

constexpr auto PartnerMandatory = u"Не заполнено обязательное поле \"{partner}\" на вкладке \"{tab}\"";
constexpr auto QuantityPairs =
    u"Не заполнены обязательные поля \"{OQ}\", \"{OS}\" и/или \"{CQ}\", \"{CS}\" на вкладке \"{tab}\". Если документ "
    u"предоставляется не в электронном виде, то необходимо заполнить хотя бы одну из указанных пар полей";
constexpr auto NotListed = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введенное значение не "
                           u"соответствует ни одному из списка. Выберите значение из списка";
constexpr auto NotRecommended =
    u"Возможно, некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введенное значение не соответствует "
    u"рекомендациям, указанным в Описании к XML-схеме. Выберите значение из списка";
constexpr auto NotADate = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введенное значение не "
                          u"соответствует формату даты \"ДД.ММ.ГГГГ\"";
constexpr auto NotDigits = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введенное значение "
                           u"содержит символы, отличные от цифр";
constexpr auto BrokenRecord = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Нарушена структура "
                              u"поля. Нажмите кнопку \"Заполнить\" и введите данные заново";
constexpr auto FileWithoutKind =
    u"Некорректно заполнен подраздел \"Приложенный файл\" на вкладке \"{tab}\". При заполнении поля \"! Путь к "
    u"файлу с изображением\" необходимо заполнить поле \"! Вид файла по справочнику видов приложенных файлов\"";
constexpr auto KindWithoutFile =
    u"Некорректно заполнен подраздел \"Приложенный файл\" на вкладке \"{tab}\". При заполнении поля \"! Вид файла "
    u"по справочнику видов приложенных файлов\" необходимо заполнить поле \"! Путь к файлу с изображением\"";
constexpr auto NoQuantity =
    u"Некорректно заполнен подраздел \"! Количество представленных документов\" на вкладке \"{tab}\". Необходимо "
    u"заполнить хотя бы одно из полей \"Количество документов\", \"Количество листов\", \"Количество копий\" и/или "
    u"\"Количество листов в копии\"";
constexpr auto SnilsSeparated = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Значение не "
                                u"соответствует формату \"NNN-NNN-NNN NN\"";
constexpr auto SnilsDigits = u"Некорректно заполнено обязательное поле \"{caption}\" на вкладке \"{tab}\". Введите "
                             u"11 цифр без разделителей";
constexpr auto SnilsRecommended = u"Возможно, некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". "
                                  u"Рекомендуется не оставлять данное поле пустым";
constexpr auto IdDigits =
    u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введите {N} цифр без разделителей";
constexpr auto OgrnFirst =
    u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Номер должен начинаться с цифры 1, 2 или 5";
constexpr auto Email = u"Некорректно заполнено поле \"{caption}\" на вкладке \"{tab}\". Введите адрес электронной "
                       u"почты в формате \"имя@домен.зона\" (например, info@example.ru)";

// The fields a list choice makes mandatory, by the chosen code ("*" any code). `enabled`: only
// while the chosen field is enabled.
struct ChoiceMarks {
    const char16_t* field;
    const char16_t* code;
    bool enabled;
    std::initializer_list<const char16_t*> marks;
};
// Codes are those of the classifier, not the shown texts. Choosing "MFC" for the delivery, for
// example, marks both the office name and the address, while "OKU" marks the name alone. The list
// is walked to its end, so a field and code may stand in more than one entry.
const ChoiceMarks choiceMarks[] = {
    {u"AppliedDocument/Doc4:AppliedFile/@Kind", u"*", false, {u"AppliedDocument/Doc4:AppliedFile/@Name"}},
    {u"AttorneyDocument/Doc4:AppliedFile/@Kind", u"*", false, {u"AttorneyDocument/Doc4:AppliedFile/@Name"}},
    {u"StatementGKN/Type", u"1", false, {u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"}},
    {u"StatementGKN/Type",
     u"2",
     false,
     {u"StatementGKN/Statement/StatementGKU/GKUIS/Flat", u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"}},
    {u"StatementGKN/Type",
     u"4",
     false,
     {u"StatementGKN/Statement/StatementGKU/GKUIS/Flat", u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"}},
    {u"StatementGKN/Type", u"3", false, {u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder"}},
    {u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode",
     u"Other",
     true,
     {u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
     u"LinkEmail",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
     u"OKU",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
     u"MFC",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU",
      u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
     u"PostAddress",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode",
     u"RefusalNameOKU",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode",
     u"RefusalMFC",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy",
      u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy"}},
    {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode",
     u"RefusalPostAddress",
     true,
     {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy"}},
};

// Step 1: the applied file and the numbers of originals and copies of an applied document or
// a power of attorney.
void validateQuantities(const ValidatedField& f)
{
    NestedRecord& record = f.record;
    auto partnerMissing = [&](const PartnerField& p) {
        // A partner the record does not have is not asked for. The finding carries the partner's
        // caption, but the tab of the field being validated.
        if (p.present && p.text.isEmpty())
            validationError(filledMessage(PartnerMandatory, {{u"{partner}", p.caption}, {u"{tab}", f.tab}}));
    };
    if (f.id == u"AttorneyDocument/Doc4:AppliedFile/@Name" || f.id == u"AppliedDocument/Doc4:AppliedFile/@Name") {
        // A file needs its kind: the last four letters "Name" are replaced by "Kind" to get the
        // partner's id. The other direction is covered by choiceMarks, where any chosen kind marks
        // the file name mandatory.
        if (!f.value.isEmpty())
            partnerMissing(partnerField(record, f.id.left(f.id.size() - 4) + QStringLiteral("Kind")));
        return;
    }
    for (const QString prefix :
         {QStringLiteral("AppliedDocument/Quantity/Qua1:"), QStringLiteral("AttorneyDocument/GKN1:Quantity/Qua1:")}) {
        if (!f.id.startsWith(prefix))
            continue;
        const QString oq = prefix + QStringLiteral("Original/@Quantity");
        const QString os = prefix + QStringLiteral("Original/@QuantitySheet");
        const QString cq = prefix + QStringLiteral("Copy/@Quantity");
        const QString cs = prefix + QStringLiteral("Copy/@QuantitySheet");
        // Read in the first copy, like the partner fields it is compared with.
        const bool enabled = record.controlState(f.row, 0).enabled;
        // The sheets of the copy are where the four fields are judged together: with all four
        // empty a single finding names both pairs. Asking at each field would repeat it four
        // times.
        if (f.id == cs && enabled) {
            const PartnerField o = partnerField(record, oq), s = partnerField(record, os), c = partnerField(record, cq);
            if (f.value.isEmpty()) {
                if (o.present && s.present && c.present && o.text.isEmpty() && s.text.isEmpty() && c.text.isEmpty())
                    validationError(filledMessage(QuantityPairs, {{u"{OQ}", o.caption},
                                                                  {u"{OS}", s.caption},
                                                                  {u"{CQ}", c.caption},
                                                                  {u"{CS}", f.caption},
                                                                  {u"{tab}", f.tab}}));
            } else {
                partnerMissing(c);
            }
        } else if (f.id == cq && enabled && !f.value.isEmpty()) {
            // A count asks for its sheets through the mandatory mark, so the finding comes from
            // validateEmpty when the sheets field is validated later. Sheets without a count are
            // reported at once through partnerMissing. With "1" original and no sheets, it is
            // therefore the sheets field that gets the message.
            setMandatory(record, cs);
        } else if (f.id == oq && enabled && !f.value.isEmpty()) {
            setMandatory(record, os);
        } else if (f.id == os && enabled && !f.value.isEmpty()) {
            partnerMissing(partnerField(record, oq));
        }
    }
}

// Step 2: a value chosen from a list.
void validateChoice(const ValidatedField& f)
{
    NestedRecord& record = f.record;
    // An empty choice is left to validateEmpty. A combo box without a list has nothing to compare
    // with and is accepted as typed.
    if (f.kind != kinds::Combo || f.list.isEmpty() || f.value.isEmpty())
        return;
    const QString code = editing::FindInClassifier(record, f.value, f.list);
    if (code.isEmpty()) {
        validationError(f.message(NotListed));
        // Without a code there is nothing to look up in choiceMarks, so a text that is not listed
        // marks no other field.
        return;
    }
    const QString& filter = record.parameters().filtrDoc;
    // The filter is the beginning of the recommended codes: with a filter "12", code "1205" passes
    // and "1305" is warned of. It is a recommendation, so the choice still counts and its marks
    // are set below.
    if (f.list.contains(QLatin1String("dAllDocuments")) && !filter.isEmpty() && !code.startsWith(filter))
        validationWarning(f.message(NotRecommended));
    for (const ChoiceMarks& m : choiceMarks) {
        if (f.id != m.field || (QStringView(m.code) != u"*" && code != m.code))
            continue;
        // Whether the field is enabled is asked for the copy being validated, although the mark
        // then set holds for the row and so for each copy.
        if (m.enabled && !record.controlState(f.code, 0).enabled)
            continue;
        for (const char16_t* id : m.marks)
            setMandatory(record, QString::fromUtf16(id));
    }
}

// Steps 3 to 8: dates, the package's OKATO and OKTMO, cadastral numbers, nested records,
// the applied file and the number of applied documents.
void validateContents(const ValidatedField& f)
{
    NestedRecord& record = f.record;
    // NormalizeDate gives an empty text for what it cannot read as a date, so an empty value has
    // to be ruled out first or it would be reported as a wrong date.
    if (f.kind == kinds::TextDate && !f.value.isEmpty() && frame::NormalizeDate(f.value).isEmpty())
        validationError(f.message(NotADate));
    if ((f.id == frame::PackageOkatoKey || f.id == frame::PackageOktmoKey) && HasNonDigits(f.value))
        validationError(f.message(NotDigits));
    const QString cadastralKind = record.sFCadNM().value(f.row).trimmed();
    // For a table cell the same check gets the column's caption, the row number and the table's
    // caption; here -1 and an empty text take the places of row and table.
    if (!cadastralKind.isEmpty() && !f.value.isEmpty())
        frame::CheckCadastralNumber(f.value, cadastralKind.toInt(), f.caption, -1, QString(), true, true, false,
                                    record.definitions().SchemaVersionCode);
    if (f.kind == kinds::Record && !f.value.isEmpty() && !f.list.isEmpty()
        && !nestedRecordTextSound(f.value, f.list, true))
        validationError(f.message(BrokenRecord));

    // File and kind must be both filled or both empty. The pair is judged at the file name alone,
    // so a mismatch gives one finding. A record without the kind field has no such rule.
    if (f.id == u"Document/Doc1:AppliedFile/@Name") {
        const PartnerField kind = partnerField(record, QStringLiteral("Document/Doc1:AppliedFile/@Kind"));
        if (kind.present) {
            const bool noKind = cleanedDashEmpty(kind.text).isEmpty();
            if (!f.value.isEmpty() && noKind)
                validationError(f.message(FileWithoutKind));
            else if (f.value.isEmpty() && !noKind)
                validationError(f.message(KindWithoutFile));
        }
    }
    // Asked at one of the four numbers so that the finding appears once. One filled number is
    // enough. Here absent fields are not told apart: their text is empty and they count as
    // unfilled.
    if (f.id == u"Applied_Document/Quantity/@Copy_Sheet") {
        bool any = false;
        for (const char* id : {"Applied_Document/Quantity/@Original", "Applied_Document/Quantity/@Original_Sheet",
                               "Applied_Document/Quantity/@Copy", "Applied_Document/Quantity/@Copy_Sheet"})
            any = any || !cleanedDashEmpty(partnerField(record, QString::fromUtf8(id)).text).isEmpty();
        if (!any)
            validationError(f.message(NoQuantity));
    }
}

// Steps 9 to 13: SNILS, INN, OGRN and e-mail addresses.
void validateIdentifiers(const ValidatedField& f)
{
    const QString& id = f.id;
    // SNILS comes in two notations, by field: here with separators, as in "123-456-789 01", and
    // for the ids below as 11 bare digits. The same number typed the other way is an error in
    // either place.
    if ((id == u"Declarant/Person/SNILS" || id == u"Declarant/Agent/SNILS") && !f.value.isEmpty()
        && !IsSnilsFormat(f.value))
        validationError(f.message(SnilsSeparated));
    const bool snilsDigits = id == u"Agent/Person2:SNILS" || id == u"Declarant/GKN1:Person/Person2:SNILS";
    if ((snilsDigits || id == u"GroupSnils/SNILS") && !f.value.isEmpty()
        && !(f.value.size() == 11 && digitsOnly(f.value)))
        validationError(f.message(SnilsDigits));
    // For these two fields an empty SNILS is only warned of. "GroupSnils/SNILS" is left out
    // because its check box already decides in validateEmpty whether it may be empty.
    if (snilsDigits && f.value.isEmpty())
        validationWarning(f.message(SnilsRecommended));

    const bool ogrn = id == u"Declarant/GKN1:Organization/Org2:CodeOGRN";
    if (ogrn || id == u"Declarant/GKN1:Organization/Org2:INN" || id == u"Notary/Not1:INN") {
        // An empty value is told both as a mandatory field and as one without its digits.
        const QString n = f.record.kolSimvM().value(f.row).trimmed();
        if (!digitsOnly(f.value) || f.value.size() != qsizetype(frame::LeadingNumber(n)))
            validationError(f.message(IdDigits, n));
        else if (ogrn && !f.value.startsWith(u'1') && !f.value.startsWith(u'2') && !f.value.startsWith(u'5'))
            validationError(f.message(OgrnFirst));
        return;
    }
    static const QStringList emails = {
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/LinkEmail"),
        QStringLiteral("Declarant/GKN1:Person/Person2:Email"),
        QStringLiteral("Declarant/GKN1:Organization/Org2:Email"),
        QStringLiteral("Declarant/GKN1:Governance/Gov2:Email"),
        QStringLiteral("Declarant/GKN1:ForeignOrganization/Foreign1:Email"),
        QStringLiteral("Agent/Person2:Email"),
    };
    // Ids are matched whole, so a new e-mail field is checked only after its full id is added to
    // the list.
    if (!f.value.isEmpty() && emails.contains(id) && !IsValidEmail(f.value))
        validationError(f.message(Email));
    if (f.record.settingsMode())
        if (const QString fault = settingFault(id, f.value); !fault.isEmpty())
            validationWarning(f.message(SettingFault) + fault);
}

void validate(NestedRecord& record, int code, bool agentFieldsEmpty)
{
    if (code < 0)
        return;
    // Takes the copy off the code. The row serves the field table's lists, while the full code
    // still serves the control itself.
    const int row = code % 1000;
    if (row >= record.sIM().size())
        return;
    // Set before the checks begin, as the findings name the tab by it. It is shared through frame
    // and keeps this value after the call, until something sets it again.
    frame::CurrentSectionCaption = protocolTabCaption(record, code);
    ValidatedField f{record,
                     code,
                     row,
                     record.sIM().value(row),
                     record.sCM().value(row),
                     record.sEM().value(row),
                     record.idCSM().value(row),
                     frame::CurrentSectionCaption,
                     {}};
    if (f.kind == kinds::Table) {
        validateTable(f);
        return;
    }
    // From here the order matters: emptiness is judged by the marks set so far, and
    // validateQuantities and validateChoice set new ones afterwards. A field's own choice
    // therefore cannot change the verdict already given on it in this call.
    f.value = fieldValue(record, code, row);
    if (f.value.isEmpty())
        validateEmpty(f, agentFieldsEmpty);
    validateFormats(f);
    validateLength(f);
    validateQuantities(f);
    validateChoice(f);
    validateContents(f);
    validateIdentifiers(f);
}

} // namespace checks
} // namespace

QString protocolTabCaption(NestedRecord& record, int code)
{
    const int row = code % 1000;
    const int copy = code / 1000 + 1;
    const int section = record.SectionIndexByTag(record.sRM().value(row));
    QString caption = record.kindTabCaptions().value(section);
    // The first copy carries the bare caption and later ones their number: code 2015 gives copy 3
    // and "(3)" after the caption.
    if (copy > 1)
        caption += u'(' + QString::number(copy) + u')';
    return caption;
}

void ValidateRecord(NestedRecord& record, int code, bool agentFieldsEmpty)
{
    checks::validate(record, code, agentFieldsEmpty);
}

bool IsValidEmail(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at < 1 || at == text.size() - 1 || text.count(u'@') != 1)
        return false;
    const qsizetype point = text.indexOf(u'.', at);
    return point > at && point != text.size() - 1;
}

bool IsSnilsFormat(const QString& text)
{
    // The length is tested first, which makes the fixed positions below valid to read. The eleven
    // positions in the loop are the fourteen less the two hyphens and the space.
    if (text.size() != 14 || text[3] != u'-' || text[7] != u'-' || text[11] != u' ')
        return false;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13})
        if (!frame::isDigitChar(text[i]))
            return false;
    return true;
}

bool HasNonDigits(const QString& text)
{
    // An empty text has no such character and gives false, so an unfilled field passes the check
    // that uses this.
    for (QChar c : text)
        if (!frame::isDigitChar(c))
            return true;
    return false;
}

bool IsPlainWholeNumber(const QString& text)
{
    // Read as a number (a comma for the point), printed back and rounded: only the text that
    // comes back unchanged is a whole number as typed.
    bool ok = false;
    const double x = QString(text).replace(u',', u'.').toDouble(&ok);
    // The conversion also accepts texts such as "inf" and "nan", which are numbers to it but not
    // whole ones.
    if (!ok || !std::isfinite(x))
        return false;
    // "12" comes back as "12" and passes. "12,5" loses its fraction and "007" its zeros, so both
    // differ from what was typed and are refused.
    return frame::RoundHalfUp(frame::formatNumber(x)) == text;
}

QString expectedRecordRoot(const QString& kind)
{
    // The two groups of address kinds have different roots, so a text of one group is not sound
    // for a field of the other.
    if (kind == u"Адрес05" || kind == u"АдресБезНеформ05")
        return QStringLiteral("Address");
    if (kind == u"Адрес" || kind == u"Адрес01")
        return QStringLiteral("Location");
    // The document kinds share "Document", the version variants their common key
    // ("Clients2017" "Clients", "Declarant03" "Declarant", "GroupSnils06" "GroupSnils").
    return secondKeyChange(firstKeyChange(kind));
}

bool nestedRecordTextSound(const QString& text, const QString& kind, bool markers)
{
    const project::Fragment fragment = project::Fragment::parse(text, markers);
    // usable() comes first so that the root is read only from a text that parsed. The local name
    // is compared, so a namespace prefix on the root makes no difference, while a well-formed
    // record of another kind is refused.
    return fragment.usable() && fragment.root().localName() == expectedRecordRoot(kind);
}

} // namespace kvx::nested_editor::records
