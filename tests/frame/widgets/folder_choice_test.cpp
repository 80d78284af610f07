/*
 * Checks two ways to pick a place on disk: BrowseForFolder, answered by the prompts of the test
 * environment, and the modal frmDrive, clicked through runModal. A cancelled folder choice returns
 * an empty string and sets DialogCancelled. The drive dialog reads ChosenDrive when it is
 * constructed and reports through ChosenDrive and DialogAccepted, so the tests set ChosenDrive
 * before they create it.
 */
#include "frame/widgets/folder_choice.h"

#include "frame/dialog_state.h"
#include "platform/files.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace kvx::frame;
using kvx::platform::Answer;
using kvx::platform::PromptKind;

TEST(FolderChoice, CancelAndChoice)
{
    auto& p = kvx::test::prompts();
    const QString start = kvx::test::freshFolder();
    const QString chosen = kvx::test::freshFolder();
    const QString cwd = QDir::currentPath();

    p.answerFolder(std::nullopt);
    EXPECT_EQ(BrowseForFolder(start), QString());
    EXPECT_TRUE(DialogCancelled());

    // Coming after the cancel, this call shows that the flag is cleared again and not left true
    // from the call before.
    p.answerFolder(chosen);
    EXPECT_EQ(BrowseForFolder(start), chosen);
    EXPECT_FALSE(DialogCancelled());

    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[0].kind, PromptKind::Folder);
    EXPECT_EQ(p.shown()[0].title, QStringLiteral("Выберите папку:"));
    EXPECT_EQ(p.shown()[0].startFolder, start);
    // The current folder belongs to the whole process; a choice that moved it would change where
    // relative paths lead afterwards.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(FolderChoice, StartFolder)
{
    const QString existing = kvx::test::freshFolder();
    struct Case {
        QString initial;
        QString start;
    };
    // A start folder that is gone gives way to its nearest existing parent: the second case drops
    // two missing levels. Where no part of the path exists, the start is empty, as if none had
    // been given.
    const Case cases[] = {
        {existing, existing},
        {existing + QStringLiteral("/удалена/и эта"), existing}, // a folder that is gone
        {QString(), QString()},                                  // the dialog's own place
        {QStringLiteral("Q:\\Нет\\такой"), QString()},
    };
    for (const Case& c : cases) {
        // Empties the record, so that each turn finds exactly one prompt and index 0 is its own.
        kvx::test::prompts().clear();
        kvx::test::prompts().answerFolder(std::nullopt);
        BrowseForFolder(c.initial);
        ASSERT_EQ(kvx::test::prompts().shown().size(), 1u);
        EXPECT_EQ(kvx::test::prompts().shown()[0].startFolder, c.start) << c.initial.toStdString();
    }
}

namespace {

// Shows the drive dialog modally and runs the user's steps while it is open.
bool runModal(frmDrive& d, const std::function<void()>& user)
{
    bool stuck = false;
    QTimer::singleShot(0, &d, [&] {
        user();
        if (d.isVisible()) {
            stuck = true;
            d.done(QDialog::Rejected);
        }
    });
    d.exec();
    return !stuck;
}

} // namespace

TEST(DriveChoice, OffersTheMountPoints)
{
    const kvx::platform::Files fs;
    const QStringList drives = fs.drives();
    ASSERT_TRUE(drives.contains(QStringLiteral("/")));
    EXPECT_TRUE(fs.driveExists(QStringLiteral("/")));
    EXPECT_FALSE(fs.driveExists(kvx::test::freshFolder())); // a folder, not a mount point
    EXPECT_FALSE(fs.driveExists(QString()));

    // The value is shared and may still hold the drive of an earlier test; empty means that no
    // drive is asked for.
    ChosenDrive().clear();
    frmDrive d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Выбор диска"));
    EXPECT_EQ(d.Frame1->title(), QStringLiteral("Выберите диск:"));
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.CancelButton->text(), QStringLiteral("Отмена"));
    QStringList listed;
    for (int i = 0; i < d.Drive1->count(); ++i)
        listed.append(d.Drive1->itemText(i));
    EXPECT_EQ(listed, drives);
    // Without a drive asked for, the list starts at the drive of the current folder.
    EXPECT_EQ(d.Drive1->currentText(), QStorageInfo(QDir::currentPath()).rootPath());
}

TEST(DriveChoice, ChoosesAnExistingDrive)
{
    ChosenDrive() = QStringLiteral("/");
    // Set to true so that the check after construction proves the constructor clears it. A stale
    // true would make a later cancel look like a choice.
    DialogAccepted() = true;
    frmDrive d;
    EXPECT_EQ(d.Drive1->currentText(), QStringLiteral("/"));
    EXPECT_FALSE(DialogAccepted());
    EXPECT_TRUE(runModal(d, [&] { QTest::mouseClick(d.OKButton, Qt::LeftButton); }));
    EXPECT_TRUE(DialogAccepted());
    EXPECT_EQ(ChosenDrive(), QStringLiteral("/"));
}

TEST(DriveChoice, RefusesADriveThatIsGone)
{
    ChosenDrive().clear();
    frmDrive d;
    // This folder is never created, so the entry stands for a drive that vanished after the list
    // was filled.
    const QString gone = kvx::test::freshFolder() + QStringLiteral("/диск");
    d.Drive1->addItem(gone);
    d.Drive1->setCurrentIndex(d.Drive1->count() - 1);
    kvx::test::prompts().answer(Answer::Ok);
    bool open = false;
    EXPECT_TRUE(runModal(d, [&] {
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        open = d.isVisible();
        QTest::mouseClick(d.CancelButton, Qt::LeftButton);
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList{QStringLiteral(
                  "Выбранный диск не существует, либо не готов носитель. Выберите другой диск или нажмите Отмена.")});
    EXPECT_FALSE(DialogAccepted());
    // The refused entry was selected when OK was clicked, yet it must not reach the shared value.
    EXPECT_EQ(ChosenDrive(), QString());
}
