#include "platform/office_documents.h"

#include "platform/files.h"
#include "platform/processes.h"
#include "platform/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <zip.h>

namespace kvx::platform {

// ---- Reading ------------------------------------------------------------------------------

OfficePackageReader::OfficePackageReader(const QByteArray& bytes) : bytes_(bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

OfficePackageReader::~OfficePackageReader()
{
    if (archive_)
        zip_discard(archive_);
}

int OfficePackageReader::entryCount() const
{
    if (!archive_)
        return 0;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    return n < 0 || n > INT_MAX ? 0 : int(n);
}

QString OfficePackageReader::entryName(int index) const
{
    const char* name = archive_ ? zip_get_name(archive_, zip_uint64_t(index), 0) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

std::optional<QByteArray> OfficePackageReader::entry(const QString& name, qint64 limit, bool ignoreCase) const
{
    if (!archive_)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), ignoreCase ? ZIP_FL_NOCASE : 0);
    if (index < 0)
        return std::nullopt;
    return entryAt(int(index), limit);
}

std::optional<QByteArray> OfficePackageReader::entryAt(int index, qint64 limit) const
{
    if (!archive_ || index < 0)
        return std::nullopt;
    // A part whose header already claims more is refused unread; one that streams more than
    // it claims is stopped at the limit, so memory stays bounded either way.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > zip_uint64_t(limit))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray out;
    if (stat.valid & ZIP_STAT_SIZE)
        out.reserve(qsizetype(stat.size));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0 || out.size() + n > limit) {
            zip_fclose(file);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return out;
}

bool leavesPackage(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':'))
        return true;
    int depth = 0;
    for (const QString& step : QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        depth += step == u".." ? -1 : step == u"." ? 0 : 1;
        if (depth < 0)
            return true;
    }
    return false;
}

std::optional<OfficePackage> OfficePackage::read(const QByteArray& bytes, const OfficePackageLimits& limits)
{
    const OfficePackageReader reader(bytes);
    if (!reader.isOpen())
        return std::nullopt;
    const int count = reader.entryCount();
    if (count > limits.maxEntries)
        return std::nullopt;
    OfficePackage package;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = reader.entryName(i);
        if (leavesPackage(name))
            return std::nullopt;
        if (name.isEmpty() || name.endsWith(u'/'))
            continue; // folders carry nothing
        const std::optional<QByteArray> data =
            reader.entryAt(i, std::min(limits.maxEntryBytes, limits.maxTotalBytes - total));
        if (!data)
            return std::nullopt;
        total += data->size();
        package.setEntry(name, *data);
    }
    return package;
}

bool OfficePackage::contains(const QString& name) const
{
    for (const Entry& e : entries_)
        if (e.first == name)
            return true;
    return false;
}

std::optional<QByteArray> OfficePackage::entry(const QString& name) const
{
    for (const Entry& e : entries_)
        if (e.first == name)
            return e.second;
    return std::nullopt;
}

void OfficePackage::setEntry(const QString& name, const QByteArray& bytes)
{
    for (Entry& e : entries_)
        if (e.first == name) {
            e.second = bytes;
            return;
        }
    entries_.append({name, bytes});
}

void OfficePackage::removeEntry(const QString& name)
{
    entries_.removeIf([&](const Entry& e) { return e.first == name; });
}

int OfficePackage::removeEntriesUnder(const QStringList& prefixes)
{
    return int(entries_.removeIf([&](const Entry& e) {
        for (const QString& p : prefixes)
            if (e.first.startsWith(p))
                return true;
        return false;
    }));
}

QString OfficePackage::mimeType() const
{
    const std::optional<QByteArray> m = entry(QStringLiteral("mimetype"));
    return m ? QString::fromUtf8(*m).trimmed() : QString();
}

// ---- Writing ------------------------------------------------------------------------------

namespace {

bool addEntry(zip_t* archive, const QString& name, const QByteArray& bytes, bool stored)
{
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // A fixed time keeps the bytes of one document the same from run to run.
    zip_file_set_dostime(archive, zip_uint64_t(index), 0, 0x21, 0);
    return zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
}

} // namespace

