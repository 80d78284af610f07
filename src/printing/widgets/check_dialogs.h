#pragma once
// The two check-box windows of the printing, both captioned "Печатная форма": frmUrDial (the
// copies of a whole-document print, or the sheets of a drawing) and frmJoinDial (the printed
// documents to join). They show a model of printing/print_dialogs.h and leave the user's ticks
// in it; OK returns Accepted.

#include "printing/print_dialogs.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kvx::printing::widgets {

class CheckBoxDialog : public QDialog {
public:
    QGroupBox* Frame1 = nullptr;
    std::vector<QCheckBox*> Ch1;
    std::array<QPushButton*, 2> Cmd1{};     // 0 "<", 1 ">"
    std::array<QPushButton*, 2> Отметить{}; // 0 "--", 1 "+"
    QCheckBox* Check1 = nullptr;            // "Печатать пустые листы" (frmUrDial's sheet mode)
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    CheckBoxDialog(CheckBoxPages& pages, const QString& frameCaption, const CheckDialogLayout& layout, QWidget* parent);
    virtual void OKButton_Click();
    void layOutPage();

    CheckBoxPages& pages_;
    CheckDialogLayout layout_;
};

class frmUrDial : public CheckBoxDialog {
public:
    frmUrDial(PrintSelectionModel& model, QWidget* parent = nullptr);

private:
    void OKButton_Click() override;
    PrintSelectionModel& model_;
};

class frmJoinDial : public CheckBoxDialog {
public:
    frmJoinDial(JoinModel& model, QWidget* parent = nullptr);
};

} // namespace kvx::printing::widgets
