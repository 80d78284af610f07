/*
 * Opens the template of the section selected in the program window and converts documents to PDF,
 * telling the user about failures in message boxes. `ConvertToPdf` passes the chosen files to
 * `ConvertDocumentsToPdf`, which asks before replacing existing PDFs and leaves the work to
 * `convertToPdfs`. That function shows no messages itself: it returns the written paths and the
 * failure texts for its caller to report. Documents and their PDF paths travel as two lists paired
 * by index, so both must keep the same order and length.
 */
#include "printing/document_commands.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/office_documents.h"
#include "platform/prompts.h"
#include "printing/printed_documents.h"
#include "printing/standard_templates.h"
#include "printing/template_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kvx::printing {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

void tell(const QString& text, MessageIcon icon = MessageIcon::Warning)
{
    platform::prompts().message(text, icon, MessageButtons::Ok, Answer::Ok, frame::ApplicationTitle);
}

} // namespace

// Returns the path of the template it opened, or an empty string when none was opened.
QString OpenCurrentTemplate()
{
    document::Document& doc = document::document();
    const frame::ProgramWindow& window = frame::programWindow();
    const int section = doc.definitions().НомерРаздела(window.selectedSectionKey());
    // A section that is not found ends the command without a message, unlike the refusals below.
    if (section < 0)
        return {};
    if (doc.definitions().SectionKeys.value(section) == document::sections::Contents) {
        tell(QStringLiteral("Данный раздел не предназначен для печати."), MessageIcon::Information);
        return {};
    }
    // Runs before the lookup in the same folder, so that a template it puts there can be found.
    installStandardTemplates(templatesFolder());
    // A copy number below 1 is taken as 1.
    const TemplateChoice t = findTemplate(doc, section, std::max(1, window.selectedSectionCopy()),
                                          PrintApplication::Word, templatesFolder());
    if (!t.found) {
        // `path` is used although nothing was found: it tells the user which file was looked for.
        tell(QStringLiteral("Файл шаблона не найден: ") + QDir::toNativeSeparators(t.path));
        return {};
    }
    if (!platform::Desktop::openDocument(t.path)) {
        tell(noViewerText(QStringLiteral("файл шаблона"), t.path));
        return {};
    }
    return t.path;
}

QString noViewerText(const QString& what, const QString& path)
{
    return QStringLiteral("Не удается открыть ") + what + QStringLiteral(": не найдена программа для просмотра файла\n")
           + QDir::toNativeSeparators(path);
}

// Only the last suffix is replaced: "act.v2.odt" gives "act.v2.pdf". A name without a suffix is
// kept whole, so "act" gives "act.pdf".
QString pdfPathOf(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return platform::Files::join(info.path(), name + QStringLiteral(".pdf"));
}

QStringList ConvertDocumentsToPdf(const QStringList& paths)
{
    QStringList written;
    if (paths.isEmpty())
        return written;
    // Checked before the questions about replacing, so the user does not answer them in vain.
    if (platform::OfficeDocuments::converterProgram().isEmpty()) {
        tell(QStringLiteral("Для преобразования в формат pdf нужна программа LibreOffice. Установите пакеты "
                            "libreoffice-writer-nogui и libreoffice-calc-nogui и повторите команду."));
        return written;
    }
    QStringList todo;
    for (const QString& path : paths) {
        const QString pdf = pdfPathOf(path);
        // The question is put only for a PDF that exists, and an answer other than Yes leaves out
        // that one document, not the whole batch.
        if (QFileInfo::exists(pdf)
            && platform::prompts().message(QStringLiteral("Файл ") + QDir::toNativeSeparators(pdf)
                                               + QStringLiteral(" уже существует. Заменить?"),
                                           MessageIcon::Question, MessageButtons::YesNo, Answer::None,
                                           frame::ApplicationTitle)
                   != Answer::Yes)
            continue;
        todo << path;
    }
    if (todo.isEmpty())
        return written;
    frame::programWindow().showStatus(QStringLiteral("Идет преобразование в формат pdf..."));
    QStringList pdfs;
    for (const QString& path : todo)
        pdfs << pdfPathOf(path);
    const PdfConversion c = convertToPdfs(todo, pdfs);
    if (!c.failures.isEmpty())
        tell(pdfFailureText(c.failures));
    frame::programWindow().showStatus(QStringLiteral("Преобразовано в формат pdf: ")
                                      + QString::number(c.written.size()));
    return c.written;
}

// All documents go through one converter run, and each result is then written on its own, so one
// failed write does not stop the others.
PdfConversion convertToPdfs(const QStringList& documents, const QStringList& pdfs)
{
    PdfConversion result;
    const platform::OfficeConversion c =
        platform::OfficeDocuments::convert(documents, QStringLiteral("pdf"), conversionTimeLimit(documents.size()));
    const platform::Files files;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        QString error;
        // If the run itself failed, each document gets the same cause. `value(i)` also covers an
        // output list shorter than the documents: a missing entry counts as not converted, and
        // `outputs[i]` is read only after that test.
        if (!c.ran())
            error = c.failure;
        else if (!c.outputs.value(i))
            error = QStringLiteral("LibreOffice не преобразовал документ");
        else if (files.writeBytesAtomically(pdfs.value(i), *c.outputs[i], {}, &error))
            result.written << pdfs.value(i);
        if (!error.isEmpty())
            result.failures << QDir::toNativeSeparators(documents[i]) + QStringLiteral(": ") + error;
    }
    return result;
}

QString pdfFailureText(const QStringList& failures)
{
    return QStringLiteral("Не удалось преобразовать в формат pdf:\n") + failures.join(u'\n');
}

void ConvertToPdf()
{
    platform::FileRequest r;
    r.title = QStringLiteral("Преобразовать в формат pdf");
    r.startFolder = documentsFolder(document::document());
    r.filters = {QStringLiteral("Документы (*.odt *.doc *.xls)"), QStringLiteral("Все файлы (*.*)")};
    r.multiple = true;
    // An empty selection ends there without a message. The returned list is not needed, as the
    // outcome has been shown to the user by then.
    ConvertDocumentsToPdf(platform::prompts().openFiles(r));
}

} // namespace kvx::printing
