#include "calculation/text_templates.h"

#include "definitions/definition_store.h"
#include "frame/names.h"
#include "platform/files.h"
#include "platform/text_codec.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;

// ---- Tag utilities --------------------------------------------------------------------------

QString СкобкиДобавить(const QString& text)
{
    return u'<' + text + u'>';
}

QString СкобкиУбрать(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'<') && text.endsWith(u'>'))
        return text.mid(1, text.size() - 2);
    return text;
}

bool ЕстьСкобки(const QString& text)
{
    // Only blanks are trimmed, before the line ends go, so a blank they uncover stays.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    QString t = text.sliced(from, to - from);
    t.remove(u'\t');
    t.remove(u'\n');
    t.remove(u'\r');
    return t.size() >= 2 && t.startsWith(u'<') && t.endsWith(u'>');
}

QString ConvertTemplateTags(QString& text)
{
    for (const frame::FormulaSymbol& s : frame::FormulaSymbolTable) {
        const QString name = QString::fromUtf16(s.tag);
        text.replace(u'<' + name + u'>', u'{' + name + u'}');
    }
    return text;
}

// ---- Template files -------------------------------------------------------------------------

QString decodeTemplateFile(QByteArrayView bytes)
{
    QString text = platform::TextCodec::decodeText(bytes);
    // Templates are cut at CR LF CR LF, so every line end is made one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QLatin1String("\r\n"));
}

QString readTemplateFile(const QString& path)
{
    const platform::Files files;
    if (!files.fileExists(path)) {
        files.writeBytesAtomically(path, QByteArray());
        return {};
    }
    const std::optional<QByteArray> bytes = files.readBytes(path);
    return bytes ? decodeTemplateFile(*bytes) : QString();
}

// ---- Expansion ------------------------------------------------------------------------------

TemplateTag ReadTemplateTagName(qsizetype position, QStringView text)
{
    const qsizetype close = text.indexOf(u'>', position + 1);
    TemplateTag tag;
    tag.end = close < 0 ? text.size() : close + 1;
    QStringView name = text.sliced(std::min(position + 1, text.size()));
    if (close >= 0)
        name = name.first(close - position - 1);
    while (!name.isEmpty() && name.back() >= u'0' && name.back() <= u'9')
        name.chop(1);
    tag.name = name.toString();
    return tag;
}

namespace {

const QString NotAdded = QStringLiteral("не добавлен ни один раздел ");
const QString BracketError =
    QStringLiteral(" Неверное количество открывающих \"[\" и закрывающих \"]\" скобок. Проверьте шаблон.");

// Text cut into literals each followed by a token between two delimiters, and the tail after
// the last whole token. A delimiter without a partner stays in the tail, so every text ends.
struct Pairs {
    struct Pair {
        QStringView literal;
        QStringView token;
    };
    std::vector<Pair> pairs;
    QStringView tail;
};

Pairs splitPairs(QStringView text, QStringView delimiter)
{
    Pairs p;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(delimiter, from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(delimiter, open + delimiter.size());
        if (close < 0)
            break;
        p.pairs.push_back(
            {text.sliced(from, open - from), text.sliced(open + delimiter.size(), close - open - delimiter.size())});
        from = close + delimiter.size();
    }
    p.tail = text.sliced(from);
    return p;
}

// How many "[" stand from each position to the end, and how many "]".
struct BracketCounts {
    std::vector<int> opens, closes; // size + 1 entries

    explicit BracketCounts(QStringView text) : opens(size_t(text.size()) + 1), closes(size_t(text.size()) + 1)
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            opens[size_t(i)] = opens[size_t(i) + 1] + (text[i] == u'[');
            closes[size_t(i)] = closes[size_t(i) + 1] + (text[i] == u']');
        }
    }
    // The block opened at `i` has as many "]" after it as "[" from it on.
    bool balancedFrom(qsizetype i) const { return opens[size_t(i)] == closes[size_t(i) + 1]; }
};

