#include "mainwindow/main_window_services.h"

#include "platform/prompts.h"

namespace kvx::mainwindow {

MainWindowServices& mainWindowServices()
{
    static MainWindowServices s;
    return s;
}

void reportNotAvailable(const QString& command)
{
    platform::prompts().information(QStringLiteral("Команда \"") + command +
                                    QStringLiteral("\" пока недоступна в этой версии программы."));
}

} // namespace kvx::mainwindow
