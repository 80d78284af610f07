/*
 * Fills the "<name>" tags of an ODF template with a document's values, in three stages. The tags
 * are first located in the unfilled content and styles parts and kept as element paths, with the
 * table rows that must repeat. The values of those tags are then read into plain strings, one set
 * for each copy of a repeating row. Last, the nodes at the paths are filled. Reading and filling
 * walk the rows in the same order and charge the same element limit, so the two lists of rows
 * match by index.
 */
#include "printing/template_filling.h"

#include "calculation/text_templates.h"
#include "definitions/definition_store.h"
#include "frame/names.h"
#include "printing/odf_document.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace kvx::printing {

using document::FlexGrid;
using platform::XmlDocument;
using platform::XmlNode;

// ---- Values ---------------------------------------------------------------------------------

namespace {

// The version-03 customer text carries a person's SNILS bare, after the name; the title page
// prints it as the other printed documents do, "СНИЛС" before the number.
QString withSnilsLabel(const QString& customers)
{
    // ", 123-456-789 01" at the end of a line becomes ", СНИЛС 123-456-789 01". A number that
    // already has the label does not match, since the digits must follow the comma and blank
    // directly.
    static const QRegularExpression bareSnils(QStringLiteral("(, )(\\d{3}-\\d{3}-\\d{3} \\d{2}|\\d{11})(?=\r?\n|$)"));
    QString out = customers;
    out.replace(bareSnils, QStringLiteral("\\1СНИЛС \\2"));
    return out;
}

} // namespace

TemplateValues::TemplateValues(document::Document& doc) : doc_(doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    // Walked from the last row to the first, so that a column name used by several tables ends up
    // with its lowest row.
    for (int r = int(d.ColumnId.size()) - 1; r >= 0; --r)
        columnRows_.insert(d.ColumnId[r], r);
}

void TemplateValues::setCopy(int section, int copy)
{
    section_ = section;
    copy_ = copy;
    // The replacements for blank fields hold for one copy only and must be given again after this
    // call.
    standIns_.clear();
}

int TemplateValues::copyOfSection(int section)
{
    // Returns 0 when there is no copy to read from. The printed section answers with its own copy,
    // any other section with its first added one.
    if (section == section_)
        return copy_;
    if (!document::SectionCopyTables::isSection(section))
        return 0;
    const auto it = firstAddedCopy_.constFind(section);
    if (it != firstAddedCopy_.cend())
        return *it;
    const document::SectionCopyTables& t = doc_.sectionCopies();
    int first = 0;
    // Copy 1 is examined even when the count is 0. With copy 1 not added and copy 2 added the
    // result is 2.
    for (int c = 1; c <= std::max(1, t.copyCount(section)) && !first; ++c)
        if (t.added(section, c))
            first = c;
    // A result of 0 is kept too, and setCopy does not clear these entries, so copies added to the
    // document later are not noticed by this object.
    firstAddedCopy_.insert(section, first);
    return first;
}

QString TemplateValues::shownValue(int copy, int row)
{
    const QString& kind = doc_.definitions().FieldKind.value(row);
    const document::ElementHandle field = doc_.Элемент(document::elementCode(copy, row));
    if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo)
        return field.checked() ? QStringLiteral("Да") : QStringLiteral("Нет");
    // A table has no text of its own here; its cells are reached through the tags of its columns.
    return field.grid() ? QString() : field.text();
}

FlexGrid* TemplateValues::tableOf(int columnRow)
{
    const definitions::DefinitionStore& d = doc_.definitions();
    // Goes from the column's row to its table's field, then to that field's section and copy. Null
    // means the table is not a known field, its section has no copy, or the field has no grid.
    const int tableRow = d.НомерЗакладки(d.TableId.value(columnRow));
    if (tableRow < 0)
        return nullptr;
    const int copy = copyOfSection(doc_.sectionOfRow(tableRow));
    return copy ? doc_.Элемент(document::elementCode(copy, tableRow)).grid() : nullptr;
}

