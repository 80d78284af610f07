// The declaration copy filled from the plan: the field pairs with the rules that translate the
// characteristics' value lists into the declaration's, the address split into its fields, the
// floor of a version-02 project and the right holders.

#include "calculated-fields/declaration.h"

#include "calculated-fields/blocks.h"
#include "calculated-fields/calculated_fields.h"

#include "address/address_text.h"
#include "address/type_words.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/text_normalisation.h"
#include "platform/xml.h"

namespace kvx::calculated_fields {

using project::ProjectFields;

namespace {

int copyOfBase(int base)
{
    return base / 1000 + 1;
}

// The display form of a classifier row in a combo: "code - text" for a row shown with its code.
QString rowForm(const definitions::ClassifierDictionary& c, int row)
{
    return c.ClassifierShowCode.value(row) == u"1"
               ? c.ClassifierCode[row] + QStringLiteral(" - ") + c.ClassifierText[row]
               : c.ClassifierText[row];
}

// Chooses the entry of a combo that stands for row `position` (0-based) of the combo's own
// classifier: the list entry equal to the row's form, text or code, whatever stands before it
// in the list ("Найти..." or not); without such an entry the row's form is written. False when
// the classifier has no such row.
bool chooseClassifierRow(ProjectFields& f, const QString& targetId, int copy, int position)
{
    const definitions::DefinitionStore& d = f.defs();
    const int row = d.НомерЗакладки(targetId);
    if (row < 0)
        return false;
    const QString classifier = d.ListName.value(row).trimmed();
    int found = -1;
    for (int r = 0, n = 0; r < d.classifiers().rowCount(); ++r)
        if (d.ClassifierName[r].trimmed() == classifier && n++ == position) {
            found = r;
            break;
        }
    if (found < 0)
        return false;
    const document::ElementHandle h = f.element(targetId, copy);
    const QStringList items = h.items();
    const QString form = rowForm(d.classifiers(), found);
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == form || items[i] == d.ClassifierText[found]
            || d.НайтиВКлассификаторе(items[i], classifier, false) == d.ClassifierCode[found]) {
            if (h.listIndex() != i)
                h.setListIndex(i);
            return true;
        }
    f.write(targetId, copy, form);
    return true;
}

bool isTitleField(const definitions::DefinitionStore& d, const QString& fieldId)
{
    const int row = d.НомерЗакладки(fieldId);
    const int section = d.НомерРаздела(d.SectionKey.value(row));
    return row >= 0 && section >= 0 && !d.SectionMultiCopy.value(section, false);
}

void fillPair(ProjectFields& f, const QString& t, const QString& s, int copy, int sourceCopy)
{
    const int v = f.defs().SchemaVersionCode;
    const QString value = f.raw(s, isTitleField(f.defs(), s) ? 1 : sourceCopy);
    if (t == u"ДНазначПом" && v >= 3) {
        const QString c = f.defs().НайтиВКлассификаторе(value, QStringLiteral("dFlat"), false);
        if ((c == u"1" && chooseClassifierRow(f, t, copy, 0))
            || ((c == u"2" || c == u"3") && chooseClassifierRow(f, t, copy, 1)))
            return;
        f.write(t, copy, value);
    } else if (t == u"ДВидПом" && v == 6) {
        const QString c = f.defs().НайтиВКлассификаторе(value, QStringLiteral("dAss_f3"), false);
        if ((c == u"205002000000" && chooseClassifierRow(f, t, copy, 0))
            || (c == u"205001000000" && chooseClassifierRow(f, t, copy, 1)))
            return;
        f.write(t, copy, value);
    } else if (t == u"ДТипПом" && v == 6) {
        if ((value == u"жилое помещение наемного дома социального использования"
             || value == u"жилое помещение наемного дома коммерческого использования")
            && f.raw(QStringLiteral("ДВидПом"), copy).isEmpty())
            f.write(QStringLiteral("ДВидПом"), copy, value);
        f.write(t, copy, value);
    } else if ((t == u"ДКадНомерЗдания" || t == u"ДКадНомерКв") && v == 6) {
        const QString kind = t == u"ДКадНомерЗдания" ? QStringLiteral("здания (сооружения)")
                                                     : QStringLiteral("квартиры, в которой расположена комната");
        if (value == kind)
            f.write(t, copy, f.raw(QStringLiteral("ХКадНомер"), sourceCopy));
    } else if (t == u"ДЭтаж" && v >= 3) {
        f.write(t, copy, value == u"добавлены сведения" ? QString() : value);
    } else {
        f.write(t, copy, value);
    }
}

// The floors of the floor table joined by ", ", "-" without any.
QString floorList(const document::FlexGrid* g)
{
    if (!g || document::IsGridEmpty(g, 0))
        return Dash;
    QString s;
    for (int r = 1; r < g->rows(); ++r) {
        const QString t = g->textMatrix(r, 1);
        if (!isAbsent(t))
            s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + t;
    }
    return s.isEmpty() ? Dash : s;
}

// ---- The address ----------------------------------------------------------------------------

// The address's elements, from the Address form or the apostrophe form of version 02.
class AddressSource {
public:
    AddressSource(const QString& value, bool legacy) : legacy_(legacy)
    {
        if (legacy)
            parts_ = value.split(u'\'');
        else
            elements_ = addressParts(platform::XmlDocument::parse(value).root());
    }

