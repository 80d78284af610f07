/*
 * Gathers the files of an electronic document package, checks them and writes them into one ZIP
 * archive. The project's fields and file table give the sources, an entry list turns them into
 * archive names with their signatures, and findings go to the Zip protocol as errors or warnings.
 * The protocol's error count is the gate: one error and the archive is not written, while warnings
 * let it through. A plan may be packed in two layers, its own archive going into an outer one
 * beside the statement. The dialogue layer runs first, offering to export or refresh the document,
 * and afterwards tells the outcome and keeps the record of the written document in step with the
 * project.
 */
#include "xmlexport/zip_package.h"

#include "definitions/definition_store.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "platform/crypto.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/work_folder.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "project/project_fields.h"
#include "xmlexport/document_export.h"
#include "xmlexport/xml_export.h"

#include "xmldoc/findings.h"
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kvx::xmlexport {

using platform::Files;
using xmldoc::quoted;

// Falls back to the id itself when the project has no such field, so a message still names
// something. The marks are tried once each in this order: "! * Папка" becomes "Папка", but "* !
// Папка" keeps its "! ".
QString fieldCaption(document::Document& project, const QString& id)
{
    const int row = project.definitions().НомерЗакладки(id);
    QString caption = row < 0 ? id : frame::trimSpaces(project.definitions().Caption.value(row));
    for (const QLatin1String mark : {QLatin1String("! "), QLatin1String("* ")})
        if (caption.startsWith(mark))
            caption.remove(0, mark.size());
    return caption;
}

namespace {

// Every finding of the packing passes through here into the Zip protocol. The severity matters
// beyond the text, since PackElectronicDocument reads the error count back to decide whether to
// write.
void record(const QString& text, int severity)
{
    frame::ProtocolKind kind = frame::ProtocolKind::Zip;
    frame::WriteProtocol(false, text, frame::ProtocolFreeMessage, severity, false, {}, false, false, false, -1, kind);
}
// Reporting through this function also stops the archive from being written; use warning() for
// what may be packed all the same.
void error(const QString& text)
{
    record(text, frame::ProtocolError);
}
void warning(const QString& text)
{
    record(text, frame::ProtocolWarning);
}

// Recognises both Unix and Windows roots whatever the platform, because paths come from project
// fields and from XML. Two characters are enough for a drive, so "C:plan.xml" counts as full too.
bool isFullPath(const QString& path)
{
    return path.startsWith(u'/') || path.startsWith(u'\\')
           || (path.size() >= 2 && path[1] == u':' && path[0].isLetter());
}

// An entry name that stays inside the package wherever it is unpacked: no root, no drive, no
// ".." step, and no backslash, which the receiving side reads as a folder's end.
bool staysInPackage(const QString& entry)
{
    if (entry.isEmpty() || isFullPath(entry) || entry.contains(u'\\'))
        return false;
    // Whole steps are compared, so "a..b/c" passes while "a/../b" does not.
    for (QStringView step : QStringView(entry).split(u'/'))
        if (step == u"..")
            return false;
    return true;
}

} // namespace

// Turns a path as a field holds it into one that can be opened: a relative path is taken from the
// program folder, not from the project's or the current one. An empty field stays empty instead of
// becoming the program folder itself.
QString localPath(const QString& stored)
{
    const QString p = Files::fromStoredPath(frame::trimSpaces(stored));
    if (p.isEmpty() || isFullPath(p))
        return p;
    return Files::join(platform::ProgramFolder::path(), p);
}

namespace {

// What the project says about one package.
struct PackageFields {
    QString documentField; // its caption in the findings
    QString document;      // the document's path as the field holds it
    QString what;          // "технического плана", "акта обследования"
    QStringList planRows;  // paths of the table's rows that go with the document
    QStringList statementRows;
    // Ends without a separator, as underFolder() puts one in. It may still lead out of the
    // package; addRow() and PackElectronicDocument check for that.
    QString prefix;       // the package folder, "Images"; empty for the package's root
    QString prefixField;  // the field that names it
    // Kept before the default and the clean-up are applied, so that a message quotes what the user
    // typed.
    QString prefixStored; // as the field holds it
    // Whether .sig files are looked for and packed beside their files.
    bool signatures = true;
    QString target;
    bool withStatement = false;
    QString statement;
};

// Reads all that one packing needs before any of it is checked. It reports nothing itself, so it
// can run ahead of the call that opens the protocol.
PackageFields packageFields(document::Document& project, ExportKind kind, int actCopy)
{
    project::ProjectFields f(project);
    const bool act = kind == ExportKind::Act;
    const PackageSources sources = packageSources(project, kind, actCopy);
    PackageFields p;
    p.documentField = fieldCaption(project, sources.documentField);
    p.document = sources.document;
    p.what = act ? QStringLiteral("акта обследования") : QStringLiteral("технического плана");
    p.prefix = f.clean(act ? QStringLiteral("XMLВложПапкаАкт") : QStringLiteral("XMLВложПапка"));
    p.prefixStored = p.prefix;
    if (p.prefix.isEmpty())
        p.prefix = QStringLiteral("Images");
    p.prefix = Files::fromStoredPath(p.prefix);
    // Repeated separators go as well: "Images//" gives "Images". A value made of separators alone
    // ends up empty, which means the package's root, not the default folder.
    while (p.prefix.endsWith(u'/') || p.prefix.endsWith(u'\\'))
        p.prefix.chop(1);
    p.prefixField = act ? QStringLiteral("XMLВложПапкаАкт") : QStringLiteral("XMLВложПапка");
    const QString signatureId = act ? QStringLiteral("XMLПодписьВключатьАкт") : QStringLiteral("XMLПодписьВключать");
    // A project whose definitions lack this field packs signatures; where the field exists, its
    // check mark decides.
    p.signatures = project.definitions().НомерЗакладки(signatureId) < 0 || f.checked(signatureId);
    // Only a plan can carry a statement. For an act this stays false whatever the setting says,
    // and the statement path stays empty.
    p.withStatement = !act && packageWithStatement();
    if (p.withStatement)
        p.statement = sources.statement;
    p.planRows = sources.rows;
    p.statementRows = sources.statementRows;
    p.target = packagePath(project, kind, actCopy);
    return p;
}

// The name is the path inside the archive, with "/" between its steps; the source is the file on
// disk it is read from.
struct Entry {
    QString name;
    QString source;
};

// The entries of one archive as they are added: one file per entry name (compared without
// regard to case, as the receiving side does), each source file once.
class EntryList {
public:
    // The target is made absolute here because add() compares it with absolute source paths; a
    // relative one would not match.
    EntryList(QString prefix, bool signatures, QString target)
        : prefix_(std::move(prefix)), signatures_(signatures), target_(QFileInfo(target).absoluteFilePath())
    {}

    const QList<Entry>& entries() const { return entries_; }
    // Takes a full entry name, folder included, in any letter case.
    bool contains(const QString& name) const { return byName_.contains(name.toLower()); }

    // A file at the root, with its signature.
    void addAtRoot(const QString& source) { addWithSignature(Files::fileName(source), source); }

    // A row's file or the files of its folder (not its subfolders) under the package folder;
    // nothing while that folder would lead out of the package (said once by the packing).
    void addRow(const QString& stored)
    {
        if (!prefix_.isEmpty() && !staysInPackage(prefix_))
            return;
        const QString path = localPath(stored);
        // A plain file is settled first, so the list asked for below can only come from a folder,
        // or be missing when the path is neither.
        if (Files().fileExists(path)) {
            addWithSignature(underFolder(Files::fileName(path)), path);
            return;
        }
        const std::optional<QStringList> listed = packageRowFiles(path);
        if (!listed) {
            error(QStringLiteral("Файл или папка ") + quoted(stored)
                  + QStringLiteral(", указанные в таблице \"Вложить файлы в ZIP-архив\", не существуют"));
            return;
        }
        const QStringList& inFolder = *listed;
        // Lower-case names of the whole folder, gathered before the loop so that a signature finds
        // its file whichever of the two is listed first.
        QSet<QString> names;
        for (const QString& f : inFolder)
            names.insert(Files::fileName(f).toLower());
        int packed = 0;
        for (const QString& f : inFolder) {
            const QString name = Files::fileName(f);
            // A signature goes with its file, and only when signatures are packed.
            if (name.endsWith(QLatin1String(".sig"), Qt::CaseInsensitive) && names.contains(name.chopped(4).toLower()))
                continue;
            addWithSignature(underFolder(name), f);
            // Counts the files offered, not those accepted: a folder whose files were all added by
            // earlier rows is not reported as empty.
            ++packed;
        }
        if (packed == 0)
            warning(QStringLiteral("Папка ") + quoted(stored)
                    + QStringLiteral(", указанная в таблице \"Вложить файлы в ZIP-архив\", не содержит файлов"));
    }

    // A file made by the packing itself.
    void addMade(const QString& name, const QString& source) { add(name, source); }

private:
    QString underFolder(const QString& name) const { return prefix_.isEmpty() ? name : prefix_ + u'/' + name; }

    // The one way into the list; false means nothing was added. The three refusals differ in
    // weight: the archive itself gives a warning, a source already listed is passed over in
    // silence, and a name taken by another file is an error that stops the packing.
    bool add(const QString& name, const QString& source)
    {
        const QString absolute = QFileInfo(source).absoluteFilePath();
        // Happens when a row names the folder the archive is written to and an earlier archive
        // lies there.
        if (absolute == target_) {
            warning(QStringLiteral("Файл ") + quoted(source)
                    + QStringLiteral(" - сам формируемый ZIP-архив - не включен в ZIP-архив"));
            return false;
        }
        // Must come before the name check: the same file listed twice would otherwise be reported
        // as clashing with itself.
        if (sources_.contains(absolute))
            return false;
        const auto it = byName_.constFind(name.toLower());
        if (it != byName_.constEnd()) {
            error(QStringLiteral("Файлы ") + quoted(entries_[*it].source) + QStringLiteral(" и ") + quoted(source)
                  + QStringLiteral(" попадают в ZIP-архив под одним именем ") + quoted(name)
                  + QStringLiteral(": второй файл не включен в ZIP-архив"));
            return false;
        }
        // The index is taken before the append, so it is the place the new entry is about to get.
        // The name, the source and the entry go in together, or contains() and the clash message
        // would disagree with the list.
        byName_.insert(name.toLower(), int(entries_.size()));
        sources_.insert(absolute);
        entries_.append({name, source});
        return true;
    }

    void addWithSignature(const QString& name, const QString& source)
    {
        // A file that was refused brings no signature either, so a repeated row neither adds nor
        // warns about one a second time.
        if (!add(name, source) || !signatures_)
            return;
        const QString signature = source + QStringLiteral(".sig");
        if (!Files().fileExists(signature)) {
            warning(QStringLiteral("Не найден файл электронной подписи ") + quoted(signature)
                    + QStringLiteral(": файл ") + quoted(Files::fileName(source))
                    + QStringLiteral(" включен в ZIP-архив без подписи"));
            return;
        }
        // A signature made for an earlier state of the file (a document written again after
        // it was signed) would reach the authority as a forgery: it stays out.
        const std::optional<QByteArray> bytes = Files().readBytes(signature);
        const platform::SignatureCheck check =
            bytes ? platform::FileSignature::check(*bytes, source) : platform::SignatureCheck{};
        // Two different failures end here: the file is no signature at all, or it is one that does
        // not fit the source as it now stands. Both are warnings, so the file itself still
        // travels.
        if (!check.signature || !check.valid) {
            warning(QStringLiteral("Файл электронной подписи ") + quoted(signature)
                    + (check.signature ? QStringLiteral(" не соответствует файлу ") + quoted(Files::fileName(source))
                                             + QStringLiteral(" (файл изменен после подписания или подпись сделана "
                                                              "для другого файла)")
                                       : QStringLiteral(" не является электронной подписью"))
                    + QStringLiteral(": подпись не включена в ZIP-архив, файл ") + quoted(Files::fileName(source))
                    + QStringLiteral(" включен без подписи. Подпишите файл заново"));
            return;
        }
        add(name + QStringLiteral(".sig"), signature);
    }

    QString prefix_;
    bool signatures_;
    QString target_;
    QList<Entry> entries_;
    // Lower-case entry name to its index in entries_, which lets a clash message name the file
    // that came first.
    QHash<QString, int> byName_;
    // Absolute paths of the files already added.
    QSet<QString> sources_;
};

// Every file the document names (by the attribute Name of any element that names one) must be
// in the package: a relative path by its entry, a full path only as a warning.
void checkNamedFiles(const platform::XmlDocument& xml, const EntryList& entries, const QString& what)
{
    QStringList tests;
    for (const QString& element : FileNamingElements())
        tests << QStringLiteral("local-name()='") + element + u'\'';
    const QList<platform::XmlNode> nodes =
        xml.select(QStringLiteral("//*[") + tests.join(QStringLiteral(" or ")) + u']');
    QSet<QString> seen;
    for (const platform::XmlNode& n : nodes) {
        const QString name = frame::trimSpaces(n.attributeByLocalName(QStringLiteral("Name")).value_or(QString()));
        // A file named by several elements is reported once.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        if (isFullPath(name)) {
            warning(
                QStringLiteral("Электронный документ ") + what + QStringLiteral(" ссылается на файл по полному пути ")
                + quoted(name)
                + QStringLiteral(": рекомендуется заменять полные пути к файлам на пути, построенные от корневой папки "
                                 "ZIP-архива"));
            continue;
        }
        // Brings the name to the form entries have: ".\Images\a.pdf" becomes "./Images/a.pdf" and
        // then "Images/a.pdf". The slashes are turned first, so that the leading "./" is
        // recognised.
        QString entry = QString(name).replace(u'\\', u'/');
        while (entry.startsWith(QLatin1String("./")))
            entry.remove(0, 2);
        if (!entries.contains(entry))
            error(
                QStringLiteral("Электронный документ ") + what + QStringLiteral(" ссылается на файл ") + quoted(name)
                + QStringLiteral(", которого нет в ZIP-архиве: добавьте его в таблицу \"Вложить файлы в ZIP-архив\""));
    }
}

// The root entries of an archive that travel with their signature beside them.
QStringList signedAtRoot(const QStringList& names)
{
    QSet<QString> lower;
    for (const QString& n : names)
        lower.insert(n.toLower());
    QStringList out;
    for (const QString& n : names)
        if (!n.contains(u'/') && !n.endsWith(QLatin1String(".sig"), Qt::CaseInsensitive)
            && lower.contains(n.toLower() + QStringLiteral(".sig")))
            out << n;
    return out;
}

QStringList entryNames(const QList<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.name;
    return out;
}

// An archive written over one whose document was signed, with a document that is not, loses
// the signed package: only when the user says so.
bool replaceSignedArchive(const QString& target, const QList<Entry>& entries)
{
    const std::optional<QList<platform::ZipEntry>> earlier = platform::zipEntries(target);
    if (!earlier)
        return true;
    QStringList names;
    for (const platform::ZipEntry& e : *earlier)
        names << e.name;
    const QStringList wasSigned = signedAtRoot(names);
    if (wasSigned.isEmpty() || !signedAtRoot(entryNames(entries)).isEmpty())
        return true;
    const platform::Answer a = platform::prompts().question(
        QStringLiteral("ZIP-архив\n") + target + QStringLiteral("\nсодержит подписанный электронный документ ")
            + quoted(wasSigned.first())
            + QStringLiteral(", а в новом архиве документ без подписи. Заменить ранее сформированный архив?"),
        platform::MessageButtons::YesNo, platform::Answer::No);
    if (a == platform::Answer::Yes)
        return true;
    warning(QStringLiteral("Ранее сформированный ZIP-архив ") + quoted(target)
            + QStringLiteral(" с подписанным электронным документом не заменен"));
    return false;
}

// The first file that cannot be added ends the work before commit(), and the reason is left in
// failure for the caller.
bool writeArchive(const QString& path, const QList<Entry>& entries, QString* failure)
{
    platform::ZipWriter zip(path);
    for (const Entry& e : entries)
        if (!zip.addFile(e.name, e.source, failure))
            return false;
    return zip.commit(failure);
}

// The document of a package: there and readable as XML.
bool documentThere(const QString& stored, const QString& field, const QString& what, platform::XmlDocument* xml)
{
    const QString path = localPath(stored);
    // Separated from the missing file below so that the message can point to the unfilled field.
    if (stored.isEmpty()) {
        error(QStringLiteral("Не сформирован электронный документ ") + what + QStringLiteral(": поле ") + quoted(field)
              + QStringLiteral(" не заполнено"));
        return false;
    }
    if (!Files().fileExists(path)) {
        error(QStringLiteral("Не найден электронный документ ") + what + u' ' + quoted(stored));
        return false;
    }
    if (!xml)
        return true;
    const std::optional<QByteArray> bytes = Files().readBytes(path);
    QList<platform::XmlError> errors;
    *xml = bytes ? platform::XmlDocument::parseBytes(*bytes, &errors) : platform::XmlDocument();
    // Covers a file that could not be read as well as one that did not parse; only the second can
    // have a parse error to add to the message.
    if (xml->isNull()) {
        error(QStringLiteral("Электронный документ ") + what + u' ' + quoted(stored)
              + QStringLiteral(" не прочитан как XML-документ")
              + (errors.isEmpty() ? QString() : QStringLiteral(": ") + platform::xmlParseErrorText(errors.first())));
        return false;
    }
    return true;
}

// Whether the packing named the archive: at its root it holds the document, or the plan's own
// package, whose name it bears.
bool namedByPacking(const QString& archive)
{
    if (!Files().fileExists(archive))
        return false;
    const QString base = Files::baseName(archive);
    for (const platform::ZipEntry& e : platform::zipEntries(archive).value_or(QList<platform::ZipEntry>{})) {
        const QString suffix = e.name.mid(e.name.lastIndexOf(u'.') + 1).toLower();
        if (!e.name.contains(u'/') && (suffix == u"xml" || suffix == u"zip")
            && Files::baseName(e.name).compare(base, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString packageFilePath(const QString& stored)
{
    return localPath(stored);
}

// A file gives a list of itself, a folder the files in it, perhaps none. No value means that the
// path is neither, which callers must tell apart from an empty folder.
std::optional<QStringList> packageRowFiles(const QString& path)
{
    const Files files;
    if (files.fileExists(path))
        return QStringList{path};
    if (!files.folderExists(path))
        return std::nullopt;
    return files.filesIn(path);
}

// Collects the paths as stored, only trimmed: nothing is resolved or checked for existence here.
// Plan fields are read from copy 1, act fields from the copy asked for.
PackageSources packageSources(document::Document& project, ExportKind kind, int actCopy)
{
    project::ProjectFields f(project);
    const bool act = kind == ExportKind::Act;
    PackageSources p;
    p.documentField = act ? QStringLiteral("АктФайлXML") : QStringLiteral("XMLПутьКФайлу");
    p.document = frame::trimSpaces(f.raw(p.documentField, act ? actCopy : 1));
    if (!act)
        p.statement = frame::trimSpaces(f.raw(QStringLiteral("XMLПутьКФайлуЗаявления")));
    const QString table = act ? QStringLiteral("XMLДопФайлыАкт") : QStringLiteral("XMLДопФайлы");
    if (const document::FlexGrid* g = f.grid(table, act ? actCopy : 1)) {
        const int pathColumn = f.column(table, act ? QStringLiteral("XMLФайликАкт") : QStringLiteral("XMLФайлик"));
        const int kindColumn = act ? 0 : f.column(table, QStringLiteral("XMLФайликВид"));
        // Starts at 1 because row 0 of the grid is not data.
        for (int r = 1; r < g->rows(); ++r) {
            const bool statement =
                kindColumn > 0 && frame::trimSpaces(g->textMatrix(r, kindColumn)).toLower() == StatementFileKind;
            // A cell may hold several paths joined by "|".
            for (const QString& item : g->textMatrix(r, pathColumn > 0 ? pathColumn : 1).split(u'|')) {
                const QString path = frame::trimSpaces(item);
                if (!path.isEmpty() && path != u"-")
                    (statement ? p.statementRows : p.rows).append(path);
            }
        }
    }
    return p;
}

bool packageWithStatement()
{
    const QString v = frame::trimSpaces(platform::SettingsStore::get(
        frame::ApplicationTitle, frame::FieldSettingsSection, frame::PackageWithStatementKey, QStringLiteral("0")));
    bool number = false;
    const double d = v.toDouble(&number);
    // The setting may be stored as a number or as a word: "1" and "-1" are on, "0" is off, "True"
    // in any case is on, and other text is off.
    return number ? d != 0 : v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Where the archive goes, worked out from the project and the archive already on disk, without
// changing either. An act has no stored archive path, so its name follows from the document each
// time.
QString packagePath(document::Document& project, ExportKind kind, int actCopy)
{
    project::ProjectFields f(project);
    const bool act = kind == ExportKind::Act;
    const QString document = Files::fromStoredPath(
        f.raw(act ? QStringLiteral("АктФайлXML") : QStringLiteral("XMLПутьКФайлу"), act ? actCopy : 1));
    const QString base = Files::baseName(frame::trimSpaces(document));
    if (!act) {
        // The archive the user chose stays; one the packing named after an earlier document
        // gives way to the name of the document packed now.
        const QString zip = frame::trimSpaces(f.raw(QStringLiteral("XMLПутьКФайлуZIP")));
        if (!zip.isEmpty() && zip != u"-") {
            const QString path = localPath(zip);
            // If the field holds "old.zip" with "old.xml" at its root and the document is now
            // "new.xml", the stored path is passed over and "new.zip" is built below. An archive
            // of any other content, or one not there yet, is kept.
            if (!namedByPacking(path) || Files::baseName(path).compare(base, Qt::CaseInsensitive) == 0)
                return path;
        }
    }
    QString folder = f.clean(act ? QStringLiteral("XMLПапкаДляАрхиваАкт") : QStringLiteral("XMLПапкаДляАрхива"));
    if (folder.isEmpty())
        folder = QStringLiteral("Архив");
    // Without a document path the name falls back to a fixed one, so a target exists even for a
    // packing that is about to fail.
    return Files::join(localPath(folder),
                       (base.isEmpty() ? (act ? QStringLiteral("act") : QStringLiteral("GUOKS")) : base)
                           + QStringLiteral(".zip"));
}

// One set of hooks for the whole program, returned by reference so that others can fill it in. An
// unset packageWritten is simply skipped.
PackageHooks& packageHooks()
{
    static PackageHooks hooks;
    return hooks;
}

// Packs without offering an export and without telling the result; its one possible question is
// about replacing a signed archive. The outcome has a path even when nothing was written, so check
// written first.
PackageOutcome PackElectronicDocument(document::Document& project, ExportKind kind, int actCopy)
{
    const PackageFields p = packageFields(project, kind, actCopy);
    // Read before the field is overwritten at the end, because the hook is told both the new
    // archive and the one recorded before it.
    QString previous;
    if (kind == ExportKind::Plan) {
        const QString zip = frame::trimSpaces(project::ProjectFields(project).raw(QStringLiteral("XMLПутьКФайлуZIP")));
        if (!zip.isEmpty() && zip != u"-")
            previous = localPath(zip);
    }
    PackageOutcome o;
    o.path = p.target;
    frame::ProtocolKind protocol = frame::ProtocolKind::Zip;
    // Has to stay ahead of the checks below, whose findings go to this same protocol and are
    // counted from it.
    frame::WriteProtocol(true, {}, 0, 0, false, Files::fileName(p.target), false, false, false, -1, protocol);

    // Said here and not in addRow(), which would repeat it for each row. Being an error, it
    // already rules out an archive.
    if (!p.prefix.isEmpty() && !staysInPackage(p.prefix))
        error(QStringLiteral("Папка ") + quoted(p.prefixStored) + QStringLiteral(", указанная в поле ")
              + quoted(fieldCaption(project, p.prefixField))
              + QStringLiteral(", ведет за пределы ZIP-архива: укажите папку внутри архива, без \"..\", полного пути "
                               "и буквы диска"));
    platform::XmlDocument xml;
    EntryList inner(p.prefix, p.signatures, p.target);
    if (documentThere(p.document, p.documentField, p.what, &xml)) {
        // The document goes in first and the names are checked last, when all rows have been
        // added.
        inner.addAtRoot(localPath(p.document));
        for (const QString& row : p.planRows)
            inner.addRow(row);
        checkNamedFiles(xml, inner, p.what);
    } else {
        o.noDocument = true;
    }

    // A list of its own, so a file packed inside the plan's archive can also be attached to the
    // statement without being taken for a duplicate.
    EntryList outer(p.prefix, p.signatures, p.target);
    // Document "plan.xml" gives "plan.zip", the root entry by which namedByPacking() later knows
    // the outer archive.
    const QString innerName = Files::baseName(Files::fromStoredPath(p.document)) + QStringLiteral(".zip");
    if (p.withStatement) {
        if (documentThere(p.statement, fieldCaption(project, QStringLiteral("XMLПутьКФайлуЗаявления")),
                          QStringLiteral("заявления"), nullptr))
            outer.addAtRoot(localPath(p.statement));
        for (const QString& row : p.statementRows)
            outer.addRow(row);
    } else {
        // An act has no statement rows, so this warns only for a plan packed alone.
        for (const QString& row : p.statementRows)
            warning(
                QStringLiteral("Файл ") + quoted(row)
                + QStringLiteral(" приложен к заявлению и не включен в ZIP-архив: пакет с заявлением не формируется"));
    }

    // The one place an archive is written over the target.
    const auto writeTarget = [&](const QList<Entry>& entries) {
        // A refusal sets declined and leaves failure empty, which keeps the "not written" error
        // below from being raised for the user's own choice.
        o.declined = !replaceSignedArchive(p.target, entries);
        if (!o.declined)
            o.written = writeArchive(p.target, entries, &o.failure);
    };
    // All checks are done by now. Stopping here leaves an earlier archive at the target untouched.
    if (frame::ProtocolCounters(protocol).errors == 0) {
        const Files files;
        if (!files.createFolder(Files::parentFolder(p.target))) {
            o.failure = Files::writeFailureText(p.target, QFileDevice::OpenError);
        } else if (!p.withStatement) {
            writeTarget(inner.entries());
        } else {
            // The plan's own package is made apart and then packed like any file.
            platform::WorkFolder made;
            const QString innerPath = Files::join(made.path(), innerName);
            if (!made.isValid())
                o.failure = Files::writeFailureText(innerPath, QFileDevice::OpenError);
            else if (writeArchive(innerPath, inner.entries(), &o.failure)) {
                outer.addMade(innerName, innerPath);
                // Counted again because addMade() can fail: with an empty package folder, a
                // statement file called "plan.zip" already holds the name of the inner "plan.zip".
                if (frame::ProtocolCounters(protocol).errors == 0)
                    writeTarget(outer.entries());
            }
        }
        if (!o.written && !o.failure.isEmpty())
            error(QStringLiteral("ZIP-архив ") + quoted(p.target) + QStringLiteral(" не записан: ") + o.failure);
    }

    if (o.written && kind == ExportKind::Plan) {
        project::ProjectFields f(project);
        // Written only on a difference, so packing again to the same place does not mark the
        // project as modified.
        if (f.raw(QStringLiteral("XMLПутьКФайлуZIP")) != p.target) {
            f.write(QStringLiteral("XMLПутьКФайлуZIP"), 1, p.target);
            project.setModified(true);
        }
    }
    if (o.written && packageHooks().packageWritten)
        o.unrecorded = packageHooks().packageWritten(p.target, previous);
    // Taken last, so that a failure to write the archive is among the errors counted.
    const frame::ErrorWarningCounters c = frame::ProtocolCounters(protocol);
    o.errors = c.errors;
    o.warnings = c.warnings;
    o.protocolWhole = !c.writeFailed;
    return o;
}

QString packedDocumentPath(document::Document& project, ExportKind kind, int actCopy)
{
    const bool act = kind == ExportKind::Act;
    return localPath(project::ProjectFields(project).raw(
        act ? QStringLiteral("АктФайлXML") : QStringLiteral("XMLПутьКФайлу"), act ? actCopy : 1));
}

namespace {

// Offers to write the missing document, then packs and tells what came of it.
void packWithDialogue(document::Document& project, const QString& projectPath, ExportKind kind, int actCopy)
{
    platform::Prompts& prompts = platform::prompts();
    const bool act = kind == ExportKind::Act;
    project::ProjectFields f(project);
    if (act && !f.presentCopies(document::sections::Act).contains(actCopy)) {
        prompts.warning(QStringLiteral("В проекте нет раздела \"Акт\": ZIP-архив акта обследования не сформирован."));
        return;
    }
    const QString what = act ? QStringLiteral("акта обследования") : QStringLiteral("технического плана");
    // After a yes, the result of the export is not examined here: if there is still no document,
    // PackElectronicDocument reports it.
    if (!Files().fileExists(packedDocumentPath(project, kind, actCopy))) {
        const platform::Answer a = prompts.question(
            QStringLiteral("Электронный документ ") + what
                + QStringLiteral(" еще не выгружен в XML. Выгрузить его сейчас, чтобы поместить в ZIP-архив?"),
            platform::MessageButtons::YesNo, platform::Answer::Yes);
        if (a != platform::Answer::Yes)
            return;
        экспортXMLvibor(act ? 1 : 0, project, projectPath, actCopy);
    } else if (const std::optional<WrittenDocument> w = writtenDocument(packedDocumentPath(project, kind, actCopy));
               w && w->project != projectDigest(project)) {
        // The package holds the plan as it stands, unless the user says otherwise.
        const platform::Answer a = prompts.question(
            QStringLiteral("Электронный документ сформирован до последних изменений проекта. Сформировать его заново?"),
            platform::MessageButtons::YesNoCancel, platform::Answer::Yes);
        if (a == platform::Answer::Cancel || a == platform::Answer::None)
            return;
        // No falls through and packs the older document. After Yes the digest must match, or the
        // old file would be packed as if it were fresh.
        if (a == platform::Answer::Yes) {
            экспортXMLvibor(act ? 1 : 0, project, projectPath, actCopy);
            const std::optional<WrittenDocument> again = writtenDocument(packedDocumentPath(project, kind, actCopy));
            if (!again || again->project != projectDigest(project))
                return; // not written: the export said why
        }
    }
    const QString documentPath = packedDocumentPath(project, kind, actCopy);
    const std::optional<WrittenDocument> written = writtenDocument(documentPath);
    if (written && written->errors > 0
        && prompts.question(QStringLiteral("Электронный документ ") + what
                                + QStringLiteral(" содержит ошибок: %1. Упаковать его?").arg(written->errors),
                            platform::MessageButtons::YesNo, platform::Answer::No)
               != platform::Answer::Yes)
        return;
    // Must be worked out before the packing, which may write the archive's path into the project
    // and so change its digest.
    const bool current = written && written->project == projectDigest(project);

    const PackageOutcome o = PackElectronicDocument(project, kind, actCopy);
    // The package's path went into the project: the document stays as current as it was.
    if (current && o.written)
        rememberWrittenDocument(documentPath, WrittenDocument{projectDigest(project), written->errors});
    if (o.declined)
        return; // the user kept the signed archive, knowingly
    const QString protocolPath = frame::ProtocolFilePath(frame::ProtocolKind::Zip);
    auto offerProtocol = [&](const QString& text, platform::MessageIcon icon) {
        // When the protocol could not be written in full, the message is shown without the offer
        // to open it.
        if (!o.protocolWhole) {
            prompts.message(text, icon, platform::MessageButtons::Ok, platform::Answer::Ok, {});
            return;
        }
        if (prompts.message(text + QStringLiteral("\n\nОткрыть протокол?"), icon, platform::MessageButtons::YesNo,
                            platform::Answer::Yes, {})
            == platform::Answer::Yes)
            frame::OpenProtocolFile(protocolPath);
    };
    if (!o.written) {
        offerProtocol(
            QStringLiteral("ZIP-архив ") + what
                + QStringLiteral(" не сформирован: ошибок %1, предупреждений %2.").arg(o.errors).arg(o.warnings)
                + (Files().fileExists(o.path)
                       ? QStringLiteral("\nРанее сформированный архив\n") + o.path + QStringLiteral("\nне изменен.")
                       : QString()),
            platform::MessageIcon::Error);
        return;
    }
    const QString text =
        QStringLiteral("ZIP-архив ") + what + QStringLiteral(" сформирован:\n") + o.path
        + (o.unrecorded.isEmpty() ? QString()
                                  : QStringLiteral("\n\nZIP-архив не внесен в журнал обмена: ") + o.unrecorded + u'.');
    // A failure to enter the archive in the journal is told in the text itself, so without
    // warnings there is no need to offer the protocol.
    if (o.warnings == 0 && o.unrecorded.isEmpty())
        prompts.information(text);
    else if (o.warnings == 0)
        prompts.warning(text);
    else
        offerProtocol(text + QStringLiteral("\n\nПредупреждений: %1.").arg(o.warnings), platform::MessageIcon::Warning);
}

} // namespace

// A plan has a single copy, hence the fixed 1; an act is packed by the number of its copy.
void АрхивироватьXML(document::Document& project, const QString& projectPath)
{
    packWithDialogue(project, projectPath, ExportKind::Plan, 1);
}

void АрхивироватьXMLАкт(document::Document& project, const QString& projectPath, int actCopy)
{
    packWithDialogue(project, projectPath, ExportKind::Act, actCopy);
}

} // namespace kvx::xmlexport
