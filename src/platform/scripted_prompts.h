#pragma once
// Prompts for tests and benchmarks: records every prompt shown and returns queued answers.
// A prompt with no matching answer queued is reported through `onUnexpected`.

#include "platform/prompts.h"

#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace kvx::platform {

enum class PromptKind { Message, Input, Password, OpenFiles, SaveFile, Folder, Colour, Font };

struct ShownPrompt {
    PromptKind kind;
    QString text; // message or input prompt; dialog title for the common dialogs
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultButton = Answer::None;
    Answer escapeButton = Answer::None; // of a question that names it
    FileRequest file;                   // for the file dialogs
    QString startFolder;                // for the folder dialog
};

class ScriptedPrompts final : public Prompts {
public:
    ScriptedPrompts();

    // Queue answers in the order the prompts are expected.
    ScriptedPrompts& answer(Answer a);
    // Esc pressed (or the close box): the question's escape answer, or what message() gives.
    ScriptedPrompts& answerEscape();
    ScriptedPrompts& answerInput(std::optional<QString> text);
    // The answer to a password prompt; it is handed over, never kept among the shown prompts.
    ScriptedPrompts& answerPassword(std::optional<QString> secret);
    ScriptedPrompts& answerOpenFiles(QStringList files);
    // The files and the filter (an index into the request's filters) the user leaves.
    ScriptedPrompts& answerOpenFiles(QStringList files, int selectedFilterIndex);
    ScriptedPrompts& answerSaveFile(std::optional<QString> path);
    ScriptedPrompts& answerFolder(std::optional<QString> path);
    ScriptedPrompts& answerColour(std::optional<QColor> c);
    ScriptedPrompts& answerFont(std::optional<QFont> f);
    // The next progress shown is cancelled at its step-th report (from 1); 0 lets it run.
    ScriptedPrompts& cancelProgressAt(int step);

    const std::vector<ShownPrompt>& shown() const { return shown_; }
    QStringList texts() const; // texts of the messages, input and password prompts, in order
    size_t pending() const { return queue_.size(); }
    // The texts of the progress windows shown, and how many reports they got.
    const QStringList& progressTexts() const { return progressTexts_; }
    int progressSteps() const { return progressSteps_; }
    // Every report, in order: its window (an index into progressTexts), how far, and whether
    // the window still offered a cancel.
    struct ProgressReport {
        int window = 0;
        qint64 done = 0;
        qint64 total = 0;
        bool cancellable = true;
    };
    const std::vector<ProgressReport>& progressReports() const { return progressReports_; }
    void clear();

    // Called with a description of a prompt that had no answer of its kind queued.
    // The prompt then gets Cancel (or nothing). Default: qFatal.
    std::function<void(const QString&)> onUnexpected;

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

private:
    using Reply =
        std::variant<Answer, std::optional<QString>, QStringList, std::optional<QColor>, std::optional<QFont>>;
    struct Queued {
        PromptKind kind;
        Reply reply;
        int filterIndex = -1;
        bool escape = false;
    };
    Answer ask(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
               std::optional<Answer> escapeButton, const QString& title);

    std::optional<Reply> take(PromptKind kind, const QString& what, int* filterIndex = nullptr);

    std::deque<Queued> queue_;
    std::vector<ShownPrompt> shown_;
    std::deque<int> progressCancels_;
    QStringList progressTexts_;
    int progressSteps_ = 0;
    std::vector<ProgressReport> progressReports_;
};

} // namespace kvx::platform
