/*
 * Builds XML documents in memory and returns them as encoded bytes. Each document function makes
 * its own XmlText, opens the root, writes the children in document order, closes the root and
 * returns the writer's bytes. The writer keeps just the text and the depth, not the names of open
 * elements, so every open needs a close of the same name in the right place. The spatial
 * description is written into a writer the caller passes, with element names looked up by position
 * in a list chosen by naming family.
 */
#pragma once
// Writes the authority's extracts for tests, benchmarks and fuzz corpora: premises passports
// of each form and version, the refused premises extracts and the land roots, as the
// authority writes them (a windows-1251 declaration, indentation, namespace prefixes on the
// address and certificate elements). The values are invented.

#include "platform/text_codec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kvx::test {

// Number and type become attributes of "Level", the number on plan an attribute of its single
// "Position", and each plan a "Plan" element. An empty plan list still leaves an empty "Plans"
// element.
struct PassportLevel {
    QString number;
    QString type = QStringLiteral("01");
    QString numberOnPlan;
    QStringList plans;
};

// Read by passportKPOKS alone. The area is written even when empty, the description only when it
// has text, and the encumbrance flag adds a lease with fixed contents.
struct PassportPart {
    QString number;
    QString area;
    QString description;
    bool encumbrance = false;
};

// One content serves both passport forms, and the defaults make a complete flat, so a test sets
// only what it is about. passportKPOKS ignores `version` and `previous`; passportKP_OKS ignores
// `block`, `parentFlat`, `emptyLevels`, `parts` and `contour`. With `flat` false, only the first
// parent number and the certificate are taken from the content, besides the version in the old
// form.
struct PassportContent {
    QString version = QStringLiteral("02"); // of "KP_OKS": "01" or "02"
    bool flat = true;
    QString cadastralNumber = QStringLiteral("77:01:0004012:3315");
    QString block = QStringLiteral("77:01:0004012");
    // The first entry is also used alone: for the building, for the contour and for the extra
    // number in the first version's register. With an empty list that number is written as an
    // empty string.
    QStringList parents = {QStringLiteral("77:01:0004012:1050")};
    QString parentFlat;   // the new form's CadastralNumberFlat
    QStringList previous; // the first version's Prev_CadastralNumbers
    // Pairs of type and number, in that order.
    QList<std::pair<QString, QString>> oldNumbers = {{QStringLiteral("02"), QStringLiteral("45-12/7")}};
    QList<PassportLevel> levels = {
        {QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("12"), {QStringLiteral("plan3.jpg")}}};
    // Wins over `levels`, which is not empty by default, so setting this flag is enough.
    bool emptyLevels = false; // a "Levels" element without floors
    QString region = QStringLiteral("77");
    QString city = QStringLiteral("Москва");
    QString street = QStringLiteral("Тестовая");
    QString house = QStringLiteral("7");
    QString apartment = QStringLiteral("15");
    QString addressNote; // the address's Note, written when given
    QString assignationCode = QStringLiteral("206002000000");
    QString assignationType = QStringLiteral("205001000000");
    QString area = QStringLiteral("52.3");
    QList<PassportPart> parts;
    // Adds a "ConditionalPartsLinear" element that carries the first parent's number.
    bool contour = false;
    QString certificateNumber = QStringLiteral("77/501/13-204761");
    QString certificateDate = QStringLiteral("2013-04-15");
    QString certificateOrganisation = QStringLiteral("Отдел учета объектов № 3");
};

