/*
 * Hands the definitions a reader that fills the grid column widths of a store.
 */
#include "settings/settings_hooks.h"

#include "definitions/definition_store.h"
#include "settings/grid_settings.h"

namespace kvx::settings {

void installSettingsHooks()
{
    definitions::setGridSettingsReader([](definitions::DefinitionStore& store) { readGridColumnWidths(store); });
}

} // namespace kvx::settings
