#include "content_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace kvx::definitions;

namespace kvx::test {

namespace {

const QString XsNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

QString localName(const QString& qualified)
{
    const qsizetype colon = qualified.lastIndexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QStringList splitBlanks(const QString& s)
{
    return s.split(u' ', Qt::SkipEmptyParts);
}

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

bool isFlag(const QString& s)
{
    return s == u"0" || s == u"1";
}

// "Таблица" and its kin: the kinds compared exactly, as the tables write them.
const QString KindTable = QStringLiteral("Таблица");
const QString KindSeparator = QStringLiteral("Разделитель");

QSet<QString> classifierNames(const ClassifierDictionary& classifiers)
{
    return QSet<QString>(classifiers.ClassifierName.cbegin(), classifiers.ClassifierName.cend());
}

} // namespace

// --- XsdModel ---------------------------------------------------------------------------

XsdModel XsdModel::load(const QString& schemaFile)
{
    XsdModel model;
    model.loadFile(schemaFile);
    return model;
}

void XsdModel::loadFile(const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty()) {
        m_errors << QStringLiteral("schema file not found: ") + file;
        return;
    }
    if (m_files.contains(canonical))
        return;
    m_files.insert(canonical);

    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("cannot read ") + canonical;
        return;
    }
    QXmlStreamReader xml(&f);
    std::vector<int> open; // XSD nodes from the schema element down
    QStringList includes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.namespaceUri() != XsNamespace) {
                xml.skipCurrentElement();
                continue;
            }
            Node node;
            node.tag = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                node.attrs.insert(a.name().toString(), a.value().toString());
            const int index = int(m_nodes.size());
            if (!open.empty())
                m_nodes[size_t(open.back())].children.push_back(index);
            if (open.size() == 1) { // a global declaration
                const QString name = node.attrs.value(QStringLiteral("name"));
                if (node.tag == u"complexType" || node.tag == u"simpleType")
                    m_types.insert(name, index);
                else if (node.tag == u"element")
                    m_elements.insert(name, index);
                else if (node.tag == u"group")
                    m_groups.insert(name, index);
                else if (node.tag == u"attributeGroup")
                    m_attributeGroups.insert(name, index);
                else if (node.tag == u"attribute")
                    m_attributes.insert(name, index);
                else if ((node.tag == u"include" || node.tag == u"import")
                         && node.attrs.contains(QStringLiteral("schemaLocation")))
                    includes << node.attrs.value(QStringLiteral("schemaLocation"));
            }
            m_nodes.push_back(std::move(node));
            open.push_back(index);
        } else if (xml.isEndElement() && xml.namespaceUri() == XsNamespace && !open.empty()) {
            open.pop_back();
        }
    }
    if (xml.hasError())
        m_errors << canonical + QStringLiteral(": ") + xml.errorString();
    const QDir dir = QFileInfo(canonical).dir();
    for (const QString& inc : includes)
        loadFile(dir.filePath(inc));
}

// The element and attribute declarations that may appear directly under `node`, following
// references, type derivation by extension, groups and nested compositors.
void XsdModel::collect(int node, std::vector<int>& elements, std::vector<int>& attributes, int depth) const
{
    if (depth > 64)
        return; // a cycle in the schema; nothing sound lies deeper
    for (const int c : m_nodes[size_t(node)].children) {
        const Node& n = m_nodes[size_t(c)];
        const QString ref = localName(n.attrs.value(QStringLiteral("ref")));
        if (n.tag == u"element") {
            elements.push_back(ref.isEmpty() ? c : m_elements.value(ref, -1));
        } else if (n.tag == u"attribute") {
            attributes.push_back(ref.isEmpty() ? c : m_attributes.value(ref, -1));
        } else if (n.tag == u"extension") {
            const int base = m_types.value(localName(n.attrs.value(QStringLiteral("base"))), -1);
            if (base >= 0)
                collect(base, elements, attributes, depth + 1);
            collect(c, elements, attributes, depth + 1);
        } else if (n.tag == u"group" || n.tag == u"attributeGroup") {
            const int target = (n.tag == u"group" ? m_groups : m_attributeGroups).value(ref, -1);
            if (target >= 0)
                collect(target, elements, attributes, depth + 1);
        } else if (n.tag == u"sequence" || n.tag == u"choice" || n.tag == u"all" || n.tag == u"complexContent"
                   || n.tag == u"simpleContent" || n.tag == u"restriction" || n.tag == u"complexType") {
            collect(c, elements, attributes, depth + 1);
        }
    }
}

