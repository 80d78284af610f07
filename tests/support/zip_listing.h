#pragma once
// The unzip program as a reader of the archives the program writes, independent of libzip:
// the entry names its listing shows and whether its test of every entry passes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

namespace kvx::test {

inline QString runUnzip(const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("unzip"), arguments);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The names `unzip -l` lists, in its order; empty when it cannot read the archive.
inline QStringList unzipNames(const QString& archive)
{
    int code = 0;
    const QString out = runUnzip({QStringLiteral("-l"), archive}, &code);
    QStringList names;
    if (code != 0)
        return names;
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+\\S+\\s+\\d\\d:\\d\\d\\s+(.+)$"));
    for (const QString& l : out.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// True when `unzip -t` finds every entry whole.
inline bool unzipTestPasses(const QString& archive)
{
    int code = -1;
    runUnzip({QStringLiteral("-tq"), archive}, &code);
    return code == 0;
}

} // namespace kvx::test
