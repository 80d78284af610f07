/*
 * Turns the register's plan records into node lists for the exchange window's two trees, changing
 * the register document in memory on the way. FillExchangeTrees tidies the records, selects them
 * again and numbers them; that number, the 12 in "12k", leads from a tree node back to its record.
 * ListZipRecords takes such a key, finds the record through PlanRecordOfKey and lists its archive,
 * packages and receipts. Both sides select by the same path, so a key holds only while no plan
 * record is added or removed ahead of its own.
 */
#include "exchange/exchange_trees.h"

#include "exchange/exchange_register.h"
#include "exchange/received_documents.h"
#include "frame/names.h"

namespace kvx::exchange {
namespace {

using platform::XmlDocument;
using platform::XmlNode;

// File, Send and Plan are element names in the register and container fields in record keys; File
// and Send also serve as the keys of the plan tree's two roots.
const QString File = QStringLiteral("file");
const QString Send = QStringLiteral("send");
const QString Plan = QStringLiteral("plan");
const QString Zip = QStringLiteral("zip");
const QString PathAttribute = QStringLiteral("path");

QString planRecordsPath()
{
    return QStringLiteral("//") + frame::shortCodeLower() + QStringLiteral("files");
}

bool isNew(const XmlNode& node)
{
    return attribute(node, QStringLiteral("new")) == u"1";
}

// The first child of that name, as the register's readers look for it.
void removeChildrenNamed(const XmlNode& record, const QString& name)
{
    // Every child of that name goes, the last one first. The list is const, so remove() is called
    // on a copy of the node.
    const QList<XmlNode> children = record.children();
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        if (children[i].name() == name)
            XmlNode(children[i]).remove();
}

void appendEmptyFileUnlessThere(XmlNode& record)
{
    if (firstChild(record, File).isNull())
        record.appendElement(File);
}

// Brings a record into the shape the listing relies on: a path text that is not empty, at least
// one child, and an empty file element where the first send or plan held nothing.
void tidy(XmlNode record)
{
    const std::optional<QString> path = record.attribute(PathAttribute);
    if (!path || path->isEmpty()) {
        // Without a path and without children nothing is left to show. With children the record
        // stays, under a placeholder path, so that its packages remain reachable.
        if (!record.hasChildNodes()) {
            record.remove();
            return;
        }
        record.setAttribute(PathAttribute, LostPathText);
    }
    if (!record.hasChildNodes()) {
        record.appendElement(File);
        return;
    }
    // A file element marks the plan as unsent. Left beside a filled send, it would make the same
    // record count in both root captions.
    if (!firstChild(record, File).isNull()
        && (!firstChild(record, Send).isNull() || !firstChild(record, Plan).isNull()))
        removeChildrenNamed(record, File);
    // Once a send is found the plan element is not examined, whether the send is kept or, being
    // empty, gives way to a file element.
    if (XmlNode send = firstChild(record, Send); !send.isNull()) {
        if (!send.hasChildNodes()) {
            appendEmptyFileUnlessThere(record);
            send.remove();
        }
        return;
    }
    if (XmlNode plan = firstChild(record, Plan); !plan.isNull() && !plan.hasChildNodes()) {
        appendEmptyFileUnlessThere(record);
        plan.remove();
    }
}

} // namespace

QString ExchangeNodeKey::planKey(int plan)
{
    return QString::number(plan) + u'k';
}

QString ExchangeNodeKey::recordKey(const QString& planKey, const QString& container, int position)
{
    return planKey + u' ' + container + u' ' + QString::number(position);
}

ExchangeNodeKey ExchangeNodeKey::parse(const QString& key)
{
    ExchangeNodeKey k;
    const QStringList fields = key.split(u' ');
    qint64 plan = 0;
    for (QChar c : fields.value(0)) {
        if (c < u'0' || c > u'9')
            break;
        // Capped at INT_MAX on each digit, so a long run of digits cannot overflow: the product
        // stays well within 64 bits and the cast below is exact. Such an index then simply finds
        // no record.
        plan = std::min<qint64>(plan * 10 + (c.unicode() - u'0'), INT_MAX);
    }
    k.plan = int(plan);
    // A plan key has one field and keeps the defaults. "12k send 3" gives plan 12, container
    // "send", position 3; a last field that is no number gives 0.
    if (fields.size() >= 3) {
        k.container = fields.at(1);
        k.position = fields.last().toInt();
    }
    return k;
}

QString ExchangeFileName(const QString& path)
{
    // Without a separator both searches give -1, and mid(0) below returns the whole text.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString ExchangeFolderName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut < 0)
        return {};
    // A separator at the very start is the root folder itself and is kept: "/a.xml" gives "/",
    // while "/b/a.xml" gives "/b".
    return cut == 0 ? path.left(1) : path.left(cut);
}

QString PlanTree::fileCaption() const
{
    return QStringLiteral("Технические планы (%1)").arg(unsent);
}

QString PlanTree::sendCaption() const
{
    return QStringLiteral("Отправленные (%1 / %2)").arg(fresh).arg(total);
}

PlanTree FillExchangeTrees(XmlDocument& reg, const QString& find)
{
    PlanTree tree;
    if (reg.isNull())
        return tree;
    tree.filled = true;
    const QString records = planRecordsPath();
    // From the last record to the first. Only a record without children is removed, so no
    // record below it goes with it, and the records before it keep their places: one list
    // serves the whole walk.
    const QList<XmlNode> before = reg.select(records);
    for (qsizetype i = before.size() - 1; i >= 0; --i)
        tidy(before[i]);

    // Selected again because tidying may have removed records; the keys must count only those that
    // remain, as PlanRecordOfKey will.
    const QList<XmlNode> list = reg.select(records);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const XmlNode& record = list[i];
        const QString key = ExchangeNodeKey::planKey(int(i));
        const QString path = attribute(record, PathAttribute);
        bool listed = false;
        // Counts go by child, nodes by record: a new record with three filled send elements adds 3
        // to both total and fresh but gives one node, under the root of its first counted child.
        for (const XmlNode& child : record.children()) {
            const QString name = child.name();
            // An empty file element still counts, since it stands for a plan whose archive has not
            // been formed.
            if (!child.hasChildNodes() && name != File)
                continue;
            QString parent;
            if (name == File) {
                ++tree.unsent;
                parent = File;
            } else if (name == Send) {
                ++tree.total;
                if (isNew(record))
                    ++tree.fresh;
                parent = Send;
            }
            // A plan whose only records are sending jobs has no root to stand under.
            if (!listed && !parent.isEmpty()) {
                tree.nodes.append({parent, key, ExchangeFileName(path), path, pictures::Plan, isNew(record)});
                listed = true;
            }
            // Tidying left no path empty, so an empty `find` chooses nothing. Of several records
            // with the same path the last one wins.
            if (path.compare(find, Qt::CaseInsensitive) == 0)
                tree.chosenKey = key;
        }
    }
    return tree;
}

