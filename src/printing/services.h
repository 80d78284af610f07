#pragma once
// What the printing library serves the program, registered at start-up.

namespace kvx::printing {

// Registers the commands "PrintOne" (the toolbar button "Print" and Ctrl+P run it as well),
// "PrintOneOO" and "PrintOneEx", the whole-document prints "Print" and "PrintOO", the joins
// "wStick" and "wStickOO", "keyOpenTmp", "keyPDF", and the drawing scale that Calculate runs on
// the fields "Масштаб 1:". Run once at start-up.
void registerServices();

} // namespace kvx::printing
