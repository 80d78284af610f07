#pragma once
// Two commands of the print menu around the printed documents: "keyOpenTmp" ("Открыть
// шаблон") opens the template that prints the current tab's copy with the desktop's program,
// found as a print finds it; "keyPDF" ("Преобразовать в формат pdf...") converts the printed
// documents the user picks to PDF beside them, all in one LibreOffice run, an existing PDF
// replaced only when the user says so.

#include <QString>
#include <QStringList>

namespace kvx::printing {

// The template of the current tab's copy handed to the desktop; its path, empty when none.
QString OpenCurrentTemplate();

// The files converted; each PDF written whole or not at all, every failure named.
// Returns the PDFs written.
QStringList ConvertDocumentsToPdf(const QStringList& paths);
// The command: the file dialog (several files, ".odt", ".doc", ".xls", in "Документы КВХ"), then
// the conversion.
void ConvertToPdf();

// A file the desktop has no program for: "Не удается открыть <what>: не найдена программа для
// просмотра файла" and its path, as the user manual's command says it.
QString noViewerText(const QString& what, const QString& path);

// "Проект План.doc" -> "Проект План.pdf" in the same folder.
QString pdfPathOf(const QString& path);

// The documents converted to PDF in one LibreOffice run, the PDF of documents[i] written to
// pdfs[i] whole or not at all (LibreOffice found by the caller).
struct PdfConversion {
    QStringList written;  // the PDFs, in order
    QStringList failures; // "<document>: <why>", in order
};
PdfConversion convertToPdfs(const QStringList& documents, const QStringList& pdfs);
// "Не удалось преобразовать в формат pdf:" and the failures a line each.
QString pdfFailureText(const QStringList& failures);

} // namespace kvx::printing
