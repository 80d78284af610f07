#pragma once
// What the exchange window's two trees show of the register, as lists of nodes: the plan files
// under the roots "file" ("Технические планы") and "send" ("Отправленные"), and for one plan its
// formed archive or its packages. Filling tidies the plan records and drops package records
// without an archive, in the register document in memory only: the file is never written
// here, so a later writer must read it again and apply only its own change.

#include "platform/xml.h"

#include <QList>
#include <QString>

namespace kvx::exchange {

// The node keys of both trees: "0k", "12k" for plans; "12k send 3", "0k file 0" for the
// records of a plan (plan key, container, position among the container's children).
struct ExchangeNodeKey {
    int plan = 0;
    QString container; // "file", "send" or "plan"; empty for a plan key
    int position = 0;

    static QString planKey(int plan);
    static QString recordKey(const QString& planKey, const QString& container, int position);
    // The plan index is the number the key begins with ("12k ..." → 12, no digits → 0); the
    // container is the second field, the position the last.
    static ExchangeNodeKey parse(const QString& key);
};

// The file-name part of a path: the text after the last folder separator of either kind.
QString ExchangeFileName(const QString& path);
// The folder part: the text before the last folder separator, empty when there is none.
QString ExchangeFolderName(const QString& path);

inline const QString NoArchiveText = QStringLiteral("ZIP-архив не сформирован");
inline const QString LostPathText = QStringLiteral("Путь к файлу не указан или утерян");

// Picture indices of the window's image list.
namespace pictures {
inline constexpr int ExpandedRoot = 15;
inline constexpr int Root = 17; // collapsed root; unsent archive; package of no known status
inline constexpr int Plan = 18;
inline constexpr int Processing = 27;
inline constexpr int Success = 28;
inline constexpr int Failure = 29;
} // namespace pictures

struct ExchangeTreeNode {
    QString parentKey; // trMP: "file" or "send"; trFiles: empty (top level), a receipt its package
    QString key;
    QString text;
    QString tag;
    int picture = pictures::Plan;
    bool bold = false;
};

// The plan tree: its nodes in the register's order, the counts of the root captions and the
// plan of the current project.
struct PlanTree {
    bool filled = false; // false without a register document: the roots keep their texts
    QList<ExchangeTreeNode> nodes;
    int unsent = 0;
    int total = 0;
    int fresh = 0; // sent records of plans with news not looked at
    QString chosenKey;

    QString fileCaption() const; // "Технические планы (n)"
    QString sendCaption() const; // "Отправленные (new / total)"
};

// Tidies the plan records and lists them; `find` is the current project's path (any case).
PlanTree FillExchangeTrees(platform::XmlDocument& reg, const QString& find);

// The records of one plan in the ZIP-record tree.
struct ZipList {
    bool planFound = false; // the node's plan record exists: the frame takes the node's text
    QList<ExchangeTreeNode> nodes;
    int chosen = -1; // the node to select: the archive `findZip` names, else the first
};

// Lists the archive and the packages of the plan node `planKey`, each package followed by its
// receipts (DescribeReceivedDocument), dropping package records
// without "filezip" on the way. `findZip` is the current archive's path, optionally followed
// by "|" and a request identifier.
ZipList ListZipRecords(platform::XmlDocument& reg, const QString& planKey, const QString& findZip);

// The plan record of a node key's plan index, or null.
platform::XmlNode PlanRecordOfKey(const platform::XmlDocument& reg, const QString& key);

} // namespace kvx::exchange