// A small indenting writer.
class XmlText {
public:
    using Attributes = QList<std::pair<QString, QString>>;
    // The tag is written at the current depth and only then does the depth grow, so the children
    // are indented one step further.
    void open(const QString& name, const Attributes& attributes = {})
    {
        line(u'<' + name + attrs(attributes) + u'>');
        ++depth_;
    }
    // The depth drops before the line is written, which puts the closing tag in the same column as
    // its opening one.
    void close(const QString& name)
    {
        --depth_;
        line(QStringLiteral("</") + name + u'>');
    }
    // Empty text gives a self-closing element that keeps its attributes; this is also how elements
    // with attributes alone are written. "Area" with "52.3" gives <Area>52.3</Area>, with no text
    // <Area/>.
    void leaf(const QString& name, const QString& text, const Attributes& attributes = {})
    {
        if (text.isEmpty())
            line(u'<' + name + attrs(attributes) + QStringLiteral("/>"));
        else
            line(u'<' + name + attrs(attributes) + u'>' + escape(text) + QStringLiteral("</") + name + u'>');
    }
    // The declaration is put in front here and not stored in the text, so calling this does not
    // change the writer. The encoding it names is fixed text and has to agree with what the codec
    // produces.
    QByteArray bytes() const
    {
        return platform::TextCodec::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n")
                                           + out_);
    }
    // The ampersand must be replaced first, or the ampersands of the other entities would be
    // escaped again and "<" would end as "&amp;lt;". In this order "a<b&c" becomes "a&lt;b&amp;c".
    // The parameter is a copy because replace edits the string in place. Apostrophes may stay,
    // since attribute values are put in double quotes.
    static QString escape(QString t)
    {
        return t.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"))
            .replace(u'"', QStringLiteral("&quot;"));
    }

private:
    // Every pair brings its own leading space, so the result can follow the element name directly
    // and an empty list adds nothing. A pair with an empty value is still written, as name=""; to
    // leave an attribute out, the caller must not put it in the list.
    static QString attrs(const Attributes& a)
    {
        QString s;
        for (const auto& [n, v] : a)
            s += u' ' + n + QStringLiteral("=\"") + escape(v) + u'"';
        return s;
    }
    // Two spaces for each open element and a CRLF at the end: at depth 2 the line starts with four
    // spaces.
    void line(const QString& s) { out_ += QString(depth_ * 2, u' ') + s + QStringLiteral("\r\n"); }
    QString out_;
    int depth_ = 0;
};

// These three are bound to prefixes on the "KPOKS" root. Being inline, each is one object shared
// by all sources that include the header.
inline const QString AddressNamespace =
    QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/address-output/4.0.1");
inline const QString CertificateNamespace =
    QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/certification-doc/1.0");
inline const QString DocumentNamespace =
    QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/document-output/4.0.1");