// A row part "{...}" read up to its "}": the row text with column tokens in place of the tags,
// and the table its first usable column tag names.
struct RowPart {
    bool closed = false; // a "}" ended it
    qsizetype end = 0;   // the index after the "}"
    QString rowText;
    QString sectionKey; // of the last table looked up
    int tableRow = -1;  // the table's field row, once one with an added copy was found
    int copy = 0;       // the first added copy of its section
};

class Expander {
public:
    explicit Expander(Document& doc) : doc_(doc), d_(doc.definitions()) {}

    // The scanner of a whole template (`inBlock` false), or the translation of a block's inner
    // text into its body: value tokens "#id#" in place of the tags, table tokens "#$...$#" in
    // place of the row parts, a nested block written out. A bracket error ends the scan.
    void scan(QStringView t, QString& out, bool inBlock)
    {
        std::optional<BracketCounts> brackets;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar ch = t[i];
            if (ch == u'<') {
                const TemplateTag tag = ReadTemplateTagName(i, t);
                i = tag.end - 1;
                out += inBlock ? blockTag(tag.name) : topLevelTag(tag.name);
            } else if (ch == u'[') {
                if (!brackets)
                    brackets.emplace(t);
                const std::optional<qsizetype> next = block(t, i, *brackets, out, inBlock);
                if (!next)
                    return;
                i = *next - 1;
            } else if (ch == u'{') {
                const RowPart part = readRowPart(t, i, inBlock ? QStringLiteral("@@") : QStringLiteral("#"));
                if (!part.closed)
                    continue; // the "{" alone is dropped
                i = part.end - 1;
                if (inBlock)
                    out += part.tableRow < 0 ? QStringLiteral("Метки для таблицы неверны")
                                             : QStringLiteral("#$") + part.rowText + QStringLiteral("$#");
                else if (part.tableRow < 0)
                    out += QStringLiteral("Раздел \"") + part.sectionKey + QStringLiteral("\" с таблицей не добавлен");
                else if (const FlexGrid* g = grid(part.copy, part.tableRow))
                    writeRows(*g, part.rowText, u"#", out);
            } else if (inBlock || ch != u']') {
                out += ch;
            }
        }
    }

