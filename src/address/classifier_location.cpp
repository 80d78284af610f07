/*
 * Finds the address classifier, decides which SQLite store to open for it and runs the conversion
 * that fills that store. LocateClassifier picks the first existing place, ChooseClassifierStore
 * takes that path and tells whether the program's own store is out of date, and
 * RunClassifierConverter then starts a separate process for the work. The converter program is the
 * one piece of shared state; while it is unset, the running application serves as its own
 * converter.
 */
#include "address/classifier_location.h"

#include "address/kladr_convert.h"
#include "platform/address_database.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kvx::address {

using platform::Files;

namespace {

const QString SiblingProductFile = QStringLiteral("Сорвин ФИАС/kladr.mdb");

QString& converterProgram()
{
    static QString program;
    return program;
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

QStringList ClassifierPathCandidates(const QString& fieldPath)
{
    QStringList places;
    const QString field = Files::fromStoredPath(fieldPath.trimmed());
    if (!field.isEmpty())
        places << field;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        places << Files::join(folder, SiblingProductFile);
    const QString documents = platform::Desktop::specialFolder(5);
    if (!documents.isEmpty())
        places << Files::join(documents, SiblingProductFile);
    // Added unconditionally and last: LocateClassifier depends on the list not being empty and on
    // its final entry being the program's own path.
    places << platform::ProgramFolder::filePath(QStringLiteral("kladr"));
    return places;
}

QString LocateClassifier(const QString& fieldPath)
{
    const QStringList places = ClassifierPathCandidates(fieldPath);
    // Stops short of the last entry, which is tried below both as it is and with ".mdb" added.
    for (qsizetype i = 0; i + 1 < places.size(); ++i)
        if (exists(places[i]))
            return places[i];
    const QString own = places.back();
    for (const QString& p : {own, own + QStringLiteral(".mdb")})
        if (exists(p))
            return p;
    // Returned without a check that it exists, so callers must expect a path to a missing file.
    return ProgramClassifierStore();
}

QString ProgramClassifierStore()
{
    return platform::ProgramFolder::filePath(QStringLiteral("kladr.sqlite"));
}

bool IsAddressStore(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The 16 bytes include the zero that ends the SQLite header text. A shorter file yields fewer
    // bytes and does not match.
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

ClassifierStoreChoice ChooseClassifierStore(const QString& located)
{
    if (!exists(located) || IsAddressStore(located))
        return {located, {}, false};
    // Conversion is assumed necessary; only a store that opens and carries the stamp of this very
    // source clears the flag.
    ClassifierStoreChoice choice{ProgramClassifierStore(), located, true};
    platform::AddressDatabase store;
    if (store.open(choice.store).status == platform::AddressDatabase::OpenStatus::Opened) {
        const auto made = store.source();
        choice.needsConversion = !made || *made != kladrSourceStamp(located);
    }
    return choice;
}

bool RunClassifierConverter(const QString& source, const QString& target, QString* error)
{
    QProcess p;
    p.setProgram(classifierConverterProgram());
    p.setArguments({QStringLiteral("--convert-kladr"), source, target});
    p.setStandardInputFile(QProcess::nullDevice());
    // Standard error is left connected, since its text becomes the message on failure.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    p.waitForStarted(-1);
    const platform::ProcessOutcome outcome = platform::Processes::ProcessWait(p, false);
    if (outcome.succeeded() && outcome.exitCode == 0)
        return true;
    if (error) {
        *error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        // With no message from the converter, the process error is used, and failing that the exit
        // code.
        if (error->isEmpty())
            *error =
                outcome.error.isEmpty() ? QStringLiteral("код завершения %1").arg(outcome.exitCode) : outcome.error;
    }
    return false;
}

void setClassifierConverterProgram(const QString& program)
{
    converterProgram() = program;
}

QString classifierConverterProgram()
{
    return converterProgram().isEmpty() ? QCoreApplication::applicationFilePath() : converterProgram();
}

} // namespace kvx::address