// A passport with the new element names, root "KPOKS".
inline QByteArray passportKPOKS(const PassportContent& p)
{
    // The prefixes are declared once on the root, so the adrOut4:, cer: and docOut4: names further
    // down are bound wherever they occur. The version is fixed here and does not come from the
    // content.
    XmlText x;
    x.open(QStringLiteral("KPOKS"), {{QStringLiteral("xmlns:adrOut4"), AddressNamespace},
                                     {QStringLiteral("xmlns:cer"), CertificateNamespace},
                                     {QStringLiteral("xmlns:docOut4"), DocumentNamespace},
                                     {QStringLiteral("Version"), QStringLiteral("03")}});
    x.open(QStringLiteral("Realty"));
    if (p.flat) {
        x.open(QStringLiteral("Flat"), {{QStringLiteral("CadastralNumber"), p.cadastralNumber}});
        x.leaf(QStringLiteral("CadastralBlock"), p.block);
        // The container is written even when there are no parents; the flat's own parent number,
        // when given, follows the others inside it.
        x.open(QStringLiteral("ParentCadastralNumbers"));
        for (const QString& n : p.parents)
            x.leaf(QStringLiteral("CadastralNumberOKS"), n);
        if (!p.parentFlat.isEmpty())
            x.leaf(QStringLiteral("CadastralNumberFlat"), p.parentFlat);
        x.close(QStringLiteral("ParentCadastralNumbers"));
        // Without old numbers the container is left out altogether, not written empty.
        if (!p.oldNumbers.isEmpty()) {
            x.open(QStringLiteral("OldNumbers"));
            for (const auto& [type, number] : p.oldNumbers)
                x.leaf(QStringLiteral("OldNumber"), {},
                       {{QStringLiteral("Type"), type}, {QStringLiteral("Number"), number}});
            x.close(QStringLiteral("OldNumbers"));
        }
        x.leaf(QStringLiteral("Area"), p.area);
        // Always present, with one of three contents: an empty "Levels" element, the floors, or
        // nothing when the list is empty and the flag is not set.
        x.open(QStringLiteral("PositionInObject"));
        if (p.emptyLevels) {
            x.leaf(QStringLiteral("Levels"), {});
        } else if (!p.levels.isEmpty()) {
            x.open(QStringLiteral("Levels"));
            for (const PassportLevel& l : p.levels) {
                x.open(QStringLiteral("Level"),
                       {{QStringLiteral("Number"), l.number}, {QStringLiteral("Type"), l.type}});
                x.open(QStringLiteral("Position"), {{QStringLiteral("NumberOnPlan"), l.numberOnPlan}});
                x.open(QStringLiteral("Plans"));
                for (const QString& plan : l.plans)
                    x.leaf(QStringLiteral("Plan"), {}, {{QStringLiteral("Name"), plan}});
                x.close(QStringLiteral("Plans"));
                x.close(QStringLiteral("Position"));
                x.close(QStringLiteral("Level"));
            }
            x.close(QStringLiteral("Levels"));
        }
        x.close(QStringLiteral("PositionInObject"));
        x.open(QStringLiteral("Assignation"));
        x.leaf(QStringLiteral("AssignationCode"), p.assignationCode);
        x.leaf(QStringLiteral("AssignationType"), p.assignationType);
        x.close(QStringLiteral("Assignation"));
        // The three codes at the start are fixed and do not follow the region or city of the
        // content. The other parts are written even when empty, so an empty city gives Name="";
        // only the note is left out.
        x.open(QStringLiteral("Address"));
        x.leaf(QStringLiteral("adrOut4:OKATO"), QStringLiteral("45286590000"));
        x.leaf(QStringLiteral("adrOut4:KLADR"), QStringLiteral("77000000000123400"));
        x.leaf(QStringLiteral("adrOut4:PostalCode"), QStringLiteral("101000"));
        x.leaf(QStringLiteral("adrOut4:Region"), p.region);
        x.leaf(QStringLiteral("adrOut4:City"), {},
               {{QStringLiteral("Name"), p.city}, {QStringLiteral("Type"), QStringLiteral("г")}});
        x.leaf(QStringLiteral("adrOut4:Street"), {},
               {{QStringLiteral("Name"), p.street}, {QStringLiteral("Type"), QStringLiteral("ул")}});
        // City and street carry their text in "Name", while house and apartment carry it in
        // "Value".
        x.leaf(QStringLiteral("adrOut4:Level1"), {},
               {{QStringLiteral("Type"), QStringLiteral("д")}, {QStringLiteral("Value"), p.house}});
        x.leaf(QStringLiteral("adrOut4:Apartment"), {},
               {{QStringLiteral("Type"), QStringLiteral("кв")}, {QStringLiteral("Value"), p.apartment}});
        if (!p.addressNote.isEmpty())
            x.leaf(QStringLiteral("adrOut4:Note"), p.addressNote);
        x.close(QStringLiteral("Address"));
        if (!p.parts.isEmpty()) {
            x.open(QStringLiteral("SubFlats"));
            for (const PassportPart& part : p.parts) {
                x.open(QStringLiteral("SubFlat"), {{QStringLiteral("NumberRecord"), part.number}});
                x.leaf(QStringLiteral("Area"), part.area);
                if (!part.description.isEmpty())
                    x.leaf(QStringLiteral("Description"), part.description);
                // The contents are the same for each part, so two parts with an encumbrance share
                // one registration number and one document number.
                if (part.encumbrance) {
                    x.open(QStringLiteral("Encumbrance"));
                    x.leaf(QStringLiteral("Name"), QStringLiteral("Аренда"));
                    x.leaf(QStringLiteral("Type"), QStringLiteral("022002000000"));
                    x.open(QStringLiteral("Registration"));
                    x.leaf(QStringLiteral("RegNumber"), QStringLiteral("77-77/012-77/012/001/2015-101/1"));
                    x.leaf(QStringLiteral("RegDate"), QStringLiteral("2015-02-03"));
                    x.close(QStringLiteral("Registration"));
                    x.open(QStringLiteral("Document"));
                    x.leaf(QStringLiteral("docOut4:Name"), QStringLiteral("Договор аренды"));
                    x.leaf(QStringLiteral("docOut4:Number"), QStringLiteral("12-А"));
                    x.close(QStringLiteral("Document"));
                    x.close(QStringLiteral("Encumbrance"));
                }
                x.close(QStringLiteral("SubFlat"));
            }
            x.close(QStringLiteral("SubFlats"));
        }
        // The element names a single linear part and has no coordinates.
        if (p.contour) {
            x.open(QStringLiteral("ConditionalPartsLinear"));
            x.leaf(QStringLiteral("ConditionalPartLinear"), {},
                   {{QStringLiteral("CadastralNumber"), p.parents.value(0)}});
            x.close(QStringLiteral("ConditionalPartsLinear"));
        }
        x.close(QStringLiteral("Flat"));
    } else {
        // A passport that is not of a flat gets just this element under "Realty"; the certificate
        // below is written in both cases.
        x.leaf(QStringLiteral("Building"), {}, {{QStringLiteral("CadastralNumber"), p.parents.value(0)}});
    }
    x.close(QStringLiteral("Realty"));
    x.open(QStringLiteral("CertificationDoc"));
    x.leaf(QStringLiteral("cer:Organization"), p.certificateOrganisation);
    x.leaf(QStringLiteral("cer:Date"), p.certificateDate);
    x.leaf(QStringLiteral("cer:Number"), p.certificateNumber);
    x.close(QStringLiteral("CertificationDoc"));
    x.close(QStringLiteral("KPOKS"));
    return x.bytes();
}