int XsdModel::typeOf(int element) const
{
    const QString type = localName(m_nodes[size_t(element)].attrs.value(QStringLiteral("type")));
    return type.isEmpty() ? element : m_types.value(type, element);
}

int XsdModel::declarationOf(const QString& path, QString& why) const
{
    const QStringList steps = path.split(u'/');
    int current = m_elements.value(steps.value(0), -1);
    if (current < 0) {
        why = QStringLiteral("no global element ") + quoted(steps.value(0));
        return -1;
    }
    for (int i = 1; i < steps.size(); ++i) {
        const bool attribute = steps[i].startsWith(u'@');
        const QString name = localName(attribute ? steps[i].mid(1) : steps[i]);
        std::vector<int> elements, attributes;
        collect(typeOf(current), elements, attributes, 0);
        int found = -1;
        for (const int d : attribute ? attributes : elements) {
            if (d >= 0 && m_nodes[size_t(d)].attrs.value(QStringLiteral("name")) == name) {
                found = d;
                break;
            }
        }
        if (found < 0) {
            why = QStringLiteral("%1 declares no %2 %3")
                      .arg(steps.mid(0, i).join(u'/'),
                           attribute ? QStringLiteral("attribute") : QStringLiteral("element"), quoted(name));
            return -1;
        }
        if (attribute && i != steps.size() - 1) {
            why = QStringLiteral("an attribute is not the last step");
            return -1;
        }
        current = found;
    }
    return current;
}

QString XsdModel::resolve(const QString& path) const
{
    QString why;
    declarationOf(path, why);
    return why;
}

QString XsdModel::resolveValue(const QString& path) const
{
    QString why;
    const int d = declarationOf(path, why);
    if (d < 0 || m_nodes[size_t(d)].tag == u"attribute")
        return why;
    std::vector<int> elements, attributes;
    collect(typeOf(d), elements, attributes, 0);
    if (!elements.empty())
        return QStringLiteral("ends at an element with child elements, not at a value");
    return {};
}

// --- checks ---------------------------------------------------------------------------------

bool isWellFormedPath(const QString& path, const QStringList& allowedPrefixes)
{
    static const QRegularExpression step(QStringLiteral("^@?(?:[A-Za-z_][A-Za-z0-9_.-]*:)?[A-Za-z_][A-Za-z0-9_.-]*$"));
    const QStringList steps = path.split(u'/');
    for (int i = 0; i < steps.size(); ++i) {
        if (!step.match(steps[i]).hasMatch())
            return false;
        if (steps[i].startsWith(u'@') && i != steps.size() - 1)
            return false;
    }
    for (const QString& p : allowedPrefixes)
        if (path.startsWith(p))
            return true;
    return allowedPrefixes.isEmpty();
}

