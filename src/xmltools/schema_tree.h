#pragma once
// The schema analyser without its window: the state `FrmSH` keeps while it loads one of the
// authority's schemas, the walk of the schema into a marked tree with detail lines and
// classifier values, the node paths and the search over the labels.
//
// The tree is a flat node list in the order the nodes were added (the order the search
// follows); a window shows it through a model.

#include "xmltools/schema_model.h"
#include "xmltools/schema_tables.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace kvx::xmltools {

// What a node stands for: the path skips groups; a window shows attributes in italics.
enum class SchemaNodeKind { Element, Attribute, Group, Detail, Value };

struct SchemaNode {
    QString key;
    qsizetype parent = -1; // index of the parent node; -1 for the top node
    qsizetype row = 0;     // its place among the parent's children
    QString label;
    SchemaNodeKind kind = SchemaNodeKind::Element;
};

class SchemaNodeList {
public:
    // More nodes than this and the list takes no more (a schema whose content multiplies
    // beyond reason).
    static constexpr qsizetype MaxNodes = 1000000;

    // Adds a node as the last child of the node with the parent key (none: a top node); -1
    // when the key is taken, the parent is unknown or the list is full, as the tree refuses
    // such a node.
    qsizetype add(const QString& key, const QString& parentKey, const QString& label, SchemaNodeKind kind);
    qsizetype size() const { return nodes_.size(); }
    bool isEmpty() const { return nodes_.isEmpty(); }
    const SchemaNode& at(qsizetype i) const { return nodes_[i]; }
    // Children of a node; of -1 the top nodes.
    const QList<qsizetype>& children(qsizetype i) const { return i < 0 ? tops_ : children_[i]; }
    qsizetype indexOf(const QString& key) const { return index_.value(key, -1); }

private:
    QList<SchemaNode> nodes_;
    QList<QList<qsizetype>> children_;
    QList<qsizetype> tops_;
    QHash<QString, qsizetype> index_;
};

inline const QString RecursionNodeLabel = QStringLiteral("(рекурсия)");

// The legend the hint box shows, its lines joined by CR LF.
QString schemaLegendText();

// `SchemaNodeStep`: the XML name a node label stands for ("@" + name for an attribute).
QString SchemaNodeStep(const QString& label);

class SchemaAnalyser {
public:
    // The schema of a choice number: the program folder's file, else the one in the user's
    // schema folder; the program folder's path when neither exists.
    explicit SchemaAnalyser(int choice);

    // "Просмотр схемы " + root name + caption suffix.
    QString caption() const;

    // `ЗагрузитьСправочники`: fills the two tables from the classifier files; without the schema
    // file it says so and sets schemaMissing.
    void ЗагрузитьСправочники();
    // `ЗагрузитьСхемуВСЮ`: reads the schema and builds the whole tree.
    void ЗагрузитьСхемуВСЮ();
    // Both, as the window's load does: the tables, then the tree unless the schema is missing.
    void load();

    QString ParticleLabel(const SchemaParticle& p) const;
    QString AttributeLabel(const SchemaAttribute& a) const;
    QString EnumerationLabel(const QString& value, const QString& typeName);
    void DescribeFacets(const SchemaDeclaration& item, const QString& parentKey);
    void DescribeBaseType(const SchemaType& type, const QString& parentKey, qint16 depth);
    void ДобавитьПеречисления(const SchemaDeclaration& item, const QString& parentKey);
    QString NamespacePrefix(const QString& uri) const { return namespaces.NamespacePrefix(uri); }

    // `SchemaNodePath`: the steps from the top node down to the node joined by "/"; group
    // nodes give no step, so a node under a repeating group has the path its field writes.
    QString SchemaNodePath(qsizetype node) const;

    // What the status line says once the tree is built: "Готово.", or that the tree is
    // incomplete and why.
    QString readyText() const;

    int choice = 0;
    QString schemaPath;
    QString rootName;
    QString captionSuffix;
    bool schemaMissing = false;
    QString targetNamespace;
    qint32 nodeCounter = 0;
    qint32 facetCounter = 0;
    qint32 baseCounter = 0;
    qint32 valueCounter = 0;
    SchemaNamespaceTable namespaces;
    ClassifierValueTable values;
    SchemaNodeList tree;
    // Why the tree is not the schema's whole: what the model could not read, a cut walk.
    QStringList problems;

private:
    void Узлы(const QList<const SchemaParticle*>& particles, const QString& parentKey, qint32 level,
              const QString& prefix);
    void element(const SchemaParticle& p, const QString& parentKey, qint32 level, const QString& prefix);
    QString nextKey(qint32 level) { return QStringLiteral("Ch%1N%2").arg(level).arg(++nodeCounter); }
    QString typePrefix(const SchemaType& t) const;
    bool full();

    SchemaFiles files_;
    std::shared_ptr<const SchemaModel> model_;
    QList<const SchemaType*> walking_; // the element types whose content is being walked
    bool cut_ = false;
};

// `SchemaSearchState` with `FindNodeText` and `FindNextNodeText`; both return the index of the
// node to select, -1 for none.
struct SchemaSearchState {
    QString text;
    qint32 position = 0; // 1-based
    const SchemaNodeList* tree = nullptr;

    qsizetype FindNodeText(const SchemaNodeList& nodes);
    qsizetype FindNextNodeText();

private:
    qsizetype searchFrom(qsizetype first);
};

} // namespace kvx::xmltools