// A passport with the old element names, root "KP_OKS" of version "01" or "02".
inline QByteArray passportKP_OKS(const PassportContent& p)
{
    // Only "01" chooses the first layout. Any other value takes the second one, yet it still goes
    // unchanged into the root's "Version".
    const bool first = p.version == u"01";
    XmlText x;
    x.open(QStringLiteral("KP_OKS"), {{QStringLiteral("Version"), p.version}});
    x.open(QStringLiteral("Realty"));
    if (p.flat) {
        // The first version holds the flat's number as a child element, inside "Register" and
        // "Number_Register". Both stay open past this branch and are closed further down under the
        // same condition; the second version has the number as an attribute and neither wrapper.
        if (first) {
            x.open(QStringLiteral("Flat"));
            x.open(QStringLiteral("Register"));
            x.open(QStringLiteral("Number_Register"));
            x.leaf(QStringLiteral("CadastralNumber"), p.cadastralNumber);
        } else {
            x.open(QStringLiteral("Flat"), {{QStringLiteral("CadastralNumber"), p.cadastralNumber}});
        }
        // The same lines serve both versions, but the place differs: inside "Number_Register" for
        // the first, directly under "Flat" for the second.
        if (!p.oldNumbers.isEmpty()) {
            x.open(QStringLiteral("Old_Numbers"));
            for (const auto& [type, number] : p.oldNumbers)
                x.leaf(QStringLiteral("Old_Number"), {},
                       {{QStringLiteral("Type"), type}, {QStringLiteral("Number"), number}});
            x.close(QStringLiteral("Old_Numbers"));
        }
        // Has to come after the old numbers and before the parents, which in the first version
        // belong to "Register" itself.
        if (first)
            x.close(QStringLiteral("Number_Register"));
        x.open(QStringLiteral("Parent_CadastralNumbers"));
        // The versions differ in the name of the child, not in the container.
        for (const QString& n : p.parents)
            x.leaf(first ? QStringLiteral("CadastralNumber") : QStringLiteral("CadastralNumberOKS"), n);
        x.close(QStringLiteral("Parent_CadastralNumbers"));
        if (first && !p.previous.isEmpty()) {
            x.open(QStringLiteral("Prev_CadastralNumbers"));
            for (const QString& n : p.previous)
                x.leaf(QStringLiteral("CadastralNumber"), n);
            x.close(QStringLiteral("Prev_CadastralNumbers"));
        }
        // The first parent's number is written once more, now as a direct child of "Register",
        // which then ends. The area and all after it are children of "Flat" in both versions.
        if (first) {
            x.leaf(QStringLiteral("CadastralNumber"), p.parents.value(0));
            x.close(QStringLiteral("Register"));
        }
        x.leaf(QStringLiteral("Area"), p.area);
        // Here an empty list always means no "Levels" element.
        if (!p.levels.isEmpty()) {
            x.open(QStringLiteral("Levels"));
            for (const PassportLevel& l : p.levels) {
                x.open(QStringLiteral("Level"),
                       {{QStringLiteral("Number"), l.number}, {QStringLiteral("Type"), l.type}});
                x.open(QStringLiteral("Position"), {{QStringLiteral("Number_OnPlan"), l.numberOnPlan}});
                x.open(QStringLiteral("Plans"));
                // A plan's name goes into "File" in the first version and into "Name" in the
                // second.
                for (const QString& plan : l.plans)
                    x.leaf(QStringLiteral("Plan"), {},
                           {{first ? QStringLiteral("File") : QStringLiteral("Name"), plan}});
                x.close(QStringLiteral("Plans"));
                x.close(QStringLiteral("Position"));
                x.close(QStringLiteral("Level"));
            }
            x.close(QStringLiteral("Levels"));
        }
        // The code and type stand directly under "Flat" in this form, with no element around them,
        // and the first version has no type.
        x.leaf(QStringLiteral("Assignation_Code"), p.assignationCode);
        if (!first)
            x.leaf(QStringLiteral("Assignation_Type"), p.assignationType);
        // Same values and fixed codes as the address of the new form, but under unprefixed names,
        // as this root declares no namespaces.
        x.open(QStringLiteral("Location"));
        x.leaf(QStringLiteral("Code_OKATO"), QStringLiteral("45286590000"));
        x.leaf(QStringLiteral("Code_KLADR"), QStringLiteral("77000000000123400"));
        x.leaf(QStringLiteral("Postal_Code"), QStringLiteral("101000"));
        x.leaf(QStringLiteral("Region"), p.region);
        x.leaf(QStringLiteral("City"), {},
               {{QStringLiteral("Name"), p.city}, {QStringLiteral("Type"), QStringLiteral("г")}});
        x.leaf(QStringLiteral("Street"), {},
               {{QStringLiteral("Name"), p.street}, {QStringLiteral("Type"), QStringLiteral("ул")}});
        x.leaf(QStringLiteral("Level1"), {},
               {{QStringLiteral("Type"), QStringLiteral("д")}, {QStringLiteral("Value"), p.house}});
        x.leaf(QStringLiteral("Apartment"), {},
               {{QStringLiteral("Type"), QStringLiteral("кв")}, {QStringLiteral("Value"), p.apartment}});
        if (!p.addressNote.isEmpty())
            x.leaf(QStringLiteral("Note"), p.addressNote);
        x.close(QStringLiteral("Location"));
        x.close(QStringLiteral("Flat"));
    } else {
        x.leaf(QStringLiteral("Building"), {}, {{QStringLiteral("CadastralNumber"), p.parents.value(0)}});
    }
    x.close(QStringLiteral("Realty"));
    x.open(QStringLiteral("Certification_Doc"));
    x.leaf(QStringLiteral("Organization"), p.certificateOrganisation);
    x.leaf(QStringLiteral("Date"), p.certificateDate);
    x.leaf(QStringLiteral("Number"), p.certificateNumber);
    x.close(QStringLiteral("Certification_Doc"));
    x.close(QStringLiteral("KP_OKS"));
    return x.bytes();
}