QStringList checkSectionRuns(const FieldDefinitionTable& fields, const QList<SectionCount>& expected)
{
    QList<SectionCount> runs;
    for (int r = 0; r < fields.rowCount(); ++r) {
        if (runs.isEmpty() || runs.last().key != fields.SectionKey[r])
            runs.append({fields.SectionKey[r], r, 0});
        ++runs.last().rows;
    }
    QStringList findings;
    for (int i = 0; i < qMax(runs.size(), expected.size()); ++i) {
        const auto text = [](const QList<SectionCount>& l, int i) {
            return i < l.size() ? QStringLiteral("%1 rows %2-%3 (%4)")
                                      .arg(l[i].key)
                                      .arg(l[i].firstRow)
                                      .arg(l[i].firstRow + l[i].rows - 1)
                                      .arg(l[i].rows)
                                : QStringLiteral("nothing");
        };
        const bool same = i < runs.size() && i < expected.size() && runs[i].key == expected[i].key
                          && runs[i].firstRow == expected[i].firstRow && runs[i].rows == expected[i].rows;
        if (!same)
            findings << QStringLiteral("section run %1: %2, expected %3").arg(i).arg(text(runs, i), text(expected, i));
    }
    return findings;
}

QStringList checkKindCounts(const FieldDefinitionTable& fields, const QMap<QString, int>& expected)
{
    QMap<QString, int> counts;
    for (const QString& kind : fields.FieldKind)
        ++counts[kind];
    QStringList findings;
    QSet<QString> kinds(expected.keyBegin(), expected.keyEnd());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        kinds.insert(it.key());
    for (const QString& kind : kinds)
        if (counts.value(kind) != expected.value(kind))
            findings << QStringLiteral("kind %1: %2 rows, expected %3")
                            .arg(quoted(kind))
                            .arg(counts.value(kind))
                            .arg(expected.value(kind));
    findings.sort();
    return findings;
}

QStringList checkFieldRows(const FieldDefinitionTable& fields)
{
    QStringList findings;
    QHash<QString, int> seen;
    for (int r = 0; r < fields.rowCount(); ++r) {
        const QString& id = fields.FieldId[r];
        const QString& kind = fields.FieldKind[r];
        if (id.isEmpty()) {
            if (kind != KindSeparator)
                findings << QStringLiteral("row %1 (%2) has no field id").arg(r).arg(kind);
            continue;
        }
        const QString key = id.toUpper();
        if (seen.contains(key))
            findings << QStringLiteral("field id %1 of row %2 repeats row %3").arg(id).arg(r).arg(seen.value(key));
        else
            seen.insert(key, r);
        if ((kind == u"Расчет" || kind == u"ТекстН") && fields.FieldSizeDefault.value(r) != 0)
            findings << QStringLiteral("%1 (%2) has size %3, expected 0")
                            .arg(id, kind)
                            .arg(fields.FieldSizeDefault.value(r));
    }
    return findings;
}