    // An element's text: its name or value, a blank and its type, trimmed.
    QString element(const char16_t* name, int legacyPart) const
    {
        if (legacy_)
            return frame::trimSpaces(parts_.value(legacyPart));
        const platform::XmlNode e = elements_.value(QString::fromUtf16(name));
        if (e.isNull())
            return {};
        const QString value =
            e.attribute(QStringLiteral("Name")).value_or(e.attribute(QStringLiteral("Value")).value_or(QString()));
        return frame::trimSpaces(value + u' ' + e.attribute(QStringLiteral("Type")).value_or(QString()));
    }
    // An element's own text (XML) or its part (version 02).
    QString text(const char16_t* name, int legacyPart) const
    {
        if (legacy_)
            return parts_.value(legacyPart);
        return elements_.value(QString::fromUtf16(name)).text();
    }
    bool legacy() const { return legacy_; }

private:
    bool legacy_;
    QStringList parts_;
    QHash<QString, platform::XmlNode> elements_;
};

// An element normalised to its name, a blank and its short type word; "-" when it is absent.
QString normalised(const QString& element, address::AddressLevel level)
{
    if (isAbsent(element))
        return Dash;
    return address::NormaliseAddressElementName(element, level);
}

QString namePart(const QString& v)
{
    const qsizetype blank = v.lastIndexOf(u' ');
    return blank < 0 ? v : v.left(blank);
}

QString typePart(const QString& v)
{
    const qsizetype blank = v.lastIndexOf(u' ');
    return blank < 0 ? QString() : v.mid(blank + 1);
}

QString trimmedOrDash(const QString& text)
{
    const QString t = frame::trimSpaces(text);
    return isAbsent(t) ? Dash : t;
}

const char16_t* const AddressListFields[] = {u"ДАдресСубъект", u"ДАдресМОТип",      u"ДАдресМО",    u"ДАдресНПТип",
                                             u"ДАдресНП",      u"ДАдресНекомОбъед", u"ДАдресУлица", u"ДАдресДом",
                                             u"ДАдресКорпус",  u"ДКвартира",        u"ДАдресИное"};

void fillAddress(ProjectFields& f, int copy, int sourceCopy)
{
    using address::AddressLevel;
    const auto write = [&](const char16_t* id, const QString& text) { f.write(QString::fromUtf16(id), copy, text); };
    // Every version keeps the premises' address in the same field.
    const QString value = f.raw(QStringLiteral("ЧАдресXML"), sourceCopy);
    if (isAbsent(value)) {
        for (const char16_t* id : AddressListFields)
            write(id, Dash);
        return;
    }
    const AddressSource a(value, f.defs().SchemaVersionCode == 2);

    QString region = a.text(u"Region", 3);
    if (!a.legacy() && region.contains(u'!'))
        region = region.mid(region.indexOf(u'!') + 1);
    write(u"ДАдресСубъект", trimmedOrDash(region));

    const project::AddressTextSettings settings = project::addressTextSettings(f.doc());
    OmitAddressTypes() = !settings.printType;
    const bool rearranged = settings.typeFirst || OmitAddressTypes();

    const QString street = a.element(u"Street", 7);
    if (isAbsent(street)) {
        write(u"ДАдресУлица", Dash);
    } else {
        const QString s = address::NormaliseAddressElementName(street, AddressLevel(6));
        write(u"ДАдресУлица", rearranged ? address::MoveLastWord(s, OmitAddressTypes()) : s);
    }

    // A city fills the municipal formation when there is no district, else the settlement
    // when there is no locality; never both.
    QString city = a.element(u"City", 5);
    const auto place = [&](const QString& own, int ownLevel, const char16_t* nameId, const char16_t* typeId) {
        QString v = normalised(own, AddressLevel(ownLevel));
        int level = ownLevel;
        if (v == Dash) {
            v = normalised(city, AddressLevel(2));
            level = 2;
            if (v != Dash)
                city.clear();
        }
        write(nameId, v == Dash ? Dash : namePart(v));
        write(typeId, v == Dash ? Dash : frame::LookupListEntry(typePart(v), level));
    };
    place(a.element(u"District", 4), 1, u"ДАдресМО", u"ДАдресМОТип");
    place(a.element(u"Locality", 6), 5, u"ДАдресНП", u"ДАдресНПТип");

    const QString house = normalised(a.element(u"Level1", 8), AddressLevel(7));
    write(u"ДАдресДом", house == Dash ? Dash : namePart(house));
    QString building = normalised(a.element(u"Level2", 9), AddressLevel(8));
    if (building == Dash)
        building = normalised(a.element(u"Level3", 11), AddressLevel(9));
    write(u"ДАдресКорпус", building == Dash ? Dash : namePart(building));

    if (f.code(QStringLiteral("ДКвартира"), copy) >= 0) {
        write(u"ДКвартира", Dash);
        write(u"ДКомната", Dash);
        const QString flat = normalised(a.element(u"Apartment", 10), AddressLevel(10));
        if (flat != Dash)
            write(flat.toLower().contains(u"кв") ? u"ДКвартира" : u"ДКомната", namePart(flat));
    }

    write(u"ДАдресНекомОбъед", a.legacy() ? trimmedOrDash(a.text(nullptr, 16)) : Dash);
    QString other;
    if (a.legacy()) {
        other = a.text(nullptr, 15);
        if (isAbsent(frame::trimSpaces(other)))
            other = a.text(nullptr, 14);
    } else {
        other = a.text(u"Other", 15);
        if (frame::trimSpaces(other).isEmpty())
            other = a.text(u"Note", 14);
    }
    write(u"ДАдресИное", trimmedOrDash(other));
}

} // namespace

void FillDeclarationAddress(document::Document& doc, int copyBase, int sourceBase)
{
    ProjectFields f(doc);
    fillAddress(f, copyOfBase(copyBase), copyOfBase(sourceBase));
}

void FillDeclarationFromPlan(document::Document& doc, const QStringList& targetIds, const QStringList& sourceIds,
                             int copyBase, int sourceCopy)
{
    ProjectFields f(doc);
    const int copy = copyOfBase(copyBase);
    if (sourceCopy >= 1) {
        for (qsizetype i = 0; i < targetIds.size() && i < sourceIds.size(); ++i)
            // A field the definitions lack is skipped before anything is read.
            if (f.code(targetIds[i], copy) >= 0)
                fillPair(f, targetIds[i], sourceIds[i], copy, sourceCopy);
        fillAddress(f, copy, sourceCopy);
        if (doc.definitions().SchemaVersionCode == 2)
            f.write(QStringLiteral("ДЭтаж"), copy, floorList(f.grid(QStringLiteral("ХНомерОбозн"), sourceCopy)));
    }
    FillDeclarationHolderFromCustomerXml(doc, copyBase);
}

} // namespace kvx::calculated_fields
