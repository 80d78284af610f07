// Any bytes as the exchange register: as its file lies (first byte even), or as its text
// encrypted the way the register's writer keeps it (odd). Opening never crashes and never
// writes the file; a document is there afterwards; a loaded one is a "root" stamped with the
// program's version and says nothing, a failed one is empty and says one thing, once; the
// look-ups find the records their paths name, each carrying what the path asks for. The
// exchange window's trees, the send status and the suspended requests are then built from it:
// tidied records keep a path, keys name the records they were made of, counts agree. The writer
// then writes back what it read, which reads back equal; a failed register it never writes.
#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/register_writer.h"
#include "exchange/send_details.h"
#include "exchange/send_status.h"
#include "exchange/stored_texts.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "platform/files.h"
#include "platform/scripted_prompts.h"
#include "version.h"

#include <QFile>

#include <cstdint>

using namespace kvx;
using platform::XmlNode;

namespace {

platform::ScriptedPrompts& prompts()
{
    return fuzzProgramPrompts();
}

// Elements of the document in document order, at most `limit`.
QList<XmlNode> someElements(const XmlNode& root, qsizetype limit)
{
    QList<XmlNode> out;
    QList<XmlNode> stack = {root};
    while (!stack.isEmpty() && out.size() < limit) {
        const XmlNode n = stack.takeFirst();
        out << n;
        stack = n.childElements() + stack;
    }
    return out;
}

void checkLookUps(const XmlNode& root)
{
    for (const XmlNode& e : someElements(root, 24)) {
        const XmlNode parent = e.parent();
        if (parent.isElement()) {
            const QString path = parent.name() + u'/' + e.name();
            CHECK(!exchange::FindNodeByPath(root, path, 0).isNull());
            for (long k = 0; k < 4; ++k) {
                const XmlNode found = exchange::FindNodeByPath(root, path, k);
                if (found.isNull())
                    break;
                CHECK(found.name() == e.name() && found.parent().name() == parent.name());
            }
        }
        for (const platform::XmlAttribute& a : e.attributes()) {
            const XmlNode found =
                exchange::FindNodeByPath(root, QStringLiteral("x/") + e.name() + QStringLiteral("/@") + a.name, 0);
            CHECK(!found.isNull() && found.name() == e.name() && found.hasAttribute(a.name));
            break;
        }
    }
    CHECK(exchange::FindNodeByPath(root, root.name(), 0).isNull());
}

// What the window and the panel show of a register document.
void checkViews(platform::XmlDocument& reg)
{
    const QString records = QStringLiteral("//kvxfiles");
    QStringList paths;
    for (const XmlNode& r : reg.select(records))
        paths << r.attribute(QStringLiteral("path")).value_or(QString());
    const QString find = paths.value(paths.size() / 2);
    for (const QString& p : paths.mid(0, 4)) {
        const exchange::SendStatus s = exchange::SendStatusOf(reg, p);
        CHECK(!s.text.isEmpty() && s.updated >= 0 && s.updated <= s.sent);
        for (const QString& n : exchange::RequestNumbersWithStatus0042(reg, p))
            CHECK(!n.isEmpty());
    }
    const exchange::PlanTree tree = exchange::FillExchangeTrees(reg, find);
    CHECK(tree.filled && tree.fresh <= tree.total);
    const QList<XmlNode> tidied = reg.select(records);
    for (const XmlNode& r : tidied)
        CHECK(!r.attribute(QStringLiteral("path")).value_or(QString()).isEmpty() && r.hasChildNodes());
    QStringList keys;
    for (const exchange::ExchangeTreeNode& n : tree.nodes) {
        CHECK((n.parentKey == u"file" || n.parentKey == u"send") && !keys.contains(n.key));
        keys << n.key;
        const int plan = exchange::ExchangeNodeKey::parse(n.key).plan;
        CHECK(plan < tidied.size() && exchange::ExchangeFileName(n.tag) == n.text);
    }
    if (!tree.chosenKey.isEmpty()) {
        const XmlNode chosen = tidied.value(exchange::ExchangeNodeKey::parse(tree.chosenKey).plan);
        CHECK(find.compare(chosen.attribute(QStringLiteral("path")).value_or(QString()), Qt::CaseInsensitive) == 0);
    }
    for (const QString& key : keys.mid(0, 4)) {
        const exchange::ZipList list = exchange::ListZipRecords(reg, key, find);
        CHECK(list.planFound);
        CHECK(list.nodes.isEmpty() ? list.chosen == -1 : list.chosen >= 0 && list.chosen < list.nodes.size());
        const XmlNode plan = exchange::PlanRecordOfKey(reg, key);
        QStringList packages;
        for (const exchange::ExchangeTreeNode& n : list.nodes) {
            const exchange::ExchangeNodeKey k = exchange::ExchangeNodeKey::parse(n.key);
            CHECK(exchange::ExchangeNodeKey::planKey(k.plan) == key && !k.container.isEmpty());
            // A receipt stands below a package listed before it; only a package must have a Tag.
            CHECK(n.parentKey.isEmpty() ? !n.tag.isEmpty() : packages.contains(n.parentKey));
            if (!n.parentKey.isEmpty())
                continue;
            packages << n.key;
            bool changed = false;
            const exchange::SendDetails d = exchange::ShowSendDetails(plan, changed, n.key, n.text);
            CHECK(changed == d.markCleared);
            CHECK(d.boxes.value(QStringLiteral("rlqname"))
                  == exchange::ExchangeFileName(plan.attribute(QStringLiteral("path")).value_or(QString())));
            CHECK(d.record.isNull() ? d.boxes.size() == 3 && d.caption.isEmpty()
                                    : d.boxes.size() == 11 && d.caption.startsWith(n.text));
        }
        for (const XmlNode& zip : exchange::PlanRecordOfKey(reg, key).select(QStringLiteral("*/zip")))
            CHECK(!zip.attribute(QStringLiteral("filezip")).value_or(QString()).isEmpty() || zip.hasChildNodes());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::ScriptedPrompts& said = prompts();
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QByteArray file = (data[0] & 1) ? exchange::EncryptRegisterText(QString::fromUtf8(input)) : input;
    const QString path = exchange::RegisterFilePath();
    {
        QFile out(path); // plainly: a synced write per input would slow the run down
        CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size());
    }

    exchange::ForgetRegister();
    said.clear();
    CHECK(exchange::GetRegister(true));
    CHECK(platform::Files().readBytes(path) == file);
    const exchange::RegisterState state = exchange::registerState();
    const XmlNode root = exchange::RegisterDocument().root();
    switch (state) {
    case exchange::RegisterState::NotLoaded: CHECK(false); break;
    case exchange::RegisterState::Failed:
        CHECK(root.isNull());
        CHECK(said.shown().size() == 1);
        CHECK(exchange::ShowSendStatus(QStringLiteral("/a.kvx")).text == exchange::UnknownStatusText);
        break;
    case exchange::RegisterState::New: CHECK(file.isEmpty()); [[fallthrough]];
    case exchange::RegisterState::Loaded:
        CHECK(said.shown().empty());
        CHECK(root.name() == u"root");
        CHECK(root.attribute(QStringLiteral("major")) == QString::number(VersionMajor));
        CHECK(root.attribute(QStringLiteral("revision")) == QString::number(VersionRevision));
        checkLookUps(root);
        checkViews(exchange::RegisterDocument());
        break;
    }
    // Asked again, the same file says nothing more.
    CHECK(exchange::GetRegister(true));
    CHECK(said.shown().size() <= 1 && exchange::registerState() == state);

    const exchange::RegisterFileRead read = exchange::ReadRegisterFile(path);
    CHECK(read.failed() == (state == exchange::RegisterState::Failed));
    const QString backup = exchange::RegisterBackupPath();
    QFile::remove(backup);
    const exchange::RegisterWrite w =
        exchange::WriteRegisterFile(path, backup, [](platform::XmlDocument&) { return true; });
    CHECK(w.written == !read.failed());
    if (read.failed()) {
        CHECK(w.failure == read.failure && !w.failure.isEmpty());
        CHECK(platform::Files().readBytes(path) == file && !QFile::exists(backup));
    } else {
        CHECK(QFile::exists(backup) == !file.isEmpty());
        const exchange::RegisterFileRead again = exchange::ReadRegisterFile(path);
        CHECK(again.outcome == exchange::RegisterFileRead::Outcome::Loaded);
        auto text = [](const platform::XmlDocument& d) {
            platform::XmlDocument copy = d.clone();
            copy.root().removeAttribute(QStringLiteral("date_change"));
            return copy.root().toString();
        };
        CHECK(text(again.document) == text(read.document));
    }
    return 0;
}
