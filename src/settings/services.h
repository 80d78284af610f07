#pragma once
// What the settings code serves the layers below it, registered at start-up.

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::settings {

// Registers the column-width reader of the grid-settings file with the definitions, which
// run it at the end of loading and before every full rebuild of the pages, and gives every set
// of section pages the main window makes its pick lists (connectSectionPages) and the cell
// editors their lists. Run once at start-up.
void registerServices();

// Gives the page builder of these pages the pick lists: the classifier combos, the field
// pick lists of every copy or of a new one, and the column lists; and the field events the
// classifier picker behind "Найти..." and the filling of the engineer fields.
void connectSectionPages(editor::pages::SectionPages& pages);

} // namespace kvx::settings
