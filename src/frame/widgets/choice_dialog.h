#pragma once
// frmInput: a small modal window in which the user picks one entry of a list the caller has
// filled; every entry carries a whole number (its item data) and the chosen entry's number
// is the result. Two modes, set in DialogMode before the window is made:
//
// - 99: the plain list Cm1 (typing allowed) in Frame2, under the caption
//   "Декларация: копирование". OK gives the chosen entry's item data in DialogChoice, -1
//   when no entry is chosen (a valid answer).
// - 2: the drop-down list Est (no typing) in Frame6, captions set by the caller. OK refuses
//   an empty choice and gives the item data in DialogMode.
//
// The caller clears DialogAccepted (and, in mode 99, sets DialogChoice to 0), makes the
// window, fills the list (addItem(text, number)), shows it with exec() and tests
// DialogAccepted before it reads the result: Cancel, Esc and the close box change nothing.

#include <QDialog>
#include <QRect>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace kvx::frame {

inline constexpr qint32 ChoiceModeDeclaration = 99;
inline constexpr qint32 ChoiceModeCopyFrom = 2;

// Where the window's parts stand in a mode, in twips within the window's client area.
struct ChoiceDialogLayout {
    QRect listFrame;              // Frame2 (mode 99) or Frame6 (mode 2)
    std::array<QRect, 3> buttons; // bPrint, bCancel, Комманда2
    int width = 0;
    int height = 0;
};
ChoiceDialogLayout choiceDialogLayout(qint32 mode);

class frmInput : public QDialog {
    Q_OBJECT
public:
    // Arranges itself for the mode in DialogMode; in mode 2 it clears DialogAccepted.
    explicit frmInput(QWidget* parent = nullptr);

    qint32 mode() const { return mode_; }

    QGroupBox* Frame2 = nullptr;
    QComboBox* Cm1 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QComboBox* Est = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* Комманда2 = nullptr;

    void bPrint_Click();
    void Комманда2_Click();

protected:
    // A title set after the window was laid out widens it to show the title whole.
    void changeEvent(QEvent* event) override;

private:
    void place(const ChoiceDialogLayout& layout);
    void fitTitle();

    qint32 mode_ = 0;
    int designedWidth_ = 0;
};

} // namespace kvx::frame
