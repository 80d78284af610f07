/*
 * Turns the collected entries of a migration into the Russian text of the protocol and stores it.
 * place() says where a value stood, oneLine() keeps a value within its line, and notCarried()
 * gives an unplaced record the shape of an entry, so that unplacedValueText() and the protocol
 * word the place alike. Entries are kept as data and become text lines in lines(), which write()
 * calls, so the file shows what had been added by then.
 */
#include "project/migration_protocol.h"

#include "frame/names.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace kvx::project {

namespace {

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

// One protocol line per entry: line breaks of a value shown as the stored marker.
QString oneLine(QString s)
{
    // The pair goes first; replaced after the single characters, one CR LF would show as two
    // markers.
    s.replace(QLatin1String("\r\n"), QLatin1String("<ENTER>"));
    s.replace(u'\n', QLatin1String("<ENTER>"));
    return s.replace(u'\r', QLatin1String("<ENTER>"));
}

QString place(const MigrationEntry& e)
{
    QString s =
        QStringLiteral("раздел ") + quoted(e.sectionKey) + QStringLiteral(", экземпляр ") + QString::number(e.copy);
    // Data rows count from 1, so 0 marks a plain field. A caption goes in quotes with the
    // identifier in brackets after it; without a caption the identifier stands alone.
    if (e.gridRow > 0) {
        s += QStringLiteral(", таблица ") + e.fieldId + QStringLiteral(", строка ") + QString::number(e.gridRow)
             + QStringLiteral(", графа ")
             + (e.caption.isEmpty() ? e.columnId : quoted(e.caption) + QStringLiteral(" (") + e.columnId + u')');
    } else {
        s += QStringLiteral(", поле ")
             + (e.caption.isEmpty() ? e.fieldId : quoted(e.caption) + QStringLiteral(" (") + e.fieldId + u')');
    }
    return s;
}

QString whyText(UnplacedValue::Why why)
{
    // There is no default branch, so a compiler can warn when a new reason is added without its
    // text.
    switch (why) {
    case UnplacedValue::Why::NoField: return QStringLiteral("нет такого поля");
    case UnplacedValue::Why::NoCopy: return QStringLiteral("нет такого экземпляра раздела");
    case UnplacedValue::Why::NoColumn: return QStringLiteral("нет такой графы");
    }
    return {};
}

MigrationEntry notCarried(const UnplacedValue& value)
{
    // The entry has no member for `why`; each caller puts it into words itself.
    MigrationEntry e;
    e.kind = MigrationEntry::Kind::NotCarried;
    e.sectionKey = value.sectionKey;
    e.copy = value.copy;
    e.fieldId = value.fieldId;
    e.gridRow = value.gridRow;
    e.columnId = value.columnId;
    e.before = value.value;
    return e;
}

} // namespace

QString unplacedValueText(const UnplacedValue& value)
{
    return place(notCarried(value)) + QStringLiteral(", значение ") + quoted(oneLine(value.value))
           + QStringLiteral(" (") + whyText(value.why) + u')';
}

void MigrationProtocol::addUnplaced(const UnplacedValue& value, const QString& reason)
{
    MigrationEntry e = notCarried(value);
    // The target's label goes in front of the cause: target 2 with NoField gives the reason: в
    // версии "Версия 02" нет такого поля.
    e.reason = reason.isEmpty()
                   ? QStringLiteral("в версии ") + quoted(schemaVersionLabel(target_)) + u' ' + whyText(value.why)
                   : reason;
    entries_.append(e);
}

QStringList MigrationProtocol::lines() const
{
    QStringList out{
        QStringLiteral("Изменение сведений проекта при переходе с версии ") + quoted(schemaVersionLabel(source_))
            + QStringLiteral(" на версию ") + quoted(schemaVersionLabel(target_)) + u':',
        QStringLiteral("(сформировано программой ") + quoted(frame::ApplicationTitle) + QStringLiteral(", версия ")
            + frame::versionText() + u')',
        QString(),
    };
    if (entries_.isEmpty()) {
        out << QStringLiteral("Значения полей не изменены, все сведения перенесены.");
        return out;
    }
    int n = 0;
    for (const MigrationEntry& e : entries_) {
        QString line = QString::number(++n) + QStringLiteral(". ");
        if (e.kind == MigrationEntry::Kind::Converted) {
            // place() begins in lower case because elsewhere it follows other words; here it opens
            // the sentence. It starts with fixed text, so there is a first character to raise.
            QString where = place(e);
            where[0] = where[0].toUpper();
            line += where + QStringLiteral(": было ") + quoted(oneLine(e.before)) + QStringLiteral(", стало ")
                    + quoted(oneLine(e.after)) + u'.';
        } else {
            line += e.kind == MigrationEntry::Kind::NotCarried ? QStringLiteral("Не перенесено: ")
                                                               : QStringLiteral("Оставлено без изменения: ");
            line += place(e) + QStringLiteral(", значение ") + quoted(oneLine(e.before));
            if (!e.reason.isEmpty())
                line += QStringLiteral(" (") + e.reason + u')';
            line += u'.';
        }
        out << line;
    }
    return out;
}

bool MigrationProtocol::write(const QString& path) const
{
    // The folder comes first, and a failure there ends the call with false before the file is
    // touched.
    const platform::Files files;
    // The protocol quotes the project's values.
    return files.createFolder(platform::Files::parentFolder(path))
           && files.writeTextLines(path, lines(), {}, nullptr, platform::FileAccess::OwnerOnly);
}

QString schemaVersionLabel(int version)
{
    if (version == 2017)
        return QStringLiteral("Версия 2017");
    if (version == 20173)
        return QStringLiteral("Версия 2017 (>1 кад. округа)");
    // Padded to two digits: 2 gives "Версия 02", while 63 gives "Версия 63".
    return QStringLiteral("Версия ") + QString::number(version).rightJustified(2, u'0');
}

QString migrationProtocolPath()
{
    return platform::Files::join(platform::ProgramFolder::path(), QStringLiteral("Протокол изменения версии.txt"));
}

} // namespace kvx::project
