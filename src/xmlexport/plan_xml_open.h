#pragma once
// `OpenTechnicalPlanXml`: a technical plan opened from its XML document as a new project. The
// document is read whole and recognised first, so that a file of another kind changes
// nothing; the new project of the document's version is built on definitions of its own and
// replaces the open one only when it is complete (the open command has asked about the open
// project's changes before). The project is marked modified and has no file yet: saving asks
// where, offering a name made of the object's cadastral number, else of the document's file
// name. What the document holds that finds no place in the project is listed in the protocol
// "Протокол открытия XML.txt" beside the document, and the closing message gives the count.

#include "document/document.h"

#include <QString>

namespace kvx::xmlexport {

// Documents larger than this are refused before they are parsed.
inline constexpr qint64 MaxPlanDocumentBytes = 64LL * 1024 * 1024;
inline const QString OpenProtocolFileName = QStringLiteral("Протокол открытия XML.txt");

struct PlanOpenOutcome {
    bool opened = false;
    QString refusal;      // the message shown when it did not open
    int notCarried = 0;   // lines of the protocol
    QString protocolPath; // the protocol written, when there was anything to list
    QString projectName;  // the name the save dialog offers
};

// Opens the document at `path` into the program's document `doc` (its definitions become the
// document's version), through the platform's prompts.
PlanOpenOutcome OpenTechnicalPlanXml(document::Document& doc, const QString& path);
// The same over the file's bytes, once they are read: `path` names the document (its folder
// holds the files it names and gets the protocol).
PlanOpenOutcome OpenTechnicalPlanXml(document::Document& doc, const QByteArray& bytes, const QString& path);
// On the program's open project: the open command's hook for a chosen ".xml" file.
void OpenTechnicalPlanXml(const QString& path);

} // namespace kvx::xmlexport
