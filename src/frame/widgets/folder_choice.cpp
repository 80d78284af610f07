/*
 * Offers a folder dialog and a drive dialog that answer through shared values rather than through
 * a result object. BrowseForFolder() first repairs the starting folder, then sets DialogCancelled
 * for either outcome, so no earlier value is left behind. frmDrive reads ChosenDrive in its
 * constructor, so the caller must set it before making the window, not just before showing it.
 * Cancelling clears ChosenDrive, including what the caller put there.
 */
#include "frame/widgets/folder_choice.h"

#include "frame/dialog_state.h"
#include "platform/files.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace kvx::frame {

using platform::Files;

namespace {

// Climbs one parent at a time until a folder exists: for /a/b/c with only /a present it gives /a.
// An empty result means nothing was found, and the dialog then picks its own starting place.
QString nearestExistingFolder(const QString& folder)
{
    const Files fs;
    QString f = Files::fromStoredPath(folder);
    while (!f.isEmpty() && !fs.folderExists(f)) {
        QString up = Files::parentFolder(f);
        // An empty parent of a path such as /data would end the search one step early, so the root
        // is tried explicitly.
        if (up.isEmpty() && f.startsWith(u'/') && f != QLatin1String("/"))
            up = QStringLiteral("/");
        // A parent equal to the folder itself means the top is reached; without this the loop
        // would never end.
        if (up == f)
            return {};
        f = up;
    }
    return f;
}

} // namespace

QString BrowseForFolder(const QString& initialFolder)
{
    const QString start = initialFolder.isEmpty() ? QString() : nearestExistingFolder(initialFolder);
    const std::optional<QString> chosen = platform::prompts().folder(QStringLiteral("Выберите папку:"), start);
    DialogCancelled() = false;
    if (chosen && !chosen->isEmpty())
        return *chosen;
    DialogCancelled() = true;
    return {};
}

frmDrive::frmDrive(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Выбор диска"));
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("Выберите диск:"), this);
    Drive1 = new QComboBox(Frame1);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Drive1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &frmDrive::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmDrive::CancelButton_Click);

    const Files fs;
    Drive1->addItems(fs.drives());
    // The list's own first choice is the drive of the current folder.
    int initial = Drive1->findText(QStorageInfo(QDir::currentPath()).rootPath());
    if (!ChosenDrive().isEmpty() && fs.driveExists(ChosenDrive())) {
        const int i = Drive1->findText(ChosenDrive());
        // An existing drive may still not match a list entry by text; the current folder's drive
        // then stays selected.
        if (i >= 0)
            initial = i;
    }
    Drive1->setCurrentIndex(initial >= 0 ? initial : 0);
    DialogAccepted() = false;
}

void frmDrive::OKButton_Click()
{
    const QString drive = Drive1->currentText();
    // Checked again on OK, because a drive can disappear while the dialog is open. The warning
    // leaves the dialog up for another choice.
    if (!Files().driveExists(drive)) {
        platform::prompts().warning(QStringLiteral(
            "Выбранный диск не существует, либо не готов носитель. Выберите другой диск или нажмите Отмена."));
        return;
    }
    ChosenDrive() = drive;
    DialogAccepted() = true;
    accept();
}

void frmDrive::CancelButton_Click()
{
    reject();
}

void frmDrive::reject()
{
    DialogAccepted() = false;
    ChosenDrive().clear();
    QDialog::reject();
}

} // namespace kvx::frame
