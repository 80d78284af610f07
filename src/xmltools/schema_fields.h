#pragma once
// What ties a node of the schema analyser to the main window's field that writes it: the
// field match of a node path over the XML paths of the field and column definitions, the
// target of the jump to that field, the tab the jump selects, and the analyser window's layout.

#include "frame/twip_rect.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::xmltools {

struct SchemaFieldMatch {
    enum class Kind { None, Field, Column };
    Kind kind = Kind::None;
    int row = -1; // the field row or the column row

    friend bool operator==(const SchemaFieldMatch&, const SchemaFieldMatch&) = default;
};

// The field match as the rule reads: the first field row one of whose blank-separated XML
// paths equals the path exactly, else the first column row likewise; nothing for an empty path.
SchemaFieldMatch matchSchemaFieldPath(const definitions::DefinitionStore& defs, const QString& path);

// The same match from a map built once over the tables.
class SchemaFieldIndex {
public:
    explicit SchemaFieldIndex(const definitions::DefinitionStore& defs);
    SchemaFieldMatch match(const QString& path) const { return paths_.value(path); }

private:
    QHash<QString, SchemaFieldMatch> paths_;
};

// The index of the store's active tables; built again when another table set became active.
const SchemaFieldIndex& schemaFieldIndex(const definitions::DefinitionStore& defs);

// Where the jump goes: the section, the caption (of the field, or of the column), the table's
// caption for a column and the field row whose control is the target.
struct SchemaJumpTarget {
    bool column = false;
    QString sectionKey;
    QString caption;
    QString tableCaption;
    int targetRow = -1;
};

// Nothing without a match, or for a column whose table has no field row.
std::optional<SchemaJumpTarget> schemaJumpTarget(const definitions::DefinitionStore& defs, SchemaFieldMatch match);

struct SchemaJumpTab {
    QString tag;
    QString caption;
};

// The first tab that shows an added copy of the target's section: its index and copy number
// (the digits of its caption, 1 without digits); index -1 when no tab qualifies.
struct SchemaJumpTabChoice {
    int index = -1;
    int copy = 0;
};
SchemaJumpTabChoice chooseSchemaJumpTab(const definitions::DefinitionStore& defs, const QList<SchemaJumpTab>& tabs,
                                        const QString& sectionKey,
                                        const std::function<bool(int section, int copy)>& added);

// The message when no tab qualifies.
QString schemaJumpRefusal(const SchemaJumpTarget& target);

// The window's controls in twips: the tree, the frame "Подсказка:" and the hint box (whose
// place is within the frame).
struct SchemaWindowLayout {
    frame::TwipRect tree;
    frame::TwipRect frame;
    frame::TwipRect hint;

    friend bool operator==(const SchemaWindowLayout&, const SchemaWindowLayout&) = default;
};

// The layout after a resize to the inner width and height with the toolbar's height; a step
// the window is too small for is skipped, and its control keeps its place in `current`.
SchemaWindowLayout layoutSchemaWindow(int width, int height, int toolbarHeight, const SchemaWindowLayout& current);

} // namespace kvx::xmltools
