#pragma once
// frmAdres: the modal dialog in which one address is entered level by level, from the address
// classifier's lists or as free text, with its postal index and codes. It is made for one
// request, runs its start-up at once, and closes with a result after OK, or with none after
// Cancel, Esc or its close box; losing the activation does not close it.
//
// The boxes are bound to AddressBoxes: every change of a control's text is written there,
// and what the dialog computes there (a filled address, the look-up's codes) is shown.

#include "address/address_boxes.h"
#include "address/address_dialog_request.h"
#include "address/code_parts.h"
#include "address/dialog_layout.h"
#include "address/house_lookup.h"
#include "address/level_lists.h"
#include "platform/address_database.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvx::document {
class Document;
}

namespace kvx::address {

class frmAdres : public QDialog {
    Q_OBJECT
public:
    frmAdres(document::Document& doc, AddressDialogRequest request, QWidget* parent = nullptr);
    ~frmAdres() override;

    // After OK; none after any other way out.
    const std::optional<AddressDialogResult>& result() const { return result_; }

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Index1 = nullptr;
    std::array<QComboBox*, 11> Com{};
    QPlainTextEdit* Other = nullptr;
    QPlainTextEdit* Note = nullptr;
    QLineEdit* Txt1 = nullptr;
    QLineEdit* Txt2 = nullptr;
    QLineEdit* txt3 = nullptr;
    QPlainTextEdit* Name_Cons = nullptr;
    QLineEdit* txtNumberRoom = nullptr;
    QLabel* lblNumberRoom = nullptr;
    std::array<QLabel*, 18> Label1{};
    QCheckBox* chkRF = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* PasteOther = nullptr;

    void Command1_Click();
    void Command2_Click();
    void clear_Click();
    void PasteOther_Click();

    // The level combos' events: entered, left (validated), an item chosen.
    void Com_GotFocus(int level);
    void Com_Validate(int level);
    void Com_Click(int level, int index);
    void LoadLevelList(int level);

    const AddressBoxes& boxes() const { return boxes_; }
    const ChosenCodeParts& codeParts() const { return parts_; }
    bool listsReady() const { return listsReady_; }
    const AddressDialogLayout& layout() const { return layout_; }
    QString listKey(int level) const { return listKeys_[size_t(level)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The text boxes: the control, its place in the layout and its value in the boxes.
    struct TextBox {
        QWidget* widget;
        ControlPlace AddressDialogLayout::*place;
        QString AddressBoxes::*value;
    };
    std::vector<TextBox> textBoxes() const;

    void build();
    void bind();
    void Form_Load();
    void openClassifier();
    void applyLayout();
    void showBoxes();
    void setComText(int level, const QString& text);
    void comTextChanged(int level);
    void Autozap(int level);
    void ZapCombo(int level, const QList<platform::AddressRow>* rows);
    void LookUpHouse();
    // Enter in a box: the next box of the mode takes the focus, when it can.
    void enterPressed(QObject* box);
    int comboLevel(QObject* o) const;
    bool closesOnEscape(QObject* o) const;

    document::Document& doc_;
    AddressDialogRequest request_;
    int mode_ = 0;
    AddressBoxes boxes_;
    AddressDialogLayout layout_;
    std::unique_ptr<platform::AddressDatabase> db_;
    bool listsReady_ = false;
    ChosenCodeParts parts_;
    LevelItemTable items_;
    std::array<QString, ListedLevels> listKeys_;
    HouseLookUpMemory houseMemory_;
    HouseNote note_;
    bool completing_ = false; // a completion's own change of the text
    std::optional<AddressDialogResult> result_;
};

// Shows the dialog modally over the active window for the request of an opener.
std::optional<AddressDialogResult> ShowAddressDialog(document::Document& doc, const AddressDialogRequest& request);

} // namespace kvx::address
