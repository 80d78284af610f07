#pragma once

namespace kvx::viewer {
// Registers the View command, the toolbar key "keyView" (also run by F5). Run once at start-up.
void registerServices();
} // namespace kvx::viewer
