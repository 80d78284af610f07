// The characteristics' building reference, earlier numbers, purposes and floors, the act's
// customer and engineer lines, the declaration's names, note and marks, and the title page's
// repeated cadastral numbers.

#include "calculated-fields/blocks.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"
#include "project/derived_fields.h"

namespace kvx::calculated_fields {

using document::FlexGrid;
using project::ProjectFields;

namespace {

// Written into the field of the option that applies, while the fields of the options beside it
// hold Dash.
const QString Mark = QStringLiteral("V");

// w followed by ", " and the part, or the part alone; nothing for an empty part.
void join(QString& w, const QString& part)
{
    if (!part.isEmpty())
        w = w.isEmpty() ? part : w + QStringLiteral(", ") + part;
}

// Surname and first name each followed by a blank, the patronymic closing the whole cleaned.
QString nameLine(const QString& surname, const QString& first, const QString& patronymic)
{
    // An empty part is skipped together with its blank, so a surname and a patronymic without a
    // first name come out with one blank between them.
    QString w;
    if (!surname.isEmpty())
        w = surname + u' ';
    if (!first.isEmpty())
        w += first + u' ';
    if (!patronymic.isEmpty())
        w = frame::CleanCellText(w + patronymic, true);
    return w;
}

// Composes the line from the person's fields, the organisation's fields or both, as the customer's
// kind decides, and closes it with the details; actLines stores the result.
QString customerLine(ProjectFields& f, int c)
{
    auto p = [&](const char16_t* id) { return f.clean(QString::fromUtf16(id), c); };
    const QString kind =
        f.defs().НайтиВКлассификаторе(f.raw(QStringLiteral("АктВидЗак"), c), QStringLiteral("sZavv"), false);
    QString w;
    // An empty kind passes this test and the next one, so the line then takes person and
    // organisation fields together, and join drops the parts that are empty.
    if (kind == u"1" || kind.isEmpty()) {
        w = nameLine(p(u"АктФЛФам"), p(u"АктФЛИмя"), p(u"АктФЛОтч"));
        join(w, p(u"АктФЛСнилс"));
    }
    // Organisation "А" with country "Б" gives "А, Б" for kind "4" but only "А" for kind "2"; kind
    // "1" takes neither.
    if (kind != u"1") {
        join(w, p(u"АктЗакОргНаим"));
        if (kind == u"4" || kind.isEmpty())
            join(w, p(u"АктИЮЛСтрана"));
    }
    const QString details = p(u"АктЗакКР");
    // The cleaning covers the whole line collected so far, not just the details, and is run only
    // when there are details to add.
    if (!details.isEmpty()) {
        join(w, details);
        w = frame::CleanCellText(w, true);
    }
    return w;
}

// A holder row counts when one of its cells holds more than a dash.
int filledRows(const FlexGrid* g)
{
    // Counting starts below row 0, and a missing grid counts as no rows, so declarationMarks can
    // add up both holder tables without testing either.
    int n = 0;
    if (g)
        for (int r = 1; r < g->rows(); ++r)
            n += document::IsGridEmptyOrDash(g, r) ? 0 : 1;
    return n;
}

// Type, a blank and name, cleaned; a type of "-" is printed like any other.
QString typedName(ProjectFields& f, const QString& typeId, const QString& nameId, int c)
{
    const QString type = f.raw(typeId, c);
    return frame::CleanCellText((type.isEmpty() ? QString() : type + u' ') + f.raw(nameId, c), true);
}

// Works in two passes: all marks and names are set to a dash, then the kind whose text equals the
// chosen holder gets its mark and name.
void publicLawHolder(ProjectFields& f, int c)
{
    static const struct {
        // Compared whole with the text of ДРФ, so the wording here has to stay equal to the
        // wording of that list.
        const char16_t* text;
        const char16_t* mark;
        // Null for a kind without a name field; both loops must test it before writing.
        const char16_t* name;
    } kinds[] = {
        {u"РФ", u"ДРФОдин", nullptr},
        {u"Субъект РФ", u"ДРФДва", u"ДСубъектРФИмя"},
        {u"Муниципальное образование", u"ДРФТри", u"ДМОРФИмя"},
        {u"Иностранное государство", u"ДРФЧетыре", u"ДИнострГосРФИмя"},
    };
    // Resetting first keeps a mark from an earlier run from standing beside the new one. A holder
    // outside the table leaves only dashes.
    for (const auto& k : kinds) {
        writeStore(f, QString::fromUtf16(k.mark), c, Dash);
        if (k.name)
            writeStore(f, QString::fromUtf16(k.name), c, Dash);
    }
    const QString holder = f.raw(QStringLiteral("ДРФ"), c);
    for (const auto& k : kinds) {
        if (holder != QString::fromUtf16(k.text))
            continue;
        writeStore(f, QString::fromUtf16(k.mark), c, Mark);
        if (k.name)
            writeStore(f, QString::fromUtf16(k.name), c, f.raw(QStringLiteral("ДРФИмя"), c));
    }
}

void purposeMarks(ProjectFields& f, int c)
{
    // These four fields go back to a dash before anything is chosen, so an unknown purpose or kind
    // shows no mark.
    for (const char16_t* id : {u"ДНазначПомЖилое", u"ДНазначПомНежилое", u"ДВидПомКомната", u"ДВидПомКвартира"})
        writeStore(f, QString::fromUtf16(id), c, Dash);
    const QString purpose = f.raw(QStringLiteral("ДНазначПом"), c);
    if (purpose == u"206002000000 - Жилое помещение") {
        writeStore(f, QStringLiteral("ДНазначПомЖилое"), c, Mark);
        // The kind of room is read only under the residential purpose; under the other one both
        // kind fields keep their dash even when ДВидПом is filled.
        const QString kind = f.raw(QStringLiteral("ДВидПом"), c);
        if (kind == u"205002000000 - Комната")
            writeStore(f, QStringLiteral("ДВидПомКомната"), c, Mark);
        else if (kind == u"205001000000 - Квартира")
            writeStore(f, QStringLiteral("ДВидПомКвартира"), c, Mark);
    } else if (purpose == u"206001000000 - Нежилое помещение") {
        writeStore(f, QStringLiteral("ДНазначПомНежилое"), c, Mark);
    }
}

// The text of a pick list as a plain name: version-03 lists show names, the others may show a
// code before it.
QString plainName(const QString& text, int version)
{
    // The test for emptiness comes after the code is removed, so a text that has nothing left also
    // prints as a dash.
    const QString name = version == 3 ? text : project::WithoutClassifierCode(text);
    return name.isEmpty() ? Dash : name;
}

} // namespace

// Puts a text into the document's calculated values under the field's code. A field that the
// definitions lack, or that is not a text, is passed over silently, so callers can write fields of
// any schema version without asking first.
void writeStore(ProjectFields& f, const QString& fieldId, int copy, const QString& text)
{
    // The code has to be tested for being negative before it is used to fetch the element.
    const int code = f.code(fieldId, copy);
    if (code >= 0 && f.doc().Элемент(code).isText())
        f.doc().calculatedValues().setText(code, text);
}

// Without a number the whole entry is dropped, its date and organisation included, and
// PreviousNumberList then adds no separator for it.
QString PreviousNumberEntry(const QString& number, const QString& date, const QString& organisation)
{
    return isAbsent(number) ? QString() : NumberWithDetails(number, date, organisation);
}

// Number "12" with date "01.02.2010" and organisation "БТИ" gives "12 (01.02.2010, БТИ)"; with the
// organisation alone "12 (БТИ)"; with neither just "12". The number itself is not tested here;
// PreviousNumberEntry does that.
QString NumberWithDetails(const QString& number, const QString& date, const QString& organisation)
{
    QString bracket;
    if (!isAbsent(date))
        bracket = date;
    if (!isAbsent(organisation))
        bracket += (bracket.isEmpty() ? QString() : QStringLiteral(", ")) + organisation;
    return bracket.isEmpty() ? number : number + QStringLiteral(" (") + bracket + u')';
}

// Joins the entries of the rows below row 0 with ", ". A missing grid or number column gives an
// empty text, which callers turn into a dash or store as it is.
QString PreviousNumberList(const FlexGrid* grid, int numberCol, int dateCol, int organisationCol)
{
    QString list;
    if (!grid || numberCol <= 0)
        return list;
    // A column of 0 or less reads as an empty text instead of touching the grid; numbersAndTitle
    // relies on this when it passes 0 for the floors' date and organisation.
    auto cell = [&](int r, int col) { return col > 0 ? grid->textMatrix(r, col) : QString(); };
    for (int r = 1; r < grid->rows(); ++r) {
        const QString entry = PreviousNumberEntry(cell(r, numberCol), cell(r, dateCol), cell(r, organisationCol));
        if (!entry.isEmpty())
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + entry;
    }
    return list;
}

// Chooses one source for each copy of the characteristics: by an explicit choice in version 3,
// otherwise the entered number with the earlier numbers as a fallback.
void buildingReference(ProjectFields& f)
{
    const QString target = QStringLiteral("ХКадНомерЗУРасч");
    const QString table = QStringLiteral("ХКадНомерРанееЗУ");
    auto numbers = [&](int c) {
        return PreviousNumberList(f.grid(table, c), f.column(table, QStringLiteral("ХРанееЗУНомер")),
                                  f.column(table, QStringLiteral("ХРанееЗУДата")),
                                  f.column(table, QStringLiteral("ХРанееЗУОрганизация")));
    };
    const bool byChoice = f.defs().SchemaVersionCode == 3;
    for (int c : f.presentCopies(Characteristics)) {
        writeStore(f, target, c, QString());
        QString t;
        if (byChoice) {
            // Code "0" takes the entered number, "-1" the list of earlier numbers and "1" the
            // address text; another code leaves the target empty.
            const QString choice = f.defs().НайтиВКлассификаторе(f.raw(QStringLiteral("ХКадНетЗдания"), c),
                                                                 QStringLiteral("dParent"), false);
            if (choice == u"0")
                t = f.raw(QStringLiteral("ХКадНомерЗУ"), c);
            else if (choice == u"-1")
                t = numbers(c);
            else if (choice == u"1")
                t = f.raw(QStringLiteral("ЧАдресЗдСXML"), c);
        } else {
            t = f.raw(QStringLiteral("ХКадНомерЗУ"), c);
            // The earlier numbers step in only when no number is entered; if that list is empty
            // too, the target ends up empty.
            if (isAbsent(t))
                t = numbers(c);
        }
        // Trimming comes first so that a comma followed by blanks is found at the end: "12, "
        // becomes "12," and then "12". A single comma is removed.
        t = frame::trimSpaces(t);
        if (t.endsWith(u','))
            t.chop(1);
        writeStore(f, target, c, t);
    }
}

// Fills the four composed lines of each act copy, emptying them before any of their parts is read.
void actLines(ProjectFields& f)
{
    for (int c : f.presentCopies(document::sections::Act)) {
        auto p = [&](const char16_t* id) { return f.clean(QString::fromUtf16(id), c); };
        const QString customer = QStringLiteral("АктЗакПолный");
        const QString engineer = QStringLiteral("АктКадИнжПолный");
        const QString mail = QStringLiteral("АктПочтаПолный");
        const QString organisation = QStringLiteral("АктКадИнжАдресПолный");
        for (const QString& id : {customer, engineer, mail, organisation})
            writeStore(f, id, c, QString());
        writeStore(f, customer, c, customerLine(f, c));
        writeStore(f, engineer, c, nameLine(p(u"АктКИФИО"), p(u"АктКИИмя"), p(u"АктКИОтч")));
        // The same variable serves both address lines in turn; assigning it anew for the
        // organisation discards the mail line, which is stored by then.
        QString w = p(u"АктКИАдресПочта");
        join(w, p(u"АктКИАдресПочтаЭлектр"));
        writeStore(f, mail, c, w);
        w = p(u"АктКИОргКИ");
        join(w, p(u"АктКИОргКИАдрес"));
        writeStore(f, organisation, c, w);
    }
}

void declarationMarks(ProjectFields& f)
{
    // Read once, outside the loop: the same setting governs every copy, whereas the holders are
    // counted copy by copy.
    const bool appendix = f.checked(QStringLiteral("МПДеклПрил"));
    // In version 6 the purpose fields are not touched at all, not even reset to dashes.
    const bool purposes = f.defs().SchemaVersionCode != 6;
    for (int c : f.presentCopies(document::sections::Declaration)) {
        writeStore(f, QStringLiteral("ДАдресМОВсе"), c,
                   typedName(f, QStringLiteral("ДАдресМОТип"), QStringLiteral("ДАдресМО"), c));
        writeStore(f, QStringLiteral("ДАдресНПВсе"), c,
                   typedName(f, QStringLiteral("ДАдресНПТип"), QStringLiteral("ДАдресНП"), c));
        // The holders go into the appendix when there are several of them, of either kind.
        const int holders =
            filledRows(f.grid(QStringLiteral("ФизЛицо"), c)) + filledRows(f.grid(QStringLiteral("ЮрЛицо"), c));
        // One filled row in each holder table makes two and brings the note, if the box is ticked;
        // otherwise an empty text replaces a note from an earlier run.
        writeStore(f, QStringLiteral("ДПриложениеЕсть"), c,
                   appendix && holders >= 2 ? QStringLiteral("список приведен в приложении на листах") : QString());
        if (purposes)
            purposeMarks(f, c);
        publicLawHolder(f, c);
    }
}

// Writes earlier numbers and floors first, for every version that has them, and then the purposes
// and title page numbers, which version 6 skips.
void numbersAndTitle(ProjectFields& f)
{
    const int version = f.defs().SchemaVersionCode;
    const QString earlier = QStringLiteral("ХРанееНомер");
    const QString floors = QStringLiteral("ХНомерОбозн");
    auto orDash = [](const QString& t) { return t.isEmpty() ? Dash : t; };
    for (int c : f.presentCopies(Characteristics)) {
        writeStore(f, QStringLiteral("ХКадНомерДоП"), c,
                   orDash(PreviousNumberList(f.grid(earlier, c), f.column(earlier, QStringLiteral("ХНомер")),
                                             f.column(earlier, QStringLiteral("ХДата")),
                                             f.column(earlier, QStringLiteral("ХОрганизация")))));
        // Floors are calculated only where the field is of kind "Расчет" (the first generation).
        if (version != 3)
            writeStore(f, QStringLiteral("ХНомерЭтаж"), c,
                       orDash(PreviousNumberList(f.grid(floors, c),
                                                 f.column(floors, QStringLiteral("ХНомерОбознНомер")), 0, 0)));
    }
    // The return also covers the title page fields at the end, so anything that version 6 needs
    // has to be placed above it.
    if (version == 6)
        return;
    for (int c : f.presentCopies(Characteristics)) {
        writeStore(f, QStringLiteral("ХНазначениеЗд"), c, plainName(f.raw(QStringLiteral("ХНазнЗд"), c), version));
        writeStore(f, QStringLiteral("ХВидПом"), c, plainName(f.raw(QStringLiteral("ХВидЖилПом"), c), version));
    }
    const QString number = f.raw(QStringLiteral("ТЛКадНомер"));
    // The two boxes are independent: with both ticked the number appears twice, and an unticked
    // one clears its field.
    writeStore(f, QStringLiteral("ТЛКадНомерРаз"), 1, f.checked(QStringLiteral("ТЛИзменение")) ? number : QString());
    writeStore(f, QStringLiteral("ТЛКадНомерДва"), 1, f.checked(QStringLiteral("ТЛЧасти")) ? number : QString());
}

} // namespace kvx::calculated_fields
