/*
 * Reads single values and whole descriptions out of an extract's elements and turns classifier
 * codes into words. DictionaryText serves the description builders, and EncumbranceText calls
 * DescribeDocument for a nested document, so both produce the same document lines. The builders
 * walk the children in file order and match local names, which makes namespace prefixes
 * irrelevant. Missing nodes, paths and codes give an empty result rather than an error.
 */
#include "import/extracts/extract_texts.h"

#include "definitions/definition_store.h"
#include "frame/xml_node_path.h"

#include <QHash>

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The separator is put before a part, and only when text already stands there, so joining never
// leaves a CR LF at the start or end of a cell.
void appendPart(QString& text, const QString& part)
{
    if (!text.isEmpty())
        text += Crlf;
    text += part;
}

} // namespace

QString DictionaryText(const definitions::DefinitionStore& defs, const QString& code, const QString& classifier)
{
    // The rows by trimmed name and code, first row first; made again when the table changes.
    struct Index {
        const definitions::DefinitionStore* defs = nullptr;
        int rows = -1;
        QHash<QString, QHash<QString, int>> rowByCode;
    };
    // Kept between calls because a scan of all classifier rows per lookup would be slow. The
    // store's address and the row count decide whether it still fits. It holds row numbers, not
    // texts, so the text is read from the table at each call.
    static Index index;
    const definitions::ClassifierDictionary& d = defs.classifiers();
    if (index.defs != &defs || index.rows != d.rowCount()) {
        index = Index{&defs, d.rowCount(), {}};
        for (int i = 0; i < d.rowCount(); ++i) {
            QHash<QString, int>& codes = index.rowByCode[d.ClassifierName[i].trimmed()];
            const QString c = d.ClassifierCode[i].trimmed();
            // A repeated code keeps its first row: with the same code in rows 4 and 9, the index
            // goes on pointing to 4.
            if (!codes.contains(c))
                codes.insert(c, i);
        }
    }
    const auto names = index.rowByCode.constFind(classifier.trimmed());
    if (names == index.rowByCode.cend())
        return {};
    const auto row = names->constFind(code.trimmed());
    return row == names->cend() ? QString() : d.ClassifierText[*row];
}

XmlNode FieldSourceNode(const definitions::DefinitionStore& defs, int row, const XmlNode& start, bool newNames)
{
    // Both path lists are indexed by the field's row in the definitions. The row is checked
    // against the chosen list, so -1 from a failed lookup is allowed and gives a null node.
    const QStringList& paths = newNames ? defs.ExtractPath : defs.PassportPathV2;
    if (row < 0 || row >= paths.size() || paths[row].isEmpty() || start.isNull())
        return {};
    return frame::XmlNodePathEx(start, paths[row], 0);
}

QString childText(const XmlNode& element, const QString& localName)
{
    // Only direct children are looked at, and the first match ends the search even when its text
    // is empty.
    for (const XmlNode& c : element.childElements())
        if (c.localName() == localName)
            return c.text();
    return {};
}

QString attributeText(const XmlNode& element, const QString& localName)
{
    // An absent attribute and an empty one look the same to the caller.
    return element.attributeByLocalName(localName).value_or(QString());
}

