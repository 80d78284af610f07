#pragma once

namespace kvx::xmlexport {
// The export commands: "keyVTP" and "all_InXML" the technical plan, "keyVAct" the
// inspection act of the shown copy of "Акт" (else of its first); "keyZip" and "keyZipTP" pack
// the technical plan's document into its ZIP package, "keyZipAct" the act's.
void registerServices();
} // namespace kvx::xmlexport
