#pragma once
// With KVX_SCREENSHOT naming a folder (under a real display, e.g. xvfb-run), a dialog test
// leaves a picture of the screen with its window there, as the user sees it.

#include <QProcess>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kvx::test {

inline void screenshot(QWidget& window, const char* name)
{
    const QString folder = qEnvironmentVariable("KVX_SCREENSHOT");
    if (folder.isEmpty())
        return;
    window.show();
    window.move(40, 40);
    window.raise();
    window.activateWindow();
    QTest::qWait(400);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 folder + u'/' + QString::fromUtf8(name) + QStringLiteral(".png")});
}

} // namespace kvx::test
