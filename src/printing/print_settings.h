#pragma once
// The print settings of the section "Содержание" (the tab "Настройки" in version 06), read from
// the project's copy 1 as its check boxes stand, and what the page numbers do to a document.
//
//     const PrintSettings s = printSettingsOf(doc);
//     if (s.pageNumbers)
//         addPageNumbers(document);

namespace kvx::document {
class Document;
}

namespace kvx::printing {

class OdfDocument;

struct PrintSettings {
    bool dashes = true;      // "МППечататьПрочерки": an empty requisite prints "-"
    bool pageNumbers = true; // "СДПечататьСтр": every page its number
    bool pdf = true;         // "МПДокументыPDF": a ".pdf" beside every printed document
    bool autoPrint = false;  // "МПАвтоПечать": that PDF goes to the default printer
};

// The check boxes of the settings; one the definitions lack keeps its default above.
PrintSettings printSettingsOf(document::Document& doc);

// Every master page without a page number gets one, centred in its footer (a footer made when
// it has none); a template without master pages gets the standard one.
void addPageNumbers(OdfDocument& document);

} // namespace kvx::printing
