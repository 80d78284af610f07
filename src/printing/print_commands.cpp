/*
 * Prints the one section copy shown in the main window by marking it alone in the shared print
 * flags and calling a generator, which reads the copies to print from those same flags. The three
 * commands differ only in the question asked and the generator passed. The order counts: flags
 * saved, copy marked, question answered, generator run, flags put back on leaving.
 */
#include "printing/print_commands.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/section_keys.h"
#include "frame/program_window.h"
#include "platform/prompts.h"
#include "printing/printed_documents.h"
#include "project/project_file.h"

#include <QScopeGuard>

#include <algorithm>

namespace kvx::printing {

namespace {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

QString questionOf(PrintApplication application)
{
    switch (application) {
    case PrintApplication::Word: return QStringLiteral("Печатать текущий раздел?");
    case PrintApplication::Writer: return QStringLiteral("Печатать текущий раздел в LibreOffice Writer?");
    // Excel leaves the switch for the return below, so every path returns a text without a default
    // case that would hide a missing enumerator.
    case PrintApplication::Excel: break;
    }
    return QStringLiteral("Печатать текущий раздел в Excel?");
}

// One text for the three: the one naming the technical plan of the premises.
const QString NotAddedText = QStringLiteral(
    "Данный раздел невозможно распечатать, так как он не добавлен в технический план помещения. Нажмите кнопку "
    "\"Добавить раздел\" на панели инструментов, заполните раздел, затем выполните печать.");

} // namespace

void PrintCurrentSection(PrintApplication application, const Generator& generator)
{
    project::SectionCopyPrintFlags& selection = project::SectionCopyPrintFlag();
    const project::SectionCopyPrintFlags saved = selection;
    // Runs on every way out, an exception included. It refers to `saved`, which therefore has to
    // be declared before it.
    const auto restore = qScopeGuard([&] { selection = saved; });

    const document::Document& doc = document::document();
    const frame::ProgramWindow& window = frame::programWindow();
    const QString key = window.selectedSectionKey();
    const int section = doc.definitions().НомерРаздела(key);
    const int copy = std::max(1, window.selectedSectionCopy());
    // The marks of other copies go first, or the generator would print them as well.
    selection.clear();
    selection.setChosen(section, copy, true);

    platform::Prompts& prompts = platform::prompts();
    const bool added = doc.sectionCopies().added(section, copy);
    if (added && doc.definitions().SectionKeys.value(section) != document::sections::Contents) {
        // Only Yes prints. The generator's `true` skips the selection dialog, so the marks set
        // above decide what is printed.
        if (prompts.message(questionOf(application), MessageIcon::Question, MessageButtons::YesNo, Answer::None, {})
            == Answer::Yes)
            generator(true);
    } else if (!added) {
        prompts.message(NotAddedText, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
    } else {
        prompts.message(QStringLiteral("Данный раздел не предназначен для печати."), MessageIcon::Information,
                        MessageButtons::Ok, Answer::Ok, {});
    }
}

void PrintCurrentSectionWord()
{
    PrintCurrentSection(PrintApplication::Word, PrintDocumentWord);
}
void PrintCurrentSectionWriter()
{
    PrintCurrentSection(PrintApplication::Writer, PrintDocumentWriter);
}
void PrintCurrentSectionExcel()
{
    PrintCurrentSection(PrintApplication::Excel, PrintDocumentExcel);
}

} // namespace kvx::printing
