/*
 * Checks how file names are cut, completed and numbered, and how files are handed to the desktop.
 * The name tests are tables of input and expected output, mixing Windows and Linux paths because
 * both kinds must be understood on either system. The later tests work on real files in fresh
 * folders or in the program folder. They steer the code through environment variables, a handler
 * for file URLs and prepared prompt answers, and each of these has to be in place before the call
 * under test and be put back after it.
 */
#include "frame/file_paths.h"

#include "platform/desktop.h"
#include "platform/program_folder.h"
#include "support/test_env.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kvx::frame;
using kvx::platform::MessageIcon;

namespace {

struct Pair {
    const char* in;
    const char* out;
};

// The literals hold Cyrillic text as UTF-8, so they are decoded explicitly.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Opening for writing creates the file or empties an existing one. A failed ASSERT leaves only
// this helper, so the calling test goes on with its failure recorded.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Points the desktop's data folder elsewhere for one test.
struct DataHome {
    // The initializer runs before the constructor's body, so the old value is taken before the
    // variable is overwritten.
    QByteArray old = qgetenv("XDG_DATA_HOME");
    explicit DataHome(const QString& p) { qputenv("XDG_DATA_HOME", p.toUtf8()); }
    ~DataHome() { qputenv("XDG_DATA_HOME", old); }
};

} // namespace

