#pragma once
// Exchange registers for tests, benchmarks and fuzz corpora: the register's XML text from a
// few records, and its file encrypted as the program keeps it (under the user's key of the
// run). The values are invented.

#include "exchange/stored_texts.h"
#include "platform/files.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kvx::test {

using RegisterAttributes = QList<QPair<QString, QString>>;

struct RegisterZip {
    RegisterAttributes attributes;      // "filezip", "status", "num", "textst", "new" ...
    QList<RegisterAttributes> receipts; // "sname", "sdate", "snum", "sfile", newest first
};

struct RegisterPlan {
    RegisterAttributes attributes; // "path", "date_change", "new"
    QStringList files;             // "file" children: archives formed, not sent
    QString sendId;                // with zips or `withSend`: a "send" child
    bool withSend = false;
    QList<RegisterZip> sent;
    QString planId; // with `queued` or `withPlan`: a "plan" child
    bool withPlan = false;
    QList<RegisterZip> queued;
};

inline QString registerEscaped(QString text)
{
    return text.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"))
        .replace(u'"', QLatin1String("&quot;"));
}

inline QString registerAttributes(const RegisterAttributes& attributes)
{
    QString out;
    for (const auto& [name, value] : attributes)
        out += u' ' + name + QStringLiteral("=\"") + registerEscaped(value) + u'"';
    return out;
}

// The register's text as the program's writer would keep it: a windows-1251 declaration,
// "root" with its attributes, one "kvxfiles" record per plan, then `tail` (more elements,
// such as "certificates", as written).
inline QString registerXml(const QList<RegisterPlan>& plans, const RegisterAttributes& root = {},
                           const QString& tail = {})
{
    QString out =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root") + registerAttributes(root) + u'>';
    auto zips = [&out](const QString& element, const QString& id, const QList<RegisterZip>& list) {
        out +=
            u'<' + element + (id.isEmpty() ? QString() : QStringLiteral(" id=\"") + registerEscaped(id) + u'"') + u'>';
        for (const RegisterZip& z : list) {
            out += QStringLiteral("<zip") + registerAttributes(z.attributes);
            if (z.receipts.isEmpty()) {
                out += QStringLiteral("/>");
                continue;
            }
            out += u'>';
            for (const RegisterAttributes& r : z.receipts)
                out += QStringLiteral("<receipt") + registerAttributes(r) + QStringLiteral("/>");
            out += QStringLiteral("</zip>");
        }
        out += QStringLiteral("</") + element + u'>';
    };
    for (const RegisterPlan& p : plans) {
        out += QStringLiteral("<kvxfiles") + registerAttributes(p.attributes) + u'>';
        for (const QString& f : p.files)
            out += QStringLiteral("<file>") + registerEscaped(f) + QStringLiteral("</file>");
        if (p.withSend || !p.sent.isEmpty())
            zips(QStringLiteral("send"), p.sendId, p.sent);
        if (p.withPlan || !p.queued.isEmpty())
            zips(QStringLiteral("plan"), p.planId, p.queued);
        out += QStringLiteral("</kvxfiles>");
    }
    return out + tail + QStringLiteral("</root>");
}

// The text encrypted into the register file at `path`.
inline bool writeRegisterFile(const QString& path, const QString& xml)
{
    const QByteArray bytes = exchange::EncryptRegisterText(xml);
    return !bytes.isEmpty() && platform::Files().writeBytesAtomically(path, bytes);
}

} // namespace kvx::test