XmlNode PlanRecordOfKey(const XmlDocument& reg, const QString& key)
{
    if (reg.isNull())
        return {};
    const QList<XmlNode> list = reg.select(planRecordsPath());
    // Also accepts a record key, of which only the plan number matters. The number is never
    // negative, so the upper bound is the only check needed.
    const int index = ExchangeNodeKey::parse(key).plan;
    return index < list.size() ? list[index] : XmlNode();
}

ZipList ListZipRecords(XmlDocument& reg, const QString& planKey, const QString& findZip)
{
    ZipList out;
    // The root keys hold no digits and would parse as plan 0, listing the first plan's records
    // under a root.
    if (planKey == File || planKey == Plan || planKey == Send)
        return out;
    const XmlNode record = PlanRecordOfKey(reg, planKey);
    if (record.isNull())
        return out;
    out.planFound = true;
    // "a.zip|77" asks for the archive a.zip in the container whose id is 77; "a.zip|" and plain
    // "a.zip" accept the archive under any id.
    const qsizetype bar = findZip.indexOf(u'|');
    const QString afterBar = bar < 0 ? QString() : findZip.mid(bar + 1);
    const QList<XmlNode> children = record.children();
    for (qsizetype c = 0; c < children.size(); ++c) {
        const XmlNode& child = children[c];
        if (child.name() == File) {
            const QString archive = child.text();
            // For a file element the position is its place among the record's own children, not
            // within a container.
            ExchangeTreeNode node{
                {},   ExchangeNodeKey::recordKey(planKey, File, int(c)), NoArchiveText, NoArchiveText, pictures::Root,
                false};
            if (!archive.isEmpty()) {
                node.text = ExchangeFileName(archive);
                node.tag = archive;
            }
            if (findZip.compare(node.tag, Qt::CaseInsensitive) == 0)
                out.chosen = int(out.nodes.size());
            out.nodes.append(node);
            continue;
        }
        // A package record without its archive is stale. As with the plan records, only one
        // without children goes: a record below it would take the places of the ones after it.
        const QList<XmlNode> before = child.children();
        for (qsizetype z = before.size() - 1; z >= 0; --z)
            if (before[z].name() == Zip && attribute(before[z], QStringLiteral("filezip")).isEmpty()
                && !before[z].hasChildNodes())
                XmlNode(before[z]).remove();
        const QString id = attribute(child, QStringLiteral("id"));
        // Read again after the removal, so that the positions in the keys match the document as it
        // now stands. They count every child, including those skipped below.
        const QList<XmlNode> zips = child.children();
        for (qsizetype z = 0; z < zips.size(); ++z) {
            const XmlNode& zip = zips[z];
            const QString archive = attribute(zip, QStringLiteral("filezip"));
            if (zip.name() != Zip || archive.isEmpty())
                continue;
            const QString status = attribute(zip, QStringLiteral("status"));
            int picture = pictures::Root;
            if (status == u"Y")
                picture = pictures::Success;
            else if (status == u"N")
                picture = pictures::Failure;
            else if (status == u"W")
                picture = pictures::Processing;
            if (!findZip.isEmpty()) {
                bool chosen = false;
                if (findZip.contains(archive + u'|', Qt::CaseInsensitive))
                    chosen = bar < 0 || afterBar.isEmpty() || afterBar == id;
                else
                    chosen = findZip.compare(archive, Qt::CaseInsensitive) == 0;
                // The index counts receipts too: after a first package with two receipts, the
                // second package is node 3. A later match replaces an earlier one.
                if (chosen)
                    out.chosen = int(out.nodes.size());
            }
            const QString key = ExchangeNodeKey::recordKey(planKey, child.name(), int(z));
            out.nodes.append({{}, key, ExchangeFileName(archive), archive, picture, isNew(zip)});
            if (zip.hasChildNodes())
                out.nodes.append(DescribeReceivedDocument(key, zip));
        }
    }
    // An empty list keeps -1, so `chosen` is a valid index whenever it is not negative.
    if (out.chosen < 0 && !out.nodes.isEmpty())
        out.chosen = 0;
    return out;
}

} // namespace kvx::exchange
