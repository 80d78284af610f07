#pragma once
// Every message box, input box and common dialog of the program goes through Prompts,
// so tests can script the answers and see every text shown.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kvx::platform {

enum class MessageIcon { None, Warning, Error, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// None as a default button means the first button of the set.
enum class Answer { None, Ok, Cancel, Yes, No };

struct FileRequest {
    QString title;
    QString startFolder;
    QString fileName;    // proposed name (save) or preselected file (open)
    QStringList filters; // Qt style: "Проекты (*.kvx)", "Все файлы (*)"
    int filterIndex = 0;
    bool multiple = false; // open: several files at once
    QString defaultSuffix; // save: added when the user types none
};

// The files an open dialog gave and the filter the user left it with (an index into the
// request's filters; the request's own when the dialog does not tell).
struct OpenedFiles {
    QStringList files; // empty when cancelled
    int selectedFilterIndex = 0;
};

// The progress window of a task that may run long, with its cancel button; it closes when
// the object goes.
class Progress {
public:
    virtual ~Progress();
    // How far the task got (of total); false once the user has cancelled.
    virtual bool step(qint64 done, qint64 total) = 0;
    // From here on the task goes to its end: the window offers no cancel, and what the user
    // types or clicks waits until it closes.
    virtual void runToTheEnd() {}
};

class Prompts {
public:
    virtual ~Prompts();

    // An empty title means the application title.
    virtual Answer message(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                           const QString& title) = 0;
    // The same question with the answer that Esc and the close box give (message() takes the
    // last button for them); where nobody can answer, that answer is the one given.
    virtual Answer messageEscaping(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                                   Answer escapeButton, const QString& title);
    // std::nullopt when the user cancels (an empty text is a real answer).
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // A secret typed unseen (a key's password). Nothing ever logs or records the answer;
    // std::nullopt when the user cancels, and where nobody can answer.
    virtual std::optional<QString> password(const QString& prompt, const QString& title);
    // Empty when cancelled.
    virtual QStringList openFiles(const FileRequest& request) = 0;
    // The same with the filter chosen.
    virtual OpenedFiles openFilesWithFilter(const FileRequest& request)
    {
        return {openFiles(request), request.filterIndex};
    }
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> folder(const QString& title, const QString& startFolder) = 0;
    virtual std::optional<QColor> colour(const QColor& initial, const QString& title) = 0;
    virtual std::optional<QFont> font(const QFont& initial, const QString& title) = 0;
    // The progress of a task that may run long, shown only once it does. Where nobody can
    // cancel, the task runs to its end.
    virtual std::unique_ptr<Progress> progress(const QString& text, const QString& title);

    // The usual shapes.
    void warning(const QString& text) { message(text, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {}); }
    void error(const QString& text) { message(text, MessageIcon::Error, MessageButtons::Ok, Answer::Ok, {}); }
    void information(const QString& text)
    {
        message(text, MessageIcon::Information, MessageButtons::Ok, Answer::Ok, {});
    }
    Answer question(const QString& text, MessageButtons buttons, Answer defaultButton = Answer::None)
    {
        return message(text, MessageIcon::Question, buttons, defaultButton, {});
    }
    std::optional<QString> openFile(FileRequest request)
    {
        request.multiple = false;
        QStringList files = openFiles(request);
        if (files.isEmpty())
            return std::nullopt;
        return files.first();
    }

    static void setApplicationTitle(const QString& title);
    static QString applicationTitle();
};

// The prompts in effect: those installed last (the program installs the Qt dialogs at start-up,
// tests their scripted prompts). With none installed, headless code runs unattended: every
// text goes to the log, every question is answered as cancelled (No, Cancel) and every dialog
// as closed, so nothing is overwritten or deleted on an answer nobody gave.
Prompts& prompts();
// Installs another implementation and returns the previous one (nullptr: unattended).
std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p);

} // namespace kvx::platform
