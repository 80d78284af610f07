#pragma once
// The two choosers other commands call: the folder dialog opened at a given folder, and a
// small dialog that offers the drives of the computer (here the mount points) and accepts
// only one that exists. Both report through the shared dialog values (frame/dialog_state.h).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace kvx::frame {

// The folder dialog, titled "Выберите папку:", opened at the initial folder (a path stored on
// Windows is read too; a folder that is gone opens at its nearest existing parent) or, when
// it is empty, where the dialog opens by itself. The program's current folder is not
// changed. Gives the chosen folder, or an empty text with DialogCancelled set.
QString BrowseForFolder(const QString& initialFolder);

// Shown modally after the caller has set ChosenDrive; the caller reads DialogAccepted and
// ChosenDrive afterwards.
class frmDrive : public QDialog {
    Q_OBJECT
public:
    explicit frmDrive(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    // Esc and the close box cancel as the Cancel button does.
    void reject() override;
};

} // namespace kvx::frame
