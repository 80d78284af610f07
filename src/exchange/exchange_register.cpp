/*
 * Loads the encrypted XML register from disk, keeps it in one shared object and tells the user why
 * a load failed. GetRegister() opens the file when no usable document is held; OpenRegister() has
 * ReadRegisterFile() read, decrypt and check it, then stores the document or passes the failure to
 * fail(). Reading changes no shared state, so a file can be examined without replacing the loaded
 * register. After an open, ReadRegisterHeader() stamps the program's version into the document in
 * memory. FindNodeByPath() stands apart and searches whatever node it is given.
 */
#include "exchange/exchange_register.h"

#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace kvx::exchange {
namespace {

using platform::XmlDocument;
using platform::XmlNode;

const QString RootName = QStringLiteral("root");

// Which file a failure was said of: the same path with the same contents in the same place.
struct FileIdentity {
    // Stays false when stat fails; `error` then tells a missing file from one that cannot be
    // reached.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;
    // Not filled by of(), which looks at the file's metadata only; fail() adds it before it
    // compares.
    size_t contents = 0; // a hash of the bytes read, when they could be
    int error = 0;       // why there is none

    static FileIdentity of(const QString& path)
    {
        FileIdentity id;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            // errno is saved at once, before another call can overwrite it.
            id.error = errno;
            return id;
        }
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        // The seconds are widened to 64 bits before the multiplication. 2 s and 5 ns give
        // 2000000005, so two writes within one second can still differ.
        id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return id;
    }
    // Compares every field, so a field added to the struct takes part by itself.
    bool operator==(const FileIdentity&) const = default;
};

// The document and its state change together. The three `said` members remember the last failure
// shown and outlive a reload, but not ForgetRegister().
struct Register {
    XmlDocument document;
    RegisterState state = RegisterState::NotLoaded;
    bool said = false;
    FileIdentity saidOf;
    QString saidText;
};

Register& reg()
{
    static Register r;
    return r;
}

bool isRegister(const XmlDocument& d)
{
    // The null tests must come first, as the name is asked of the root. The comparison is
    // case-sensitive: a root called "Root" is not a register.
    return !d.isNull() && !d.root().isNull() && d.root().name() == RootName;
}

QString registerQuoted(const QString& text)
{
    return u'"' + text + u'"';
}

// The system's words for a failed read.
QString registerReadFailure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на чтение");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    // strerror answers in the encoding of the locale, hence the conversion from local 8-bit text.
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The whole file, or the system's reason why not; a file that changes size while it is read
// is as damaged as one written short.
std::optional<QByteArray> readRegisterBytes(const QString& path, qint64 size, QString* why)
{
    // O_CLOEXEC keeps the descriptor from being inherited by a program started meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = registerReadFailure(errno);
        return std::nullopt;
    }
    // One byte more than stat reported, so growth can be noticed: for a file of 100 bytes a read
    // of 101 means it grew, and one of 99 means it shrank.
    QByteArray bytes(qsizetype(size) + 1, '\0');
    int error = 0;
    const qsizetype got = platform::Files::readDescriptor(fd, bytes.data(), bytes.size(), error);
    ::close(fd);
    // The descriptor is closed by now, so neither return below leaks it, and the read's error sits
    // in its own variable where close cannot change it.
    if (error != 0) {
        *why = registerReadFailure(error);
        return std::nullopt;
    }
    if (got != size) {
        *why = QStringLiteral("файл изменился во время чтения");
        return std::nullopt;
    }
    bytes.truncate(got);
    return bytes;
}

