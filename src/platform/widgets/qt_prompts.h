#pragma once
// The program's prompts on the Qt dialogs, parented to the active window.

#include "platform/prompts.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace kvx::platform {

class QtPrompts final : public Prompts {
public:
    Answer message(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                   const QString& title) override;
    Answer messageEscaping(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                           Answer escapeButton, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> password(const QString& prompt, const QString& title) override;
    QStringList openFiles(const FileRequest& request) override;
    OpenedFiles openFilesWithFilter(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> folder(const QString& title, const QString& startFolder) override;
    std::optional<QColor> colour(const QColor& initial, const QString& title) override;
    std::optional<QFont> font(const QFont& initial, const QString& title) override;
    std::unique_ptr<Progress> progress(const QString& text, const QString& title) override;
};

// The width a window needs to show its title whole in its title bar: the title in the bold face
// title bars use, and the bar's buttons.
int titleBarWidth(const QWidget& window);
// The title as the title bar of the window, at its width, shows it: whole, or with its middle
// left out; `mark` stays whole after it.
QString titleAtWidth(const QWidget& window, const QString& title, const QString& mark = {});

// The box a message shows, built as message() builds it (its buttons, default and escape, room
// for its title), not yet shown.
std::unique_ptr<QMessageBox> messageBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                                        Answer defaultButton, Answer escapeButton, const QString& title,
                                        QWidget* parent);
// The box input() asks in, sized for its text and title, not yet shown.
std::unique_ptr<QInputDialog> inputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                          QWidget* parent);

// Installs the Qt dialogs as the program's prompts (at start-up, before anything asks).
void useQtPrompts();

// Qt's own texts (the file dialogs and their questions, standard buttons and context menus) in
// Russian, from Qt's translations folder; false when they are not installed there.
bool installQtTranslations();

} // namespace kvx::platform
