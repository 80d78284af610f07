#pragma once
// "Параметры импорта": the user ticks the objects of an extract to import (parcels, cadastral
// numbers, or the parts or members of one parcel) and, for parcels, sets the import options.
// It reads its offer and modes from the choice module data and writes the choice back on OK.

#include "import/extracts/parcel_choice.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kvx::import_extracts {

class VibUch : public QDialog {
public:
    // `mainWindowTabs`: the section tabs the main window holds now (for the 255-tab limit).
    VibUch(ParcelChoiceGlobals& g, int mainWindowTabs, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::vector<QCheckBox*> Ch1;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    std::array<QPushButton*, 2> Cmd1{};     // 0 "<", 1 ">"
    std::array<QPushButton*, 2> Отметить{}; // 0 "--", 1 "+"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Комманда2 = nullptr;

    int firstVisibleColumn() const { return firstColumn_; }

    void OKButton_Click();
    void CancelButton_Click();

private:
    bool partMode() const { return g_.PartChoiceMode; }
    bool numberMode() const { return !g_.PartChoiceMode && g_.NumberChoiceMode; }
    void layOutPage();
    void scroll(int step);
    void mark(bool all);
    void boxClicked(QCheckBox* box);
    void place(QWidget* w, int left, int top, int width, int height);

    ParcelChoiceGlobals& g_;
    int tabs_ = 0;
    int firstColumn_ = 0;
    bool wide_ = false;
    bool guard_ = false;
};

// Shows the dialog modally for the current choice (the hook of the headless choice list).
void showParcelChoiceDialog(ParcelChoiceGlobals& g, int mainWindowTabs);

} // namespace kvx::import_extracts