QStringList checkTableColumns(const FieldDefinitionTable& fields, const TableColumnTable& columns)
{
    static const QSet<QString> kinds{QString(),           QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"),
                                     QStringLiteral("20")};
    QStringList findings;

    // Blocks of equal table ids, in order.
    struct Block {
        QString table;
        int first;
        int count;
    };
    QList<Block> blocks;
    for (int r = 0; r < columns.rowCount(); ++r) {
        if (blocks.isEmpty() || blocks.last().table != columns.TableId[r])
            blocks.append({columns.TableId[r], r, 0});
        ++blocks.last().count;
    }
    QStringList tableFields;
    QHash<QString, QString> tableSection;
    for (int r = 0; r < fields.rowCount(); ++r)
        if (fields.FieldKind[r] == KindTable) {
            tableFields << fields.FieldId[r];
            tableSection.insert(fields.FieldId[r], fields.SectionKey[r]);
        }
    QStringList blockTables;
    for (const Block& b : blocks)
        blockTables << b.table;
    if (blockTables != tableFields)
        findings << QStringLiteral("tables of the columns (%1) are not the table fields in order (%2)")
                        .arg(blockTables.join(u", "), tableFields.join(u", "));
    if (QSet<QString>(blockTables.cbegin(), blockTables.cend()).size() != blockTables.size())
        findings << QStringLiteral("a table's columns are split into several blocks");

    for (const Block& b : blocks) {
        QHash<QString, int> ids;
        QSet<QString> heldRecordColumns, recordColumns;
        for (int r = b.first; r < b.first + b.count; ++r) {
            const QString where = b.table + u'/' + columns.ColumnId[r];
            const int width = columns.ColumnWidthPercent[r];
            const QString& kind = columns.ColumnKindCode[r];
            if (columns.ColumnSectionKey[r] != tableSection.value(b.table))
                findings << where + QStringLiteral(": section ") + quoted(columns.ColumnSectionKey[r])
                                + QStringLiteral(", its table field is in ") + quoted(tableSection.value(b.table));
            if (columns.ColumnId[r].isEmpty() || ids.contains(columns.ColumnId[r]))
                findings << where + QStringLiteral(": column id empty or repeated");
            ids.insert(columns.ColumnId[r], r);
            if (width < -1 || width > 100)
                findings << where + QStringLiteral(": width %1").arg(width);
            if (width == -1 && r != b.first + b.count - 1)
                findings << where + QStringLiteral(": a column of width -1 that is not the last");
            if (!kinds.contains(kind))
                findings << where + QStringLiteral(": unknown editor kind ") + quoted(kind);
            if (kind == u"20")
                recordColumns.insert(columns.ColumnId[r]);
            if (width == 0) {
                if (!kind.isEmpty())
                    findings << where + QStringLiteral(": a hidden column with editor kind ") + quoted(kind);
                for (const QString& held : splitBlanks(columns.ColumnListName[r]))
                    heldRecordColumns.insert(held);
            }
        }
        for (const QString& held : heldRecordColumns)
            if (!recordColumns.contains(held))
                findings << b.table + QStringLiteral(": hidden column holds ") + quoted(held)
                                + QStringLiteral(", which is no record column of the table");
        for (const QString& rc : recordColumns)
            if (!heldRecordColumns.contains(rc))
                findings << b.table + u'/' + rc + QStringLiteral(": a record column no hidden column holds");
    }
    return findings;
}

QStringList checkListNames(const FieldDefinitionTable& fields, const TableColumnTable& columns,
                           const ClassifierDictionary& classifiers, const QSet<QString>& recordKinds)
{
    const QSet<QString> lists = classifierNames(classifiers);
    const QSet<QString> ids(fields.FieldId.cbegin(), fields.FieldId.cend());
    QStringList findings;
    for (int r = 0; r < fields.rowCount(); ++r) {
        const QString& name = fields.ListName[r];
        const QString& kind = fields.FieldKind[r];
        const QString where =
            fields.FieldId[r] + QStringLiteral(" (") + kind + QStringLiteral("): list ") + quoted(name);
        if (kind == u"Исправить") {
            if (!recordKinds.contains(name))
                findings << where + QStringLiteral(" is no nested-record kind");
        } else if (name.isEmpty()) {
            continue;
        } else if (kind == u"Комбо") {
            if (!lists.contains(name))
                findings << where + QStringLiteral(" is no classifier");
        } else if (!lists.contains(name) && !recordKinds.contains(name) && !ids.contains(name)) {
            findings << where + QStringLiteral(" names no classifier, record kind or field");
        }
    }
    for (int r = 0; r < columns.rowCount(); ++r) {
        const QString& name = columns.ColumnListName[r];
        const QString& kind = columns.ColumnKindCode[r];
        const QString where =
            columns.TableId[r] + u'/' + columns.ColumnId[r] + QStringLiteral(": list ") + quoted(name);
        if (kind == u"20") {
            if (!recordKinds.contains(name))
                findings << where + QStringLiteral(" is no nested-record kind");
        } else if (name.isEmpty() || columns.ColumnWidthPercent[r] == 0) {
            continue; // hidden columns are checked with their tables
        } else if (kind == u"10") {
            if (!lists.contains(name))
                findings << where + QStringLiteral(" is no classifier");
        } else {
            findings << where + QStringLiteral(" on a column of editor kind ") + quoted(kind);
        }
    }
    return findings;
}

