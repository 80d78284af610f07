#pragma once
// The protocol files of the long checks (electronic document, saving a record, signing,
// ZIP packages, printing, PDF): a two-line heading and one numbered line per finding, in
// windows-1251 with CR LF, under the program folder. A caller starts a protocol once and
// then writes one finding per call; no file stays open between calls.

#include <QString>

#include <functional>

namespace kvx::frame {

enum class ProtocolKind : int {
    Derived = 0,   // ask WriteProtocol to choose the kind from its flags
    Signature = 1, // "Архив/Протокол электронной подписи.txt"
    XmlExport = 2, // "xmlKVX/Протокол ошибок.txt"
    Saving = 3,    // "Протокол ошибок.txt"
    Zip = 4,       // "Архив/Протокол формирования ZIP<n>.txt"
    Printing = 5,  // the same file as XmlExport
    Pdf = 6,       // "Экспорт/Протокол PDF.txt"
};

// Line forms of a finding.
inline constexpr int ProtocolRequiredField = 0; // ". Не заполнено обязательное поле <message>."
inline constexpr int ProtocolTableIncorrect = 1; // ". Некорректно заполнена таблица <message>." (any other value too)
inline constexpr int ProtocolFreeMessage = 2; // ". <message>."

// Severities of a finding: 0 an error, 1 or -1 a warning, any other value another finding.
inline constexpr int ProtocolError = 0;
inline constexpr int ProtocolWarning = 1;

// The counts of one protocol since its last start.
struct ErrorWarningCounters {
    int errors = 0;
    int warnings = 0;
    int others = 0;
    // Set when the heading or a finding could not be written since the start, so the
    // caller does not point the user at a protocol that misses lines.
    bool writeFailed = false;
};

// Each protocol kind keeps its own counters, so a check that starts another protocol
// while it runs (a nested record saved during a save) leaves the outer counts whole.
// Kinds outside 1 to 6 give zero counts.
ErrorWarningCounters ProtocolCounters(ProtocolKind kind);

// The caption of the section whose values are being checked; findings quote it.
inline QString CurrentSectionCaption;

// The kind the flags choose, first rule that applies: signature, XML export without
// printing, printing, saving, otherwise the ZIP protocol.
ProtocolKind DeriveProtocolKind(bool xmlExport, bool printing, bool saving, bool signature);

// The second line of every protocol's heading: "(сформировано программой "<title>", версия
// <major.minor.revision>)".
QString ProtocolProgramLine();

// The kind's file; the ZIP protocol's name carries zipNumber unless it is -1. Empty for a
// kind outside 1 to 6.
QString ProtocolFilePath(ProtocolKind kind, int zipNumber = -1);

// "Открыть протокол?" answered yes: the desktop's program for the file, else the program's own
// text window (set by the XML tools), else a message naming the file.
void OpenProtocolFile(const QString& path);
std::function<bool(const QString& path)>& protocolTextWindow();

// With `start`: resets the kind's counters, creates its folder when missing and replaces
// its file by the heading (the record name of a saving protocol or the archive name of a
// ZIP protocol goes into the heading's first line; in the XML-export protocol a name stands
// for the technical plan: "акта обследования"). Without: counts the finding and
// appends its line; a file that was never started is not created. A Derived kind is
// replaced by the kind the flags choose. Returns whether the heading or the line was
// written; a failure is also kept in the kind's counters.
bool WriteProtocol(bool start, const QString& message, int lineForm, int severity, bool xmlExport, const QString& name,
                   bool printing, bool saving, bool signature, int zipNumber, ProtocolKind& kind);

} // namespace kvx::frame
