#pragma once
// The installation's file of the tests' system configuration folder ($XDG_CONFIG_DIRS, set
// by the test environment), written and read again, as an installation would set it.

#include "frame/installation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace kvx::test {

inline void writeInstallation(const QByteArray& ini)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_DIRS") + QStringLiteral("/kvx");
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/installation.ini"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ini);
    f.close();
    frame::rereadInstallation();
}

} // namespace kvx::test
