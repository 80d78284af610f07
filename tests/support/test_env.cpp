/*
 * Points a test run's program and XDG folders into one temporary tree and answers prompts from a
 * script. The environment must be prepared before anything reads those variables, and the prompts
 * installed before the first test starts. Both the prompt accessor and the per-test listener go
 * through one shared pointer, which stays null until then.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Not owned here: installPrompts() hands the object itself to the platform layer.
platform::ScriptedPrompts* g_prompts = nullptr;

QTemporaryDir& root()
{
    // Created on first use, so every caller shares one folder; QTemporaryDir removes it when the
    // static is destroyed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kvx-test-XXXXXX"));
    return dir;
}

} // namespace

platform::ScriptedPrompts& prompts()
{
    return *g_prompts;
}

QString tempRoot()
{
    return root().path();
}

QString freshFolder(const QString& hint)
{
    // The random part keeps repeated hints apart: "smtp" gives "smtp-" and 12 hex digits.
    const QString p = root().path() + u'/' + hint + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(p);
    return p;
}

QString referenceDir()
{
    QString d = qEnvironmentVariable("KVX_REFERENCE_DIR");
    if (d.isEmpty())
        d = sourceDir() + QStringLiteral("/../shared/reference");
    return QDir::cleanPath(d);
}

std::string missingReference()
{
    const QString d = referenceDir();
    if (QFileInfo(d).isDir())
        return {};
    return "the published schemas are not in " + d.toStdString()
           + " (put them there, or set KVX_REFERENCE_DIR to their folder when configuring the build)";
}

bool underCi()
{
    // Case and outer spaces are ignored, so " True " counts; unset or "0" does not.
    const QString ci = qEnvironmentVariable("CI").trimmed().toLower();
    return ci == u"true" || ci == u"1";
}

QString sourceDir()
{
    QString d = qEnvironmentVariable("KVX_SOURCE_DIR");
    return d.isEmpty() ? QDir::currentPath() : d;
}

namespace detail {

void prepareEnvironment()
{
    // A platform already chosen by the caller wins, which lets a run use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString r = root().path();
    for (const char* sub : {"program", "config", "data", "xdgconfig", "xdgsystem", "cache"})
        QDir().mkpath(r + u'/' + QString::fromLatin1(sub));
    qputenv("KVX_PROGRAM_DIR", (r + QStringLiteral("/program")).toUtf8());
    qputenv("KVX_CONFIG_DIR", (r + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (r + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (r + QStringLiteral("/xdgconfig")).toUtf8());
    qputenv("XDG_CACHE_HOME", (r + QStringLiteral("/cache")).toUtf8());
    // The machine's own installation values stay out of the tests.
    qputenv("XDG_CONFIG_DIRS", (r + QStringLiteral("/xdgsystem")).toUtf8());
}

class PromptsListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_prompts->clear(); }
};

void installPrompts()
{
    auto p = std::make_unique<platform::ScriptedPrompts>();
    p->onUnexpected = [](const QString& what) { ADD_FAILURE() << "Unexpected prompt: " << what.toStdString(); };
    // Taken before the move, which leaves p null.
    g_prompts = p.get();
    platform::installPrompts(std::move(p));
    ::testing::UnitTest::GetInstance()->listeners().Append(new PromptsListener);
}

} // namespace detail
} // namespace kvx::test
