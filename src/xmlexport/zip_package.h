#pragma once
// The ZIP package of an electronic document: the document at the root, the files of its
// table ("XMLДопФайлы" of the plan, "XMLДопФайлыАкт" of the act) under the package folder
// by their file names, as the document names them, and, when asked for, each file's
// signature "<name>.sig" beside it. With the package setting on, the plan's package goes into
// an outer one with the statement's document and the files attached to the statement.
//
// The package is what the document says it is: a relative path the document names with no
// entry, two files that would share one entry, and a listed file or folder that is not there
// are errors, and with an error no archive is written (an earlier one stays). Findings go to
// the ZIP protocol. Nothing but the listed files, their signatures and the documents is read.

#include "document/document.h"
#include "xmlexport/export_context.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::xmlexport {

// The setting frame::PackageWithStatementKey: the plan's package travels inside an outer
// package with the statement (a number other than 0, or the word True).
bool packageWithStatement();

// The column-2 text of a row of "XMLДопФайлы" that goes with the statement.
inline const QString StatementFileKind = QStringLiteral("заявлению");

struct PackageOutcome {
    bool written = false;
    bool noDocument = false; // the document to pack is not named or not there
    bool declined = false;   // the user kept the earlier archive of a signed document
    QString path;            // the archive written, or that was to be
    QString failure;         // why it could not be written
    int errors = 0;
    int warnings = 0;
    bool protocolWhole = true; // every finding reached the protocol
    QString unrecorded;        // why the archive written is not in the exchange register
};

// What follows an archive written: the exchange register lists it (the exchange library
// fills it). `previous` is the archive the kind's previous packing wrote, or empty; the
// result is why the archive was not listed, empty when it was.
struct PackageHooks {
    std::function<QString(const QString& archive, const QString& previous)> packageWritten;
};
PackageHooks& packageHooks();

// The archive's path: for the plan "XMLПутьКФайлуZIP" when set (unless the packing named it
// after another document: it holds at its root the document whose name it bears), else the
// folder of "XMLПапкаДляАрхива" (default "Архив") with the document's base name and ".zip";
// for the act the folder of "XMLПапкаДляАрхиваАкт" under the act document's name. A relative
// folder lies in the program folder.
QString packagePath(document::Document& project, ExportKind kind, int actCopy = 1);

// A path of a field or row on this machine: Windows separators read, a relative one in the
// program folder.
QString localPath(const QString& stored);

// The caption of a field without its marks ("! ", "* "), as the findings name a field.
QString fieldCaption(document::Document& project, const QString& id);

// The document the package of `kind` takes, as a path of this machine: the path of
// "XMLПутьКФайлу" (of the act, "АктФайлXML" of its copy), a relative one in the program folder.
QString packedDocumentPath(document::Document& project, ExportKind kind, int actCopy = 1);

// What the package of `kind` is made of, as the project names it (texts as stored, trimmed):
// its document ("XMLПутьКФайлу", of the act "АктФайлXML"), the statement's document
// ("XMLПутьКФайлуЗаявления"), and the paths of the table's rows ("|" joins several in a
// cell; "" and "-" are none), those that go with the statement apart.
struct PackageSources {
    QString documentField; // the document field's id
    QString document;
    QString statement;
    QStringList rows;
    QStringList statementRows;
};
PackageSources packageSources(document::Document& project, ExportKind kind, int actCopy = 1);

// A stored path as a path of this machine: Windows separators read, a relative one in the
// program folder.
QString packageFilePath(const QString& stored);

// The files a row's path names: the file itself, else the files of its folder (not of its
// subfolders), sorted; std::nullopt when there is neither.
std::optional<QStringList> packageRowFiles(const QString& path);

// Packs the document of `kind` (for the act, of its copy `actCopy`). The ZIP protocol is
// started anew. A signature that does not verify against its file stays out, told in the
// protocol. An archive whose document was signed is replaced by one whose document is not only
// after the user's yes (default no). The plan's archive path goes into "XMLПутьКФайлуZIP".
// An archive written is handed to packageHooks(); the packing never fails for it.
PackageOutcome PackElectronicDocument(document::Document& project, ExportKind kind, int actCopy = 1);

// `АрхивироватьXML` and `АрхивироватьXMLАкт`: the packing with its dialogue through the
// platform's prompts. Without the document the user is offered to write it first.
void АрхивироватьXML(document::Document& project, const QString& projectPath);
void АрхивироватьXMLАкт(document::Document& project, const QString& projectPath, int actCopy = 1);

} // namespace kvx::xmlexport
