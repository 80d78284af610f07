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

// "Проект План.doc" -> "Проект План.pdf" in the same folder.
QString pdfPathOf(const QString& path);

} // namespace kvx::printing