private:
    // ---- Look-ups ------------------------------------------------------------------------

    int sectionOfRow(int row) const { return row < 0 ? -1 : d_.НомерРаздела(d_.SectionKey.value(row)); }

    // The first column row of the id, compared exactly.
    int columnRow(const QString& id)
    {
        if (columnRows_.isEmpty())
            for (int r = d_.ColumnId.size() - 1; r >= 0; --r)
                columnRows_.insert(d_.ColumnId[r], r);
        return columnRows_.value(id, -1);
    }

    // The added copies of a section, lowest first.
    const QList<int>& addedCopies(int s)
    {
        static const QList<int> none;
        if (!document::SectionCopyTables::isSection(s))
            return none;
        std::optional<QList<int>>& cached = copies_[size_t(s)];
        if (!cached)
            cached.emplace(doc_.sectionCopies().addedCopies(s));
        return *cached;
    }
    int firstAddedCopy(int s)
    {
        const QList<int>& c = addedCopies(s);
        return c.isEmpty() ? 0 : c.first();
    }

    QString fieldText(int copy, int row) { return doc_.Элемент(document::elementCode(copy, row)).text(); }
    FlexGrid* grid(int copy, int row) { return doc_.Элемент(document::elementCode(copy, row)).grid(); }

    // ---- Tags, row parts ------------------------------------------------------------------

    QString topLevelTag(const QString& name)
    {
        if (const int row = d_.НомерЗакладки(name); row >= 0) {
            if (const int copy = firstAddedCopy(sectionOfRow(row)))
                return fieldText(copy, row);
            return NotAdded + u'"' + d_.SectionKey.value(row) + QStringLiteral("\" с меткой <") + name + u'>';
        }
        if (const int c = columnRow(name); c >= 0) {
            const QString& table = d_.TableId[c];
            const int tableRow = d_.НомерЗакладки(table);
            if (tableRow < 0)
                return {};
            const int copy = firstAddedCopy(sectionOfRow(tableRow));
            if (!copy)
                return QStringLiteral("Ни один раздел с меткой <") + name + QStringLiteral("> не включен.");
            const FlexGrid* g = grid(copy, tableRow);
            return g ? g->textMatrix(1, d_.НомерГрафы(table, name)) : QString();
        }
        return u'<' + name + QStringLiteral(" метка не найдена>");
    }

    RowPart readRowPart(QStringView t, qsizetype open, const QString& delimiter)
    {
        RowPart part;
        QString table;
        for (qsizetype i = open + 1; i < t.size(); ++i) {
            const QChar ch = t[i];
            if (ch == u'}') {
                part.closed = true;
                part.end = i + 1;
                return part;
            }
            if (ch != u'<') {
                part.rowText += ch;
                continue;
            }
            const TemplateTag tag = ReadTemplateTagName(i, t);
            i = tag.end - 1;
            const int c = columnRow(tag.name);
            if (c < 0) {
                part.rowText += u'<' + tag.name + QStringLiteral(" не найдена>");
                continue;
            }
            if (part.tableRow < 0) {
                table = d_.TableId[c];
                const int tableRow = d_.НомерЗакладки(table);
                part.sectionKey = d_.SectionKey.value(tableRow);
                if (const int copy = tableRow < 0 ? 0 : firstAddedCopy(sectionOfRow(tableRow))) {
                    part.tableRow = tableRow;
                    part.copy = copy;
                }
            }
            part.rowText += delimiter + table + u'/' + tag.name + delimiter;
        }
        return part;
    }

    // Every data row of the grid, empty ones included: the row text with each column token
    // replaced by the row's cell in that column.
    void writeRows(const FlexGrid& g, QStringView rowText, QStringView delimiter, QString& out)
    {
        const Pairs p = splitPairs(rowText, delimiter);
        std::vector<int> cols;
        cols.reserve(p.pairs.size());
        for (const Pairs::Pair& pair : p.pairs) {
            const qsizetype slash = pair.token.indexOf(u'/');
            cols.push_back(
                slash < 0 ? 0
                          : d_.НомерГрафы(pair.token.first(slash).toString(), pair.token.sliced(slash + 1).toString()));
        }
        for (int r = 1; r < g.rows(); ++r) {
            for (size_t k = 0; k < p.pairs.size(); ++k) {
                out += p.pairs[k].literal;
                // A column the table lacks gives nothing, not the row number of column 0.
                if (cols[k] > 0)
                    out += g.textMatrix(r, cols[k]);
            }
            out += p.tail;
        }
    }

    // ---- Blocks --------------------------------------------------------------------------

    // The block opened by the "[" at `i` of `t`, expanded into `out`; the index after its "]",
    // or nothing when the brackets do not pair and the scanner of `t` must stop.
    std::optional<qsizetype> block(QStringView t, qsizetype i, const BracketCounts& brackets, QString& out, bool nested)
    {
        if (!brackets.balancedFrom(i)) {
            out += BracketError;
            return std::nullopt;
        }
        // One block nested directly inside is matched: with a "[" before the first "]", the
        // block ends at the "]" after that one.
        qsizetype close = t.indexOf(u']', i + 1);
        const qsizetype inner = t.indexOf(u'[', i + 1);
        if (inner >= 0 && inner < close)
            close = t.indexOf(u']', close + 1);
        QString body;
        scan(t.sliced(i + 1, close - i - 1), body, true);
        expandBlock(body, out, nested);
        return close + 1;
    }

    QString blockTag(const QString& name)
    {
        if (const int row = d_.НомерЗакладки(name); row >= 0) {
            if (firstAddedCopy(sectionOfRow(row)))
                return u'#' + name + u'#';
            return NotAdded + u'"' + d_.SectionKey.value(row) + QStringLiteral("\" с меткой <") + name + u'>';
        }
        if (const int c = columnRow(name); c >= 0) {
            if (firstAddedCopy(sectionOfRow(d_.НомерЗакладки(d_.TableId[c]))))
                return u'#' + name + u'#';
            return QStringLiteral("Ни один раздел с меткой таблицы <") + name + QStringLiteral("> не включен.");
        }
        return u'<' + name + QStringLiteral(" метка не найдена>");
    }

    // What one token of a block body names.
    struct Token {
        enum class Kind { None, Field, Column, Table } kind = Kind::None;
        int row = -1; // the field's row, or the table field's row
        int section = -1;
        int column = 0; // a column token's grid column
        QStringView rowText;
        QStringView trailing; // written after the rows of a table token
    };

    Token readToken(QStringView token, bool nested, QString& out)
    {
        Token k;
        if (const qsizetype dollar = token.indexOf(u'$'); dollar >= 0) {
            k.kind = Token::Kind::Table;
            const qsizetype second = token.indexOf(u'$', dollar + 1);
            k.rowText = second < 0 ? token.sliced(dollar + 1) : token.sliced(dollar + 1, second - dollar - 1);
            k.trailing = token.last(std::max<qsizetype>(0, token.size() - k.rowText.size() - 2));
            const Pairs p = splitPairs(k.rowText, u"@@");
            if (!p.pairs.empty()) {
                const QStringView first = p.pairs.front().token;
                k.row = d_.НомерЗакладки(first.first(std::max<qsizetype>(0, first.indexOf(u'/'))).toString());
            }
        } else if (const QString id = token.toString(); (k.row = d_.НомерЗакладки(id)) >= 0) {
            k.kind = Token::Kind::Field;
        } else if (!nested) {
            if (const int c = columnRow(id); c >= 0) {
                k.kind = Token::Kind::Column;
                k.row = d_.НомерЗакладки(d_.TableId[c]);
                k.column = d_.НомерГрафы(d_.TableId[c], id);
            } else {
                out += u'<' + id + QStringLiteral(" метка таблицы не найдена>");
            }
        }
        k.section = sectionOfRow(k.row);
        return k;
    }

    // The copy of the token's section for repetition `c` (1-based), 0 for none.
    int copyFor(const Token& k, int c)
    {
        const QList<int>& copies = addedCopies(k.section);
        if (!d_.SectionMultiCopy.value(k.section))
            return copies.isEmpty() ? 0 : copies.first();
        return c <= copies.size() ? copies[c - 1] : 0;
    }

    void writeToken(const Token& k, int c, int repeat, QString& out)
    {
        if (k.kind == Token::Kind::None || k.section < 0)
            return;
        const int copy = copyFor(k, c);
        if (!copy) {
            if (repeat == 1)
                out += QStringLiteral("Раздел \"") + d_.SectionKey.value(k.row) + QStringLiteral("\" не добавлен.");
            return;
        }
        if (k.kind == Token::Kind::Field) {
            out += fieldText(copy, k.row);
            return;
        }
        const FlexGrid* g = grid(copy, k.row);
        if (k.kind == Token::Kind::Column) {
            if (g)
                out += g->textMatrix(1, k.column);
            return;
        }
        if (g)
            writeRows(*g, k.rowText, u"@@", out);
        out += k.trailing;
    }

    // The body written once per added copy of the sections its tokens name, the k-th time
    // with the k-th added copy of each multi-copy section.
    void expandBlock(const QString& body, QString& out, bool nested)
    {
        const Pairs p = splitPairs(body, u"#");
        if (p.pairs.empty()) {
            out += body;
            return;
        }
        std::vector<Token> tokens;
        tokens.reserve(p.pairs.size());
        int repeat = 0;
        for (const Pairs::Pair& pair : p.pairs) {
            tokens.push_back(readToken(pair.token, nested, out));
            repeat = std::max(repeat, int(addedCopies(tokens.back().section).size()));
        }
        for (int c = 1; c <= repeat; ++c) {
            for (size_t k = 0; k < p.pairs.size(); ++k) {
                out += p.pairs[k].literal;
                writeToken(tokens[k], c, repeat, out);
            }
            out += p.tail;
        }
    }

    Document& doc_;
    const definitions::DefinitionStore& d_;
    QHash<QString, int> columnRows_;
    std::array<std::optional<QList<int>>, document::SectionCopyTables::MaxSections> copies_;
};

} // namespace

QString ApplyTextTemplate(Document& doc, const QString& templateText)
{
    QString out;
    Expander(doc).scan(templateText, out, false);
    return out;
}

} // namespace kvx::calculation
