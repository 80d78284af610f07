#include "mainwindow/project_link.h"

#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"

namespace kvx::mainwindow::project {
namespace {

struct State {
    QString textFile;
    QString openFolder;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

// ---- Call site of the project file --------------------------------------------------------
// The project-file operations are not in the program yet: each of them reports itself as not
// available and changes nothing. When they land, these functions call them instead.

bool available() { return false; }

QString& TextFile() { return state().textFile; }
QString& openFolder() { return state().openFolder; }

void connectWindow(Form1& /*window*/) {}

bool createNew()
{
    reportNotAvailable(QStringLiteral("Создать"));
    return false;
}

void showOpenDialog() { reportNotAvailable(QStringLiteral("Открыть...")); }

bool open(const QString& /*path*/)
{
    reportNotAvailable(QStringLiteral("Открыть..."));
    return false;
}

bool openStarterPlan(int /*schemaVersionCode*/) { return false; }

bool saveCurrent()
{
    reportNotAvailable(QStringLiteral("Сохранить"));
    return false;
}

bool saveAs()
{
    reportNotAvailable(QStringLiteral("Сохранить как..."));
    return false;
}

} // namespace kvx::mainwindow::project