namespace {

void checkPaths(QStringList& findings, const QString& where, const QString& paths, const QString& flags,
                const QStringList& prefixes, const XsdModel* schema, bool flagsWithoutPath)
{
    const QStringList list = splitBlanks(paths);
    if (paths != list.join(u' '))
        findings << where + QStringLiteral(": paths not separated by single blanks: ") + quoted(paths);
    for (const QString& p : list) {
        if (!isWellFormedPath(p, prefixes)) {
            findings << where + QStringLiteral(": malformed path ") + quoted(p);
        } else if (schema) {
            const QString why = schema->resolve(p);
            if (!why.isEmpty())
                findings << where + QStringLiteral(": ") + p + QStringLiteral(": ") + why;
        }
    }
    const QStringList flagList = splitBlanks(flags);
    if (flags.isEmpty())
        return;
    if (list.isEmpty() && !flagsWithoutPath)
        findings << where + QStringLiteral(": mandatory flags without a path");
    else if (!list.isEmpty() && flagList.size() != list.size())
        findings << where + QStringLiteral(": %1 flags for %2 paths").arg(flagList.size()).arg(list.size());
    for (const QString& f : flagList)
        if (!isFlag(f))
            findings << where + QStringLiteral(": flag ") + quoted(f);
}

} // namespace

QStringList checkXmlPaths(const FieldDefinitionTable& fields, const TableColumnTable& columns, const PathRules& rules)
{
    QStringList findings;
    for (int r = 0; r < fields.rowCount(); ++r) {
        const QString& id = fields.FieldId[r];
        const bool exempt = rules.flagsWithoutPath.contains(id);
        checkPaths(findings, id, fields.XmlPath[r], fields.XmlMandatory[r], rules.planPrefixes, rules.planSchema,
                   exempt);
        checkPaths(findings, id + QStringLiteral(" (act)"), fields.ActXmlPath[r], fields.ActXmlMandatory[r],
                   rules.actPrefixes, nullptr, false);
        for (const QString* p : {&fields.PassportPathV1[r], &fields.PassportPathV2[r], &fields.ExtractPath[r]})
            checkPaths(findings, id + QStringLiteral(" (import)"), *p, QString(), rules.importPrefixes, nullptr, false);
    }
    for (int r = 0; r < columns.rowCount(); ++r)
        checkPaths(findings, columns.TableId[r] + u'/' + columns.ColumnId[r], columns.ColumnXmlPath[r],
                   columns.ColumnXmlMandatory[r], rules.planPrefixes, rules.planSchema, false);
    return findings;
}

QStringList checkClassifierCounts(const ClassifierDictionary& classifiers, const QMap<QString, int>& expected)
{
    QStringList findings;
    QMap<QString, int> counts;
    QString previous;
    for (int r = 0; r < classifiers.rowCount(); ++r) {
        const QString& name = classifiers.ClassifierName[r];
        if (name != previous && counts.contains(name))
            findings << QStringLiteral("classifier %1 is split; it starts again at row %2").arg(quoted(name)).arg(r);
        previous = name;
        ++counts[name];
    }
    QSet<QString> names(expected.keyBegin(), expected.keyEnd());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        names.insert(it.key());
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    for (const QString& name : sorted)
        if (counts.value(name) != expected.value(name))
            findings << QStringLiteral("classifier %1: %2 rows, expected %3")
                            .arg(quoted(name))
                            .arg(counts.value(name))
                            .arg(expected.value(name));
    return findings;
}