QString TemplateValues::tableIdOf(int columnRow) const
{
    return doc_.definitions().TableId.value(columnRow);
}

QString TemplateValues::value(const QString& name, const QString& tableId, const FlexGrid* grid, int dataRow)
{
    // No value at all means the name is unknown, which prints as nothing. The dash is only for a
    // known name whose value is blank.
    std::optional<QString> v = knownValue(name, tableId, grid, dataRow);
    if (!v)
        return {};
    if (dashes_ && v->trimmed().isEmpty())
        return QStringLiteral("-");
    return *std::move(v);
}

std::optional<QString> TemplateValues::knownValue(const QString& name, const QString& tableId, const FlexGrid* grid,
                                                  int dataRow)
{
    const definitions::DefinitionStore& d = doc_.definitions();
    // Inside a repeated row the row's own table is asked first, so a column name shared by several
    // tables reads from this one. Other names fall through to the fields. Data row 0 stands for
    // "no data" and gives a blank instead of the grid's row 0.
    if (grid)
        if (const int column = d.НомерГрафы(tableId, name); column > 0)
            return dataRow > 0 ? withFormulaSymbols(grid->textMatrix(dataRow, column)) : QString();
    if (const int row = d.НомерЗакладки(name); row >= 0) {
        const int copy = copyOfSection(doc_.sectionOfRow(row));
        if (!copy)
            return QString();
        QString shown = shownValue(copy, row);
        // The replacement is used only where the field itself reads as blank, and goes out as it
        // was given, without the formula symbols step.
        if (copy == copy_ && standIns_.contains(row) && shown.trimmed().isEmpty())
            return standIns_.value(row);
        if (d.SchemaVersionCode == 3 && name == u"ЗакКР")
            shown = withSnilsLabel(shown);
        return withFormulaSymbols(std::move(shown));
    }
    if (const int c = columnRow(name); c >= 0) {
        // A column tag that is not of the table being repeated shows that column's first data row.
        const FlexGrid* g = tableOf(c);
        return g ? withFormulaSymbols(g->textMatrix(1, d.НомерГрафы(d.TableId[c], name))) : QString();
    }
    return std::nullopt;
}

// ---- Text of the parts ----------------------------------------------------------------------

namespace {

bool isText(const XmlNode& e, const char16_t* local)
{
    return e.localName() == local && e.namespaceUri() == OdfTextNamespace;
}

bool isParagraph(const XmlNode& e)
{
    const QString local = e.localName();
    return (local == u"p" || local == u"h") && e.namespaceUri() == OdfTextNamespace;
}

// The text runs of a paragraph in their order, down through its spans and links but not into
// what holds paragraphs of its own (frames, notes, comments), which are filled on their own.
struct Run {
    XmlNode node;
    QString text;
};

void collectRuns(const XmlNode& parent, QList<Run>& runs)
{
    for (const XmlNode& c : parent.children()) {
        if (c.kind() == XmlNode::Kind::Text) {
            runs.append({c, c.text()});
        } else if (c.isElement() && c.namespaceUri() == OdfTextNamespace && !isParagraph(c) && !isText(c, u"note")) {
            collectRuns(c, runs);
        }
    }
}

// A tag: "<" and a name without blanks or angle brackets, then ">".
struct Tag {
    qsizetype start = 0;
    qsizetype end = 0; // after the ">"
    QString name;
};

// Works on the joined text of a paragraph, where a tag split between runs is whole. A failed "<"
// is passed by one character only, so in "<a<b>" the second bracket still starts a tag, from 2 to
// 5.
QList<Tag> findTags(const QString& text)
{
    QList<Tag> tags;
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i + 1)) {
        qsizetype j = i + 1;
        while (j < text.size() && text[j] != u'>' && text[j] != u'<' && !text[j].isSpace())
            ++j;
        if (j >= text.size() || text[j] != u'>' || j == i + 1)
            continue;
        const calculation::TemplateTag tag = calculation::ReadTemplateTagName(i, text);
        if (tag.name.isEmpty())
            continue; // "<2>" is a formula's square, no tag
        tags.append({i, j + 1, tag.name});
        // The search resumes after the ">", so tags never overlap and come out in rising order,
        // which the filling from the back relies on.
        i = j;
    }
    return tags;
}