TEST(FilePaths, NameWithoutExtension)
{
    // A dot at the very end starts no extension either, so "a.b." comes back whole and is not cut
    // to "a".
    const Pair cases[] = {
        {"C:\\Планы\\дом.kvx", "C:\\Планы\\дом"},
        {"/home/u/plan.txt.kvx", "/home/u/plan.txt"},
        // Only a dot in the last part starts an extension.
        {"C:\\a.b\\file", "C:\\a.b\\file"},
        {"/home/u/a.b/file", "/home/u/a.b/file"},
        {"file.", "file."},
        {"a.b.", "a.b."},
        {"file", "file"},
        {"", ""},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(GetFileNameWithoutExtension(q(c.in)), q(c.out)) << c.in;
}

TEST(FilePaths, NameFromPath)
{
    // The last separator of either kind counts: "D:\x/y z.doc" gives "y z.doc". A bare "file.txt"
    // has no separator and gives an empty name, not itself.
    const Pair cases[] = {
        {"C:\\dir\\a.txt", "a.txt"},
        {"/home/u/a.txt", "a.txt"},
        {"D:\\x/y z.doc", "y z.doc"},
        {"C:\\dir\\", ""},
        {"/home/u/", ""},
        {"file.txt", ""},
        {"", ""},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(GetFileNameFromPath(q(c.in)), q(c.out)) << c.in;
}

TEST(FilePaths, DisplayAndProjectNames)
{
    struct Case {
        const char* name;
        const char* shown;
        const char* saved;
    };
    // Letter case does not matter for .kvx: "дом.KVX" is shown as "дом" and saved unchanged.
    // Another extension is kept and added to, so "plan.txt" is saved as "plan.txt.kvx". An empty
    // name stays empty and does not become ".kvx".
    const Case cases[] = {
        {"D:\\Планы\\дом.kvx", "дом", "D:\\Планы\\дом.kvx"},
        {"/home/u/дом.KVX", "дом", "/home/u/дом.KVX"},
        {"D:\\x\\plan.txt", "plan.txt", "D:\\x\\plan.txt.kvx"},
        {"/home/u.d/plan", "plan", "/home/u.d/plan.kvx"},
        {"c:\\d\\План 1.KVX", "План 1", "c:\\d\\План 1.KVX"},
        {"План 2", "План 2", "План 2.kvx"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString name = q(c.name);
        EXPECT_EQ(DisplayFileName(name), q(c.shown)) << c.name;
        EXPECT_EQ(name, q(c.name));
        EXPECT_EQ(ProjectFileName(name), q(c.saved)) << c.name;
    }
}

TEST(FilePaths, CopyNumber)
{
    struct Case {
        const char* path;
        int number;
    };
    // The number stands in brackets at the end of the name, just before the extension, and spaces
    // inside or after the brackets are allowed. Brackets in a folder's name do not count: "C:\a
    // (3).b\План 1 (7).doc" gives 7. Zero means no number, which also covers empty brackets,
    // letters, a minus sign and a missing bracket.
    const Case cases[] = {
        {"План 1 (12).doc", 12},
        {"C:\\a (3).b\\План 1 (7).doc", 7},
        {"/home/u/План ( 4 ).doc", 4},
        {"План (2) .doc", 2},
        {"(5).doc", 5},
        {"План 1 ().doc", 0},
        {"План 1.doc", 0},
        {"План (a).doc", 0},
        {"План (-3).doc", 0},
        {"План 1).doc", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyNumberOfFile(q(c.path)), c.number) << c.path;
}

TEST(FilePaths, HighestNumberedCopy)
{
    const QString full = kvx::test::freshFolder();
    for (const char* f :
         {"План 1.doc", "План 1 (3).doc", "План 1 (2).doc", "План 10.doc", "План 1 (9).txt", "План 1.x (20).doc"})
        touch(full + u'/' + q(f));
    // "План 1.x (20).doc" belongs to the series too: its rest begins with ".".
    EXPECT_EQ(HighestNumberedCopy(full + q("/План 1.doc")), full + q("/План 1.x (20).doc"));
    // The extension has to match, so the higher numbers among the .doc files do not matter here.
    // The file asked about does not exist itself; a numbered copy is enough.
    EXPECT_EQ(HighestNumberedCopy(full + q("/План 1.txt")), full + q("/План 1 (9).txt"));

    const QString plainOnly = kvx::test::freshFolder();
    touch(plainOnly + q("/План 1.doc"));
    // "План 10" begins with "План 1" but is not a copy of it, so the plain file is the highest of
    // its series.
    touch(plainOnly + q("/План 10.doc"));
    EXPECT_EQ(HighestNumberedCopy(plainOnly + q("/План 1.doc")), plainOnly + q("/План 1.doc"));

    // Letter case is ignored, and the name found is spelt as the folder holds it.
    const QString cased = kvx::test::freshFolder();
    touch(cased + q("/план 1 (4).DOC"));
    EXPECT_EQ(HighestNumberedCopy(cased + q("/План 1.doc")), cased + q("/план 1 (4).DOC"));

    // With no file of the series in the folder there is no path to give, not even the one asked
    // about.
    EXPECT_EQ(HighestNumberedCopy(kvx::test::freshFolder() + q("/План 1.doc")), std::nullopt);
}

TEST(FilePaths, FileUrls)
{
    const Pair cases[] = {
        {"C:\\Док\\a b.odt", "file:///C:/%D0%94%D0%BE%D0%BA/a%20b.odt"},
        {"/home/u/a#b%c?d.odt", "file:///home/u/a%23b%25c%3Fd.odt"},
        {"file:///C:\\x\\y.odt", "file:///C:/x/y.odt"},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(PathToFileUrl(q(c.in)), q(c.out)) << c.in;
    const QString linux = q("/home/u/План #1 (2%).odt");
    // Decoding the URL must lead back to the very same path, or the desktop would open another
    // file.
    EXPECT_EQ(QUrl(PathToFileUrl(linux)).toLocalFile(), linux);
}

TEST(FilePaths, SpecialFolders)
{
    EXPECT_EQ(SpecialFolderPath(5), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Without this check two empty paths would pass the comparison above.
    EXPECT_FALSE(SpecialFolderPath(5).isEmpty());
    EXPECT_EQ(SpecialFolderPath(12345), QString());
}

TEST(FilePaths, RecentDocuments)
{
    // Set before the register's path is asked for, so that the entries land in the test's folder
    // and not in the user's own list.
    DataHome home(kvx::test::freshFolder(QStringLiteral("data")));
    const QString xbel = kvx::platform::Desktop::recentDocumentsPath();
    const QString folder = kvx::test::freshFolder();

    // This file was not created, and a missing file must not even bring the register into being.
    AddToRecentDocs(folder + q("/нет.kvx"));
    EXPECT_FALSE(QFile::exists(xbel));

    const QString file = folder + q("/Дом #2.kvx");
    touch(file);
    // The second call must find the first one's entry and raise its count to 2, not add another
    // entry.
    AddToRecentDocs(file);
    AddToRecentDocs(file);
    const QString text = read(xbel);
    // The name holds a space, a "#" and Cyrillic letters, so the entry has to be looked for in its
    // encoded form.
    const QString href = QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded());
    EXPECT_EQ(text.count(QStringLiteral("href=\"") + href + u'"'), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("type=\"application/x-kvx\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("count=\"2\"")));

    // Another program's entries stay; a register that is no XML is left alone.
    const QString other = folder + q("/other.txt");
    touch(other);
    AddToRecentDocs(other);
    EXPECT_TRUE(read(xbel).contains(href));
    QFile broken(xbel);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not xml");
    // Closing flushes the text to disk; until then the next call could read an empty file.
    broken.close();
    AddToRecentDocs(file);
    EXPECT_EQ(read(xbel), QStringLiteral("not xml"));
}

namespace {

// Takes the file URLs the program asks the desktop to open.
class Opener : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name through the meta-object, so Q_OBJECT, the slots section and
    // the moc include at the end of the file are all needed.
    Opener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Qt would otherwise keep a handler that points at a destroyed object.
    ~Opener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened.append(url.toLocalFile()); }
};

const QString Plain = QStringLiteral("Руководство пользователя.doc");
const QString V03 = QStringLiteral("Руководство пользователя 03.doc");
const QString V2017 = QStringLiteral("Руководство пользователя 2017.doc");

// The tests share one program folder, so the manuals and the written guide are removed before and
// after each test.
class UserManual : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (const QString& f : {Plain, V03, V2017, BuiltInUserGuideName})
            QFile::remove(kvx::platform::ProgramFolder::filePath(f));
    }
    // Clearing first makes the folder hold just the manuals listed, so one row of a table cannot
    // see the files of the row before.
    static void present(const QStringList& files)
    {
        clear();
        QDir().mkpath(kvx::platform::ProgramFolder::path());
        for (const QString& f : files)
            touch(kvx::platform::ProgramFolder::filePath(f));
    }
};

} // namespace

