// The plan's two document lists, each filled from the other: the documents used in preparing
// the plan and the appendices. In the later layouts a document keeps its attached file in an
// XML fragment, an appendix the bare file name.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "platform/xml.h"

#include <array>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;

namespace {

const QString Documents = QStringLiteral("ИДДокументы");
const QString Appendices = QStringLiteral("СДПриложения");

// Kinds of document the authority issues itself: they are no appendix of the plan.
const std::array<QString, 3> IssuedByAuthority = {
    QStringLiteral("кадастровая выписка"), QStringLiteral("кадастровый паспорт"), QStringLiteral("кадастровый план")};

// The earlier layout's columns of the document list and the appendix list that hold the same.
struct ColumnPair {
    int documents;
    int appendices;
};
std::vector<ColumnPair> earlierPairs()
{
    std::vector<ColumnPair> pairs{{2, 1}, {1, 3}};
    for (int c = 3; c <= 15; ++c)
        pairs.push_back({c, c + 1});
    return pairs;
}

QString fileElementName(int schemaVersionCode)
{
    return schemaVersionCode == 6 || schemaVersionCode == 63 ? QStringLiteral("AppliedFile")
                                                             : QStringLiteral("AppliedFilePDF");
}

// The name of the first file a document fragment attaches; nothing when it attaches none.
std::optional<QString> attachedFile(const QString& fragment, const QString& element)
{
    if (const platform::XmlDocument xml = platform::XmlDocument::parse(fragment)) {
        const platform::XmlNode file =
            xml.node().selectFirst(QStringLiteral("//") + element + QStringLiteral("[@Name]"));
        if (file)
            return file.attribute(QStringLiteral("Name"));
        return std::nullopt;
    }
    // A fragment that is not well-formed XML, typed or written by hand.
    const QString head = u'<' + element + QStringLiteral(" Name=\"");
    const qsizetype at = fragment.indexOf(head);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + head.size();
    const qsizetype end = fragment.indexOf(u'"', from);
    return fragment.mid(from, end < 0 ? -1 : end - from);
}

// "<Document><Name>name</Name><AppliedFile Name="file"/></Document>", the texts escaped.
QString documentFragment(const QString& name, const std::optional<QString>& file, const QString& element)
{
    platform::XmlDocument xml = platform::XmlDocument::create();
    platform::XmlNode root = xml.node().appendElement(QStringLiteral("Document"));
    root.appendElement(QStringLiteral("Name"), name);
    if (file)
        root.appendElement(element).setAttribute(QStringLiteral("Name"), *file);
    QString text = root.toString();
    // The name element keeps its two tags when it is empty, as the fragment always had them.
    text.replace(QStringLiteral("<Name/>"), QStringLiteral("<Name></Name>"));
    return text;
}

bool issuedByAuthority(const QString& name)
{
    const QString lower = name.toLower();
    for (const QString& kind : IssuedByAuthority)
        if (lower.contains(kind))
            return true;
    return false;
}

} // namespace

Outcome copyDocumentLists(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const bool toAppendices = t.fieldId == Appendices;
    const int sourceRow = d.НомерЗакладки(toAppendices ? Documents : Appendices);
    const FlexGrid* source = gridOf(doc, sourceRow, 0);
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    // Without the other list in the document there is nothing to copy: nothing is asked.
    if (!source || !target || !doc.sectionCopies().added(doc.sectionOfRow(sourceRow), 1))
        return Outcome::Done;
    if (!clearOrKeep(doc, *target, SelectedTableFillText, ctx))
        return Outcome::Stopped;

    const bool later = d.activeGeneration() != 1;
    const QString fileElement = fileElementName(d.SchemaVersionCode);
    const std::vector<ColumnPair> pairs = later ? std::vector<ColumnPair>{} : earlierPairs();
    const int rows = source->rows();
    bool written = false;
    for (int r = 1; r < rows; ++r) {
        if (later && toAppendices && issuedByAuthority(source->textMatrix(r, 1)))
            continue;
        if (!document::IsGridRowEmpty(*target, target->rows() - 1))
            target->setRows(target->rows() + 1);
        const int row = target->rows() - 1;
        written = true;
        if (!later) {
            for (const ColumnPair& p : pairs) {
                const int from = toAppendices ? p.documents : p.appendices;
                const int to = toAppendices ? p.appendices : p.documents;
                target->setTextMatrix(row, to, source->textMatrix(r, from));
            }
            continue;
        }
        target->setTextMatrix(row, 1, source->textMatrix(r, 1));
        const QString file = source->textMatrix(r, 3);
        if (toAppendices) {
            if (const std::optional<QString> name = attachedFile(file, fileElement))
                target->setTextMatrix(row, 3, *name);
        } else {
            const bool attached = !file.isEmpty() && file != u"-";
            target->setTextMatrix(row, 3,
                                  documentFragment(target->textMatrix(row, 1),
                                                   attached ? std::optional<QString>(file) : std::nullopt,
                                                   fileElement));
        }
    }
    if (written)
        ctx.markModified();
    document::RenumberAllGrids(doc);
    return Outcome::Done;
}

} // namespace kvx::calculation
