#pragma once
// Joining printed section documents into one: the bodies of OpenDocument texts appended to the
// first one's, each from a new page, their automatic styles, list ids and pictures renamed so
// that nothing of one part takes another's, and the named styles the first one lacks carried
// over. The commands "wStick" and "wStickOO" (ВОдинДокументWord, ВОдинДокументWriter) let the
// user pick the documents in the join dialog and write "<project name>.doc" or ".odt" beside
// them; a Word join converts the ".doc" files to OpenDocument and the result back, each way in
// one LibreOffice run.
//
//     const JoinedDocument joined = joinOdfDocuments({first, second});
//     if (joined.bytes) write(*joined.bytes); else tell(paths[joined.failedIndex]);

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvx::printing {

struct JoinedDocument {
    std::optional<QByteArray> bytes; // the joined document
    int failedIndex = -1;            // the first document that is no OpenDocument text
    bool tooLarge = false;           // joined, but more than the program's own reader reads back
};

JoinedDocument joinOdfDocuments(const QList<QByteArray>& documents);

// The documents' files joined into `target` (".odt" as they are, ".doc" through LibreOffice);
// every failure told through the prompts, nothing written then. True when written.
bool joinDocumentFiles(const QStringList& paths, const QString& target, bool isOO);

// The joined document's path: `sfl` + ".odt" or ".doc" in `sdir` ("Документ" without a name).
QString joinedDocumentPath(const QString& sdir, const QString& sfl, bool isOO);

// The commands: the join dialog over the program's documents folder, then the join, the
// joined document opened.
void ВОдинДокументWord();
void ВОдинДокументWriter();

} // namespace kvx::printing