TEST_F(UserManual, FileByVersion)
{
    // sought is the manual that belongs to the version code, and chosen is the one settled on
    // after looking at which files are present.
    struct Case {
        QStringList present;
        int code;
        QString chosen;
        QString sought;
    };
    // Codes 3 and 33 seek the 03 manual, 6 and 63 the 2017 one, 2 and 5 the plain one. A missing
    // manual is replaced by an older one: with only 03 present, code 63 seeks 2017 and gets 03. It
    // does not work upwards, so code 2 then still gets the plain name. The plain name is also the
    // answer when no file exists at all.
    const Case cases[] = {
        {{Plain, V03, V2017}, 2, Plain, Plain},
        {{Plain, V03, V2017}, 5, Plain, Plain},
        {{Plain, V03, V2017}, 3, V03, V03},
        {{Plain, V03, V2017}, 33, V03, V03},
        {{Plain, V03, V2017}, 6, V2017, V2017},
        {{Plain, V03, V2017}, 63, V2017, V2017},
        {{V03}, 63, V03, V2017},
        {{V03}, 2, Plain, Plain},
        {{Plain}, 6, Plain, V2017},
        {{}, 3, Plain, V03},
    };
    for (const Case& c : cases) {
        present(c.present);
        QString sought;
        EXPECT_EQ(UserManualFileName(c.code, &sought), c.chosen) << c.code << " " << c.present.join(u',').toStdString();
        EXPECT_EQ(sought, c.sought) << c.code;
    }
}

TEST_F(UserManual, OpensWithTheDesktopsProgram)
{
    // Registered before the manual is opened, so the request ends up in this list and no real
    // program starts.
    Opener opener;
    present({V03});
    OpenUserManual(63);
    EXPECT_EQ(opener.opened, QStringList{kvx::platform::ProgramFolder::filePath(V03)});
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
}

// Without a ".doc" the program's own guide is written into the program folder and opened.
TEST_F(UserManual, WithoutADocTheProgramsGuideOpens)
{
    Opener opener;
    OpenUserManual(6);
    const QString guide = kvx::platform::ProgramFolder::filePath(BuiltInUserGuideName);
    EXPECT_EQ(opener.opened, QStringList{guide});
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
    QFile f(guide);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Основная работа шаг за шагом")));
    EXPECT_FALSE(text.contains(QStringLiteral("Пуск")));
    // Its pictures beside it, where its links look for them.
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"user-guide/main-window.png\"")));
    EXPECT_TRUE(QFileInfo::exists(
        kvx::platform::ProgramFolder::filePath(UserGuidePicturesFolder + QStringLiteral("/main-window.png"))));
}

// A program folder that cannot take the guide: the message says where the manual is looked
// for, in words that hold here.
TEST_F(UserManual, MissingManualNamesTheFilesSought)
{
    Opener opener;
    const QByteArray was = qgetenv("KVX_PROGRAM_DIR");
    const QString blocked = kvx::test::freshFolder() + QStringLiteral("/файл");
    touch(blocked);
    // The program folder is placed beneath a plain file, so it can be neither created nor written
    // to, whatever rights the test runs with.
    qputenv("KVX_PROGRAM_DIR", (blocked + QStringLiteral("/программа")).toUtf8());
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    OpenUserManual(6);
    // Restored before the checks, because a failed ASSERT leaves the test at once and TearDown
    // needs the real program folder.
    qputenv("KVX_PROGRAM_DIR", was);
    EXPECT_TRUE(opener.opened.isEmpty());
    // An ASSERT, since front() below must not be called on an empty list.
    ASSERT_EQ(kvx::test::prompts().shown().size(), 1u);
    const auto& shown = kvx::test::prompts().shown().front();
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.text,
              QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке программы: ") + blocked
                  + QStringLiteral("/программа в файле: \"Руководство пользователя 2017.doc\" "
                                   "или \"Руководство пользователя.html\"."));
}

#include "file_paths_test.moc"