QByteArray OfficePackage::toBytes() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!target)
        return {};
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(target);
        return {};
    }
    bool ok = true;
    const QString mimetype = QStringLiteral("mimetype");
    if (const std::optional<QByteArray> m = entry(mimetype))
        ok = addEntry(archive, mimetype, *m, true);
    for (const Entry& e : entries_)
        if (ok && e.first != mimetype)
            ok = addEntry(archive, e.first, e.second, !ZipWriter::deflates(e.first));
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray out;
    zip_stat_t st;
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(qsizetype(st.size));
        if (zip_source_read(target, out.data(), st.size) != zip_int64_t(st.size))
            out.clear();
        zip_source_close(target);
    }
    zip_source_free(target);
    return out;
}

bool OfficeDocuments::writePackage(const QString& path, const OfficePackage& package, QString* error)
{
    const QByteArray bytes = package.toBytes();
    if (bytes.isEmpty()) {
        if (error)
            *error = Files::writeFailureText(path, QFileDevice::WriteError);
        return false;
    }
    return Files().writeBytesAtomically(path, bytes, {}, error, FileAccess::OwnerOnly);
}

// ---- Conversion ---------------------------------------------------------------------------

QString OfficeDocuments::converterProgram()
{
    const QString named = qEnvironmentVariable("KVX_SOFFICE");
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable() ? named : QString();
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name)); !found.isEmpty())
            return found;
    return {};
}

namespace {

// The profile's settings before its first start: no macro of a document runs, whatever the
// document asks for.
const char ProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\""
    " oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\""
    " oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "</oor:items>\n";

} // namespace

OfficeConversion OfficeDocuments::convert(const QStringList& paths, const QString& extension, int timeLimitMs)
{
    OfficeConversion result;
    for (qsizetype i = 0; i < paths.size(); ++i)
        result.outputs.append(std::nullopt);
    if (paths.isEmpty())
        return result;
    const QString program = converterProgram();
    if (program.isEmpty()) {
        result.failure = QStringLiteral("LibreOffice не установлен");
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.failure = QStringLiteral("не удалось создать временную папку");
        return result;
    }
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("in"));
    dir.mkpath(QStringLiteral("profile/user"));
    QFile settings(dir.filePath(QStringLiteral("profile/user/registrymodifications.xcu")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(ProfileSettings) < 0) {
        result.failure = QStringLiteral("не удалось подготовить профиль LibreOffice");
        return result;
    }
    settings.close();

    // Numbered copies: the outputs are found again by number, whatever the originals are named.
    QStringList inputs;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QString suffix = QFileInfo(paths[i]).suffix().toLower();
        if (suffix.isEmpty())
            suffix = QStringLiteral("dat");
        const QString input = dir.filePath(QStringLiteral("in/%1.%2").arg(i + 1).arg(suffix));
        if (QFile::copy(paths[i], input))
            inputs << input;
    }
    if (inputs.isEmpty()) {
        result.failure = QStringLiteral("не удалось скопировать файлы");
        return result;
    }
    const QString outFolder = dir.filePath(QStringLiteral("out"));
    QStringList arguments{QStringLiteral("-env:UserInstallation=")
                              + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--invisible"),
                          QStringLiteral("--nologo"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"),
                          QStringLiteral("--nodefault"),
                          QStringLiteral("--convert-to"),
                          extension,
                          QStringLiteral("--outdir"),
                          outFolder};
    arguments << inputs;
    const ProcessOutcome outcome = Processes::RunWithTimeLimit(program, arguments, timeLimitMs, work.path());
    if (outcome.timedOut) {
        result.failure = QStringLiteral("LibreOffice не закончил работу за отведенное время");
        return result;
    }
    if (!outcome.succeeded() || outcome.exitCode != 0) {
        result.failure = outcome.started ? QStringLiteral("LibreOffice завершился с ошибкой")
                                         : QStringLiteral("LibreOffice не запустился");
        return result;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QFile out(QDir(outFolder).filePath(QStringLiteral("%1.%2").arg(i + 1).arg(extension)));
        if (out.open(QIODevice::ReadOnly))
            if (QByteArray bytes = out.readAll(); !bytes.isEmpty())
                result.outputs[i] = std::move(bytes);
    }
    return result;
}

} // namespace kvx::platform
