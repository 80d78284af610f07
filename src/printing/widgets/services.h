#pragma once
// Fills the field buttons' picture chooser with the printing's (BrowseSectionImage).

namespace kvx::printing::widgets {

void registerServices();

} // namespace kvx::printing::widgets