// Writes a value after a run: its text as it stands, line breaks, tabs and runs of blanks as
// the elements a document shows them with (in a paragraph they would collapse to one blank).
class ValueWriter {
public:
    // The value's first plain piece goes into the run's own text; the rest, and `tail`, after it.
    static void write(XmlNode& run, const QString& head, const QString& value, const QString& tail)
    {
        // With nothing special in the value, the whole text stays in the run's own node and no
        // element is added.
        if (!needsElements(value)) {
            run.setText(head + value + tail);
            return;
        }
        qsizetype i = 0;
        QString first;
        while (i < value.size() && !special(value, i))
            first += value[i++];
        run.setText(head + first);
        // The sibling is taken before anything is inserted. Each new element goes in front of it,
        // or to the parent's end when there is none, so the pieces keep their order.
        XmlNode anchor = run.nextSibling();
        XmlNode parent = run.parent();
        auto place = [&](const QString& name, const QString& text) {
            return anchor ? anchor.insertElementBefore(name, text) : parent.appendElement(name, text);
        };
        QString piece;
        auto flush = [&] {
            if (!piece.isEmpty())
                place(QStringLiteral("text:span"), piece);
            piece.clear();
        };
        // For the value "a", tab, "b", two blanks, "c" and the tail "!", the run keeps "a" and is
        // followed by a tab element, a span "b ", a blanks element with count 1 and a span "c!".
        while (i < value.size()) {
            const QChar c = value[i];
            if (c == u'\r' || c == u'\n') {
                flush();
                place(QStringLiteral("text:line-break"), {});
                // A carriage return with its line feed makes one break, either of them alone also
                // makes one.
                i += (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ? 2 : 1;
            } else if (c == u'\t') {
                flush();
                place(QStringLiteral("text:tab"), {});
                ++i;
            } else if (c == u' ' && i + 1 < value.size() && value[i + 1] == u' ') {
                qsizetype n = 0;
                while (i + n < value.size() && value[i + n] == u' ')
                    ++n;
                // One blank stays as a character and the element counts the other n - 1.
                piece += u' ';
                flush();
                place(QStringLiteral("text:s"), {}).setAttribute(QStringLiteral("text:c"), QString::number(n - 1));
                i += n;
            } else {
                piece += c;
                ++i;
            }
        }
        piece += tail;
        flush();
    }

private:
    static bool special(const QString& v, qsizetype i)
    {
        const QChar c = v[i];
        // A single blank is ordinary text; only one followed by another blank needs an element.
        return c == u'\r' || c == u'\n' || c == u'\t' || (c == u' ' && i + 1 < v.size() && v[i + 1] == u' ');
    }
    static bool needsElements(const QString& v)
    {
        for (qsizetype i = 0; i < v.size(); ++i)
            if (special(v, i))
                return true;
        return false;
    }
};

// What a copy of a repeated row is filled with; none outside those rows.
struct RowContext {
    const QHash<QString, QString>* values = nullptr;
};

QString paragraphText(const QList<Run>& runs)
{
    QString text;
    for (const Run& r : runs)
        text += r.text;
    return text;
}

// The names of the tags of a paragraph, each once, added to those of others.
void addTagNames(const XmlNode& paragraph, QStringList& names)
{
    QList<Run> runs;
    collectRuns(paragraph, runs);
    const QString text = paragraphText(runs);
    if (!text.contains(u'<'))
        return;
    for (const Tag& t : findTags(text))
        if (!names.contains(t.name))
            names << t.name;
}

QList<XmlNode> paragraphsUnder(const XmlNode& under)
{
    QList<XmlNode> all = under.descendantElements({QStringLiteral("p"), QStringLiteral("h")});
    // The search goes by local name alone, so elements called "p" or "h" in other namespaces are
    // dropped here.
    all.removeIf([](const XmlNode& e) { return e.namespaceUri() != OdfTextNamespace; });
    return all;
}

qint64 elementCount(const XmlNode& e)
{
    // Counts the element itself as well: a row of two cells with one paragraph each gives 5. This
    // is the price of one copy of the row against the element limit.
    qint64 n = 1;
    for (const XmlNode& c : e.childElements())
        n += elementCount(c);
    return n;
}

bool isTableRow(const XmlNode& e)
{
    return e.localName() == u"table-row" && e.namespaceUri() == OdfTableNamespace;
}

// The paragraphs that hold a tag and the rows that repeat (those whose cells hold a column tag,
// with the column of the first), in one walk. A row inside a repeated row is filled with each of
// its copies and not repeated itself, so nested tables cannot multiply a document beyond the rows
// of its tables.
class TagFinder {
public:
    explicit TagFinder(const TemplateValues& values) : values_(values) {}

