#pragma once
// frmImTxt, "Параметры импорта": the separator and the columns of a delimited text file. It
// opens with the values last saved for its mode and saves them on OK.

#include "coordinate-import/text_readers.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kvx::coordinate_import {

class frmImTxt : public QDialog {
    Q_OBJECT
public:
    // `mode`: which set of saved values (the coordinate import's is 0).
    explicit frmImTxt(int mode, QWidget* parent = nullptr);

    bool DialogAccepted() const { return accepted_; }
    // After OK: what was saved.
    const TextImportSettings& results() const { return results_; }

    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* Text1 = nullptr;
    std::array<QCheckBox*, 2> Check1{};
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check2 = nullptr;
    std::array<QLabel*, 2> Label1{};
    std::array<QLineEdit*, 3> Text2{};
    // The up-down buttons beside each column box: up, down.
    std::array<std::array<QToolButton*, 2>, 3> UpDn1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Option1_Click();
    void Check2_Click();
    void OKButton_Click();
    void CancelButton_Click();

private:
    int mode_ = 0;
    bool accepted_ = false;
    TextImportSettings results_;
};

// Shown modally; the settings chosen, or nothing when cancelled.
std::optional<TextImportSettings> ShowTextImportDialog(int mode, QWidget* parent = nullptr);

} // namespace kvx::coordinate_import
