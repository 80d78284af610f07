#pragma once

namespace kvx::document {
class Document;
}

namespace kvx::import_extracts {
struct LandDialogs;
}

namespace kvx::import_extracts::widgets {

// The land entries' dialogs: the insertion options and drawing styles of the run, the
// recent-files list of the main window, the tables of `doc` rounded.
LandDialogs landDialogs(document::Document& doc);

// Registers the command "ImpXML" on the pages the main window makes.
void registerServices();

} // namespace kvx::import_extracts::widgets