    void find(const XmlNode& root, QList<std::pair<XmlNode, int>>& rows, QList<XmlNode>& paragraphs)
    {
        collect(root, rows, paragraphs);
    }

private:
    struct Paragraph {
        bool tagged = false;
        int column = -1; // the column row of its first column tag
    };

    Paragraph examine(const XmlNode& paragraph) const
    {
        QList<Run> runs;
        collectRuns(paragraph, runs);
        const QString text = paragraphText(runs);
        Paragraph p;
        if (!text.contains(u'<'))
            return p;
        const QList<Tag> tags = findTags(text);
        p.tagged = !tags.isEmpty();
        for (const Tag& t : tags)
            if (const int c = values_.columnRow(t.name); c >= 0) {
                p.column = c;
                break;
            }
        return p;
    }

    // Returns the first column tag's column row under the node.
    int collect(const XmlNode& node, QList<std::pair<XmlNode, int>>& rows, QList<XmlNode>& paragraphs)
    {
        // The sizes on entry mark what this subtree adds, so that a repeating row can take it all
        // back.
        const qsizetype rowsBefore = rows.size(), paragraphsBefore = paragraphs.size();
        int column = -1;
        if (isParagraph(node)) {
            const Paragraph p = examine(node);
            column = p.column;
            if (p.tagged)
                paragraphs << node;
        }
        // Children are visited in document order and the first column found is kept, so the first
        // column tag decides which table a row follows.
        for (const XmlNode& child : node.childElements()) {
            const int c = collect(child, rows, paragraphs);
            if (column < 0)
                column = c;
        }
        if (column >= 0 && isTableRow(node)) {
            // Rows and paragraphs found inside are withdrawn, because each copy of this row has
            // all its paragraphs filled. As the column is also passed up, an outer row in turn
            // replaces this one and only the outermost row repeats.
            rows.resize(rowsBefore);
            paragraphs.resize(paragraphsBefore);
            rows.append({node, column});
        }
        return column;
    }

    const TemplateValues& values_;
};

QList<qsizetype> pathOf(XmlNode node)
{
    // Holds the element index at each level below the root; the root itself has an empty path.
    // Being free of nodes, a path can be applied to another loaded copy of the same template.
    QList<qsizetype> path;
    for (; node && node.parent() && node.parent().isElement(); node = node.parent())
        path.prepend(node.elementIndex());
    return path;
}

XmlNode nodeAt(const XmlDocument& part, const QList<qsizetype>& path)
{
    XmlNode node = part.root();
    // A path that leads nowhere gives a null node, which the filling skips.
    for (const qsizetype i : path)
        node = node ? node.childElementAt(i) : XmlNode();
    return node;
}

TemplateTags::Part tagsOf(const XmlDocument& part, const TemplateValues& values)
{
    TemplateTags::Part out;
    if (part.isNull())
        return out;
    QList<std::pair<XmlNode, int>> rows;
    QList<XmlNode> paragraphs;
    TagFinder(values).find(part.root(), rows, paragraphs);
    for (const XmlNode& p : paragraphs) {
        out.paragraphs << pathOf(p);
        addTagNames(p, out.names);
    }
    for (const auto& [row, column] : rows) {
        TemplateTags::Row r;
        r.path = pathOf(row);
        r.column = column;
        // A row's names are kept apart from the part's names, since they are read once per copy of
        // the row and not once per document.
        for (const XmlNode& p : paragraphsUnder(row))
            addTagNames(p, r.names);
        r.elements = elementCount(row);
        out.rows << r;
    }
    return out;
}

// One filler serves both parts of a document, so the character and element limits are shared
// between them. A counter below zero is the stop mark; reaching exactly zero is still allowed.
class PartFiller {
public:
    explicit PartFiller(const FilledValues& values) : values_(values) {}

