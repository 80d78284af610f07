#pragma once
// A UTF-8 literal as the bytes of a windows-1251 file, as the program's text files are.

#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>

inline QByteArray S1251(const char* utf8)
{
    return kvx::platform::TextCodec::encode(QString::fromUtf8(utf8));
}
