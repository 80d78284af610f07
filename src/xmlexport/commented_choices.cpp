/*
 * Decides whether a libxml2 validity error stems from a schema that demands all alternatives of a
 * choice at once. A constant table lists the holder elements of each schema with their
 * alternatives. isCommentedChoiceError reads the message, selects the element at the error's path,
 * takes it or its parent as the holder and gets the holder's table entry from choiceOf. It then
 * compares the alternative the holder's children belong to with the names the schema still
 * expects. Whatever cannot be settled gives false.
 */
#include "xmlexport/commented_choices.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace kvx::xmlexport {

using platform::XmlError;
using platform::XmlNode;

namespace {

// An element whose content the published schema requires in full where it meant a choice:
// its path (the last names of its element path; a leading "/" for the root) and the
// alternatives, each the children that make it.
struct CommentedChoice {
    QString holder;
    QList<QStringList> alternatives;
};

struct SchemaChoices {
    QString schemaFile;
    QList<CommentedChoice> choices;
};

// Built on the first call and not changed afterwards, so the pointers choiceOf hands out into it
// stay valid.
const QList<SchemaChoices>& commentedChoices()
{
    static const QList<SchemaChoices> table = {
        {QStringLiteral("TP_v03.xsd"),
         {
             {QStringLiteral("/TP"),
              {{QStringLiteral("Building")},
               {QStringLiteral("Construction")},
               {QStringLiteral("Uncompleted")},
               {QStringLiteral("Flat")}}},
             {QStringLiteral("Building/Package"),
              {{QStringLiteral("NewBuildings")},
               {QStringLiteral("NewApartHouse")},
               {QStringLiteral("ExistBuilding")},
               {QStringLiteral("SubBuildings")}}},
             {QStringLiteral("Construction/Package"),
              {{QStringLiteral("NewConstructions")},
               {QStringLiteral("ExistConstruction")},
               {QStringLiteral("SubConstructions")}}},
             {QStringLiteral("Uncompleted/Package"),
              {{QStringLiteral("NewUncompleteds")},
               {QStringLiteral("ExistUncompleted")},
               {QStringLiteral("SubUncompleteds")}}},
             {QStringLiteral("Flat/Package"),
              {{QStringLiteral("NewFlats")}, {QStringLiteral("ExistFlat")}, {QStringLiteral("SubFlats")}}},
             {QStringLiteral("Flats/Flat"),
              {{QStringLiteral("CadastralNumber")},
               {QStringLiteral("OldNumbers"), QStringLiteral("Assignation"), QStringLiteral("Address"),
                QStringLiteral("Area"), QStringLiteral("PositionInObject")}}},
             {QStringLiteral("PositionInObject"), {{QStringLiteral("Position")}, {QStringLiteral("Levels")}}},
             {QStringLiteral("Clients/Client"),
              {{QStringLiteral("Person")},
               {QStringLiteral("Organization")},
               {QStringLiteral("Governance")},
               {QStringLiteral("ForeignOrganization")}}},
             {QStringLiteral("Clients/Client/Person"),
              {{QStringLiteral("SNILS")}, {QStringLiteral("Address"), QStringLiteral("Document")}}},
         }},
        {QStringLiteral("STD_TP.xsd"),
         {
             {QStringLiteral("/STD_TP"),
              {{QStringLiteral("Building")},
               {QStringLiteral("Construction")},
               {QStringLiteral("Uncompleted_Construction")},
               {QStringLiteral("Flat")}}},
             {QStringLiteral("Building/Package"),
              {{QStringLiteral("New_Building")}, {QStringLiteral("Exist_Building")}}},
             {QStringLiteral("Construction/Contractor"),
              {{QStringLiteral("Cadastral_Engineer")}, {QStringLiteral("Cadastral_Organization")}}},
         }},
    };
    return table;
}

// The names of an element's path, the root's first.
QStringList elementNames(const XmlNode& element)
{
    QStringList names;
    // The loop ends at the document node. Local names let a prefixed element match the table.
    for (XmlNode n = element; !n.isNull() && n.kind() == XmlNode::Kind::Element; n = n.parent())
        names.prepend(n.localName());
    return names;
}

// «Building/Package» fits the path TP, Building, Package by its last two names; «/TP» has to equal
// the whole list, so a TP deeper down does not fit.
bool holds(const QStringList& names, const QString& holder)
{
    const bool fromRoot = holder.startsWith(u'/');
    const QStringList tail = (fromRoot ? holder.mid(1) : holder).split(u'/');
    return fromRoot ? names == tail : names.size() >= tail.size() && names.mid(names.size() - tail.size()) == tail;
}

// The first entry that fits is returned, so a new entry would be hidden by an earlier one of the
// same schema whose path also fits.
const CommentedChoice* choiceOf(const QString& schemaFile, const XmlNode& holder)
{
    const QStringList names = elementNames(holder);
    for (const SchemaChoices& schema : commentedChoices()) {
        if (schema.schemaFile.compare(schemaFile, Qt::CaseInsensitive) != 0)
            continue;
        for (const CommentedChoice& c : schema.choices)
            if (holds(names, c.holder))
                return &c;
    }
    return nullptr;
}

// -1 marks a name outside the choice. The first alternative with the name wins, so a name should
// stand in one alternative of a choice only.
qsizetype alternativeOf(const CommentedChoice& choice, const QString& name)
{
    for (qsizetype i = 0; i < choice.alternatives.size(); ++i)
        if (choice.alternatives[i].contains(name))
            return i;
    return -1;
}

} // namespace

