#pragma once
// Desktop integration in the XDG way: file-type registration (a shared-mime-info package
// and a desktop entry in the user's data folder) and opening documents with their program.

#include <QString>

#include <functional>

namespace kvx::platform {

struct FileTypeRegistration {
    QString extension;   // ".kvx"
    QString identifier;  // "kvx"
    QString description; // shown by file managers
    int iconIndex = 0;   // the program's own icon
    QString programPath; // executable started with the file; empty leaves the open command as it is
};

class Desktop {
public:
    // The user's data folder ($XDG_DATA_HOME, usually ~/.local/share).
    static QString dataFolder();
    static QString mimeType(const QString& identifier) { return QStringLiteral("application/x-") + identifier; }
    static QString mimePackagePath(const QString& identifier);
    static QString desktopEntryPath(const QString& identifier);
    static QString iconPath(const QString& identifier);

    // Writes only what differs from what is there, so registering again changes nothing.
    // Failures (a folder that cannot be written) are ignored; returns whether all was written.
    static bool registerFileType(const FileTypeRegistration& r);

    // Opens a file with the program the desktop associates with it.
    static bool openDocument(const QString& path);
    // What openDocument does instead, until set back to an empty function (tests record the
    // files they would open). Returns the one in place before.
    using DocumentOpener = std::function<bool(const QString& path)>;
    static DocumentOpener setDocumentOpener(DocumentOpener opener);
    // Shows an existing file selected in the desktop's file manager: the file manager's
    // ShowItems on the session bus that DBUS_SESSION_BUS_ADDRESS names, with the file's URI;
    // without that service, or when it fails, the file's folder is opened. No command line is
    // made of the path. False when neither could be done.
    static bool showInFolder(const QString& path);
    // Opens a web address (http or https) in the user's browser; other addresses are refused.
    static bool openWebAddress(const QString& address);

    // The path of a shell folder by its Windows number (5, the user's documents, is the one
    // the program asks for); empty for a number without a folder here.
    static QString specialFolder(int number);

    // Puts an existing file at the top of the desktop's recently used files
    // ($XDG_DATA_HOME/recently-used.xbel), naming this program as the one that used it.
    // A register that does not read as one is left alone. False when nothing was written.
    static bool addRecentDocument(const QString& path, const QString& mimeType, const QString& applicationName,
                                  const QString& programPath);
    static QString recentDocumentsPath();

    // The Exec line value for a program and a file argument, quoted as desktop entries
    // require it.
    static QString execLine(const QString& programPath);
};

} // namespace kvx::platform
