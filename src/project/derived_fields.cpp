/*
 * Computes the project's derived fields from the entered ones, all through one ProjectFields.
 * DeriveDocumentFields writes the conclusions first, then, if the schema version and the flags
 * allow, the characteristics and address of each copy, the title page, and the declaration marks.
 * Most helpers write "-" first and overwrite it when there is a value, so a rerun leaves no stale
 * text. The title page comes after the characteristics loop because it needs the object kind found
 * there.
 */
#include "project/derived_fields.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"
#include "project/address_text.h"
#include "project/project_fields.h"
#include "project/record_text.h"

#include <QRegularExpression>

namespace kvx::project {

using document::FlexGrid;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Dash = QStringLiteral("-");
const QString Mark = QStringLiteral("V");
const QString ParkingSpace = QStringLiteral("Машино-место");

// Both WithSroDetails and SplitSroDetails use this heading. If it changes, texts already joined
// with the old one can no longer be split.
const QString SroHeading = QStringLiteral("Сведения о СРО:");

// Writes the plan's conclusion to copy 1 and one conclusion for each act present. An unticked
// registration box gives its own wording, not a blank.
void conclusionAndActs(ProjectFields& f)
{
    f.write(QStringLiteral("ЗИПолный"), 1,
            WithSroDetails(f.clean(QStringLiteral("ЗИ")), f.clean(QStringLiteral("ЗИСРО"))));
    for (int c : f.presentCopies(document::sections::Act)) {
        f.write(QStringLiteral("АктЗИПолный"), c,
                WithSroDetails(f.clean(QStringLiteral("АктЗИ"), c), f.clean(QStringLiteral("АктЗИСРО"), c)));
        f.write(QStringLiteral("АктЗарегистрГалочка"), c,
                f.checked(QStringLiteral("АктЗарегистр"), c) ? QStringLiteral("зарегистрированы")
                                                             : QStringLiteral("не зарегистрированы"));
    }
}

// The purpose of the premises; a dwelling adds its kind and type. The kind comes from a
// classifier shown as code and text: only a leading 12-digit code and " - " are dropped, so
// a typed name stays whole.
QString purposeText(ProjectFields& f, int c)
{
    QString text = f.clean(QStringLiteral("ХНазнЗд"), c);
    if (text == u"жилое") {
        // "123456789012 - Квартира" becomes "квартира", so the whole text reads "жилое, квартира",
        // followed by the type if there is one. Any purpose other than exactly "жилое" is returned
        // without additions.
        const QString kind = WithoutClassifierCode(f.clean(QStringLiteral("ХВидЖилПом"), c).toLower());
        if (!kind.isEmpty())
            text += QStringLiteral(", ") + kind;
        const QString type = f.clean(QStringLiteral("ХТидЖилПом"), c).toLower();
        if (!type.isEmpty())
            text += QStringLiteral(", ") + type;
    }
    return text.isEmpty() ? Dash : text;
}

// Gives the non-empty cells of column 1, one to a line, starting from row 1. With a missing grid
// or no filled cell the result is empty text, not "-".
QString permittedUses(ProjectFields& f, int c)
{
    const FlexGrid* g = f.grid(QStringLiteral("ХВидИсполТабл"), c);
    QStringList uses;
    if (g && g->cols() > 1)
        for (int r = 1; r < g->rows(); ++r) {
            const QString use = frame::CleanCellText(g->textMatrix(r, 1), true);
            if (!use.isEmpty())
                uses << use;
        }
    return uses.join(CrLf);
}

// Rows that IsGridRowEmpty reports as empty are skipped, and the numbers are joined as they stand
// in the grid.
QString sourceObjects(ProjectFields& f, int c)
{
    const FlexGrid* g = f.grid(QStringLiteral("ХИДпомещения"), c);
    QStringList numbers;
    if (g && g->cols() > 1)
        for (int r = 1; r < g->rows(); ++r)
            if (!document::IsGridRowEmpty(*g, r))
                numbers << g->textMatrix(r, 1);
    return numbers.isEmpty() ? Dash : numbers.join(QStringLiteral(", "));
}

void characteristicsOfCopy(ProjectFields& f, int c, QString& rememberedKind)
{
    // The first non-empty kind among the copies is remembered for the title page. Kinds "",
    // "Машино-место", "Помещение" in copy order leave "Машино-место".
    const QString kind = f.clean(QStringLiteral("ХВидОбъекта"), c);
    if (rememberedKind.isEmpty())
        rememberedKind = kind;
    f.write(QStringLiteral("ХНазначениеЗд"), c, Dash);
    f.write(QStringLiteral("ХКадНомерЗУРасч"), c, Dash);
    f.write(QStringLiteral("ХВидИспол"), c, Dash);
    // A parking space has no purpose or permitted uses, so both fields keep their "-".
    if (kind != ParkingSpace) {
        f.write(QStringLiteral("ХНазначениеЗд"), c, purposeText(f, c));
        f.write(QStringLiteral("ХВидИспол"), c, permittedUses(f, c));
    }
    QString numbers = f.clean(QStringLiteral("ХКадНомер"), c);
    const QString single = f.clean(QStringLiteral("ХКадНомерЕНК"), c);
    // Numbers "A" and "B" give "A, B", and when one of them is missing the other stands without a
    // comma.
    if (!single.isEmpty())
        numbers += (numbers.isEmpty() ? QString() : QStringLiteral(", ")) + single;
    f.write(QStringLiteral("ХКадНомерЗУРасч"), c, numbers);
    f.write(QStringLiteral("ХТипЭтажаПомещ"), c, Dash);
    f.write(QStringLiteral("ХТипЭтажаМашМесто"), c, Dash);
    QString floor = f.raw(QStringLiteral("ХНомерЭтаж"), c);
    if (floor.isEmpty())
        floor = Dash;
    // The floor goes to one of the two fields by the kind of object, and the other keeps its "-".
    f.write(kind == ParkingSpace ? QStringLiteral("ХТипЭтажаМашМесто") : QStringLiteral("ХТипЭтажаПомещ"), c, floor);
    f.write(QStringLiteral("ХКадНомерИсхОН"), c, sourceObjects(f, c));
}

void addressOfCopy(ProjectFields& f, int c)
{
    const QString address = QStringLiteral("ХАдресОН");
    const QString location = QStringLiteral("ХМестоположениеОН");
    const QString otherField = QStringLiteral("ХАдресИное");
    // Written before the XML is examined, so a copy with no usable Address fragment ends with "-"
    // in all three fields.
    f.write(address, c, Dash);
    f.write(location, c, Dash);
    f.write(otherField, c, Dash);
    const QString addressType = f.raw(QStringLiteral("ОУАдресТип"), c);
    const Fragment fragment = Fragment::parse(f.raw(QStringLiteral("ЧАдресXML"), c), false);
    if (!fragment.usable() || fragment.root().localName() != u"Address")
        return;
    // AddressXmlToText leaves this untouched when there is no `Other` element, so it has to start
    // empty to become "-" below.
    QString other;
    QString text = AddressXmlToText(f.doc(), fragment.document(), other);
    if (text.isEmpty())
        text = Dash;
    if (other.isEmpty())
        other = Dash;
    // The comparison is exact: any other address type, an empty one included, is treated as an
    // address. In that case the `Other` text is not written and ХАдресИное stays "-".
    if (addressType == u"Описание местоположения объекта недвижимости") {
        f.write(location, c, text);
        f.write(otherField, c, other);
    } else {
        f.write(address, c, text);
    }
}

// Each entry is preceded by a line break, so "A" and "B" give a break, "A", a break, "B". Cleaned
// text decides whether a cell counts, but the cell is added as it stands.
QString appendixList(ProjectFields& f, int c)
{
    const FlexGrid* g = f.grid(QStringLiteral("ДДПриложения"), c);
    QString list;
    if (g && !document::IsGridEmpty(g) && g->cols() > 1)
        for (int r = 1; r < g->rows(); ++r)
            if (!frame::CleanCellText(g->textMatrix(r, 1), true).isEmpty())
                list += CrLf + g->textMatrix(r, 1);
    return list.isEmpty() ? Dash : list;
}

// Sets the "V" marks of one declaration. All of them are first reset to "-", so changing the
// purpose or type and deriving again removes the earlier marks.
void declarationMarks(ProjectFields& f, int c)
{
    f.write(QStringLiteral("ДПриложенияВирт"), c, appendixList(f, c));
    const QString object = f.clean(QStringLiteral("ДВид"), c);
    f.write(QStringLiteral("ДВидОбъектаОдин"), c, Dash);
    f.write(QStringLiteral("ДВидОбъектаДва"), c, Dash);
    // Anything but a parking space, an empty kind included, marks ДВидОбъектаОдин.
    f.write(object == ParkingSpace ? QStringLiteral("ДВидОбъектаДва") : QStringLiteral("ДВидОбъектаОдин"), c, Mark);
    for (const char16_t* id : {u"ДНазначПомЖилое", u"ДНазначПомНежилое", u"ДНазначПомОбИмМногоКв",
                               u"ДНазначПомВспомИсп", u"ДВидПомКомната", u"ДВидПомКвартира", u"ДВидПомСпецЖилФонд",
                               u"ДВидПомСпецЖилФондДоп", u"ДВидПомНаемДомСоцИсп", u"ДВидПомНаемДомКомИсп"})
        f.write(QString::fromUtf16(id), c, Dash);
    // The purpose and type marks belong to premises, so for a parking space they all remain "-".
    if (object == ParkingSpace)
        return;
    const QString purpose = f.clean(QStringLiteral("ДНазначПом"), c);
    if (purpose == u"нежилое") {
        f.write(QStringLiteral("ДНазначПомНежилое"), c, Mark);
    } else if (purpose == u"нежилое, общее имущество в многоквартирном доме") {
        f.write(QStringLiteral("ДНазначПомОбИмМногоКв"), c, Mark);
    } else if (purpose == u"нежилое помещение вспомогательного использования") {
        f.write(QStringLiteral("ДНазначПомВспомИсп"), c, Mark);
    } else if (purpose == u"жилое") {
        f.write(QStringLiteral("ДНазначПомЖилое"), c, Mark);
        // For purpose "жилое", premises "квартира" and type "служебное" the marks go to
        // ДНазначПомЖилое, ДВидПомКвартира and ДВидПомСпецЖилФонд, and ДВидПомСпецЖилФондДоп
        // receives "служебное". Other kinds of premises mark neither room nor flat.
        const QString premises = f.clean(QStringLiteral("ДВидПом"), c);
        if (premises == u"комната")
            f.write(QStringLiteral("ДВидПомКомната"), c, Mark);
        else if (premises == u"квартира")
            f.write(QStringLiteral("ДВидПомКвартира"), c, Mark);
        const QString type = f.clean(QStringLiteral("ДТипПом"), c);
        if (type == u"жилое помещение наемного дома социального использования") {
            f.write(QStringLiteral("ДВидПомНаемДомСоцИсп"), c, Mark);
        } else if (type == u"жилое помещение наемного дома коммерческого использования") {
            f.write(QStringLiteral("ДВидПомНаемДомКомИсп"), c, Mark);
        } else if (!type.isEmpty()) {
            f.write(QStringLiteral("ДВидПомСпецЖилФонд"), c, Mark);
            const QString typed = f.raw(QStringLiteral("ДТипПом"), c);
            f.write(QStringLiteral("ДВидПомСпецЖилФондДоп"), c, typed.isEmpty() ? Dash : typed);
        }
    }
}

} // namespace

