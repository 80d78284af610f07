#pragma once
// The findings of the electronic document's writer, one entry each in the XML-export
// protocol ("Протокол ошибок.txt").

#include "frame/protocol.h"

#include <QString>

namespace kvx::xmldoc {

// Records the text as an error or a warning; `form` is the line form of frame/protocol.h
// (the text as it stands, or after ". Некорректно заполнена таблица ").
void recordFinding(const QString& text, bool warning, int form = frame::ProtocolFreeMessage);

// The text in double quotes, as the findings quote captions and values.
inline QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace kvx::xmldoc
