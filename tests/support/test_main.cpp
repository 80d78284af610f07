/*
 * Runs the GoogleTest tests under a single Qt application object, widget-capable or GUI-only by
 * build flag, with one platform warning kept out of the log.
 */
#include "support/test_env.h"

#include <gtest/gtest.h>

#ifdef KVX_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace kvx::test::detail {
void prepareEnvironment();
void installPrompts();
} // namespace kvx::test::detail

namespace {
// The offscreen platform warns about every window it cannot size; that says nothing here.
QtMessageHandler g_previous = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previous(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv)
{
    g_previous = qInstallMessageHandler(quietHandler);
    // Comes before the application object, whose constructor reads Qt's environment variables.
    kvx::test::detail::prepareEnvironment();
    // Qt removes the options it recognises from argc and argv, so GoogleTest parses only the rest.
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kvx::test::detail::installPrompts();
    return RUN_ALL_TESTS();
}