// The spatial description of an object. An absent optional writes no attribute (or child);
// the lower-case family writes "num_geopoint" for `number` and "ord_nmb" for `ordinal`.
struct SpatialPoint {
    // Coordinates are strings and are written as given, so a test decides the number of decimals
    // and can pass text that is not a number.
    QString x;
    QString y;
    // Unset and empty are different: unset writes nothing, while an empty string writes an
    // attribute (or child) without a value.
    std::optional<QString> number;     // NumGeopoint
    std::optional<QString> prefix;     // PointPref
    std::optional<QString> ordinal;    // OrdNmb
    std::optional<QString> unitNumber; // SuNmb of the unit
    std::optional<QString> delta;      // DeltaGeopoint
    // Written for every point by the two families that have units. The lower-case family writes
    // neither this nor the prefix, the unit number or the delta.
    QString unitType = QStringLiteral("Точка");
};
using SpatialRing = QList<SpatialPoint>;

// The value picks the list of names and also the layout, as the lower-case family nests its
// elements differently from the other two.
enum class SpatialNames {
    Camel,      // EntitySpatial/SpatialElement/SpelementUnit/Ordinate (common/_Spatial_v05.xsd)
    Underscore, // Entity_Spatial/Spatial_Element/Spelement_Unit/Ordinate (STD_TP.xsd)
    LowerCase,  // entity_spatial/spatials_elements/<element>/<container>/ordinate with x, y
};