// Turns a failed read into the Failed state and shows it once per file and wording. `bytes` may be
// empty when the contents could not be read; the file's metadata and the failure text then have to
// tell the cases apart.
void fail(const RegisterFileRead& read, FileIdentity file, const QByteArray& bytes = {})
{
    file.contents = qHash(bytes);
    Register& r = reg();
    // Replaces the earlier document, so data from a previous load does not stay behind the Failed
    // state.
    r.document = XmlDocument::create();
    r.state = RegisterState::Failed;
    // With the portal panel shown the main window asks for the register at every activation:
    // a box said again would come back as soon as it is closed.
    if (r.said && r.saidOf == file && r.saidText == read.failure)
        return;
    // Recorded before the box is shown: a request for the register that arrives while it is open
    // meets the same failure and returns quietly.
    r.said = true;
    r.saidOf = file;
    r.saidText = read.failure;
    platform::prompts().error(RegisterFailureMessage(read, platform::Files().fileExists(RegisterBackupPath())));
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
    // Counted from zero: 0 asks for the first match and 2 for the third. A negative number finds
    // nothing.
    long wanted = 0;
    long counter = 0;
    XmlNode found;

    // Called for every candidate in walking order. It returns true just for the wanted one and
    // otherwise counts it as passed.
    bool match(const XmlNode& node)
    {
        if (counter == wanted) {
            found = node;
            return true;
        }
        ++counter;
        return false;
    }

    // Walks the tree depth first. A true result means `found` is set, and it ends the search
    // through all levels of the recursion.
    bool visit(const XmlNode& node)
    {
        const QString name = node.name();
        // An attribute step yields the element that carries the attribute, not the attribute
        // itself.
        if (!attribute.isEmpty() && name == previous)
            for (const platform::XmlAttribute& a : node.attributes())
                if (a.name == attribute && match(node))
                    return true;
        // Matters for the start node alone: further down, a node with this name and parent has
        // already been taken by the child loop and is not visited.
        if (name == last && node.parent().name() == previous && match(node))
            return true;
        for (const XmlNode& child : node.children()) {
            // A child that fits both names is counted here, and its own subtree is not entered.
            // Other children are entered only if they have children or attributes, since an empty
            // one can hold no match.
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

// Hands out the shared document itself, so a caller's edits change the register; it does not load
// anything. The reference survives a reload, which assigns to the same object.
platform::XmlDocument& RegisterDocument()
{
    return reg().document;
}

RegisterState registerState()
{
    return reg().state;
}

QString RegisterBackupPath()
{
    return frame::RegisterFileNames(platform::ProgramFolder::path()).registerBackup;
}

// Reads nothing itself: the emptied document makes the next GetRegister() open the file. What was
// said of a failure is kept, so an unchanged bad file does not bring its box back.
void ReloadRegister()
{
    reg().document = XmlDocument();
    reg().state = RegisterState::NotLoaded;
}

// Drops the memory of the reported failure as well, so the same failure is shown again at the next
// open.
void ForgetRegister()
{
    reg() = Register();
}

QString RegisterFailureMessage(const RegisterFileRead& read, bool backupThere)
{
    // Failure texts begin in lower case and have no full stop, so that they can be joined here
    // into a sentence.
    QString text = read.failure.left(1).toUpper() + read.failure.mid(1) + u'.';
    if (read.keyFault) {
        // The backup is sealed under the same key: restoring it cannot help.
        const QString key = registerQuoted(platform::Crypto::userKeyPath());
        return text
               + QStringLiteral("\r\nБез ключа пользователя не прочитать ни журнал обмена, ни его резервную копию "
                                "(она зашифрована тем же ключом), ни пароли, сохраненные в настройках программы "
                                "(портала и почты поддержки).")
               + QStringLiteral("\r\nПроекты, печать, электронные документы и ZIP-архивы работают как прежде, но "
                                "сформированные ZIP-архивы в журнал обмена не вносятся.")
               + QStringLiteral("\r\nЕсли у вас есть копия файла ключа ") + key
               + QStringLiteral(", верните ее на место и перезапустите программу. Если копии нет, перенесите в другую "
                                "папку файл ключа и файлы журнала ")
               + registerQuoted(RegisterFilePath()) + QStringLiteral(" и ") + registerQuoted(RegisterBackupPath())
               + QStringLiteral(": программа создаст новый ключ и начнет новый журнал, а пароли нужно будет ввести "
                                "заново.");
    }
    text += QStringLiteral("\r\nЖурнал обмена не изменяется, пока он не прочитан: сформированные ZIP-архивы в него "
                           "не вносятся.");
    // A file that could not be read at all is left out: missing rights or an I/O error say nothing
    // about its contents, so restoring is not offered.
    const bool damaged = read.outcome == RegisterFileRead::Outcome::Undecryptable
                         || read.outcome == RegisterFileRead::Outcome::NotRegister;
    if (damaged && backupThere)
        text +=
            QStringLiteral("\r\nЖурнал можно восстановить из резервной копии командой «Восстановить лог» окна обмена.");
    return text;
}

// Checks in the order access, size, reading, decryption and root element, and stops at the first
// failure. The result carries either a document or an outcome with its text.
RegisterFileRead ReadRegisterFile(const QString& path)
{
    RegisterFileRead out;
    const FileIdentity file = FileIdentity::of(path);
    // Fills the shared result and returns a copy. Fields set beforehand, such as keyFault, are
    // kept.
    auto failed = [&](RegisterFileRead::Outcome outcome, const QString& why) {
        out.outcome = outcome;
        out.failure = why;
        return out;
    };
    // Anything but a missing file is a file that cannot be read.
    if (!file.exists && file.error != ENOENT)
        return failed(RegisterFileRead::Outcome::Unreadable, QStringLiteral("журнал обмена ") + registerQuoted(path)
                                                                 + QStringLiteral(" не прочитан: ")
                                                                 + registerReadFailure(file.error));
    // A missing file and one of zero bytes are no failure: both begin with an empty root element.
    // The outcome is left at the value the result was created with.
    if (!file.exists || file.size == 0) {
        out.document = XmlDocument::parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root/>"));
        return out;
    }
    QString why;
    // Uses the size from the same stat that described the file, so a change since then shows up as
    // a length mismatch.
    const std::optional<QByteArray> bytes = readRegisterBytes(path, file.size, &why);
    if (!bytes)
        return failed(RegisterFileRead::Outcome::Unreadable,
                      QStringLiteral("журнал обмена ") + registerQuoted(path) + QStringLiteral(" не прочитан: ") + why);
    const QString text = DecryptRegisterText(*bytes);
    // "N" is how the decryption reports failure. The key is asked about next, because a faulty key
    // calls for other advice than a damaged file: an empty fault text puts the blame on the file.
    if (text == u"N") {
        const QString fault = UserKeyFaultText();
        out.keyFault = !fault.isEmpty();
        return failed(RegisterFileRead::Outcome::Undecryptable,
                      QStringLiteral("журнал обмена ") + registerQuoted(path) + QStringLiteral(" не расшифрован: ")
                          + (fault.isEmpty() ? QStringLiteral("файл поврежден, записан другой программой или "
                                                              "зашифрован не ключом пользователя ")
                                                   + registerQuoted(platform::Crypto::userKeyPath())
                                             : fault));
    }
    // Text already: whatever encoding its declaration names does not apply. A document with
    // an element never has an empty text.
    XmlDocument parsed = XmlDocument::parse(text);
    if (!isRegister(parsed))
        return failed(RegisterFileRead::Outcome::NotRegister,
                      QStringLiteral("файл ") + registerQuoted(path)
                          + (parsed.isNull() || parsed.root().isNull()
                                 ? QStringLiteral(" не является журналом обмена: его текст не является документом XML")
                                 : QStringLiteral(" не является журналом обмена: его корневой элемент ")
                                       + registerQuoted(parsed.root().name()) + QStringLiteral(", а не \"root\"")));
    // Set only after every check has passed.
    out.outcome = RegisterFileRead::Outcome::Loaded;
    out.document = std::move(parsed);
    return out;
}

void OpenRegister()
{
    Register& r = reg();
    const QString path = RegisterFilePath();
    // Taken before the read: if the file is replaced in between, the stored identity is the older
    // one, and a later failure counts as new and is shown.
    const FileIdentity file = FileIdentity::of(path);
    RegisterFileRead read = ReadRegisterFile(path);
    // The file is read once more just for the hash that tells one failing content from another; if
    // that read fails too, the hash is that of empty bytes.
    if (read.failed())
        return fail(read, file, file.exists ? platform::Files().readBytes(path).value_or(QByteArray()) : QByteArray());
    r.document = std::move(read.document);
    r.state = read.outcome == RegisterFileRead::Outcome::New ? RegisterState::New : RegisterState::Loaded;
    // Only a register that was really loaded clears the memory. A missing or empty file leaves it,
    // so the same bad file coming back is not reported a second time.
    if (r.state == RegisterState::Loaded)
        r.said = false;
}

// A document without the register's root, such as one left by a failure, is opened again at each
// call, so a file put right is picked up without a restart. The result says only that a document
// is present; registerState() tells a failed one apart.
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
    // Also reached after a failed open; without a root element it returns and changes nothing.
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
    // Tuples compare from left to right, so major outranks minor and minor outranks revision: 1,
    // 9, 0 is less than 2, 0, 0.
    const auto stored =
        std::make_tuple(versionNumber(header, QStringLiteral("major")), versionNumber(header, QStringLiteral("minor")),
                        versionNumber(header, QStringLiteral("revision")));
    if (stored < std::make_tuple(0.0, 0.0, 0.0)) {
        for (XmlNode certificates : d.node().descendantElements({QStringLiteral("certificates")}))
            if (certificates.name() == u"certificates")
                certificates.setAttribute(QStringLiteral("lastEventID"), QString());
    }
    // Overwrites the stored version, so this must follow the reading above. It changes the
    // document in memory and does not write the file.
    header.setAttribute(QStringLiteral("major"), QString::number(VersionMajor));
    header.setAttribute(QStringLiteral("minor"), QString::number(VersionMinor));
    header.setAttribute(QStringLiteral("revision"), QString::number(VersionRevision));
    NotifyRegisterLoaded(true);
}

void NotifyRegisterLoaded(bool) {}

// Uses just the last two steps of the path and looks for them anywhere under `start`: "x/a/b"
// finds the same nodes as "a/b". A path of one step, a null start or too few matches gives a null
// node.
XmlNode FindNodeByPath(const XmlNode& start, const QString& path, long occurrence)
{
    const QStringList steps = path.split(u'/');
    if (start.isNull() || steps.size() < 2)
        return {};
    PathSearch search;
    search.last = steps.last();
    search.previous = steps.at(steps.size() - 2);
    // "@id" as the last step becomes the attribute name "id". `last` keeps its sign, which no
    // element name can have, so the element comparisons cannot match by accident.
    if (search.last.startsWith(u'@'))
        search.attribute = QString(search.last).remove(u'@');
    search.wanted = occurrence;
    search.visit(start);
    return search.found;
}

} // namespace kvx::exchange
