#pragma once

namespace kvx::app {
// Every later subsystem registers what earlier ones call of it; run once before the start procedure.
void registerProgramServices();
}
