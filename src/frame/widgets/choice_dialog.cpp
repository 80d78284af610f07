/*
 * Builds one dialog with two alternative lists and returns the picked entry's number through the
 * shared dialog values. The constructor makes both frames hidden, shows the one its mode needs and
 * places everything from choiceDialogLayout(), which works in twips; toPixels() converts at the
 * last moment. The mode is copied from DialogMode once, because OK in mode 2 overwrites DialogMode
 * with the result. DialogAccepted turns true only in bPrint_Click(), after the choice has been
 * stored.
 */
#include "frame/widgets/choice_dialog.h"

#include "frame/dialog_state.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"
#include "platform/widgets/qt_prompts.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

#include <cmath>

namespace kvx::frame {
namespace {

// The designed window, in twips.
constexpr int FrameWidth = 4575;
constexpr int FrameHeight = 975;
constexpr int FrameLeft = 60;
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 315;
constexpr int ButtonTop = 1320;
constexpr std::array<int, 3> ButtonLefts = {20, 1320, 3370};
constexpr int DesignedWidth = FrameLeft + FrameWidth + FrameLeft;
constexpr int DesignedHeight = ButtonTop + ButtonHeight + 120;
// The list inside its frame, below the frame's caption.
constexpr QRect ListInFrame(120, 360, FrameWidth - 240, ButtonHeight);

// Rounds the two edges and subtracts, instead of rounding the width, so parts that share an edge
// in twips share it in pixels. At 15 twips per pixel a button at 20, 1215 wide, runs from 1.33 to
// 82.33, giving left 1 and width 81. The far edge is summed by hand because QRect::right() is one
// less than left + width.
QRect toPixels(const QRect& twips)
{
    const double x = twipsPerPixelX();
    const double y = twipsPerPixelY();
    const int left = int(std::lround(twips.left() / x));
    const int top = int(std::lround(twips.top() / y));
    return QRect(left, top, int(std::lround((twips.left() + twips.width()) / x)) - left,
                 int(std::lround((twips.top() + twips.height()) / y)) - top);
}

QGroupBox* listFrame(QWidget* parent, QComboBox** list, bool editable)
{
    auto* frame = new QGroupBox(parent);
    *list = new QComboBox(frame);
    (*list)->setEditable(editable);
    // Otherwise Enter would add the typed text to the list as an entry without a number.
    if (editable)
        (*list)->setInsertPolicy(QComboBox::NoInsert);
    (*list)->setGeometry(toPixels(ListInFrame));
    // Hidden explicitly, so showing the dialog does not bring up the frame of the other mode.
    frame->hide();
    return frame;
}

} // namespace

ChoiceDialogLayout choiceDialogLayout(qint32 mode)
{
    ChoiceDialogLayout l;
    l.width = DesignedWidth;
    if (mode == ChoiceModeCopyFrom) {
        // Fitted to the list: the frame at the top, the buttons right below it.
        l.listFrame = QRect(FrameLeft + 35, 0, FrameWidth, FrameHeight);
        // The buttons start at 0 + 975 + 50 = 1025 and end at 1340, in a window 975 + 315 + 500 =
        // 1790 high.
        const int top = l.listFrame.top() + FrameHeight + 50;
        for (size_t i = 0; i < l.buttons.size(); ++i)
            l.buttons[i] = QRect(ButtonLefts[i], top, ButtonWidth, ButtonHeight);
        l.height = FrameHeight + ButtonHeight + 500;
        return l;
    }
    l.listFrame = QRect(FrameLeft, 120, FrameWidth, FrameHeight);
    for (size_t i = 0; i < l.buttons.size(); ++i)
        l.buttons[i] = QRect(ButtonLefts[i], ButtonTop, ButtonWidth, ButtonHeight);
    l.height = DesignedHeight;
    return l;
}

frmInput::frmInput(QWidget* parent) : QDialog(parent), mode_(DialogMode())
{
    setModal(true);
    Frame2 = listFrame(this, &Cm1, true);
    Frame6 = listFrame(this, &Est, false);

    bPrint = new QPushButton(this);
    bPrint->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    connect(bPrint, &QPushButton::clicked, this, &frmInput::bPrint_Click);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Комманда2, &QPushButton::clicked, this, &frmInput::Комманда2_Click);

    if (mode_ == ChoiceModeCopyFrom) {
        DialogAccepted() = false;
        Frame6->show();
        bPrint->setText(QStringLiteral("ОК")); // Cyrillic letters
    } else {
        Frame2->setTitle(QStringLiteral("Выберите раздел, из которого копировать:"));
        Frame2->show();
        setWindowTitle(QStringLiteral("Декларация: копирование"));
        bPrint->setText(QStringLiteral("OK"));
    }
    place(choiceDialogLayout(mode_));
}

void frmInput::place(const ChoiceDialogLayout& layout)
{
    (mode_ == ChoiceModeCopyFrom ? Frame6 : Frame2)->setGeometry(toPixels(layout.listFrame));
    bPrint->setGeometry(toPixels(layout.buttons[0]));
    bCancel->setGeometry(toPixels(layout.buttons[1]));
    Комманда2->setGeometry(toPixels(layout.buttons[2]));
    const QSize size = toPixels(QRect(0, 0, layout.width, layout.height)).size();
    designedWidth_ = size.width();
    setFixedSize(size);
    fitTitle();
}

// Setting the title in the constructor already leads here through changeEvent(), before place()
// has run; designedWidth_ is then 0 and the width is left alone. Later calls start from the
// designed width again, so a shorter title narrows the window back.
void frmInput::fitTitle()
{
    if (designedWidth_ > 0)
        setFixedWidth(std::max(designedWidth_, platform::titleBarWidth(*this)));
}

void frmInput::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        fitTitle();
}

void frmInput::bPrint_Click()
{
    if (mode_ == ChoiceModeDeclaration) {
        DialogChoice() = -1;
        // A typed text that is no entry of the list chooses nothing.
        const int i = Cm1->currentIndex();
        // An editable combo keeps its current index while the user types over the entry, so the
        // index alone could report an entry whose text is no longer in the box.
        if (i >= 0 && Cm1->itemText(i) == Cm1->currentText())
            DialogChoice() = Cm1->itemData(i).toInt();
    } else if (mode_ == ChoiceModeCopyFrom) {
        // Returning here keeps the dialog open, with DialogAccepted still false from the
        // constructor.
        if (Est->currentIndex() < 0) {
            platform::prompts().warning(QStringLiteral("Выберите значение из списка!"));
            Est->setFocus();
            return;
        }
        DialogMode() = Est->currentData().toInt();
    }
    DialogAccepted() = true;
    accept();
}

void frmInput::Комманда2_Click()
{
    RunHelpCommand();
}

} // namespace kvx::frame
