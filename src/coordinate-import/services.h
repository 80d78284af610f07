#pragma once

namespace kvx::coordinate_import {

// Registers the commands that need no window of the coordinate import ("ImpMI").
void registerServices();

} // namespace kvx::coordinate_import
