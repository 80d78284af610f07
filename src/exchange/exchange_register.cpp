#include "exchange/exchange_register.h"

#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QFile>
#include <QHashFunctions>

#include <sys/stat.h>
#include <tuple>

namespace kvx::exchange {
namespace {

using platform::XmlDocument;
using platform::XmlNode;

const QString RootName = QStringLiteral("root");

// Which file a failure was said of: the same path with the same contents in the same place.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;
    size_t contents = 0; // a hash of the bytes read, when they could be

    static FileIdentity of(const QString& path)
    {
        FileIdentity id;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return id;
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return id;
    }
    bool operator==(const FileIdentity&) const = default;
};

enum class Failure { None, A, B };

struct Register {
    XmlDocument document;
    RegisterState state = RegisterState::NotLoaded;
    Failure said = Failure::None;
    FileIdentity saidOf;
};

Register& reg()
{
    static Register r;
    return r;
}

bool isRegister(const XmlDocument& d)
{
    return !d.isNull() && !d.root().isNull() && d.root().name() == RootName;
}

void fail(Failure failure, FileIdentity file, const QByteArray& bytes = {})
{
    file.contents = qHash(bytes);
    Register& r = reg();
    r.document = XmlDocument::create();
    r.state = RegisterState::Failed;
    // With the portal panel shown the main window asks for the register at every activation:
    // a box said again would come back as soon as it is closed.
    if (r.said == failure && r.saidOf == file)
        return;
    r.said = failure;
    r.saidOf = file;
    if (failure == Failure::A)
        platform::prompts().error(
            QStringLiteral("Не удалось открыть модуль отправки. Возможно, не установлена или неправильно установлена "
                           "библиотека CAPICOM.dll.\r\nФункции отправки запросов на портал Росреестра недоступны."));
    else
        platform::prompts().error(
            QStringLiteral("Поврежден файл модуля отправки. Функции отправки запросов на портал "
                           "Росреестра недоступны.\r\nПопробуйте закрыть и снова открыть программу."));
}

// A version attribute as a number: its leading numeric part to the nearest whole number
// (halves to even), 0 when it is missing.
double versionNumber(const XmlNode& header, const QString& name)
{
    const std::optional<QString> text = header.attribute(name);
    return text ? frame::roundHalfToEven(frame::LeadingNumber(*text)) : 0.0;
}

// One search of FindNodeByPath: one counter for the whole walk.
struct PathSearch {
    QString last;      // N
    QString previous;  // P
    QString attribute; // A, for an attribute step
    long wanted = 0;
    long counter = 0;
    XmlNode found;

    bool match(const XmlNode& node)
    {
        if (counter == wanted) {
            found = node;
            return true;
        }
        ++counter;
        return false;
    }

    bool visit(const XmlNode& node)
    {
        const QString name = node.name();
        if (!attribute.isEmpty() && name == previous)
            for (const platform::XmlAttribute& a : node.attributes())
                if (a.name == attribute && match(node))
                    return true;
        if (name == last && node.parent().name() == previous && match(node))
            return true;
        for (const XmlNode& child : node.children()) {
            if (child.name() == last && name == previous) {
                if (match(child))
                    return true;
            } else if (child.hasChildNodes() || child.hasAttributes()) {
                if (visit(child))
                    return true;
            }
        }
        return false;
    }
};

} // namespace

QString RegisterFilePath()
{
    return frame::RegisterFileNames(platform::ProgramFolder::path()).registerFile;
}

platform::XmlDocument& RegisterDocument()
{
    return reg().document;
}

RegisterState registerState()
{
    return reg().state;
}

void ForgetRegister()
{
    reg() = Register();
}

void OpenRegister()
{
    Register& r = reg();
    const QString path = RegisterFilePath();
    const FileIdentity file = FileIdentity::of(path);
    if (!file.exists || file.size == 0) {
        r.document = XmlDocument::parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root/>"));
        r.state = RegisterState::New;
        return;
    }
    // A file cut short while it is read is as damaged as one that was written short.
    const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
    if (!bytes || bytes->size() != file.size)
        return fail(Failure::A, file, bytes.value_or(QByteArray()));
    const QString text = DecryptRegisterText(*bytes);
    if (text == u"N")
        return fail(Failure::A, file, *bytes);
    // Text already: whatever encoding its declaration names does not apply. A document with
    // an element never has an empty text.
    XmlDocument parsed = XmlDocument::parse(text);
    if (!isRegister(parsed))
        return fail(Failure::B, file, *bytes);
    r.document = std::move(parsed);
    r.state = RegisterState::Loaded;
    r.said = Failure::None;
}

bool GetRegister(bool)
{
    Register& r = reg();
    if (r.document.isNull()) {
        OpenRegister();
    } else if (!isRegister(r.document)) {
        r.document = XmlDocument();
        OpenRegister();
    }
    if (r.document.isNull())
        return false;
    ReadRegisterHeader();
    NotifyRegisterLoaded(true);
    return true;
}

void ReadRegisterHeader()
{
    const XmlDocument& d = reg().document;
    if (d.isNull())
        return;
    XmlNode header = d.node().firstElementNamed(RootName);
    if (header.isNull())
        return;
    const auto stored =
        std::make_tuple(versionNumber(header, QStringLiteral("major")), versionNumber(header, QStringLiteral("minor")),
                        versionNumber(header, QStringLiteral("revision")));
    if (stored < std::make_tuple(0.0, 0.0, 0.0)) {
        for (XmlNode certificates : d.node().descendantElements({QStringLiteral("certificates")}))
            if (certificates.name() == u"certificates")
                certificates.setAttribute(QStringLiteral("lastEventID"), QString());
    }
    header.setAttribute(QStringLiteral("major"), QString::number(VersionMajor));
    header.setAttribute(QStringLiteral("minor"), QString::number(VersionMinor));
    header.setAttribute(QStringLiteral("revision"), QString::number(VersionRevision));
    NotifyRegisterLoaded(true);
}

void NotifyRegisterLoaded(bool) {}

XmlNode FindNodeByPath(const XmlNode& start, const QString& path, long occurrence)
{
    const QStringList steps = path.split(u'/');
    if (start.isNull() || steps.size() < 2)
        return {};
    PathSearch search;
    search.last = steps.last();
    search.previous = steps.at(steps.size() - 2);
    if (search.last.startsWith(u'@'))
        search.attribute = QString(search.last).remove(u'@');
    search.wanted = occurrence;
    search.visit(start);
    return search.found;
}

} // namespace kvx::exchange
