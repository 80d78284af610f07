#include "printing/services.h"

#include "calculation/calculation.h"
#include "document/document.h"
#include "frame/commands.h"
#include "platform/prompts.h"
#include "printing/document_commands.h"
#include "printing/document_join.h"
#include "printing/drawing_scale.h"
#include "printing/print_commands.h"
#include "printing/printed_documents.h"
#include "printing/section_pictures.h"
#include "project/project_file.h"

namespace kvx::printing {

void registerServices()
{
    // The project is saved first when its setting says so.
    auto savedFirst = [](void (*print)()) {
        return [print] {
            project::SaveBeforeOutput(document::document());
            print();
        };
    };
    frame::registerCommand(QStringLiteral("PrintOne"), savedFirst(PrintCurrentSectionWord));
    frame::registerCommand(QStringLiteral("PrintOneOO"), savedFirst(PrintCurrentSectionWriter));
    frame::registerCommand(QStringLiteral("PrintOneEx"), savedFirst(PrintCurrentSectionExcel));
    // The whole document, the copies chosen in the print-selection dialog.
    frame::registerCommand(QStringLiteral("Print"), savedFirst([] { PrintDocumentWord(false); }));
    frame::registerCommand(QStringLiteral("PrintOO"), savedFirst([] { PrintDocumentWriter(false); }));
    frame::registerCommand(QStringLiteral("wStick"), ВОдинДокументWord);
    frame::registerCommand(QStringLiteral("wStickOO"), ВОдинДокументWriter);
    frame::registerCommand(QStringLiteral("keyOpenTmp"), [] { OpenCurrentTemplate(); });
    frame::registerCommand(QStringLiteral("keyPDF"), ConvertToPdf);
    calculation::calculationServices().calculateDrawingScale = CalculateDrawingScale;
    // MapInfo does not run on Linux: the command says what to do instead.
    frame::registerCommand(QStringLiteral("ImpPicMI"), [] { ImportMapInfoWindowImage(platform::prompts()); });
}

} // namespace kvx::printing
