#include "calculated-fields/act_engineer.h"

#include "definitions/definition_store.h"
#include "document/document.h"

namespace kvx::calculated_fields {

namespace {

struct Pair {
    const char16_t* act;
    const char16_t* title;
};

// Versions 03 and 06: each act field from the title page's field of the same meaning; the
// fields a generation lacks are passed over.
constexpr Pair OneSet[] = {
    {u"АктКИФИО", u"КИФФам"},
    {u"АктКИИмя", u"КИФИмя"},
    {u"АктКИОтч", u"КИФОтч"},
    {u"АктКИДокФЮ", u"КИДокФЮ"},
    {u"АктКИНомРегФЮ", u"КИДокФЮ"},
    {u"АктКИФСНИЛС", u"КИФСНИЛС"},
    {u"АктКИТелефонКИ", u"КИТелефонКИ"},
    {u"АктКИАдресПочта", u"КИАдрес"},
    {u"АктКИАдресПочтаЭлектр", u"КИЭлАдрес"},
    {u"АктКИСРО", u"КИСРО"},
    {u"АктКИОргКИ", u"КИОргКИ"},
    {u"АктКИОргКИАдрес", u"КИОргКИАдрес"},
    {u"АктКИФамилияИО", u"КИФамилияИО"},
    {u"АктТитулДопИнформация", u"ТитулДопИнформация"},
    {u"АктТитулДатаДоговора", u"ТитулДатаДоговора"},
};

// Version 02, an engineer who works as a person; the number, telephone, organisation and
// initials come from the fields the act's engineer pass computes.
constexpr Pair AsPerson[] = {
    {u"АктКИФИО", u"КИФамилия"},
    {u"АктКИИмя", u"КИИмя"},
    {u"АктКИОтч", u"КИОтчество"},
    {u"АктКИДокФЮ", u"КИДокФЮ"},
    {u"АктКИТелефонКИ", u"КИТелефонКИ"},
    {u"АктКИАдресПочта", u"КИАдресФиз"},
    {u"АктКИАдресПочтаЭлектр", u"КИЭлПочтаФиз"},
    {u"АктКИОргКИ", u"КИОргКИ"},
    {u"АктКИОргКИАдрес", u"КИАдресОргФиз"},
    {u"АктКИФамилияИО", u"КИФамилияИО"},
};

// Version 02, an engineer of an organisation, whose address is the organisation's.
constexpr Pair OfOrganisation[] = {
    {u"АктКИФИО", u"КИОргФамилия"},           {u"АктКИИмя", u"КИОргИмя"},
    {u"АктКИОтч", u"КИОргОтчество"},          {u"АктКИДокФЮ", u"КИДокФЮ"},
    {u"АктКИТелефонКИ", u"КИТелефонКИ"},      {u"АктКИАдресПочта", u"КИАдрес"},
    {u"АктКИАдресПочтаЭлектр", u"КИЭлПочта"}, {u"АктКИОргКИ", u"КИОргКИ"},
    {u"АктКИФамилияИО", u"КИФамилияИО"},
};

template <size_t N>
QList<ActEngineerPair> present(const definitions::DefinitionStore& d, const Pair (&pairs)[N])
{
    QList<ActEngineerPair> out;
    for (const Pair& p : pairs) {
        const QString act = QString::fromUtf16(p.act), title = QString::fromUtf16(p.title);
        if (d.НомерЗакладки(act) >= 0 && d.НомерЗакладки(title) >= 0)
            out.append({act, title});
    }
    return out;
}

} // namespace

QList<ActEngineerPair> actEngineerPairs(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    if (d.activeGeneration() != 1)
        return present(d, OneSet);
    const int kind = d.НомерЗакладки(QStringLiteral("КИТип"));
    const bool person = kind >= 0 && doc.Элемент(kind, 0).text() == u"Физическое лицо";
    return person ? present(d, AsPerson) : present(d, OfOrganisation);
}

const QStringList& actEngineerFields()
{
    static const QStringList fields = [] {
        QStringList l;
        for (const Pair& p : OneSet)
            if (!l.contains(QString::fromUtf16(p.act)))
                l << QString::fromUtf16(p.act);
        return l;
    }();
    return fields;
}

} // namespace kvx::calculated_fields