// The element and attribute names a family writes, in the order: container, spatial element,
// unit, ordinate, X, Y, number, prefix, ordinal, unit number, delta, unit type.
inline QStringList spatialNames(SpatialNames names)
{
    // The positions are a contract with writeEntitySpatial, which uses the names by index. A new
    // name must take the same position in all three lists; one put in the middle shifts every
    // index after it.
    switch (names) {
    case SpatialNames::Camel:
        return {QStringLiteral("EntitySpatial"),
                QStringLiteral("SpatialElement"),
                QStringLiteral("SpelementUnit"),
                QStringLiteral("Ordinate"),
                QStringLiteral("X"),
                QStringLiteral("Y"),
                QStringLiteral("NumGeopoint"),
                QStringLiteral("PointPref"),
                QStringLiteral("OrdNmb"),
                QStringLiteral("SuNmb"),
                QStringLiteral("DeltaGeopoint"),
                QStringLiteral("TypeUnit")};
    case SpatialNames::Underscore:
        return {QStringLiteral("Entity_Spatial"),
                QStringLiteral("Spatial_Element"),
                QStringLiteral("Spelement_Unit"),
                QStringLiteral("Ordinate"),
                QStringLiteral("X"),
                QStringLiteral("Y"),
                QStringLiteral("Num_Geopoint"),
                QStringLiteral("Point_Pref"),
                QStringLiteral("Ord_Nmb"),
                QStringLiteral("Su_Nmb"),
                QStringLiteral("Delta_Geopoint"),
                QStringLiteral("Type_Unit")};
    // Leaves the switch for the list below it, so the function returns a list on every path.
    case SpatialNames::LowerCase: break;
    }
    // Positions 1 and 2 have another role here: the wrapper around all elements and the single
    // spatial element, where the other families have the spatial element and its unit. The empty
    // names at 7, 9, 10 and 11 mark what this family lacks, and the writer must not use them as
    // names.
    return {QStringLiteral("entity_spatial"),
            QStringLiteral("spatials_elements"),
            QStringLiteral("spatial_element"),
            QStringLiteral("ordinate"),
            QStringLiteral("x"),
            QStringLiteral("y"),
            QStringLiteral("num_geopoint"),
            {},
            QStringLiteral("ord_nmb"),
            {},
            {},
            {}};
}

// Writes the container with one spatial element per ring (the lower-case family: one run of
// them, each element's ordinates in a container "ordinates").
inline void writeEntitySpatial(XmlText& x, SpatialNames names, const QList<SpatialRing>& rings)
{
    // The caller's writer keeps its depth, so the container is indented under whatever element is
    // open at that moment.
    const QStringList n = spatialNames(names);
    x.open(n[0]);
    // Handled apart because coordinates, number and ordinal are child elements here and not
    // attributes, and because there is no unit around an ordinate.
    if (names == SpatialNames::LowerCase) {
        // Opened once around all rings, whereas the other families repeat their element at
        // position 1 for each ring. With no rings it stays as an empty element.
        x.open(n[1]);
        for (const SpatialRing& ring : rings) {
            x.open(n[2]);
            x.open(QStringLiteral("ordinates"));
            for (const SpatialPoint& p : ring) {
                x.open(n[3]);
                x.leaf(n[4], p.x);
                x.leaf(n[5], p.y);
                if (p.number)
                    x.leaf(n[6], *p.number);
                if (p.ordinal)
                    x.leaf(n[8], *p.ordinal);
                x.close(n[3]);
            }
            x.close(QStringLiteral("ordinates"));
            x.close(n[2]);
        }
        x.close(n[1]);
        x.close(n[0]);
        return;
    }
    // Each ring becomes one spatial element and each point a unit of its own holding a single
    // ordinate. A ring is not closed here: to repeat the first point at the end, the caller has to
    // list it twice.
    for (const SpatialRing& ring : rings) {
        x.open(n[1]);
        for (const SpatialPoint& p : ring) {
            // The type comes first and is always there; the unit number is the one optional value
            // that belongs to the unit and not to the ordinate.
            XmlText::Attributes unit = {{n[11], p.unitType}};
            if (p.unitNumber)
                unit.append({n[9], *p.unitNumber});
            XmlText::Attributes o = {{n[4], p.x}, {n[5], p.y}};
            // Pairs each optional with the position of its name; 9 is missing because the unit
            // took it above. With number "1" and delta "0.1" the camel family writes X, Y,
            // NumGeopoint="1" and DeltaGeopoint="0.1", in that order. Only the first entry needs
            // to spell std::pair, as the element type is deduced from it.
            for (const auto& [i, v] : {std::pair{6, p.number}, {7, p.prefix}, {8, p.ordinal}, {10, p.delta}})
                if (v)
                    o.append({n[i], *v});
            x.open(n[2], unit);
            x.leaf(n[3], {}, o);
            x.close(n[2]);
        }
        x.close(n[1]);
    }
    x.close(n[0]);
}

