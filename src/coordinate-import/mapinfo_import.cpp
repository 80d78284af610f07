/*
 * Answers the command with a single message through the caller's prompts; it takes no document and
 * returns no result.
 */
#include "coordinate-import/mapinfo_import.h"

#include "platform/prompts.h"

namespace kvx::coordinate_import {

void ImportMapInfoCoordinates(platform::Prompts& prompts)
{
    prompts.information(QStringLiteral(
        "Импорт координат из MapInfo недоступен: программа MapInfo Professional не работает в Linux. Экспортируйте "
        "объекты из MapInfo в формат MIF/MID и выполните \"Импорт координат...\"."));
}

} // namespace kvx::coordinate_import
