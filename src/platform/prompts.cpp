/*
 * Holds the prompts object that the whole process shares, and the behaviour for when nobody can
 * answer. prompts() hands out what installPrompts() put in the shared slot; an empty slot is first
 * filled with an implementation that logs message and input texts and gives cancelling answers.
 * The base class bodies serve implementations that do not override them. The application title has
 * a store of its own, so it survives a change of implementation.
 */
#include "platform/prompts.h"

#include <QtGlobal>

namespace kvx::platform {
namespace {

QString& titleStore()
{
    static QString t;
    return t;
}

// No one to ask: the texts go to the log, the answers are the cautious ones.
class UnattendedPrompts final : public Prompts {
public:
    Answer message(const QString& text, MessageIcon, MessageButtons buttons, Answer, const QString&) override
    {
        qWarning("%s", qUtf8Printable(text));
        switch (buttons) {
        case MessageButtons::Ok: return Answer::Ok;
        case MessageButtons::YesNo: return Answer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }
    Answer messageEscaping(const QString& text, MessageIcon, MessageButtons, Answer, Answer escapeButton,
                           const QString&) override
    {
        qWarning("%s", qUtf8Printable(text));
        // The caller has named the answer for backing out, so the button set need not be looked at
        // as in message().
        return escapeButton;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        qWarning("%s", qUtf8Printable(prompt));
        return std::nullopt;
    }
    QStringList openFiles(const FileRequest&) override { return {}; }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(const QFont&, const QString&) override { return std::nullopt; }
};

std::unique_ptr<Prompts>& current()
{
    static std::unique_ptr<Prompts> p;
    return p;
}

} // namespace

Prompts::~Prompts() = default;
Progress::~Progress() = default;

std::unique_ptr<Progress> Prompts::progress(const QString&, const QString&)
{
    struct ToTheEnd final : Progress {
        bool step(qint64, qint64) override { return true; }
    };
    return std::make_unique<ToTheEnd>();
}

Answer Prompts::messageEscaping(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                                Answer, const QString& title)
{
    // The escape answer is dropped here, so an implementation that overrides only message() gives
    // its own answer for Esc.
    return message(text, icon, buttons, defaultButton, title);
}

std::optional<QString> Prompts::password(const QString& prompt, const QString&)
{
    qWarning("%s", qUtf8Printable(prompt));
    return std::nullopt;
}

void Prompts::setApplicationTitle(const QString& title)
{
    titleStore() = title;
}
QString Prompts::applicationTitle()
{
    return titleStore();
}

Prompts& prompts()
{
    // The slot keeps ownership. After a later installPrompts() the reference lives only as long as
    // the pointer that call returned.
    auto& p = current();
    if (!p)
        p = std::make_unique<UnattendedPrompts>();
    return *p;
}

std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p)
{
    // Moved out first, because assigning over the slot would destroy the old object. A null p
    // leaves the slot empty until the next prompts() call fills it.
    std::unique_ptr<Prompts> old = std::move(current());
    current() = std::move(p);
    return old;
}

} // namespace kvx::platform