    // False once the filling went past what one document may expand to; it stops there.
    bool withinBounds() const { return characters_ >= 0 && elements_ >= 0; }

    // The part's tags where the template has them; every node is found before any is filled.
    void fill(const XmlDocument& part, const TemplateTags::Part& tags, const QList<FilledValues::Row>& rowValues)
    {
        if (part.isNull() || !withinBounds())
            return;
        // Filling adds spans and breaks, and repeating adds rows. Both shift the element indexes
        // that the paths are made of, so resolving a path after either could hit a wrong node.
        QList<XmlNode> paragraphs;
        for (const QList<qsizetype>& path : tags.paragraphs)
            paragraphs << nodeAt(part, path);
        QList<XmlNode> rows;
        for (const TemplateTags::Row& r : tags.rows)
            rows << nodeAt(part, r.path);
        for (XmlNode& p : paragraphs)
            if (p)
                fillParagraph(p, {});
        for (qsizetype k = 0; k < rows.size(); ++k)
            if (rows[k])
                repeatRow(rows[k], tags.rows[k], rowValues.value(k));
    }

private:
    void repeatRow(XmlNode& row, const TemplateTags::Row& tags, const FilledValues::Row& values)
    {
        if (!withinBounds())
            return;
        // Charged before any copy is made: a row of 5 elements with 200 copies takes 1000. If that
        // goes below zero the row stays unfilled.
        elements_ -= tags.elements * values.copies;
        if (!withinBounds())
            return;
        for (int r = 0; r < values.copies; ++r) {
            // The template row stays untouched until the loop ends, as each copy is taken from it.
            // Inserting before it keeps the copies in data order.
            XmlNode copy = row.insertCopyBefore(row);
            // Left in place, this attribute would make the document show every filled copy several
            // times.
            copy.removeAttribute(QStringLiteral("table:number-rows-repeated"));
            static const QHash<QString, QString> none;
            // A copy without a value set gets the empty hash, so its tags turn blank. A null
            // pointer here would instead send them to the values used outside rows.
            const RowContext context{r < values.values.size() ? &values.values[r] : &none};
            for (XmlNode& p : paragraphsUnder(copy))
                fillParagraph(p, context);
        }
        row.remove();
    }

