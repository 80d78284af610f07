/*
 * Connects the signing code to the main window by registering handlers under command keys. Each
 * signing key leads through sign() to the same dialogue and differs only in its mode, while the
 * check key shows a report if the user did not cancel. The document editor gets its signing
 * through a hook.
 */
#include "signing/widgets/services.h"

#include "document/document.h"
#include "document/section_keys.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "signing/file_signing.h"
#include "signing/widgets/signature_window.h"
#include "xmltools/document_commands.h"

#include <algorithm>

namespace kvx::signing::widgets {

namespace {

// The act of the shown copy of "Акт", else of its first.
int shownActCopy()
{
    const frame::ProgramWindow& window = frame::programWindow();
    // A selected copy below 1 is raised to 1, and another section also gives 1.
    return window.selectedSectionKey() == document::sections::Act ? std::max(1, window.selectedSectionCopy()) : 1;
}

void sign(SigningMode mode)
{
    ПодписатьЭП(document::document(), mode, shownActCopy());
}

} // namespace

void registerServices()
{
    // Later calls return at once, so the commands are registered a single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::pair<const char*, SigningMode> keys[] = {
        {"keyEDS", SigningMode::ChosenFiles}, {"keyEDSF", SigningMode::ChosenFiles},
        {"keyEDSMP", SigningMode::Plan},      {"keyEDSReq", SigningMode::Statement},
        {"keyEDSApp", SigningMode::Attached}, {"keyEDSAll", SigningMode::All},
        {"keyEDSAct", SigningMode::Act},      {"keyEDSZipAct", SigningMode::ActAttached},
    };
    // The mode is copied into the handler, which is called after this loop has ended.
    for (const auto& [key, mode] : keys)
        frame::registerCommand(QString::fromLatin1(key), [m = mode] { sign(m); });
    frame::registerCommand(QStringLiteral("keyREDS"), [] {
        if (const std::optional<SignatureReport> report = CheckSignatureDialogue())
            showSignatureCheck(*report);
    });
    xmltools::documentHooks().signFile = [](const QString& path) {
        // The copy number 1 has no effect here: ChosenFiles takes its files from the list.
        ПодписатьЭП(document::document(), SigningMode::ChosenFiles, 1, {path});
    };
}

} // namespace kvx::signing::widgets
