#pragma once
// Start-up of the settings code: tells the layers below it what it serves them.

namespace kvx::settings {

// Registers the column-width reader of the grid-settings file with the definitions, which
// run it at the end of loading and before every full rebuild of the pages.
void installSettingsHooks();

} // namespace kvx::settings