// A document "Object" holding one spatial description.
inline QByteArray entitySpatialDocument(SpatialNames names, const QList<SpatialRing>& rings)
{
    // The root is there so that the description has a parent element and the result is a whole
    // document.
    XmlText x;
    x.open(QStringLiteral("Object"));
    writeEntitySpatial(x, names, rings);
    x.close(QStringLiteral("Object"));
    return x.bytes();
}

// Any other root with an optional "Version" and an optional "eDocument" child of its own.
inline QByteArray extractRoot(const QString& root, const QString& version = {},
                              const std::optional<QString>& eDocumentVersion = std::nullopt)
{
    XmlText x;
    XmlText::Attributes a;
    // An empty version means no attribute, so this function cannot write Version="".
    if (!version.isEmpty())
        a.append({QStringLiteral("Version"), version});
    x.open(root, a);
    // Here the optional keeps the two cases apart: nullopt leaves the element out, an empty string
    // writes it with an empty version.
    if (eDocumentVersion)
        x.leaf(QStringLiteral("eDocument"), {},
               {{QStringLiteral("Version"), *eDocumentVersion}, {QStringLiteral("CodeType"), QStringLiteral("014")}});
    // From here on the contents are the same for every root, so documents differ only in the
    // root's name and the two versions.
    x.open(QStringLiteral("Package"));
    x.leaf(QStringLiteral("CadastralBlock"), {},
           {{QStringLiteral("CadastralNumber"), QStringLiteral("77:01:0004012")}});
    x.close(QStringLiteral("Package"));
    x.open(QStringLiteral("Certification_Doc"));
    x.leaf(QStringLiteral("Organization"), QStringLiteral("Отдел учета"));
    x.leaf(QStringLiteral("Date"), QStringLiteral("2014-06-01"));
    x.leaf(QStringLiteral("Number"), QStringLiteral("77/14-1001"));
    x.close(QStringLiteral("Certification_Doc"));
    x.close(root);
    return x.bytes();
}

// A land document's parcels for the choice of what to import: under the root, each parcel
// (or, in the newest plan, land record) with its number, its geometry or none, its parts and
// members; then the offspring (forming) parcels.
struct ChoiceParcel {
    QString number;           // empty: no number
    // Concerns the parcel's own geometry only; a part or member can have one while this is false.
    bool geometry = true;     // an EntitySpatial of its own (a contour in the newest plan)
    // Otherwise the name is 01. The newest form writes no name, and reads only the number, the
    // geometry flag and the point count.
    bool united = false;      // "Name" 02
    bool nameAsChild = false; // the "Name" as a child element, not an attribute
    bool partWithGeometry = false;
    bool memberWithGeometry = false;
    QString memberSpatial = QStringLiteral("EntitySpatial"); // the older extracts: "Entity_Spatial"
    // Parts and members do not follow this count: they get three points each.
    int points = 4;                                          // ordinates of its contour
};

