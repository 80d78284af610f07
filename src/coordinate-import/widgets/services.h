#pragma once

namespace kvx::coordinate_import::widgets {

// Registers "Импорт координат..." (`ImpToch`) and fills the Calculate command's hook for the
// coordinate copy dialog.
void registerServices();

} // namespace kvx::coordinate_import::widgets
