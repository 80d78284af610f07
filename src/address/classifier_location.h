#pragma once
// Where the address dialog finds the address classifier and how it comes to a store it can
// open. The places are tried in order: the path in the project's field "ПутьККладр", then
// "Сорвин ФИАС/kladr.mdb" in each of the system's data folders and in the documents folder,
// then "kladr" in the program folder. What is found may be a store, a kladr.mdb or the DBF
// release; a source is converted once into the program folder's store, which is used for as
// long as the source stays as it was converted.

#include <QString>
#include <QStringList>

namespace kvx::address {

// The places in the order they are tried; the field's path only when it is not blank.
QStringList ClassifierPathCandidates(const QString& fieldPath);

// The first place where a file (or a release folder) exists. When there is none, the
// program folder's "kladr", "kladr.mdb" or, last, its store, taken without a test.
QString LocateClassifier(const QString& fieldPath);

// The store the program converts sources into.
QString ProgramClassifierStore();

// Whether the file is a store (an SQLite database) rather than a source.
bool IsAddressStore(const QString& path);

// The store to open for what was located: a store as it is; for a source the program's store,
// to be made anew unless it was made from the source as it now stands.
struct ClassifierStoreChoice {
    QString store;
    QString source; // empty when the located file is a store
    bool needsConversion = false;
};
ClassifierStoreChoice ChooseClassifierStore(const QString& located);

// Runs the program's converter mode on the source and waits for it (the windows repaint
// meanwhile, the user's input waits). False, with the converter's complaint, unless it made
// a complete store.
bool RunClassifierConverter(const QString& source, const QString& target, QString* error);

// The program whose "--convert-kladr" mode converts: this program unless set (tests).
void setClassifierConverterProgram(const QString& program);
QString classifierConverterProgram();

} // namespace kvx::address
