/*
 * Connects the program with a freedesktop desktop through files in the user's data folder, helper
 * programs and the session bus. Registration builds each file in memory, writes it only when it
 * differs, and lets the recorded changes decide which desktop caches are rebuilt. Opening a
 * document goes through a replaceable function held in one static, and showing a file in its
 * folder falls back on the same route when the file manager does not answer. The recent-files
 * register is read, edited as XML and replaced as a whole, and one that cannot be understood is
 * left untouched.
 */
#include "platform/desktop.h"

#include "platform/xml.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace kvx::platform {
namespace {

// The program's icon for file managers: a sheet with a premises outline.
constexpr char kIconSvg[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="6" y="4" width="52" height="56" rx="4" fill="#2f6db3"/>
  <rect x="12" y="10" width="40" height="44" fill="#ffffff"/>
  <path d="M16 16 H48 V48 H30 V34 H16 Z" fill="none" stroke="#2f6db3" stroke-width="3"/>
  <circle cx="16" cy="16" r="2.5" fill="#c0392b"/>
  <circle cx="48" cy="48" r="2.5" fill="#c0392b"/>
</svg>
)";

// HTML escaping covers <, >, & and the double quote, all with entities XML knows as well. The
// apostrophe stays as it is, so attribute values built with this must stand in double quotes.
QString xmlEscape(const QString& s)
{
    return s.toHtmlEscaped();
}

// Writes the file when its content differs; true when it holds the content afterwards.
bool writeIfChanged(const QString& path, const QByteArray& content, bool* changed)
{
    // An equal file returns early with `changed` untouched, so the caller must set it to false
    // beforehand. A missing or unreadable file falls through to the write.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier file whole. `changed` is set only after that commit.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        return false;
    *changed = true;
    return true;
}

// A helper that is not installed is passed over silently, and its exit code is not looked at, so
// registration does not depend on it. The call blocks for up to 10 seconds; a helper still running
// then is killed when `p` is destroyed.
void runIfPresent(const QString& program, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return;
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(10000);
}

// A desktop-entry string value: backslashes are doubled.
QString desktopString(const QString& s)
{
    QString out = s;
    // Backslashes go first. In the other order the backslash of a freshly written \n would itself
    // be doubled, and the line break would read back as a backslash and an "n".
    out.replace(u'\\', QLatin1String("\\\\"));
    out.replace(u'\n', QLatin1String("\\n"));
    return out;
}

} // namespace

QString Desktop::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Desktop::mimePackagePath(const QString& identifier)
{
    return dataFolder() + QStringLiteral("/mime/packages/") + identifier + QStringLiteral(".xml");
}

QString Desktop::desktopEntryPath(const QString& identifier)
{
    return dataFolder() + QStringLiteral("/applications/") + identifier + QStringLiteral(".desktop");
}

// The file's base name is the identifier, the same name the MIME package and the desktop entry
// give as their icon; that is how the icon theme finds it.
QString Desktop::iconPath(const QString& identifier)
{
    return dataFolder() + QStringLiteral("/icons/hicolor/scalable/apps/") + identifier + QStringLiteral(".svg");
}

QString Desktop::execLine(const QString& programPath)
{
    // Inside double quotes the characters " ` $ \ are escaped with a backslash;
    // the desktop-entry string rules then double every backslash.
    QString quoted;
    for (QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The path /opt/a$b is quoted as "/opt/a\$b" and then stored as "/opt/a\\$b" %f. The field
    // code stays outside the quotes, since desktop entries do not expand it reliably inside them.
    return desktopString(u'"' + quoted + u'"') + QStringLiteral(" %f");
}

bool Desktop::registerFileType(const FileTypeRegistration& r)
{
    // Without an identifier the files would have no names, and without a data folder the paths
    // would start at the root, so nothing is written.
    if (r.identifier.isEmpty() || dataFolder().isEmpty())
        return false;
    bool ok = true;
    // Both ".kvx" and "kvx" end as the pattern *.kvx; only one leading dot is removed.
    const QString ext = r.extension.startsWith(u'.') ? r.extension.mid(1) : r.extension;
    const QString mime = mimeType(r.identifier);

    bool mimeChanged = false;
    // The arg overload with several strings fills the markers in one pass, so a description that
    // itself contains "%3" is not expanded again.
    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <icon name=\"%3\"/>\n"
                       "    <glob pattern=\"*.%4\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(xmlEscape(mime), xmlEscape(r.description), xmlEscape(r.identifier), xmlEscape(ext));
    // `&=` does not short-circuit: after one failed write the remaining files are still attempted,
    // and the result reports the failure.
    ok &= writeIfChanged(mimePackagePath(r.identifier), mimeXml.toUtf8(), &mimeChanged);

    bool iconChanged = false;
    // Icon index 0 is the program's own icon; there is no other.
    ok &= writeIfChanged(iconPath(r.identifier), QByteArray(kIconSvg), &iconChanged);

    bool entryChanged = false;
    // Without a program path an entry written earlier stays as it is.
    if (!r.programPath.isEmpty()) {
        const QString entry =
            QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=%1\n"
                           "Exec=%2\n"
                           "Icon=%3\n"
                           "MimeType=%4;\n"
                           "Terminal=false\n"
                           "Categories=Office;\n")
                .arg(desktopString(r.description), execLine(r.programPath), desktopString(r.identifier), mime);
        ok &= writeIfChanged(desktopEntryPath(r.identifier), entry.toUtf8(), &entryChanged);
    }

    // The caches are built from the files above, so the tools run after the writes, each only when
    // its own source changed. The icon has no such step.
    if (mimeChanged)
        runIfPresent(QStringLiteral("update-mime-database"), {dataFolder() + QStringLiteral("/mime")});
    if (entryChanged)
        runIfPresent(QStringLiteral("update-desktop-database"), {dataFolder() + QStringLiteral("/applications")});
    return ok;
}