QString EncumbranceText(const definitions::DefinitionStore& defs, const XmlNode& encumbrance)
{
    QString text;
    // The lines come out in the order of the children in the file, and a child with a name not
    // handled below is passed over.
    for (const XmlNode& c : encumbrance.childElements()) {
        const QString name = c.localName();
        if (name == u"Name") {
            if (!c.text().isEmpty())
                appendPart(text, QStringLiteral(" Содержание ограничения (обременения) прав: ") + c.text());
        } else if (name == u"Type") {
            if (c.text().isEmpty())
                continue;
            // Code 5 with the classifier text "Аренда" is written as "5/Аренда"; a code the
            // classifier lacks stands alone, without the slash.
            const QString t = DictionaryText(defs, c.text(), QStringLiteral("dEncumVVText"));
            appendPart(text, QStringLiteral(" Код обременения: ") + c.text() + (t.isEmpty() ? QString() : u'/' + t));
        } else if (name == u"OwnersRestrictionInFavorem") {
            // Counts the persons written, not the children met. The heading waits for the first
            // one with text, so an element holding only empty children adds no line, and an empty
            // child between two others leaves no stray comma.
            int n = 0;
            for (const XmlNode& p : c.childElements()) {
                if (p.text().isEmpty())
                    continue;
                if (n == 0)
                    appendPart(text, QStringLiteral(" Лица, в пользу которых ограничиваются (обременяются) права: "));
                text += n == 0 ? QStringLiteral(" ") : QStringLiteral(", ");
                if (p.localName() == u"Person") {
                    QString person;
                    // The parts of a name are separate elements, and text() of the whole would not
                    // put blanks between them. Each part brings a leading blank, and trimming
                    // removes the outer ones: "A" and "B" give "A B".
                    for (const XmlNode& part : p.childElements())
                        person += u' ' + part.text();
                    text += person.trimmed();
                } else {
                    text += p.text();
                }
                ++n;
            }
        } else if (name == u"Duration" || name == u"Registration") {
            const bool duration = name == u"Duration";
            int n = 0;
            for (const XmlNode& d : c.childElements()) {
                if (d.text().isEmpty())
                    continue;
                if (n == 0)
                    appendPart(text, duration ? QStringLiteral(" Срок действия ограничения (обременения) права: ")
                                              : QStringLiteral(
                                                  " Государственная регистрация ограничения (обременения) права: "));
                // These parts share one line and get no separator. The labels expected second or
                // later open with a blank of their own instead, which keeps them off the preceding
                // value.
                const QString part = d.localName();
                if (part == u"Started")
                    text += QStringLiteral("Дата возникновения ограничения (обременения) прав ") + d.text();
                else if (part == u"Stopped")
                    text += QStringLiteral(" Дата прекращения ограничения (обременения) прав ") + d.text();
                else if (part == u"Term")
                    text += QStringLiteral(" Продолжительность ") + d.text();
                else if (part == u"RegNumber")
                    text += QStringLiteral("Номер государственной регистрации ") + d.text();
                else if (part == u"RegDate")
                    text += QStringLiteral(" Дата государственной регистрации ") + d.text();
                ++n;
            }
        } else if (name == u"Document") {
            // The description may itself hold several CR LF lines, which join the cell as they
            // are. Without the check an empty one would leave a blank line.
            const QString d = DescribeDocument(defs, c);
            if (!d.isEmpty())
                appendPart(text, d);
        }
    }
    return text;
}

QString DescribeDocument(const definitions::DefinitionStore& defs, const XmlNode& document)
{
    // The table only maps child names to labels; the order of the output is that of the children.
    // A child that is present but empty still gets its label.
    static const QList<std::pair<QString, QString>> labels = {
        {QStringLiteral("CodeDocument"), QStringLiteral(" Код документа: ")},
        {QStringLiteral("Name"), QStringLiteral(" Наименование документа: ")},
        {QStringLiteral("Series"), QStringLiteral(" Серия документа: ")},
        {QStringLiteral("Number"), QStringLiteral(" Номер документа: ")},
        {QStringLiteral("Date"), QStringLiteral(" Дата выдачи (подписания) документа: ")},
        {QStringLiteral("IssueOrgan"), QStringLiteral(" Организация, выдавшая документ. Автор документа: ")},
        {QStringLiteral("Desc"), QStringLiteral(" Особые отметки: ")},
    };
    QString text;
    if (document.isNull())
        return text;
    for (const XmlNode& c : document.childElements()) {
        const QString name = c.localName();
        for (const auto& [child, label] : labels) {
            if (name != child)
                continue;
            QString part = label + c.text();
            // Only the document code is looked up in a classifier, and its text follows the code
            // after a slash.
            if (name == u"CodeDocument")
                part += u'/' + DictionaryText(defs, c.text(), QStringLiteral("dAllDocuments"));
            appendPart(text, part);
        }
    }
    return text;
}

} // namespace kvx::import_extracts
