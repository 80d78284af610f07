#pragma once
// What the printing library serves the program, registered at start-up.

namespace kvx::printing {

// Registers the commands "PrintOne" (the toolbar button "Print" and Ctrl+P run it as well),
// "PrintOneOO" and "PrintOneEx". Run once at start-up.
void registerServices();

} // namespace kvx::printing
