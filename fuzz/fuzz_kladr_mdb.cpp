// Any bytes as a kladr.mdb (the classifier as a Jet database, read through libmdb), converted
// as the converter's process converts it: MdbKladrSource into convertKladr. Nothing crashes; the
// conversion is refused, leaving no store and no temporary file, or it is whole: the store is
// there and opens for the address dialog.
#include "address/kladr_convert.h"
#include "address/kladr_mdb.h"
#include "fuzz_check.h"
#include "platform/address_database.h"
#include "platform/files.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    static QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("kladr.mdb"));
    const QString target = folder.filePath(QStringLiteral("store/kladr.sqlite"));
    QDir(folder.path()).mkpath(QStringLiteral("store"));
    QFile::remove(target);
    platform::Files().writeBytesAtomically(source, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    bool converted = false;
    {
        address::MdbKladrSource mdb(source);
        QString error;
        if (mdb.open(&error)) {
            converted = address::convertKladr(mdb, target, {source, qint64(size), {}}, {}, &error);
            CHECK(converted || !error.isEmpty());
        } else {
            CHECK(!error.isEmpty());
        }
    }
    const QStringList left = QDir(folder.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden);
    if (!converted) {
        CHECK(left.isEmpty());
        return 0;
    }
    CHECK(left == QStringList{QStringLiteral("kladr.sqlite")});
    platform::AddressDatabase db;
    CHECK(db.open(target).status == platform::AddressDatabase::OpenStatus::Opened);
    return 0;
}
