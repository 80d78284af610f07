/*
 * Checks where the address classifier is looked for and when it has to be converted into the
 * program's own store. The tests work on real files in the program folder and the user's data
 * folder, so what exists at each moment decides the outcome. Each test is therefore a sequence in
 * which one step builds on the files left by the one before.
 */
#include "address/classifier_location.h"
#include "address/kladr_convert.h"
#include "address/kladr_synthetic.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvx::address;
using kvx::platform::Files;

namespace {

// Creates missing parent folders and overwrites an existing file. The file is closed when the
// function returns, so its bytes are on disk for the next call. A failed ASSERT leaves only this
// helper and the calling test goes on.
void makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(Files::parentFolder(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ClassifierLocation : public testing::Test {
protected:
    void SetUp() override { setClassifierConverterProgram(QStringLiteral(KVX_PROGRAM_FILE)); }
    void TearDown() override
    {
        for (const QString& p : made)
            QDir(p).removeRecursively() || QFile::remove(p);
    }
    // Notes a path for TearDown and returns it unchanged, so that a call can wrap the expression
    // that builds the path.
    QString made_(const QString& path)
    {
        made << path;
        return path;
    }
    QStringList made;
};

} // namespace

TEST_F(ClassifierLocation, PlacesInTheirOrder)
{
    const QStringList places = ClassifierPathCandidates(S("C:\\Классификатор\\kladr.mdb"));
    // The checks below index the second place and the last but one, so a shorter list must end the
    // test here.
    ASSERT_GE(places.size(), 3);
    EXPECT_EQ(places.front(), S("C:/Классификатор/kladr.mdb"));
    EXPECT_EQ(places.back(), kvx::platform::ProgramFolder::filePath(QStringLiteral("kladr")));
    const QString data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).value(0);
    EXPECT_EQ(places[1], data + S("/Сорвин ФИАС/kladr.mdb"));
    EXPECT_TRUE(places[places.size() - 2].endsWith(S("/Сорвин ФИАС/kladr.mdb")));
    // A blank field contributes no place, which makes the list exactly one shorter.
    EXPECT_EQ(ClassifierPathCandidates(S("  ")).size(), places.size() - 1);

    // Nothing anywhere: the program folder's store, taken without a test.
    EXPECT_EQ(LocateClassifier(QString()), ProgramClassifierStore());
    // The files appear from the lowest rank to the highest. The copy in the program folder is
    // found first, then the one in the data folder takes over, and at last the path in the field
    // beats both. Creating them in another order would hide the lower ranks.
    const QString own = made_(kvx::platform::ProgramFolder::filePath(QStringLiteral("kladr.mdb")));
    makeFile(own);
    EXPECT_EQ(LocateClassifier(S("/nowhere/kladr.mdb")), own);
    const QString shared = made_(data + S("/Сорвин ФИАС"));
    makeFile(shared + S("/kladr.mdb"));
    EXPECT_EQ(LocateClassifier(QString()), shared + S("/kladr.mdb"));
    // The field's path first, a release folder as well as a file.
    const QString release = kvx::test::freshFolder(QStringLiteral("release"));
    EXPECT_EQ(LocateClassifier(release), release);
}

// A store is opened as it is; a source goes through the program's store, made anew only when
// the source changed since.
TEST_F(ClassifierLocation, StoreOrConversion)
{
    const QString release = kvx::test::freshFolder(QStringLiteral("release"));
    MemoryKladrSource fixture = smallKladrFixture();
    QString error;
    ASSERT_TRUE(writeKladrDbfRelease(fixture, release, false, &error)) << error.toStdString();
    const QString store = made_(ProgramClassifierStore());
    // A store left by an earlier run could pass for up to date, and the first choice would then
    // ask for no conversion.
    QFile::remove(store);

    ClassifierStoreChoice choice = ChooseClassifierStore(release);
    EXPECT_EQ(choice.store, store);
    EXPECT_EQ(choice.source, release);
    EXPECT_TRUE(choice.needsConversion);

    ASSERT_TRUE(RunClassifierConverter(release, store, &error)) << error.toStdString();
    EXPECT_TRUE(IsAddressStore(store));
    choice = ChooseClassifierStore(release);
    EXPECT_FALSE(choice.needsConversion);
    // Given the store itself, the choice names no source, since there is nothing to convert from.
    const ClassifierStoreChoice direct = ChooseClassifierStore(store);
    EXPECT_EQ(direct.store, store);
    EXPECT_TRUE(direct.source.isEmpty());
    EXPECT_FALSE(direct.needsConversion);

    // The release changed: converted again.
    QFile socr(release + QStringLiteral("/SOCRBASE.DBF"));
    // Appending a byte changes the file's size as well as its time. The file is closed before the
    // next question so that the change has reached the disk.
    ASSERT_TRUE(socr.open(QIODevice::Append));
    socr.write("\x1a");
    socr.close();
    EXPECT_TRUE(ChooseClassifierStore(release).needsConversion);

    // A source the converter cannot read leaves the store and says why.
    const QString broken = kvx::test::freshFolder(QStringLiteral("broken")) + QStringLiteral("/kladr.mdb");
    makeFile(broken, "not a database");
    EXPECT_FALSE(IsAddressStore(broken));
    // The target is the good store converted above, so the last check shows that a failed run has
    // not damaged it.
    EXPECT_FALSE(RunClassifierConverter(broken, store, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(IsAddressStore(store));
}