// "A" with details "B" gives three lines: "A", the heading, "B". An empty conclusion makes the
// heading the first line, and empty details add no heading.
QString WithSroDetails(QString main, const QString& extra)
{
    if (extra.isEmpty())
        return main;
    if (!main.isEmpty())
        main += CrLf;
    return main + SroHeading + CrLf + extra;
}

std::pair<QString, QString> SplitSroDetails(const QString& full)
{
    // Lone "\n" breaks become "\r\n" so that the heading is found whichever way the text was
    // stored. Going through "\n" first keeps existing "\r\n" pairs from being doubled.
    const QString text = QString(full).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', CrLf);
    const QString head = SroHeading + CrLf;
    // The heading must fill a whole line. One at the very start means an empty conclusion;
    // otherwise the last one is taken, so an earlier heading stays in the conclusion.
    const qsizetype at = text.startsWith(head) ? 0 : text.lastIndexOf(CrLf + head);
    if (at < 0)
        return {full, QString()};
    // For "A", heading, "B", `at` is 1 and the heading with its break is 17 characters, so the
    // details start at 1 + 2 + 17 = 20, where "B" stands.
    const qsizetype details = at == 0 ? head.size() : at + CrLf.size() + head.size();
    return {text.left(at), text.mid(details)};
}

QString WithoutClassifierCode(const QString& text)
{
    // Built once and reused. The pattern is anchored to the start, so one code at most is removed,
    // and a code of 11 or 13 digits stays.
    static const QRegularExpression code(QStringLiteral("^[0-9]{12} - "));
    return QString(text).remove(code);
}

