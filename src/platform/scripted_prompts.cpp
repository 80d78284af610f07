/*
 * Answers prompts from a queue filled beforehand and records each one shown. The answer calls
 * append typed replies; a prompt method first records what it was given, then goes through take(),
 * which checks the kind at the front of the queue and hands over the reply. Both forms of message
 * meet in ask(), which also resolves Esc and checks the answer against the buttons. Progress
 * windows use a separate queue of cancel points and write their reports back into the object that
 * made them, so it must outlive them.
 */
#include "platform/scripted_prompts.h"

#include <QtGlobal>

namespace kvx::platform {
namespace {

const char* kindName(PromptKind k)
{
    switch (k) {
    case PromptKind::Message: return "message";
    case PromptKind::Input: return "input box";
    case PromptKind::Password: return "password box";
    case PromptKind::OpenFiles: return "open-file dialog";
    case PromptKind::SaveFile: return "save-file dialog";
    case PromptKind::Folder: return "folder dialog";
    case PromptKind::Colour: return "colour dialog";
    case PromptKind::Font: return "font dialog";
    }
    return "prompt";
}

ShownPrompt shownOf(PromptKind kind, const QString& text, const QString& title)
{
    ShownPrompt s;
    s.kind = kind;
    s.text = text;
    s.title = title;
    return s;
}

} // namespace

// qFatal ends the process, so the fallback answers further down are reached only when a handler
// that returns has been put in its place.
ScriptedPrompts::ScriptedPrompts()
    : onUnexpected([](const QString& what) { qFatal("Unexpected prompt: %s", qPrintable(what)); })
{}

ScriptedPrompts& ScriptedPrompts::answer(Answer a)
{
    queue_.push_back({PromptKind::Message, a});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerEscape()
{
    // Answer::None only fills the slot: the escape flag makes ask() choose the answer from the
    // question itself. The -1 is the unused filter index, spelled out to reach the flag after it.
    queue_.push_back({PromptKind::Message, Answer::None, -1, true});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerInput(std::optional<QString> t)
{
    queue_.push_back({PromptKind::Input, std::move(t)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerPassword(std::optional<QString> t)
{
    queue_.push_back({PromptKind::Password, std::move(t)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerOpenFiles(QStringList f)
{
    // The filter index stays at -1, which openFilesWithFilter() reads as the request's own filter.
    queue_.push_back({PromptKind::OpenFiles, std::move(f)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerOpenFiles(QStringList f, int selectedFilterIndex)
{
    queue_.push_back({PromptKind::OpenFiles, std::move(f), selectedFilterIndex});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerSaveFile(std::optional<QString> p)
{
    queue_.push_back({PromptKind::SaveFile, std::move(p)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerFolder(std::optional<QString> p)
{
    queue_.push_back({PromptKind::Folder, std::move(p)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerColour(std::optional<QColor> c)
{
    queue_.push_back({PromptKind::Colour, std::move(c)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerFont(std::optional<QFont> f)
{
    queue_.push_back({PromptKind::Font, std::move(f)});
    return *this;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == PromptKind::Message || s.kind == PromptKind::Input || s.kind == PromptKind::Password)
            out.append(s.text);
    return out;
}

// Leaves onUnexpected as it is. A progress object still alive keeps its old window index, while
// the next one shown starts again at 0.
void ScriptedPrompts::clear()
{
    queue_.clear();
    shown_.clear();
    progressCancels_.clear();
    progressTexts_.clear();
    progressSteps_ = 0;
    progressReports_.clear();
}

ScriptedPrompts& ScriptedPrompts::cancelProgressAt(int step)
{
    // Each progress window shown uses up one entry, so to cancel only the second window at its
    // first report, queue 0 and then 1.
    progressCancels_.push_back(step);
    return *this;
}

std::unique_ptr<Progress> ScriptedPrompts::progress(const QString& text, const QString&)
{
    class Scripted final : public Progress {
    public:
        Scripted(ScriptedPrompts& owner, int window, int cancelAt) : owner_(owner), window_(window), cancelAt_(cancelAt)
        {}
        bool step(qint64 done, qint64 total) override
        {
            // Counted and recorded before the cancel is decided, so the report that gets false is
            // in the records too.
            ++owner_.progressSteps_;
            owner_.progressReports_.push_back({window_, done, total, !toTheEnd_});
            // With cancelAt_ at 3, seen_ becomes 1, 2 and 3: two reports return true, the third
            // and those after it false. Once runToTheEnd() was called the answer is true again,
            // even after a cancel.
            return toTheEnd_ || cancelAt_ <= 0 || ++seen_ < cancelAt_;
        }
        void runToTheEnd() override { toTheEnd_ = true; }

    private:
        ScriptedPrompts& owner_;
        int window_;
        int cancelAt_;
        int seen_ = 0;
        bool toTheEnd_ = false;
    };
    progressTexts_ << text;
    int cancelAt = 0;
    if (!progressCancels_.empty()) {
        cancelAt = progressCancels_.front();
        progressCancels_.pop_front();
    }
    // The text was appended above, so the size less one is this window's index: 0 for the first.
    return std::make_unique<Scripted>(*this, int(progressTexts_.size()) - 1, cancelAt);
}

// On a mismatch the queue stays as it is, so the reply waits for a later prompt of its kind. With
// an input reply in front, a folder dialog titled "X" is reported as: folder dialog "X" shown,
// input box expected. filterIndex is written only on a match.
std::optional<ScriptedPrompts::Reply> ScriptedPrompts::take(PromptKind kind, const QString& what, int* filterIndex)
{
    if (queue_.empty() || queue_.front().kind != kind) {
        QString expected =
            queue_.empty() ? QStringLiteral("nothing") : QString::fromLatin1(kindName(queue_.front().kind));
        onUnexpected(
            QStringLiteral("%1 \"%2\" shown, %3 expected").arg(QString::fromLatin1(kindName(kind)), what, expected));
        return std::nullopt;
    }
    // Both the reply and the filter index must be read before pop_front() destroys the entry.
    Reply r = std::move(queue_.front().reply);
    if (filterIndex)
        *filterIndex = queue_.front().filterIndex;
    queue_.pop_front();
    return r;
}

Answer ScriptedPrompts::message(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                                const QString& title)
{
    return ask(text, icon, buttons, defaultButton, std::nullopt, title);
}

Answer ScriptedPrompts::messageEscaping(const QString& text, MessageIcon icon, MessageButtons buttons,
                                        Answer defaultButton, Answer escapeButton, const QString& title)
{
    return ask(text, icon, buttons, defaultButton, escapeButton, title);
}

// An escapeButton without a value means that the question came through message(), which names no
// answer for Esc.
Answer ScriptedPrompts::ask(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                            std::optional<Answer> escapeButton, const QString& title)
{
    ShownPrompt s = shownOf(PromptKind::Message, text, title.isEmpty() ? applicationTitle() : title);
    s.icon = icon;
    s.buttons = buttons;
    s.defaultButton = defaultButton;
    s.escapeButton = escapeButton.value_or(Answer::None);
    // Recorded before take(), so the handler already finds an unexpected prompt in shown().
    shown_.push_back(s);
    // Looked up before take(), which removes the entry and returns its reply without the flag.
    const bool escape = !queue_.empty() && queue_.front().kind == PromptKind::Message && queue_.front().escape;
    auto r = take(PromptKind::Message, text);
    // What the message box gives for Esc: the named answer, else its last button.
    const Answer last =
        buttons == MessageButtons::Ok ? Answer::Ok : (buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel);
    // Nothing matched and the handler returned: the question ends as if Esc had been pressed.
    if (!r)
        return escapeButton.value_or(last);
    if (escape)
        return escapeButton.value_or(last);
    // The get cannot throw: entries of kind Message are queued with an Answer in them, and take()
    // has checked the kind.
    Answer a = std::get<Answer>(*r);
    // An Ok queued for a plain message box is the usual case; anything else must fit the buttons.
    auto fits = [&](Answer x) {
        switch (buttons) {
        case MessageButtons::Ok: return x == Answer::Ok;
        case MessageButtons::OkCancel: return x == Answer::Ok || x == Answer::Cancel;
        case MessageButtons::YesNo: return x == Answer::Yes || x == Answer::No;
        case MessageButtons::YesNoCancel: return x == Answer::Yes || x == Answer::No || x == Answer::Cancel;
        }
        return false;
    };
    // If the handler returns, the answer is still given: a Yes queued for an OkCancel box is
    // reported, then returned.
    if (!fits(a))
        onUnexpected(QStringLiteral("answer does not fit the buttons of \"%1\"").arg(text));
    return a;
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    ShownPrompt s = shownOf(PromptKind::Input, prompt, title.isEmpty() ? applicationTitle() : title);
    // ShownPrompt has no field for the default text of an input box, so it is recorded as the file
    // name.
    s.file.fileName = defaultText;
    shown_.push_back(s);
    auto r = take(PromptKind::Input, prompt);
    // There are two levels of optional: r is empty when no reply matched, the value inside it when
    // a cancel was queued. Both come out as std::nullopt.
    return r ? std::get<std::optional<QString>>(*r) : std::nullopt;
}

std::optional<QString> ScriptedPrompts::password(const QString& prompt, const QString& title)
{
    shown_.push_back(shownOf(PromptKind::Password, prompt, title.isEmpty() ? applicationTitle() : title));
    auto r = take(PromptKind::Password, prompt);
    return r ? std::get<std::optional<QString>>(*r) : std::nullopt;
}

QStringList ScriptedPrompts::openFiles(const FileRequest& request)
{
    // An empty title stays empty here; the application title stands in only for messages, input
    // boxes and password prompts.
    ShownPrompt s = shownOf(PromptKind::OpenFiles, request.title, request.title);
    s.file = request;
    shown_.push_back(s);
    auto r = take(PromptKind::OpenFiles, request.title);
    return r ? std::get<QStringList>(*r) : QStringList();
}

OpenedFiles ScriptedPrompts::openFilesWithFilter(const FileRequest& request)
{
    ShownPrompt s = shownOf(PromptKind::OpenFiles, request.title, request.title);
    s.file = request;
    shown_.push_back(s);
    int filterIndex = -1;
    auto r = take(PromptKind::OpenFiles, request.title, &filterIndex);
    // The index is still -1 when no reply matched or none was queued with the files. The test is
    // for below zero because 0 is a real choice, the first filter.
    return {r ? std::get<QStringList>(*r) : QStringList(), filterIndex < 0 ? request.filterIndex : filterIndex};
}

std::optional<QString> ScriptedPrompts::saveFile(const FileRequest& request)
{
    ShownPrompt s = shownOf(PromptKind::SaveFile, request.title, request.title);
    s.file = request;
    shown_.push_back(s);
    auto r = take(PromptKind::SaveFile, request.title);
    return r ? std::get<std::optional<QString>>(*r) : std::nullopt;
}

std::optional<QString> ScriptedPrompts::folder(const QString& title, const QString& startFolder)
{
    ShownPrompt s = shownOf(PromptKind::Folder, title, title);
    // Goes into the prompt's own field; the start folder of a file dialog is found in its file
    // request instead.
    s.startFolder = startFolder;
    shown_.push_back(s);
    auto r = take(PromptKind::Folder, title);
    return r ? std::get<std::optional<QString>>(*r) : std::nullopt;
}

// The initial colour is not recorded, so shown() cannot tell what the caller proposed; the same
// goes for the initial font in font().
std::optional<QColor> ScriptedPrompts::colour(const QColor&, const QString& title)
{
    shown_.push_back(shownOf(PromptKind::Colour, title, title));
    auto r = take(PromptKind::Colour, title);
    return r ? std::get<std::optional<QColor>>(*r) : std::nullopt;
}

std::optional<QFont> ScriptedPrompts::font(const QFont&, const QString& title)
{
    shown_.push_back(shownOf(PromptKind::Font, title, title));
    auto r = take(PromptKind::Font, title);
    return r ? std::get<std::optional<QFont>>(*r) : std::nullopt;
}

} // namespace kvx::platform
