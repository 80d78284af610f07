/*
 * Links paths of the XML schema to the fields and table columns that write them, and prepares the
 * jump from a schema element to its place in the project. A path is matched by a direct scan or
 * through a cached index, both giving fields precedence over columns. The match becomes a jump
 * target with section and row, and the section key then picks an open tab, or the refusal text is
 * built. The window layout is separate arithmetic on sizes.
 */
#include "xmltools/schema_fields.h"

#include "definitions/definition_store.h"
#include "frame/numbers.h"

#include <memory>

namespace kvx::xmltools {
namespace {

using Kind = SchemaFieldMatch::Kind;

// The definition holds several paths separated by blanks, and whole pieces are compared: "A/B" is
// not found in "A/B/C".
bool writesPath(const QString& paths, const QString& path)
{
    for (const QStringView piece : QStringView(paths).split(u' ', Qt::SkipEmptyParts))
        if (piece == path)
            return true;
    return false;
}

// Blanks off both ends, as the message's captions and keys are trimmed.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

// Scans the definitions on each call and returns the lowest matching row. Columns are reached only
// when no field writes the path.
SchemaFieldMatch matchSchemaFieldPath(const definitions::DefinitionStore& defs, const QString& path)
{
    if (path.isEmpty())
        return {};
    for (int r = 0; r < defs.fieldRowCount(); ++r)
        if (writesPath(defs.XmlPath.value(r), path))
            return {Kind::Field, r};
    for (int c = 0; c < defs.columnRowCount(); ++c)
        if (writesPath(defs.ColumnXmlPath.value(c), path))
            return {Kind::Column, c};
    return {};
}

SchemaFieldIndex::SchemaFieldIndex(const definitions::DefinitionStore& defs)
{
    // The first row to write a path keeps it, and every field row comes before the columns.
    auto add = [this](const QString& paths, SchemaFieldMatch m) {
        // The pieces are views into the definition's string, so each key is copied into a string
        // of its own.
        for (const QStringView piece : QStringView(paths).split(u' ', Qt::SkipEmptyParts)) {
            const QString key = piece.toString();
            if (!paths_.contains(key))
                paths_.insert(key, m);
        }
    };
    for (int r = 0; r < defs.fieldRowCount(); ++r)
        add(defs.XmlPath.value(r), {Kind::Field, r});
    for (int c = 0; c < defs.columnRowCount(); ++c)
        add(defs.ColumnXmlPath.value(c), {Kind::Column, c});
}

// Keeps one index, for the table set last asked for. A call with another set replaces it, so a
// reference from an earlier call must not be used after that. The stored pointers are only
// compared, never followed.
const SchemaFieldIndex& schemaFieldIndex(const definitions::DefinitionStore& defs)
{
    // A table set is told apart by its store, its lists' data and their lengths.
    struct Key {
        const void* store = nullptr;
        const void* fields = nullptr;
        const void* columns = nullptr;
        qsizetype fieldRows = -1;
        qsizetype columnRows = -1;
        bool operator==(const Key&) const = default;
    };
    static Key key;
    static std::unique_ptr<SchemaFieldIndex> index;
    const Key now{&defs, defs.XmlPath.constData(), defs.ColumnXmlPath.constData(), defs.XmlPath.size(),
                  defs.ColumnXmlPath.size()};
    if (!index || !(now == key)) {
        // The key is stored after the index is built; if building throws, the old index and key
        // still belong together.
        index = std::make_unique<SchemaFieldIndex>(defs);
        key = now;
    }
    return *index;
}

std::optional<SchemaJumpTarget> schemaJumpTarget(const definitions::DefinitionStore& defs, SchemaFieldMatch match)
{
    SchemaJumpTarget t;
    switch (match.kind) {
    case Kind::None: return std::nullopt;
    case Kind::Field:
        t.sectionKey = defs.SectionKey.value(match.row);
        t.caption = defs.Caption.value(match.row);
        t.targetRow = match.row;
        return t;
    case Kind::Column: {
        t.column = true;
        t.sectionKey = defs.ColumnSectionKey.value(match.row);
        t.caption = defs.ColumnCaption.value(match.row);
        // A column has no row of its own to jump to, so the target is the field row of its table.
        // Section and caption still come from the column.
        const QString table = defs.TableId.value(match.row);
        const qsizetype row = defs.FieldId.indexOf(table);
        // The empty id is refused separately, because indexOf would find a field whose id is empty
        // too.
        if (table.isEmpty() || row < 0)
            return std::nullopt;
        t.tableCaption = defs.Caption.value(row);
        t.targetRow = int(row);
        return t;
    }
    }
    return std::nullopt;
}

// Returns the first tab that has the section's key, a valid copy number and a section reported as
// added. Unfit tabs are passed over, and without a callback no tab is chosen, so the default
// choice is returned.
SchemaJumpTabChoice chooseSchemaJumpTab(const definitions::DefinitionStore& defs, const QList<SchemaJumpTab>& tabs,
                                        const QString& sectionKey,
                                        const std::function<bool(int section, int copy)>& added)
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs[i].tag != sectionKey)
            continue;
        const int section = defs.НомерРаздела(tabs[i].tag);
        double copy = frame::DigitsValue(tabs[i].caption);
        // A caption that yields 0 stands for the first copy.
        if (copy == 0)
            copy = 1;
        // The copy is still a double here; the range test comes before it is converted to int.
        if (section < 0 || section > 20 || copy < 1 || copy > 300)
            continue;
        if (added && added(section, int(copy)))
            return {i, int(copy)};
    }
    return {};
}

// The table is named for a column alone, where tableCaption has been filled.
QString schemaJumpRefusal(const SchemaJumpTarget& target)
{
    QString s =
        QStringLiteral("Невозможно перейти к элементу  \"") + trimBlanks(target.caption) + QStringLiteral("\" ");
    if (target.column)
        s += QStringLiteral("таблицы \"") + target.tableCaption + u'"';
    s += QStringLiteral(", так как раздел \"") + trimBlanks(target.sectionKey) + QStringLiteral("\" не добавлен.");
    return s;
}

// Works from top to bottom, each part using the one before. With width 1000, height 700, toolbar
// 30 and frame height 120, the tree is 550 high, the frame's top is 30 + 550 + 50 = 630 and its
// width 950, and the hint starts at 80 with width 700. A part whose size would be negative keeps
// its current geometry, and the parts after it build on that.
SchemaWindowLayout layoutSchemaWindow(int width, int height, int toolbarHeight, const SchemaWindowLayout& current)
{
    SchemaWindowLayout l = current;
    const int treeHeight = height - l.frame.height - toolbarHeight;
    if (width >= 0 && treeHeight >= 0)
        l.tree = {0, toolbarHeight, width, treeHeight};
    if (width - 50 >= 0)
        l.frame = {30, l.tree.top + l.tree.height + 50, width - 50, l.frame.height};
    if (l.frame.width - 250 >= 0)
        l.hint = {l.frame.left + 50, l.hint.top, l.frame.width - 250, l.hint.height};
    return l;
}

} // namespace kvx::xmltools
