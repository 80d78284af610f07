#pragma once
// "Параметры импорта КПТ": what of a territory plan is imported besides its parcels: the
// block bound, the ticked boundaries and zones. It reads the offers and the block flag from
// the bound and zone choice data and writes the ticked items back on OK.

#include "import/extracts/bound_zone_choice.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kvx::import_extracts {

class VibNom : public QDialog {
public:
    // `mainWindowTabs`: the section tabs the main window holds now (for the 255-tab limit).
    VibNom(BoundZoneChoiceGlobals& g, int mainWindowTabs, QWidget* parent = nullptr);

    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::vector<QCheckBox*> Ch1;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::vector<QCheckBox*> Ch2;
    QLabel* Label2 = nullptr;
    std::array<QPushButton*, 2> Cmd1{};      // 0 "<", 1 ">"
    std::array<QPushButton*, 2> Отметить{};  // 0 "--", 1 "+"
    std::array<QPushButton*, 2> Cmd2{};
    std::array<QPushButton*, 2> Отметить1{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Комманда2 = nullptr;

    int BoundaryFirstColumn = 0;
    int ZoneFirstColumn = 0;

    void OKButton_Click();
    void CancelButton_Click();

private:
    void fill(QGroupBox* frame, QLabel* empty, std::vector<QCheckBox*>& boxes, const QList<ChoiceItem>& offer,
              std::array<QPushButton*, 2>& scroll);
    void layOut(std::vector<QCheckBox*>& boxes, int& firstColumn, int button);

    BoundZoneChoiceGlobals& g_;
    QList<ChoiceItem> boundaryOffer_, zoneOffer_;
    int tabs_ = 0;
};

// Shows the dialog modally for the current choice (the hook of the headless choice).
void showBoundZoneDialog(BoundZoneChoiceGlobals& g, int mainWindowTabs);

} // namespace kvx::import_extracts
