#pragma once

namespace kvx::exchange::widgets {

// "keyMail", the portal panel on the main window's pages and its status line.
void registerServices();

} // namespace kvx::exchange::widgets
