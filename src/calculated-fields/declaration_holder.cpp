// The right holders of a declaration copy from the customer of the title page: the persons
// and organisations of the customer record (the customer fields in version 02) appended to
// the holder tables, each only once; no row is ever changed or removed but an empty first row.

#include "calculated-fields/declaration.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "frame/text_normalisation.h"
#include "platform/xml.h"
#include "project/project_fields.h"

#include <QDate>

namespace kvx::calculated_fields {

using platform::XmlNode;
using project::ProjectFields;

namespace {

// Each row in the compared text begins with this break. addHolderRow searches for break plus row,
// so a match can only start at a row's first cell, not in the middle of another row.
const QString Crlf = QStringLiteral("\r\n");

// The element at a path of child names below `node`; null when a step is missing.
XmlNode at(const XmlNode& node, const QString& path)
{
    XmlNode n = node;
    // Each step takes the first child with the wanted local name and does not go back: when that
    // child lacks the next step the result is null, even if a later sibling of the same name has
    // it.
    for (const QString& step : path.split(u'/')) {
        XmlNode next;
        for (const XmlNode& child : n.childElements())
            if (child.localName() == step) {
                next = child;
                break;
            }
        if (next.isNull())
            return {};
        n = next;
    }
    return n;
}

QString textAt(const XmlNode& node, const QString& path)
{
    return at(node, path).text();
}

// A missing element and a missing attribute both come back as an empty string, so callers need a
// single test for either.
QString attributeAt(const XmlNode& node, const QString& path, const QString& attribute)
{
    const XmlNode e = at(node, path);
    return e.isNull() ? QString() : e.attribute(attribute).value_or(QString());
}

// A value and its type word, trimmed.
QString typed(const XmlNode& node, const QString& path, const QString& valueAttribute)
{
    // Trimming the joined text removes the blank that is left over when the value or the type is
    // missing.
    return frame::trimSpaces(attributeAt(node, path, valueAttribute) + u' '
                             + attributeAt(node, path, QStringLiteral("Type")));
}

QString afterMark(const QString& region)
{
    // Only the first mark separates: "a!b!c" gives "b!c", and a text without a mark is returned
    // whole.
    const qsizetype mark = region.indexOf(u'!');
    return mark < 0 ? region : region.mid(mark + 1);
}

// A date as "dd.MM.yyyy" when it reads as one; as it stands otherwise.
QString dayFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The strict pattern decides what counts as a date: a normalised "2020-03-05" becomes
    // "05.03.2020", while text that gives no valid date is kept as entered instead of being lost.
    const QDate d = QDate::fromString(frame::NormalizeDate(text), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

// The answer picks the shape of the row in personValues: the number alone, or the identity
// document and the address. A missing flag, like any word not listed here, counts as no.
bool snilsAvailable(const XmlNode& person)
{
    const QString flag = textAt(person, QStringLiteral("GroupSnils/XMLTextNode")).toLower();
    return flag == u"да" || flag == u"-1" || flag == u"1" || flag == u"true" || flag == u"истина";
}

// The cells of every data row, each followed by a TAB, every row after a line break.
QString listedRows(const document::FlexGrid& g, int lastCol)
{
    QString d;
    // Row 0 holds the headings and column 0 the row number, so both stay out of the comparison.
    // The TAB after each cell closes it, which keeps "ab" from matching a cell "abc".
    for (int r = 1; r < g.rows(); ++r) {
        d += Crlf;
        for (int c = 1; c <= lastCol && c < g.cols(); ++c)
            d += g.textMatrix(r, c) + u'\t';
    }
    return d;
}

// Adds a row of values unless it is blank or already listed; an empty first row goes once
// another row stands. True when a row was added.
bool addHolderRow(document::FlexGrid& g, QString& listed, const QStringList& values)
{
    // The row is built in the very form listedRows uses, a TAB after every cell, because the
    // duplicate test is a plain text search. A change to one form must be made in the other too.
    QString row;
    // A TAB inside a value would shift the cells after it.
    for (const QString& v : values)
        row += QString(v).replace(u'\t', u' ') + u'\t';
    // A row of nothing but TABs and blanks carries no holder, so a record with empty elements adds
    // nothing to the table.
    bool blank = true;
    for (QChar ch : row)
        blank = blank && (ch == u'\t' || ch == u' ');
    if (blank || listed.contains(Crlf + row))
        return false;
    // The leading TAB leaves column 0 free for the row number, so the first value lands in column
    // 1.
    g.addItem(u'\t' + row, -1);
    // The placeholder row goes only after the new row has been added. More than two rows means the
    // heading and at least two data rows, so the removal always leaves a data row behind.
    if (document::IsGridRowEmpty(g, 1) && g.rows() > 2)
        g.removeItem(1);
    // The new row joins the compared text at once, so a holder repeated later in the same customer
    // record is also recognised.
    listed += Crlf + row;
    return true;
}

// The position in the list is the table column: value 0 goes to column 1. Both ways out return 15
// values, so a value inserted or dropped here moves all the cells after it.
QStringList personValues(const definitions::DefinitionStore& d, const XmlNode& p)
{
    QStringList v = {textAt(p, QStringLiteral("FamilyName")), textAt(p, QStringLiteral("FirstName")),
                     textAt(p, QStringLiteral("Patronymic"))};
    if (snilsAvailable(p)) {
        v << textAt(p, QStringLiteral("GroupSnils/SNILS"));
        // The document and address columns are filled with empty values up to 15, so the duplicate
        // test covers those cells as well and not just the name and number.
        while (v.size() < 15)
            v << QString();
        return v;
    }
    // An empty value holds the place of the number, which keeps the document in column 5.
    v << QString();
    const QString doc = QStringLiteral("GroupSnils/Document/");
    // A document name written in the record wins; the code is looked up in the classifier only
    // when there is no name.
    QString kind = textAt(p, doc + QStringLiteral("Name"));
    if (kind.isEmpty()) {
        // The plain text of the document kind, from the classifier of the record's generation.
        const QString classifier =
            d.activeGeneration() == 3 ? QStringLiteral("dAllDocuments06") : QStringLiteral("dAllDocuments");
        const QString code = textAt(p, doc + QStringLiteral("CodeDocument"));
        kind = code.isEmpty() ? QString() : d.НайтиВКлассификаторе(code, classifier, true);
    }
    // Trimming after each join avoids doubled blanks: kind "A", series "12" and number "345" give
    // "A 12 345", and without a series "A 345".
    kind = frame::trimSpaces(kind + u' ' + textAt(p, doc + QStringLiteral("Series")));
    v << frame::trimSpaces(kind + u' ' + textAt(p, doc + QStringLiteral("Number")));
    v << frame::trimSpaces(dayFirst(textAt(p, doc + QStringLiteral("Date"))) + u' '
                           + textAt(p, doc + QStringLiteral("IssueOrgan")));
    const QString a = QStringLiteral("GroupSnils/Address/");
    v << textAt(p, a + QStringLiteral("PostalCode")) << afterMark(textAt(p, a + QStringLiteral("Region")));
    // These four elements carry their text in the attribute Name, the three after them in Value,
    // hence two loops. The order of the names is the order of the columns.
    for (const char16_t* name : {u"City", u"District", u"Locality", u"Street"})
        v << typed(p, a + QString::fromUtf16(name), QStringLiteral("Name"));
    for (const char16_t* name : {u"Level1", u"Level3", u"Apartment"})
        v << typed(p, a + QString::fromUtf16(name), QStringLiteral("Value"));
    return v;
}

// Gives 5 values, or 17 when `full`. The caller must compare as many columns as it gets values,
// and so passes the same flag to its choice of the last column.
QStringList organisationValues(const XmlNode& o, bool full)
{
    // Name is tried before Value, so one helper serves both sorts of address element. Without
    // either, the type word is dropped too and does not stand alone in the cell.
    const auto named = [&](const char16_t* name) {
        const QString path = QStringLiteral("Location/") + QString::fromUtf16(name);
        QString v = attributeAt(o, path, QStringLiteral("Name"));
        if (v.isEmpty())
            v = attributeAt(o, path, QStringLiteral("Value"));
        return v.isEmpty() ? v : frame::trimSpaces(v + u' ' + attributeAt(o, path, QStringLiteral("Type")));
    };
    // The empty third value keeps the INN in column 4 and the country in column 5.
    QStringList v = {textAt(o, QStringLiteral("Name")), textAt(o, QStringLiteral("OGRN")), QString(),
                     textAt(o, QStringLiteral("INN")), textAt(o, QStringLiteral("Country"))};
    if (!full)
        return v;
    // These are the columns 6 to 17. The empty value after the city holds column 12, so the
    // locality stays in column 13.
    v << dayFirst(textAt(o, QStringLiteral("RegDate"))) << textAt(o, QStringLiteral("RegNumber"))
      << textAt(o, QStringLiteral("Location/PostalCode")) << textAt(o, QStringLiteral("Location/XMLTextAddr"))
      << afterMark(textAt(o, QStringLiteral("Location/Region"))) << named(u"City") << QString() << named(u"Locality")
      << named(u"Street") << named(u"Level1") << named(u"Level2") << textAt(o, QStringLiteral("Email"));
    return v;
}

void fromCustomerRecord(document::Document& doc, ProjectFields& f, int copy)
{
    const platform::XmlDocument xml = platform::XmlDocument::parse(f.raw(QStringLiteral("ТЛЗаказчикXML"), 1));
    // A record that cannot be read leaves both holder tables as they are.
    if (xml.isNull() || xml.root().isNull())
        return;
    const int v = doc.definitions().SchemaVersionCode;
    const struct {
        const char16_t* table;
        const char16_t* xpath;
        bool person;
    } kinds[] = {{u"ФизЛицо", u"//Person", true}, {u"ЮрЛицо", u"//Organization", false}};
    for (const auto& k : kinds) {
        // The search finds holders at any depth of the record, so their place in it does not
        // matter.
        const QList<XmlNode> holders = xml.select(QString::fromUtf16(k.xpath));
        document::FlexGrid* g = f.grid(QString::fromUtf16(k.table), copy);
        if (holders.isEmpty() || !g)
            continue;
        // Version code 33 is above 6 but takes the short row of five values, so a plain "6 or
        // later" test would fill the wrong columns for it.
        const bool full = v >= 6 && v != 33;
        // Short organisation rows are compared over columns 1 to 5 only; persons and full
        // organisations over the whole width of the table.
        QString listed = listedRows(*g, k.person || full ? g->cols() - 1 : 5);
        for (const XmlNode& h : holders)
            addHolderRow(*g, listed, k.person ? personValues(doc.definitions(), h) : organisationValues(h, full));
        document::NumberGridRows(*g, doc);
    }
}

void fromCustomerFields(document::Document& doc, ProjectFields& f, int copy)
{
    const auto field = [&](const char16_t* id) { return f.raw(QString::fromUtf16(id), 1); };
    const QString kind = field(u"ЗакТип");
    const QString name = field(u"ЗакНаим");
    if (kind == u"Физическое лицо") {
        if (document::FlexGrid* g = f.grid(QStringLiteral("ФизЛицо"), copy)) {
            // Only four values are written for a person here, so only columns 1 to 4 are compared.
            QString listed = listedRows(*g, 4);
            // The full name is divided by position: "A B C D" gives surname "A", first name "B"
            // and patronymic "C D". A shorter name leaves the later values empty, because value()
            // tolerates a missing index.
            const QStringList words = frame::trimSpaces(name).split(u' ');
            const QStringList values = {words.value(0), words.value(1), frame::trimSpaces(words.mid(2).join(u' ')),
                                        field(u"ЗакСНИЛС")};
            if (addHolderRow(*g, listed, values))
                document::NumberGridRows(*g, doc);
        }
        // For a natural person the public entity and representative fields below are not touched.
        return;
    }
    if (kind == u"Юридическое лицо" || kind == u"Иностранное юридическое лицо") {
        if (document::FlexGrid* g = f.grid(QStringLiteral("ЮрЛицо"), copy)) {
            // Name, details and country stand in the columns 1, 2 and 5.
            QString listed;
            // Columns 3 and 4 are entered as empty whatever they hold, because the new row has
            // them empty. An organisation whose other details were typed in by hand is thus still
            // recognised as listed.
            for (int r = 1; r < g->rows(); ++r)
                listed += Crlf + g->textMatrix(r, 1) + u'\t' + g->textMatrix(r, 2) + QStringLiteral("\t\t\t")
                          + g->textMatrix(r, 5) + u'\t';
            if (addHolderRow(*g, listed, {name, field(u"ЗакСНИЛС"), QString(), QString(), field(u"ЗакСтрана")}))
                document::NumberGridRows(*g, doc);
        }
    } else if (kind == u"Орган государственной власти, орган местного самоуправления" && !name.isEmpty()) {
        const QString lower = name.toLower();
        const bool federal =
            lower.contains(u"рф") || lower.contains(u"российская федерация") || lower.contains(u"россия");
        // Both fields are written in either case, one with a value and the other empty, so a
        // refill after the customer has changed leaves no earlier entry beside the new one.
        f.write(QStringLiteral("ДРФ"), copy, federal ? QStringLiteral("РФ") : QString());
        f.write(QStringLiteral("ДРФИмя"), copy, federal ? QString() : name);
    }
    f.write(QStringLiteral("ДПФЛФам"), copy, frame::trimSpaces(field(u"ЗакФамилия")));
    f.write(QStringLiteral("ДПФЛИмя"), copy, frame::trimSpaces(field(u"ЗакИмя")));
    f.write(QStringLiteral("ДПФЛОтч"), copy, frame::trimSpaces(field(u"ЗакОтчество")));
}

} // namespace

void FillDeclarationHolderFromCustomerXml(document::Document& doc, int copyBase)
{
    ProjectFields f(doc);
    // Base 0 is copy 1, base 2000 is copy 3.
    const int copy = copyBase / 1000 + 1;
    if (doc.definitions().SchemaVersionCode == 2)
        fromCustomerFields(doc, f, copy);
    else
        fromCustomerRecord(doc, f, copy);
}

} // namespace kvx::calculated_fields
