#pragma once

namespace kvx::xmlexport {
// The export commands: "keyVTP" and "all_InXML" the technical plan, "keyVAct" the
// inspection act of the shown copy of "Акт" (else of its first).
void registerServices();
}
