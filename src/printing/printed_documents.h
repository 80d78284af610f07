#pragma once
// The document generators: the section copies that PrintSelection marks, each filled into its
// template and written into the documents folder as "<project name> <short caption>[ <copy>]"
// (the copy from 2 on) with ".odt" (Writer), ".doc" (Word) or ".xls" (Excel), then opened with
// the desktop's program. The program writes the OpenDocument itself; LibreOffice, without a
// window, only converts: a template of Word or Excel into OpenDocument first, and the filled
// documents of a Word or Excel print into their format, all of them in one run.
//
//     printing::PrintDocumentWord(true);          // the copies marked, with the program's prompts

#include "printing/template_lookup.h"

#include <QList>
#include <QString>

#include <utility>

namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class Document;
}
namespace kvx::project {
class SectionCopyPrintFlags;
}

namespace kvx::printing {

// "Документы КВХ" and "Шаблоны КВХ" in the program folder.
QString documentsFolder();
QString templatesFolder();

// The file name of a printed copy, without its folder.
QString printedDocumentName(const QString& projectName, const definitions::DefinitionStore& defs, int section, int copy,
                            const QString& extension);

// The (section, copy) pairs the flags mark that can be printed: added copies of any section but
// "Содержание", section by section, copies in their order.
QList<std::pair<int, int>> markedCopies(const document::Document& doc, const project::SectionCopyPrintFlags& flags);

// The time LibreOffice is given for one run over that many documents.
int conversionTimeLimit(qsizetype documents);

// The extension of the documents an application writes: "doc", "odt" or "xls".
QString printedExtension(PrintApplication application);

struct PrintOutcome {
    QStringList written;  // the documents written, in the order of the copies
    QStringList sent;     // those of them sent to the printer
    QStringList findings; // what the printing protocol was told, in its order
};

// Prints the copies into `folder` under `projectName` as the project's print settings say
// (dashes, page numbers, a ".pdf" beside each document, the PDF sent to the default printer);
// every failure is told to the user through the prompts, and the status bar follows. What the
// plans leave undrawn (contours and lines without a line style, empty sheets left out) goes
// into the printing protocol as warnings, the protocol started with the first of them. A
// spreadsheet template without the drawing frame of a drawing section prints nothing of it.
// Opens nothing.
PrintOutcome printCopies(document::Document& doc, PrintApplication application,
                         const QList<std::pair<int, int>>& copies, const QString& projectName, const QString& folder);

// The generators on the program's document: the copies PrintSelection marks (the one copy of
// the current tab when the print commands call them with True), written and opened. With
// False (the whole document) the print-selection dialog lets the user tick the copies first;
// its OK changes PrintSelection, which is the project's, and Cancel prints nothing. Findings
// of the printing protocol are shown, with the offer to open it.
void PrintDocumentWord(bool currentOnly);
void PrintDocumentWriter(bool currentOnly);
void PrintDocumentExcel(bool currentOnly);

} // namespace kvx::printing
