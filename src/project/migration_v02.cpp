// The migration to and from version 02, whose projects keep the customer as plain fields, the
// engineer in two sets of fields, addresses as a list of values and each source document
// spread over many table columns.

#include "address/address_conversion.h"
#include "definitions/definition_store.h"
#include "document/flex_grid.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"
#include "project/migration_steps.h"
#include "project/project_fields.h"
#include "project/record_text.h"
#include "xmldoc/xml_nodes.h"

#include <QDate>

namespace kvx::project {

using definitions::DefinitionStore;

using document::FlexGrid;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString ЗакТип = QStringLiteral("ЗакТип");
const QString ЗакНаим = QStringLiteral("ЗакНаим");
const QString ЗакСНИЛС = QStringLiteral("ЗакСНИЛС");
const QString ЗакСтрана = QStringLiteral("ЗакСтрана");
const QString ТЛЗаказчикXML = QStringLiteral("ТЛЗаказчикXML");
const QString ЧАдресXML = QStringLiteral("ЧАдресXML");

// ---- From version 02 ----------------------------------------------------------------------

// The customer fields as a `Clients` record: an organisation for the three kinds of legal
// body, a person otherwise. A person's whole name is split at blanks: family name, first
// name, and the rest as patronymic.
QString customerRecord(ProjectFields& f)
{
    const QString type = f.raw(ЗакТип).trimmed().toLower();
    const QString name = f.raw(ЗакНаим);
    const QString id = f.raw(ЗакСНИЛС);
    XmlDocument doc = XmlDocument::create();
    XmlNode clients = doc.node().appendElement(QStringLiteral("Clients"));
    QString code;
    if (type == u"юридическое лицо")
        code = QStringLiteral("2");
    else if (type == u"орган государственной власти, орган местного самоуправления")
        code = QStringLiteral("3");
    else if (type == u"иностранное юридическое лицо")
        code = QStringLiteral("4");
    if (!code.isEmpty()) {
        XmlNode org = clients.appendElement(QStringLiteral("Organization"));
        org.appendElement(QStringLiteral("XMLText"), code);
        org.appendElement(QStringLiteral("Name"), name);
        org.appendElement(QStringLiteral("INN"), id);
        if (code == u"4")
            org.appendElement(QStringLiteral("Country"), f.raw(ЗакСтрана));
    } else {
        QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
        while (words.size() < 3)
            words << QString();
        XmlNode person = clients.appendElement(QStringLiteral("Person"));
        person.appendElement(QStringLiteral("FamilyName"), words[0]);
        person.appendElement(QStringLiteral("FirstName"), words[1]);
        person.appendElement(QStringLiteral("Patronymic"), words.mid(2).join(u' ').trimmed());
        XmlNode snils = person.appendElement(QStringLiteral("GroupSnils"));
        // The flag is the record's "SNILS available": it says so only when there is one.
        snils.appendElement(QStringLiteral("XMLTextNode"),
                            id.trimmed().isEmpty() ? QStringLiteral("Нет") : QStringLiteral("Да"));
        snils.appendElement(QStringLiteral("SNILS"), id);
        snils.appendElement(QStringLiteral("XMLText"), id);
    }
    return doc.toString();
}

bool customerFieldsEmpty(ProjectFields& f)
{
    for (const QString& id : {ЗакТип, ЗакНаим, ЗакСНИЛС, ЗакСтрана})
        if (!f.raw(id).trimmed().isEmpty())
            return false;
    return true;
}

struct FieldPair {
    const char16_t* from;
    const char16_t* to;
};

constexpr FieldPair EngineerAsPerson[] = {
    {u"КИФамилия", u"КИФФам"},           {u"КИИмя", u"КИФИмя"},
    {u"КИОтчество", u"КИФОтч"},          {u"КИАттестат", u"КИДокФЮ"},
    {u"КИТелефонФиз", u"КИТелефонКИ"},   {u"КИАдресФиз", u"КИАдрес"},
    {u"КИЭлПочтаФиз", u"КИЭлАдрес"},     {u"КИОргНаимФиз", u"КИОргКИ"},
    {u"КИАдресОргФиз", u"КИОргКИАдрес"},
};
constexpr FieldPair EngineerOfOrganisation[] = {
    {u"КИОргФамилия", u"КИФФам"},   {u"КИОргИмя", u"КИФИмя"}, {u"КИОргОтчество", u"КИФОтч"},
    {u"КИТелефон", u"КИТелефонКИ"}, {u"КИАдрес", u"КИАдрес"}, {u"КИЭлПочта", u"КИЭлАдрес"},
    {u"КИОргНаим", u"КИОргКИ"},
};

template <size_t N>
void copyPairs(ProjectFields& f, const FieldPair (&pairs)[N])
{
    for (const FieldPair& p : pairs)
        f.copyField(QString::fromUtf16(p.from), QString::fromUtf16(p.to));
}

// The certificate number moves from the hidden column of version 02 into its own column; a
// row without one keeps the number it has.
void moveCertificateNumbers(ProjectFields& f)
{
    const QString table = QStringLiteral("ИДСредстваИзмерений");
    FlexGrid* g = f.grid(table);
    const int number = f.column(table, QStringLiteral("ИДССертификатНом"));
    const int certificate = f.column(table, QStringLiteral("ИДССертификатПрибора"));
    if (!g || number < 1 || certificate < 1)
        return;
    for (int r = 1; r < g->rows(); ++r) {
        const QString text = g->textMatrix(r, certificate);
        if (text.isEmpty())
            continue;
        f.writeCell(table, 1, r, number, text);
        f.writeCell(table, 1, r, certificate, QString());
    }
}

// The copies of the address field's section: every present one of a multi-copy section,
// else copy 1 when it is present.
QList<int> addressCopies(ProjectFields& f, QString* sectionKey)
{
    const DefinitionStore& d = f.defs();
    const int row = d.НомерЗакладки(ЧАдресXML);
    if (row < 0)
        return {};
    *sectionKey = d.SectionKey[row];
    const int s = d.НомерРаздела(*sectionKey);
    if (s < 0)
        return {};
    QList<int> copies;
    for (int c : f.presentCopies(*sectionKey))
        if (c == 1 || d.SectionMultiCopy.value(s))
            copies << c;
    return copies;
}

QString convertAddress(const QString& value, bool toNew, const std::function<QString(const QString&)>& regionName)
{
    return address::ConvertAddressXmlToNewForm(value, toNew, regionName);
}

std::function<QString(const QString&)> regionNames(const ProjectFields& f)
{
    const DefinitionStore* d = &f.defs();
    return [d](const QString& code) { return d->НайтиВКлассификатореТекст(code, QStringLiteral("dRegionsRF")); };
}

void addressesAndFloors(ProjectFields& f)
{
    QString sectionKey;
    for (int c : addressCopies(f, &sectionKey)) {
        const QString list = f.raw(ЧАдресXML, c);
        const QString converted = convertAddress(list, true, regionNames(f));
        f.write(ЧАдресXML, c, converted);
        // Field 16 of the list, the name of an association of citizens, has no place there.
        const QString association = frame::trimSpaces(list.section(u'\'', 16, 16));
        if (converted != list && !association.isEmpty())
            f.noteNotCarried(
                ЧАдресXML, c, association,
                QStringLiteral("в адресе новой версии нет места для наименования некоммерческого объединения граждан"));
        if (sectionKey != document::sections::Characteristics)
            continue;
        const QString floor = f.raw(QStringLiteral("ХНомерЭтаж"), c);
        if (floor.isEmpty() || floor == u"-")
            continue;
        XmlDocument doc = XmlDocument::create();
        XmlNode position = doc.node().appendElement(QStringLiteral("PositionInObject"));
        position.appendElement(QStringLiteral("XMLTextNode"), QStringLiteral("true"));
        position.appendElement(QStringLiteral("Position")).setAttribute(QStringLiteral("NumberOnPlan"), floor);
        f.write(QStringLiteral("НомерБезЭтажаXML"), c, doc.toString());
    }
}

// ---- To version 02 ------------------------------------------------------------------------

QString textAt(const XmlNode& node, const QString& path)
{
    return xmldoc::GetAttributeValue(node, path, 0);
}

void customerFields(ProjectFields& f)
{
    // Line breaks of names and addresses are stored as markers: read as breaks, the record parses.
    const Fragment fragment = Fragment::parse(f.raw(ТЛЗаказчикXML), true);
    if (!fragment.usable())
        return;
    const XmlNode person = fragment.first(QStringLiteral("Person"));
    if (person.isNull()) {
        const XmlNode org = fragment.first(QStringLiteral("Organization"));
        QString code = textAt(org, QStringLiteral("Organization/XMLText"));
        if (code.isEmpty())
            code = QStringLiteral("2");
        f.write(ЗакТип, 1, f.defs().НайтиВКлассификатореТекст(code, QStringLiteral("psTipZakaz")));
        f.write(ЗакНаим, 1, textAt(org, QStringLiteral("Organization/Name")));
        QString inn = textAt(org, QStringLiteral("Organization/INN"));
        const QString ogrn = textAt(org, QStringLiteral("Organization/OGRN"));
        if (!ogrn.isEmpty())
            inn = frame::trimSpaces(inn + (inn.isEmpty() ? QString() : QStringLiteral(", ")) + ogrn);
        f.write(ЗакСНИЛС, 1, inn);
        f.write(ЗакСтрана, 1, textAt(org, QStringLiteral("Organization/Country")));
        return;
    }
    f.write(ЗакТип, 1, QStringLiteral("Физическое лицо"));
    QString name;
    for (const char* path : {"Person/FamilyName", "Person/FirstName", "Clients/Person/Patronymic"})
        name = frame::trimSpaces(name + u' ' + frame::trimSpaces(textAt(person, QString::fromLatin1(path))));
    f.write(ЗакНаим, 1, name);
    // The flag is the record's "SNILS available" check box: the SNILS is carried when it is set.
    if (frame::TextToBool(frame::trimSpaces(textAt(person, QStringLiteral("Person/GroupSnils/XMLTextNode"))).toLower()))
        f.write(ЗакСНИЛС, 1, textAt(person, QStringLiteral("Person/GroupSnils/SNILS")));
}

// The engineer of the later versions, one set of fields, into the set of the engineer's kind:
// the tables of the migration from version 02 read backwards, of a person when the kind is
// not given (which the title page then shows). Version 02 lacks most of the later fields, so
// their values come as the reader handed them in; those carried are returned. Version 06 keeps
// the earlier certificate number where version 02 does, and its own number has no place there.
QList<const UnplacedValue*> engineerFieldsTo02(ProjectFields& f, int source, const QList<UnplacedValue>& unplaced)
{
    QList<const UnplacedValue*> carried;
    const QString kindField = QStringLiteral("КИТип");
    if (f.code(kindField) < 0)
        return carried;
    if (frame::trimSpaces(f.raw(kindField)).isEmpty())
        f.write(kindField, 1, QStringLiteral("Физическое лицо"));
    const bool person = f.raw(kindField).trimmed().toLower() == u"физическое лицо";
    const auto valueOf = [&](const QString& id) -> QString {
        if (f.code(id) >= 0)
            return f.raw(id);
        for (const UnplacedValue& v : unplaced)
            if (v.gridRow == 0 && v.copy == 1 && v.fieldId == id) {
                carried.append(&v);
                return v.value;
            }
        return {};
    };
    const auto reverse = [&](const auto& pairs) {
        for (const FieldPair& p : pairs) {
            const QString to02 = QString::fromUtf16(p.from), later = QString::fromUtf16(p.to);
            if (to02 == later || (to02 == u"КИАттестат" && (source == 6 || source == 63)))
                continue;
            const QString value = valueOf(later);
            // An empty source leaves what version 02 holds.
            if (!value.isEmpty())
                f.write(to02, 1, value);
        }
    };
    if (person)
        reverse(EngineerAsPerson);
    else
        reverse(EngineerOfOrganisation);
    return carried;
}

void addressesToList(ProjectFields& f)
{
    QString sectionKey;
    for (int c : addressCopies(f, &sectionKey))
        f.write(ЧАдресXML, c, convertAddress(f.raw(ЧАдресXML, c), false, regionNames(f)));
}

struct DocumentItem {
    const char16_t* item;
    const char16_t* column;
};
constexpr DocumentItem DocumentItems[] = {
    {u"CodeDocument", u"ИДокКод"}, {u"Name", u"ИДокНаим"},
    {u"Series", u"ИДокСерия"},     {u"Number", u"ИДокНомер"},
    {u"Date", u"ИДокВыдан"},       {u"IssueOrgan", u"ИДокАвтор"},
    {u"Desc", u"ИДосОтметки"},     {u"AppliedFilePDF/@Name", u"ИДокФайл"},
};

// A date of the record in the form of version 02; a text that reads as no date stays as it is.
QString documentDate(const QString& text)
{
    const QDate date = QDate::fromString(frame::NormalizeDate(text), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

void documentsIntoColumns(ProjectFields& f)
{
    const QString table = QStringLiteral("ИДДокументы");
    FlexGrid* g = f.grid(table);
    if (!g || g->cols() < 2)
        return;
    const int last = g->cols() - 1;
    for (int r = 1; r < g->rows(); ++r) {
        const Fragment fragment = Fragment::parse(g->textMatrix(r, last), true);
        const XmlNode doc = fragment.usable() ? fragment.first(QStringLiteral("Document")) : XmlNode();
        if (doc.isNull())
            continue;
        for (const DocumentItem& d : DocumentItems) {
            const QString column = QString::fromUtf16(d.column);
            QString value = textAt(doc, doc.name() + u'/' + QString::fromUtf16(d.item));
            if (column == u"ИДокКод")
                value = f.defs().НайтиВКлассификатореТекст(value, QStringLiteral("dAllDocuments"));
            else if (column == u"ИДокВыдан" && !value.isEmpty())
                value = documentDate(value);
            f.writeCell(table, 1, r, f.column(table, column), value);
        }
    }
}

} // namespace

void MigrateFromVersion02(ProjectFields& f)
{
    // A project without customer fields keeps the record it may already hold.
    if (!customerFieldsEmpty(f) || f.raw(ТЛЗаказчикXML).isEmpty())
        f.write(ТЛЗаказчикXML, 1, customerRecord(f));
    f.write(QStringLiteral("ЗакКР"), 1,
            f.raw(QStringLiteral("ЗакКР")).replace(QLatin1String("<ENTER>"), QLatin1String("\r\n")));
    const QString number = f.raw(QStringLiteral("ТЛКадНомер"));
    if (number.isEmpty() || number == u"-")
        f.copyField(QStringLiteral("ХКадНомер"), QStringLiteral("ТЛКадНомер"));
    if (f.raw(QStringLiteral("КИТип")).toLower() == u"физическое лицо")
        copyPairs(f, EngineerAsPerson);
    else
        copyPairs(f, EngineerOfOrganisation);
    moveCertificateNumbers(f);
    addressesAndFloors(f);
}

QList<const UnplacedValue*> MigrateToVersion02(ProjectFields& f, int source, const QList<UnplacedValue>& unplaced)
{
    customerFields(f);
    const QList<const UnplacedValue*> carried = engineerFieldsTo02(f, source, unplaced);
    // Version 02 keeps the premises' own number there, the title page's; an empty one too, so
    // that no other object's number stands for the premises.
    if (f.isPresent(document::sections::Characteristics, 1))
        f.write(QStringLiteral("ХКадНомер"), 1, f.raw(QStringLiteral("ТЛКадНомер")));
    addressesToList(f);
    documentsIntoColumns(f);
    return carried;
}

} // namespace kvx::project
