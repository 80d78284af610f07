#include "frame/dialog_state.h"

namespace kvx::frame {

qint32& DialogMode()
{
    static qint32 v = 0;
    return v;
}

bool& DialogAccepted()
{
    static bool v = false;
    return v;
}

qint32& DialogChoice()
{
    static qint32 v = 0;
    return v;
}

bool& DialogCancelled()
{
    static bool v = false;
    return v;
}

QString& ChosenDrive()
{
    static QString v;
    return v;
}

namespace {
std::function<void()>& helpCommand()
{
    static std::function<void()> c;
    return c;
}
} // namespace

void setHelpCommand(std::function<void()> command)
{
    helpCommand() = std::move(command);
}

void RunHelpCommand()
{
    if (const auto& c = helpCommand())
        c();
}

} // namespace kvx::frame
