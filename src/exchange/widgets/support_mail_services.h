#pragma once

namespace kvx::exchange::widgets {

// The main window's "keySendMail": the support window, modal over it.
void registerSupportMailServices();

} // namespace kvx::exchange::widgets
