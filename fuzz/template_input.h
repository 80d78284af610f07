#pragma once
// Fuzz bytes as a document template's package: a ZIP file as it is, any other bytes as each of
// the named parts of a text template (a mutated part would fail its package's checksum).

#include "platform/office_documents.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

inline QByteArray templatePackageOf(const uint8_t* data, size_t size, const QStringList& parts)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("PK"))
        return bytes;
    kvx::platform::OfficePackage p;
    p.setEntry(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text-template");
    for (const QString& part : parts)
        p.setEntry(part, bytes);
    return p.toBytes();
}
