#pragma once

namespace kvx::import_extracts::widgets {

// Registers the command "ImpXML" on the pages the main window makes.
void registerServices();

} // namespace kvx::import_extracts::widgets