QStringList checkClassifierAgainstSchema(const ClassifierDictionary& classifiers, const QString& classifier,
                                         const QString& schemaFile, const QHash<QString, QString>& overrides)
{
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + schemaFile};
    QList<QPair<QString, QString>> published;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.namespaceUri() != XsNamespace)
            continue;
        if (xml.name() == u"enumeration")
            published.append({xml.attributes().value(QStringLiteral("value")).toString(), QString()});
        else if (xml.name() == u"documentation" && !published.isEmpty() && published.last().second.isEmpty())
            published.last().second = xml.readElementText().trimmed();
    }
    if (xml.hasError())
        return {schemaFile + QStringLiteral(": ") + xml.errorString()};

    QList<QPair<QString, QString>> ours;
    for (int r = 0; r < classifiers.rowCount(); ++r)
        if (classifiers.ClassifierName[r] == classifier)
            ours.append({classifiers.ClassifierCode[r], classifiers.ClassifierText[r]});

    QStringList findings;
    if (ours.size() != published.size())
        findings
            << QStringLiteral("%1: %2 rows, the schema has %3").arg(classifier).arg(ours.size()).arg(published.size());
    for (int i = 0; i < qMin(ours.size(), published.size()) && findings.size() < 10; ++i) {
        const QString text = overrides.value(published[i].first, published[i].second);
        if (ours[i].first != published[i].first || ours[i].second != text)
            findings << QStringLiteral("%1 row %2: %3 %4, the schema gives %5 %6")
                            .arg(classifier)
                            .arg(i)
                            .arg(quoted(ours[i].first), quoted(ours[i].second), quoted(published[i].first),
                                 quoted(text));
    }
    return findings;
}

QStringList checkGuidance(const GuidanceTextTable& guidance, const QList<QPair<QString, int>>& recordsPerSection,
                          const QList<GuidanceTables>& tables, const QSet<QString>& keysWithoutField)
{
    QStringList findings;
    QList<QPair<QString, int>> runs;
    for (int r = 0; r < guidance.rowCount(); ++r) {
        if (runs.isEmpty() || runs.last().first != guidance.HintSectionKey[r])
            runs.append({guidance.HintSectionKey[r], 0});
        ++runs.last().second;
    }
    if (runs != recordsPerSection) {
        QStringList got, want;
        for (const auto& p : runs)
            got << QStringLiteral("%1 %2").arg(p.first).arg(p.second);
        for (const auto& p : recordsPerSection)
            want << QStringLiteral("%1 %2").arg(p.first).arg(p.second);
        findings << QStringLiteral("records per section: %1; expected %2").arg(got.join(u", "), want.join(u", "));
    }
    QSet<QString> known;
    for (const GuidanceTables& t : tables) {
        known.unite(QSet<QString>(t.fields->FieldId.cbegin(), t.fields->FieldId.cend()));
        known.unite(QSet<QString>(t.columns->ColumnId.cbegin(), t.columns->ColumnId.cend()));
    }
    for (int r = 0; r < guidance.rowCount(); ++r) {
        const QString& key = guidance.HintFieldId[r];
        if (!key.isEmpty() && !known.contains(key) && !keysWithoutField.contains(key))
            findings << QStringLiteral("guidance row %1: %2 names no field, table or column").arg(r).arg(key);
        if (guidance.HintText[r].trimmed().isEmpty())
            findings << QStringLiteral("guidance row %1 (%2) has no text").arg(r).arg(key);
    }
    return findings;
}

QStringList checkValuePaths(const FieldDefinitionTable& fields, const XsdModel& schema)
{
    QStringList findings;
    for (int r = 0; r < fields.rowCount(); ++r) {
        const QString& kind = fields.FieldKind[r];
        if (kind == KindTable || kind == u"Исправить" || kind == KindSeparator)
            continue;
        for (const QString& p : splitBlanks(fields.XmlPath[r]))
            if (const QString why = schema.resolveValue(p); !why.isEmpty())
                findings << fields.FieldId[r] + QStringLiteral(": ") + p + QStringLiteral(": ") + why;
    }
    return findings;
}

} // namespace kvx::test