// Offspring use only the number, the geometry flag and the point count of a ChoiceParcel, in the
// old form as in the newest; the other members have no effect on them.
inline QByteArray choiceParcels(const QString& root, const QList<ChoiceParcel>& parcels,
                                const QList<ChoiceParcel>& offspring = {}, bool newest = false)
{
    XmlText x;
    // Coordinates depend on the index alone: four points run from 1000.00, 2000.00 to 1003.00,
    // 2003.00. All contours therefore start alike and lie on one straight line, so parcels can be
    // told apart by number or point count but not by position. X and Y sit directly on the unit
    // here, without an "Ordinate". Zero points leave an empty spatial element.
    auto spatial = [&x](const QString& name, int points) {
        x.open(name);
        x.open(QStringLiteral("SpatialElement"));
        for (int i = 0; i < points; ++i)
            x.leaf(QStringLiteral("SpelementUnit"), {},
                   {{QStringLiteral("X"), QString::number(1000 + i, 'f', 2)},
                    {QStringLiteral("Y"), QString::number(2000 + i, 'f', 2)}});
        x.close(QStringLiteral("SpatialElement"));
        x.close(name);
    };
    x.open(root);
    x.open(newest ? QStringLiteral("cadastral_blocks") : QStringLiteral("Parcels"));
    for (const ChoiceParcel& p : parcels) {
        // The newest form keeps the number as element text deep inside the record. Without a
        // number "common_data" is still written, empty; without geometry the whole
        // "contours_location" is missing.
        if (newest) {
            x.open(QStringLiteral("land_record"));
            x.open(QStringLiteral("object"));
            x.open(QStringLiteral("common_data"));
            if (!p.number.isEmpty())
                x.leaf(QStringLiteral("cad_number"), p.number);
            x.close(QStringLiteral("common_data"));
            x.close(QStringLiteral("object"));
            if (p.geometry) {
                x.open(QStringLiteral("contours_location"));
                x.open(QStringLiteral("contours"));
                x.open(QStringLiteral("contour"));
                spatial(QStringLiteral("entity_spatial"), p.points);
                x.close(QStringLiteral("contour"));
                x.close(QStringLiteral("contours"));
                x.close(QStringLiteral("contours_location"));
            }
            x.close(QStringLiteral("land_record"));
            // Skips the old layout below, including its name, parts and members.
            continue;
        }
        XmlText::Attributes a;
        if (!p.number.isEmpty())
            a.append({QStringLiteral("CadastralNumber"), p.number});
        // The name is written in either case, as an attribute or as the first child, but never as
        // both.
        const QString name = p.united ? QStringLiteral("02") : QStringLiteral("01");
        if (!p.nameAsChild)
            a.append({QStringLiteral("Name"), name});
        x.open(QStringLiteral("Parcel"), a);
        if (p.nameAsChild)
            x.leaf(QStringLiteral("Name"), name);
        // The parcel's own geometry precedes that of its parts and members, so when it is absent,
        // the first spatial element inside the parcel belongs to one of those.
        if (p.geometry)
            spatial(QStringLiteral("EntitySpatial"), p.points);
        // Always in the underscore spelling, even though the parcel's own element has none.
        if (p.partWithGeometry) {
            x.open(QStringLiteral("SubParcels"));
            x.open(QStringLiteral("SubParcel"), {{QStringLiteral("Number"), QStringLiteral("1")}});
            spatial(QStringLiteral("Entity_Spatial"), 3);
            x.close(QStringLiteral("SubParcel"));
            x.close(QStringLiteral("SubParcels"));
        }
        // The spelling of the member's element is the caller's choice, and the member has no
        // number.
        if (p.memberWithGeometry) {
            x.open(QStringLiteral("CompositionEZ"));
            x.open(QStringLiteral("EntryParcel"));
            spatial(p.memberSpatial, 3);
            x.close(QStringLiteral("EntryParcel"));
            x.close(QStringLiteral("CompositionEZ"));
        }
        x.close(QStringLiteral("Parcel"));
    }
    // Offspring go into the same container as the parcels, after the last of them, and not into
    // one of their own.
    for (const ChoiceParcel& q : offspring) {
        if (newest) {
            x.open(QStringLiteral("forming_parcel"));
            if (!q.number.isEmpty())
                x.leaf(QStringLiteral("nominal_number"), q.number);
            // The spelling is camel case here and with an underscore in the old form below, while
            // the land records above use lower case.
            if (q.geometry)
                spatial(QStringLiteral("EntitySpatial"), q.points);
            x.close(QStringLiteral("forming_parcel"));
            continue;
        }
        XmlText::Attributes a;
        if (!q.number.isEmpty())
            a.append({QStringLiteral("CadastralNumber"), q.number});
        x.open(QStringLiteral("OffspringParcel"), a);
        if (q.geometry)
            spatial(QStringLiteral("Entity_Spatial"), q.points);
        x.close(QStringLiteral("OffspringParcel"));
    }
    // Must test the same flag as the opening above, because the writer does not compare the names.
    x.close(newest ? QStringLiteral("cadastral_blocks") : QStringLiteral("Parcels"));
    x.close(root);
    return x.bytes();
}

} // namespace kvx::test
