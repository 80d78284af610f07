#pragma once
// frmEx, the table dialog: which columns of a word-processor or spreadsheet table hold X, Y
// and the point designation and which rows are read; in its third variant, which parcel of
// an object file is imported.

#include "coordinate-import/table_import.h"
#include "coordinate-import/wfz_reader.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvx::coordinate_import {

// Shows a key filter's hint in the main window's status bar.
using StatusHint = std::function<void(const QString&)>;

class frmEx : public QDialog {
    Q_OBJECT
public:
    // The table variants read and, on OK, overwrite `settings`; the parcel variant
    // (parcelChoice) lists the parcels the reader adds to Cm1.
    frmEx(TableImportSettings& settings, bool parcelChoice, bool fromWord, StatusHint statusHint = {},
          QWidget* parent = nullptr);

    bool DialogAccepted() const { return accepted_; }
    int ChosenParcel() const { return chosenParcel_; }

    QGroupBox* Frame4 = nullptr;
    QComboBox* Cm1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QLabel* Label3 = nullptr;
    std::array<QLineEdit*, 3> T2{};
    std::array<QComboBox*, 3> C1{};
    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLineEdit*, 2> Text1{};
    std::array<QRadioButton*, 2> O1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void O1_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuseKey(const QString& hint);

    TableImportSettings& settings_;
    bool parcelChoice_ = false;
    bool fromWord_ = true;
    StatusHint statusHint_;
    bool accepted_ = false;
    int chosenParcel_ = 0;
};

// The table variants as the Word and Excel readers show them; true when confirmed, and the
// settings then hold the dialog's values.
bool ShowTableImportDialog(bool fromWord, TableImportSettings& settings, StatusHint statusHint = {},
                           QWidget* parent = nullptr);

// The parcel variant with the first parcel chosen; true when confirmed, with the chosen
// parcel's number (0 when none was chosen).
bool ShowParcelChoice(const QList<WfzParcel>& parcels, int& chosenParcel, QWidget* parent = nullptr);

} // namespace kvx::coordinate_import
