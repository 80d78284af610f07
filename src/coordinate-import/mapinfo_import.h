#pragma once
// "Импорт координат из MapInfo": the program it drives does not run on Linux, so the
// command only says how to bring the objects in through a MIF/MID export.

namespace kvx::platform {
class Prompts;
}

namespace kvx::coordinate_import {

void ImportMapInfoCoordinates(platform::Prompts& prompts);

} // namespace kvx::coordinate_import
