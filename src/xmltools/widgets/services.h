#pragma once

namespace kvx::xmltools::widgets {
// The document editor's openers: the command "OpenEdit", the template menus' file editor and
// the settings code's text editor.
void registerServices();
} // namespace kvx::xmltools::widgets
