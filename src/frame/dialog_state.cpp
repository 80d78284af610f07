/*
 * Each accessor hands out a reference to its own function-local static, so a value written through
 * it stays until the next write; nothing here resets it.
 */
#include "frame/dialog_state.h"

#include "frame/commands.h"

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

void RunHelpCommand()
{
    runCommand(QStringLiteral("Help"));
}

} // namespace kvx::frame