    void fillParagraph(XmlNode& paragraph, const RowContext& context)
    {
        QList<Run> runs;
        collectRuns(paragraph, runs);
        const QString text = paragraphText(runs);
        if (!text.contains(u'<'))
            return;
        const QList<Tag> tags = findTags(text);
        if (tags.isEmpty())
            return;
        // Where each run starts in the paragraph's text.
        QList<qsizetype> starts;
        qsizetype at = 0;
        for (const Run& r : runs) {
            starts << at;
            at += r.text.size();
        }
        auto runAt = [&](qsizetype position) {
            // Finds the last run that starts at or before the position. With starts 0, 4 and 9,
            // position 8 is in run 1; with 0, 4 and 4, position 4 is in run 2, which passes over
            // the empty run.
            const auto it = std::upper_bound(starts.cbegin(), starts.cend(), position);
            return qsizetype(it - starts.cbegin()) - 1;
        };
        // From the last tag back, so the positions of the earlier ones stay.
        for (qsizetype k = tags.size() - 1; k >= 0; --k) {
            const Tag& t = tags[k];
            const QString v = context.values ? context.values->value(t.name) : values_.value(t.name);
            // Each use of a value counts, also when the same tag stands in several places. Once
            // over the limit, this tag and the earlier ones of the paragraph stay as they are.
            characters_ -= v.size();
            if (!withinBounds())
                return;
            const qsizetype first = runAt(t.start);
            // The end lies after the ">" and may already belong to the next run, hence the step
            // back.
            const qsizetype last = runAt(t.end - 1);
            Run& a = runs[first];
            const QString head = a.text.left(t.start - starts[first]);
            if (first == last) {
                const QString tail = a.text.mid(t.end - starts[first]);
                ValueWriter::write(a.node, head, v, tail);
                a.text = a.node.text(); // what an earlier tag of the run reads as its tail
                continue;
            }
            Run& b = runs[last];
            // Runs "a<Na" and "me>b" start at 0 and 4, and the tag ends at 7, so the second run
            // keeps its text from 3 on, "b". The value goes to the first run and takes that run's
            // formatting.
            b.text = b.text.mid(t.end - starts[last]);
            b.node.setText(b.text);
            // The runs between are emptied but not removed, so the indexes into the runs and their
            // starts stay valid.
            for (qsizetype m = first + 1; m < last; ++m) {
                runs[m].text.clear();
                runs[m].node.setText({});
            }
            ValueWriter::write(a.node, head, v, {});
            a.text = a.node.text();
        }
    }

    const FilledValues& values_;
    qint64 characters_ = MaxFilledCharacters;
    qint64 elements_ = MaxRepeatedElements;
};

} // namespace

TemplateTags::TemplateTags(const OdfDocument& unfilled, const TemplateValues& values)
    : content_(tagsOf(unfilled.content(), values)), styles_(tagsOf(unfilled.styles(), values))
{}

bool fillTemplate(OdfDocument& document, TemplateValues& values)
{
    return fillTemplate(document, values, TemplateTags(document, values));
}

bool fillTemplate(OdfDocument& document, TemplateValues& values, const TemplateTags& tags)
{
    return fillTemplate(document, FilledValues(values, tags), tags);
}

bool fillTemplate(OdfDocument& document, const FilledValues& values, const TemplateTags& tags)
{
    // Content goes before styles, as in the reading of the values, so both reach the element limit
    // at the same row. On false the document is left partly filled.
    PartFiller filler(values);
    filler.fill(document.content(), tags.content(), values.rows(false));
    filler.fill(document.styles(), tags.styles(), values.rows(true));
    return filler.withinBounds();
}

FilledValues::FilledValues(TemplateValues& values, const TemplateTags& tags)
{
    for (const TemplateTags::Part* part : {&tags.content(), &tags.styles()})
        for (const QString& name : part->names)
            if (!plain_.contains(name))
                plain_.insert(name, values.value(name));
    // The rows in the order the filling repeats them, none read once it would stop.
    qint64 elements = MaxRepeatedElements;
    for (const TemplateTags::Part* part : {&tags.content(), &tags.styles()}) {
        QList<Row>& rows = part == &tags.content() ? contentRows_ : stylesRows_;
        for (const TemplateTags::Row& r : part->rows) {
            const QString tableId = values.tableIdOf(r.column);
            const FlexGrid* grid = values.tableOf(r.column);
            Row out;
            // The grid's row 0 is not data: 4 rows give 3 copies. A grid with no data rows, or no
            // grid, still gives one copy, so the template's row appears once with its table's
            // columns blank.
            out.copies = grid ? std::max(1, grid->rows() - 1) : 1;
            elements -= r.elements * out.copies;
            // Past the limit no values are read, but the row is still appended, so that its index
            // keeps matching the row list of the tags.
            for (int copy = 1; elements >= 0 && copy <= out.copies; ++copy) {
                const int dataRow = grid && copy < grid->rows() ? copy : 0;
                QHash<QString, QString>& v = out.values.emplace_back();
                for (const QString& name : r.names)
                    v.insert(name, values.value(name, tableId, grid, dataRow));
            }
            rows << out;
        }
    }
}

} // namespace kvx::printing
