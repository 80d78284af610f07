#include "address/kladr_convert.h"

#include "address/kladr_dbf.h"
#include "address/kladr_mdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvx::address {
namespace {

bool isDbf(const QFileInfo& file)
{
    return file.suffix().compare(u"dbf", Qt::CaseInsensitive) == 0;
}

bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

void printLine(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

std::unique_ptr<KladrRowSource> openKladrSource(const QString& path, QString* error)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        refuse(error, QStringLiteral("Нет файла %1").arg(path));
        return nullptr;
    }
    if (file.isDir())
        return std::make_unique<DbfReleaseSource>(file.absoluteFilePath());
    if (isDbf(file))
        return std::make_unique<DbfReleaseSource>(file.absolutePath());
    auto mdb = std::make_unique<MdbKladrSource>(file.absoluteFilePath());
    if (!mdb->open(error))
        return nullptr;
    return mdb;
}

platform::AddressStoreSource kladrSourceStamp(const QString& path)
{
    QFileInfo file(path);
    if (!file.exists())
        return {file.absoluteFilePath(), -1, {}};
    if (!file.isDir() && isDbf(file))
        file = QFileInfo(file.absolutePath());
    if (!file.isDir())
        return {file.absoluteFilePath(), file.size(), file.lastModified()};
    platform::AddressStoreSource stamp{file.absoluteFilePath(), 0, {}};
    const DbfReleaseSource release(file.absoluteFilePath());
    for (AddressTable table : platform::AllAddressTables) {
        const QString f = release.tableFile(table);
        if (f.isEmpty())
            continue;
        const QFileInfo info(f);
        stamp.size += info.size();
        if (!stamp.modified.isValid() || info.lastModified() > stamp.modified)
            stamp.modified = info.lastModified();
    }
    return stamp;
}

bool convertKladr(KladrRowSource& source, const QString& target, const platform::AddressStoreSource& stamp,
                  const KladrProgress& progress, QString* error)
{
    const QFileInfo targetFile(target);
    if (!QDir().mkpath(targetFile.absolutePath()))
        return refuse(error, QStringLiteral("Нельзя создать папку %1").arg(targetFile.absolutePath()));
    QString temp;
    {
        QTemporaryFile file(targetFile.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
        file.setAutoRemove(false);
        if (!file.open())
            return refuse(error, QStringLiteral("%1: %2").arg(targetFile.absolutePath(), file.errorString()));
        temp = file.fileName();
    }
    platform::AddressStoreWriter writer;
    auto abandon = [&](const QString& why) {
        writer.abandon();
        QFile::remove(temp);
        return refuse(error, why);
    };
    if (!writer.create(temp))
        return abandon(writer.error());

    for (AddressTable table : platform::AllAddressTables) {
        const QString name = platform::addressTableName(table);
        const qint64 total = source.rowCount(table);
        qint64 rows = 0;
        int shownPercent = -1;
        QString why;
        const auto outcome = source.readTable(
            table,
            [&](std::span<const QString> values) {
                if (!writer.insert(table, values))
                    return false;
                ++rows;
                if (!progress)
                    return true;
                if (total > 0) {
                    const int percent = int(rows * 100 / std::max(total, rows));
                    if (percent / 5 != shownPercent / 5) {
                        shownPercent = percent;
                        progress(QStringLiteral("%1: %2%").arg(name).arg(percent));
                    }
                } else if (rows % 100000 == 0) {
                    progress(QStringLiteral("%1: %2").arg(name).arg(rows));
                }
                return true;
            },
            &why);
        if (outcome == KladrRowSource::Outcome::Absent) {
            if (table == AddressTable::Socrbase)
                continue;
            return abandon(QStringLiteral("Нет таблицы %1").arg(name));
        }
        if (outcome == KladrRowSource::Outcome::Failed)
            return abandon(why.isEmpty() ? writer.error() : why);
        if (progress)
            progress(QStringLiteral("%1: %2 записей").arg(name).arg(rows));
    }
    if (!writer.finish(stamp))
        return abandon(writer.error());

    // A rename within the folder replaces the old store in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(targetFile.absoluteFilePath()).constData())
        != 0)
        return abandon(QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

int convertKladrCommand(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        printLine(stderr, QStringLiteral("Вызов: kvx --convert-kladr ИСТОЧНИК ХРАНИЛИЩЕ"));
        return 2;
    }
    const QString& sourcePath = arguments[0];
    const QString& target = arguments[1];
    QString error;
    const std::unique_ptr<KladrRowSource> source = openKladrSource(sourcePath, &error);
    if (!source
        || !convertKladr(
            *source, target, kladrSourceStamp(sourcePath), [](const QString& line) { printLine(stdout, line); },
            &error)) {
        printLine(stderr, error);
        return 1;
    }
    printLine(stdout, QStringLiteral("Классификатор записан: %1").arg(target));
    return 0;
}

} // namespace kvx::address
