/*
 * Turns each finding into a numbered line and appends it to the protocol file of its kind.
 * WriteProtocol settles the kind first; a start call then zeroes that kind's counters and replaces
 * the file with a heading, while a finding call raises one counter and appends a line built from
 * it. The counters live in one process-wide array, so a run that skips its start call goes on
 * numbering where the previous run stopped. OpenProtocolFile tries one viewer after another and
 * falls back to a message.
 */
#include "frame/protocol.h"

#include "frame/names.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QStringList>
#include <array>

namespace kvx::frame {
namespace {

using platform::Files;

// Indexed directly by the number of the kind. Slot 0 belongs to Derived, which WriteProtocol
// replaces before it touches the array.
std::array<ErrorWarningCounters, 7>& counters()
{
    static std::array<ErrorWarningCounters, 7> c;
    return c;
}

// Guards the array index: 0 (Derived) and numbers cast from outside the enumeration are refused.
bool validKind(ProtocolKind kind)
{
    const int k = static_cast<int>(kind);
    return k >= 1 && k <= 6;
}

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

// Only the XML-export, saving and ZIP headings use the name. For XML export it is a phrase that
// replaces the default one, so it stands without quotes.
QString headingLine(ProtocolKind kind, const QString& name)
{
    switch (kind) {
    case ProtocolKind::Signature: return QStringLiteral("Протокол электронной подписи ");
    case ProtocolKind::XmlExport:
        return QStringLiteral("Ошибки и предупреждения при XML-выгрузке ")
               + (name.isEmpty() ? QStringLiteral("технического плана помещения") : name) + u':';
    case ProtocolKind::Saving: return QStringLiteral("Ошибки и предупреждения при сохранении сведений ") + quoted(name);
    case ProtocolKind::Zip: return QStringLiteral("Протокол формирования ZIP-архива ") + quoted(name);
    case ProtocolKind::Printing:
        return QStringLiteral("Ошибки и предупреждения при печати технического плана помещения:");
    case ProtocolKind::Pdf: return QStringLiteral("Протокол преобразования печатных документов в формат pdf");
    case ProtocolKind::Derived: break;
    }
    return QString();
}

// The signature and PDF protocols number their free messages across all severities.
bool numbersAcrossSeverities(ProtocolKind kind)
{
    return kind == ProtocolKind::Signature || kind == ProtocolKind::Pdf;
}

// Any line break of a message is written as CR LF, the protocol's line end.
QString withCrLf(QString text)
{
    // CR LF must shrink to LF before lone CRs are converted; otherwise "a\r\nb" would turn into
    // two LFs and come out with an extra blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The counters must already include this finding, because its number is read from them as they
// stand. With 1 error and 2 warnings counted, a free message of the signature protocol begins "3.
// "; in the saving protocol the second error begins "Ошибка: 2. ".
QString findingLine(ProtocolKind kind, const QString& message, int lineForm, int severity,
                    const ErrorWarningCounters& c)
{
    const QString text = withCrLf(message);
    if (lineForm == ProtocolFreeMessage && numbersAcrossSeverities(kind)) {
        QString m = text;
        // One pass is not enough: three breaks in a row become two, and only the next pass makes
        // them one. Afterwards the message holds no blank line.
        while (m.contains(QLatin1String("\r\n\r\n")))
            m.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
        return QString::number(c.errors + c.warnings + c.others) + QStringLiteral(". ") + m;
    }
    const QString label = severity == ProtocolError ? QStringLiteral("Ошибка: ") + QString::number(c.errors)
                                                    : QStringLiteral("Предупреждение: ") + QString::number(c.warnings);
    if (lineForm == ProtocolRequiredField)
        return label + QStringLiteral(". Не заполнено обязательное поле ") + text + u'.';
    if (lineForm == ProtocolFreeMessage)
        return label + QStringLiteral(". ") + text + u'.';
    return label + QStringLiteral(". Некорректно заполнена таблица ") + text + u'.';
}

bool appendLine(const QString& path, const QString& line)
{
    // Only a started protocol takes findings: an absent file is not created.
    return Files().appendBytes(path, platform::TextCodec::encode(line + QStringLiteral("\r\n")));
}

} // namespace

// Returns a copy, so findings written later do not change what the caller holds.
ErrorWarningCounters ProtocolCounters(ProtocolKind kind)
{
    return validKind(kind) ? counters()[size_t(kind)] : ErrorWarningCounters{};
}

QString ProtocolProgramLine()
{
    return QStringLiteral("(сформировано программой ") + quoted(ApplicationTitle) + QStringLiteral(", версия ")
           + versionText() + u')';
}

ProtocolKind DeriveProtocolKind(bool xmlExport, bool printing, bool saving, bool signature)
{
    if (signature)
        return ProtocolKind::Signature;
    // With both xmlExport and printing set this test fails and the next one gives Printing.
    if (xmlExport && !printing)
        return ProtocolKind::XmlExport;
    if (printing)
        return ProtocolKind::Printing;
    if (saving)
        return ProtocolKind::Saving;
    return ProtocolKind::Zip;
}

QString ProtocolFilePath(ProtocolKind kind, int zipNumber)
{
    const QString program = platform::ProgramFolder::path();
    const QString archive = Files::join(program, QStringLiteral("Архив"));
    switch (kind) {
    case ProtocolKind::Signature: return Files::join(archive, QStringLiteral("Протокол электронной подписи.txt"));
    // Both kinds write to one file, so starting either replaces the text of the other, while their
    // counters stay separate.
    case ProtocolKind::XmlExport:
    case ProtocolKind::Printing:
        return Files::join(Files::join(program, QStringLiteral("xml") + ProductShortCode),
                           QStringLiteral("Протокол ошибок.txt"));
    case ProtocolKind::Saving: return Files::join(program, QStringLiteral("Протокол ошибок.txt"));
    // Number 3 gives a name ending in "ZIP3.txt", -1 one ending in "ZIP.txt"; 0 is written like
    // any other number.
    case ProtocolKind::Zip:
        return Files::join(archive, QStringLiteral("Протокол формирования ZIP")
                                        + (zipNumber == -1 ? QString() : QString::number(zipNumber))
                                        + QStringLiteral(".txt"));
    case ProtocolKind::Pdf:
        return Files::join(Files::join(program, QStringLiteral("Экспорт")), QStringLiteral("Протокол PDF.txt"));
    case ProtocolKind::Derived: break;
    }
    return QString();
}

// `kind` is read and written: a Derived value is replaced on the first call, and a caller that
// passes the same variable again stays on that protocol whatever the flags say. The path is worked
// out anew on each call, so a ZIP run must pass the same zipNumber throughout. A start call
// ignores message, lineForm and severity; a finding call ignores name.
bool WriteProtocol(bool start, const QString& message, int lineForm, int severity, bool xmlExport, const QString& name,
                   bool printing, bool saving, bool signature, int zipNumber, ProtocolKind& kind)
{
    if (kind == ProtocolKind::Derived)
        kind = DeriveProtocolKind(xmlExport, printing, saving, signature);
    if (!validKind(kind))
        return false;
    ErrorWarningCounters& c = counters()[size_t(kind)];
    const QString path = ProtocolFilePath(kind, zipNumber);

    if (start) {
        // Reset before anything is written, so even a start that fails leaves no counts of the
        // earlier run.
        c = {};
        QStringList heading{headingLine(kind, name), ProtocolProgramLine()};
        if (kind != ProtocolKind::XmlExport && kind != ProtocolKind::Printing)
            heading.append(QString());
        const Files files;
        // The findings may quote the project's values; appending keeps the file's access.
        const bool ok = files.createFolder(Files::parentFolder(path))
                        && files.writeTextLines(path, heading, {}, nullptr, platform::FileAccess::OwnerOnly);
        c.writeFailed = !ok;
        return ok;
    }

    // Counting comes before the line is built, so the first error carries number 1. The count
    // stays raised when the append fails, and the next finding takes the following number.
    if (severity == ProtocolError)
        ++c.errors;
    else if (severity == 1 || severity == -1)
        ++c.warnings;
    else
        ++c.others;
    const bool ok = appendLine(path, findingLine(kind, message, lineForm, severity, c));
    // Once set, the flag survives later successful lines; the next start sets it afresh.
    c.writeFailed = c.writeFailed || !ok;
    return ok;
}

// Hands out the slot itself, so a caller installs the window by assigning to the result. It is
// empty until then, which is why OpenProtocolFile tests it before the call.
std::function<bool(const QString& path)>& protocolTextWindow()
{
    static std::function<bool(const QString& path)> window;
    return window;
}

void OpenProtocolFile(const QString& path)
{
    if (platform::Desktop::openDocument(path))
        return;
    if (protocolTextWindow() && protocolTextWindow()(path))
        return;
    platform::prompts().information(QStringLiteral("Протокол не открыт: не найдена программа для просмотра текстовых "
                                                   "файлов. Протокол записан в файл\n")
                                    + path);
}

} // namespace kvx::frame
