#pragma once

namespace kvx::calculated_fields {
// Joins the full computation to its readers: the electronic document runs it before each
// export. (The Calculate command's act-engineer pass calls ComputeCalculatedFields itself.)
void registerServices();
}