void DeriveDocumentFields(document::Document& doc, bool firstFlag, bool secondFlag, int /*number*/)
{
    ProjectFields f(doc);
    conclusionAndActs(f);
    const int version = doc.definitions().SchemaVersionCode;
    // For these schema versions the conclusions and acts are all that is derived; the address
    // texts are skipped too.
    if (version < 6 || version == 33)
        return;
    // Either flag narrows the work below to the addresses.
    const bool full = !firstFlag && !secondFlag;
    QString rememberedKind;
    for (int c : f.presentCopies(document::sections::Characteristics)) {
        if (full)
            characteristicsOfCopy(f, c, rememberedKind);
        addressOfCopy(f, c);
    }
    if (!full)
        return;
    // If no copy named a kind, rememberedKind is empty and the title reads "помещения".
    f.write(QStringLiteral("ТитулВидОН"), 1,
            rememberedKind == ParkingSpace ? QStringLiteral("машино-места") : QStringLiteral("помещения"));
    for (int c : f.presentCopies(document::sections::Declaration))
        declarationMarks(f, c);
}

// The arguments are passed on by value, so the caller's flags and number come back unchanged.
void DeriveDocumentFields(bool& firstFlag, bool& secondFlag, int& number)
{
    DeriveDocumentFields(document::document(), firstFlag, secondFlag, number);
}

} // namespace kvx::project