namespace {

// Returns a reference so that one function can both read and replace the opener. The static is
// created on first use and starts empty, which means the desktop's own handler is used.
Desktop::DocumentOpener& documentOpener()
{
    static Desktop::DocumentOpener opener;
    return opener;
}

} // namespace

bool Desktop::openDocument(const QString& path)
{
    if (const DocumentOpener& opener = documentOpener())
        return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

Desktop::DocumentOpener Desktop::setDocumentOpener(DocumentOpener opener)
{
    // Hands back the previous opener, so a caller can put it back afterwards by passing it in
    // again.
    return std::exchange(documentOpener(), std::move(opener));
}

namespace {

// The file manager's ShowItems; false when there is no bus or no such service, or it fails.
bool fileManagerShowItems(const QString& filePath)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // No address means no session bus, so the caller can fall back at once without trying to
    // connect.
    if (address.isEmpty())
        return false;
    // A connection of its own per address, so a bus named later is the one used.
    const QString name = QStringLiteral("kvx-file-manager ") + address;
    // Qt keeps connections by name, so a second call with the same address reuses the open one.
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        // Removes the failed connection under this name, so that a later call tries to connect
        // afresh.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList(QString::fromLatin1(QUrl::fromLocalFile(filePath).toEncoded())) << QString();
    // Blocks for up to 5 seconds. A timeout and an error reply are both something other than a
    // ReplyMessage, so either one leads to the fallback.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool Desktop::showInFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (fileManagerShowItems(info.absoluteFilePath()))
        return true;
    // Goes through openDocument, so an opener that was set receives the folder's path too. For a
    // path that is itself a folder, this is its parent.
    return openDocument(info.absolutePath());
}

bool Desktop::openWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

QString Desktop::specialFolder(int number)
{
    constexpr int PersonalFolder = 5;
    if (number != PersonalFolder)
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Desktop::recentDocumentsPath()
{
    return dataFolder() + QStringLiteral("/recently-used.xbel");
}

bool Desktop::addRecentDocument(const QString& path, const QString& mimeType, const QString& applicationName,
                                const QString& programPath)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || dataFolder().isEmpty())
        return false;
    // The absolute, encoded URI is the key under which a file is found again, so adding it a
    // second time updates its bookmark instead of making another.
    const QString href = QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded());
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString registerPath = recentDocumentsPath();

    QFile existing(registerPath);
    XmlDocument doc;
    if (existing.exists()) {
        // A register that exists but cannot be opened ends the call; starting from an empty
        // document would replace the user's list with one entry.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        doc = XmlDocument::parseBytes(existing.readAll());
        if (doc.isNull() || !doc.root() || doc.root().localName() != QLatin1String("xbel"))
            return false;
    } else {
        doc = XmlDocument::parse(QStringLiteral(
            "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
            " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"/>"));
    }
    XmlNode root = doc.root();

    XmlNode bookmark;
    for (XmlNode b : root.childElements())
        if (b.localName() == QLatin1String("bookmark") && b.attribute(QStringLiteral("href")) == href)
            bookmark = b;
    if (!bookmark) {
        // The entry is made in a document of its own, so its prefixes are declared however
        // the register declares them, and copied in.
        const XmlDocument entry = XmlDocument::parse(
            QStringLiteral("<bookmark xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
                           " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                           "<info><metadata owner=\"http://freedesktop.org\"><mime:mime-type/>"
                           "<bookmark:applications/></metadata></info></bookmark>"));
        bookmark = root.appendCopy(entry.root());
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), now);
        const XmlNode metadata =
            bookmark.firstChildElement(QStringLiteral("info")).firstChildElement(QStringLiteral("metadata"));
        // The type and the `added` time are written only for a new bookmark; one already in the
        // register keeps its own.
        for (XmlNode m : metadata.childElements())
            if (m.localName() == QLatin1String("mime-type"))
                m.setAttribute(QStringLiteral("type"), mimeType);
    }
    bookmark.setAttribute(QStringLiteral("modified"), now);
    bookmark.setAttribute(QStringLiteral("visited"), now);

    XmlNode applications;
    // Matching by local name finds the element whatever prefix the register binds to the
    // namespace. A bookmark without it ends the call before anything is saved.
    for (XmlNode n : bookmark.select(QStringLiteral(".//*[local-name()='applications']")))
        applications = n;
    if (!applications)
        return false;
    XmlNode application;
    for (XmlNode a : applications.childElements())
        if (a.attribute(QStringLiteral("name")) == applicationName)
            application = a;
    if (!application) {
        // Follows the prefix of the parent: under "bookmark:applications" the child becomes
        // "bookmark:application", and without a prefix plain "application".
        application = applications.appendElement(applications.prefix().isEmpty()
                                                     ? QStringLiteral("application")
                                                     : applications.prefix() + QStringLiteral(":application"));
        application.setAttribute(QStringLiteral("name"), applicationName);
        application.setAttribute(QStringLiteral("exec"), u'\'' + programPath + QStringLiteral(" %u'"));
    }
    application.setAttribute(QStringLiteral("modified"), now);
    // A missing or non-numeric count reads as 0, so the first use is stored as 1, and a stored 4
    // becomes 5.
    const int count = application.attribute(QStringLiteral("count")).value_or(QString()).toInt();
    application.setAttribute(QStringLiteral("count"), QString::number(count + 1));

    if (!QDir().mkpath(dataFolder()))
        return false;
    // The register also holds other programs' entries, so it is replaced only by a complete new
    // file: a short write or a failed commit leaves the old one in place.
    QSaveFile out(registerPath);
    const QByteArray bytes = doc.toBytes();
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace kvx::platform
