#pragma once
// frmImKoor, "Параметры вставки": how imported points are numbered, ordered and placed into
// the point table. It loads its controls from the insertion options and writes them back on
// OK; "Один номер для всех совпадающих точек" is also kept in the settings ("User", "vil").

#include "drawing/insertion_options.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvx::coordinate_import {

class frmImKoor : public QDialog {
    Q_OBJECT
public:
    // `nextNumber`: the project's next free point number; `drawingSection`: the selected
    // tab's section draws its points, so no empty row is left between contours.
    frmImKoor(drawing::InsertionOptions& options, int nextNumber, bool drawingSection, QWidget* parent = nullptr);

    bool DialogAccepted() const { return accepted_; }

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QCheckBox*, 4> Check1{};
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> Option2{};
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 2> Option3{};
    QGroupBox* Frame5 = nullptr;
    std::array<QRadioButton*, 3> Option4{};
    QCheckBox* Check3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

private:
    drawing::InsertionOptions& options_;
    bool accepted_ = false;
};

// Shown modally; true when confirmed.
bool ShowInsertionOptions(drawing::InsertionOptions& options, int nextNumber, bool drawingSection,
                          QWidget* parent = nullptr);

} // namespace kvx::coordinate_import