bool isCommentedChoiceError(const platform::XmlDocument& document, const QString& schemaFileName, const XmlError& error)
{
    // libxml2: "Element 'Package': Missing child element(s). Expected is one of ( ExistFlat,
    // SubFlats )." names the holder; "Element 'Flat': This element is not expected. Expected
    // is ( Building )." names the child the holder should not hold first.
    static const QRegularExpression pattern(
        QStringLiteral("(Missing child element\\(s\\)|This element is not expected)\\. Expected is (?:one of )?\\( "
                       "([^)]*) \\)"));
    const QRegularExpressionMatch m = pattern.match(error.message);
    if (!m.hasMatch() || error.path.isEmpty() || document.isNull())
        return false;
    const QList<XmlNode> found = document.select(error.path);
    // The path must single out one element; with several, the holder would be a guess.
    if (found.size() != 1)
        return false;
    // The first letter tells the two messages apart: «Missing» against «This».
    const bool missing = m.captured(1).startsWith(u'M');
    const XmlNode holder = missing ? found[0] : found[0].parent();
    if (holder.isNull() || holder.kind() != XmlNode::Kind::Element)
        return false;
    const CommentedChoice* choice = choiceOf(schemaFileName, holder);
    if (!choice)
        return false;

    // The alternative the holder holds: exactly one.
    qsizetype held = -1;
    for (const XmlNode& child : holder.childElements()) {
        const qsizetype a = alternativeOf(*choice, child.localName());
        // Children outside the choice say nothing about which alternative was taken.
        if (a < 0)
            continue;
        // A flat with Address and Area still holds one alternative; CadastralNumber beside Address
        // makes two, and the error counts as the document's.
        if (held >= 0 && held != a)
            return false;
        held = a;
    }
    if (held < 0)
        return false;
    // A rejected child must be part of the held alternative; otherwise its rejection has another
    // cause than the choice.
    if (!missing && alternativeOf(*choice, found[0].localName()) != held)
        return false;
    // libxml2 writes a name that has a namespace as «{uri}Name», while the table holds bare names.
    static const QRegularExpression namespaced(QStringLiteral("^\\{[^}]*\\}"));
    const QStringList expected = m.captured(2).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    for (QString name : expected) {
        name = name.trimmed().remove(namespaced);
        // A Person holding SNILS (0) with Address expected (1) meets the schema's error. One
        // holding Address with Document expected gives 1 for both: the alternative begun is
        // incomplete, and the error is the document's.
        const qsizetype a = alternativeOf(*choice, name);
        if (a < 0 || a == held)
            return false;
    }
    // A list without names would get through the loop untested, so it is turned down here.
    return !expected.isEmpty();
}

} // namespace kvx::xmlexport
