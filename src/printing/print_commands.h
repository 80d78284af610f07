#pragma once
// The three commands that print the section copy of the main window's current tab: through
// Word (toolbar button "Print", menu item "PrintOne", Ctrl+P), Writer ("PrintOneOO") and Excel
// ("PrintOneEx"). Each marks the current copy alone in PrintSelection, refuses a copy that is
// not added and the section "Содержание", asks, and hands over to its generator; PrintSelection
// is the same afterwards as before, whatever happened.

#include "printing/template_lookup.h"

#include <functional>

namespace kvx::printing {

// The generator a command calls, with True (the current copy only).
using Generator = std::function<void(bool currentOnly)>;

// The steps the three commands share, with the generator of the application.
void PrintCurrentSection(PrintApplication application, const Generator& generator);

void PrintCurrentSectionWord();
void PrintCurrentSectionWriter();
void PrintCurrentSectionExcel();

} // namespace kvx::printing
