#pragma once
// What the calculation library serves the program, registered at start-up.

namespace kvx::calculation {

// Registers the command "Calculate" (F9 and the toolbar button): `Расчет` on the program's
// document and window. Run once at start-up.
void registerServices();

} // namespace kvx::calculation
