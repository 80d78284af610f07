#pragma once

namespace kvx::calculated_fields {
// Joins the computation to the commands that start it (the Calculate command's act-engineer
// pass); printing and the electronic document call ComputeAllCalculatedFields directly.
void registerServices();
}
