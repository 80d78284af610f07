#pragma once

namespace kvx::viewer {
// Gives the main window its View command ("keyView", F5). Run once at start-up.
void registerServices();
}
