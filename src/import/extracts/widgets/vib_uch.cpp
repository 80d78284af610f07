/*
 * Offers a list of check boxes in one of three modes: parcels with import options, plain numbers,
 * or the parts or members of one parcel. The constructor picks the mode from the choice data,
 * creates the boxes in offer order, and sizes the window to the captions before showing the first
 * page. Clicks pass through boxClicked, which keeps an item marked "(ЕЗП)" from being combined
 * with others. OK turns box positions into the result and checks the 255-tab limit; `guard_`
 * silences boxClicked while the dialog itself changes ticks.
 */
#include "import/extracts/widgets/vib_uch.h"

#include "import/extracts/widgets/choice_boxes.h"

#include "definitions/definition_store.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kvx::import_extracts {

namespace {

// Fifteen rows fit the frame: the last starts at 240 + 360 * 14 = 5280 twips and ends at 5580 of
// 5760.
constexpr int PerColumn = 15;
constexpr int TitleBar = 300; // the window heights below include the caption bar
constexpr int FrameTop = 120, FrameLeft = 75, FrameHeight = 5760;
// The row of scroll and marking buttons sits 60 twips under the frame, at 120 + 5760 + 60 = 5940;
// the option controls below are placed relative to it.
constexpr int RowTop = FrameTop + FrameHeight + 60, RowHeight = 330;
constexpr int NarrowFrame = 3975, WideFrame = 5460;

} // namespace

void VibUch::place(QWidget* w, int left, int top, int width, int height)
{
    placeInTwips(w, left, top, width, height);
}

VibUch::VibUch(ParcelChoiceGlobals& g, int mainWindowTabs, QWidget* parent)
    : QDialog(parent), g_(g), tabs_(mainWindowTabs)
{
    setObjectName(QStringLiteral("VibUch"));
    setWindowTitle(QStringLiteral("Параметры импорта"));
    // Reset first, so a dialog closed without OK, by Esc for instance, leaves the choice
    // unaccepted.
    g_.DialogAccepted = false;
    guard_ = true;

    Frame1 = new QGroupBox(QStringLiteral("Выбор ЗУ"), this);
    Cmd1[0] = new QPushButton(QStringLiteral("<"), this);
    Cmd1[1] = new QPushButton(QStringLiteral(">"), this);
    Отметить[1] = new QPushButton(QStringLiteral("+"), this);
    Отметить[1]->setToolTip(QStringLiteral("Отметить все"));
    Отметить[0] = new QPushButton(QStringLiteral("--"), this);
    Frame2 = new QGroupBox(QStringLiteral("Импорт частей ЗУ"), this);
    // The group makes the three options exclusive, and its ids equal the indices in Option1.
    auto* options = new QButtonGroup(this);
    const char* optionTexts[] = {"Все части ЗУ", "Выбрать части ЗУ", "Импорт без частей ЗУ"};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(optionTexts[i]), Frame2);
        options->addButton(Option1[size_t(i)], i);
        place(Option1[size_t(i)], 120, 300 + 240 * i, 3600, 255);
    }
    Check1 = new QCheckBox(QStringLiteral("Импорт ЗУ на разные вкладки"), this);
    Check2 = new QCheckBox(QStringLiteral("Импорт координат участка"), this);
    Check2->setChecked(true);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);

    // Position in Ch1 is the link back to the offered item, so boxes must be added in offer order.
    // The handler hangs on `clicked`, which setChecked does not emit, so it answers the user's own
    // clicks.
    auto addBox = [this](const QString& caption) {
        auto* box = new QCheckBox(caption, Frame1);
        box->setChecked(!caption.contains(QStringLiteral("(ЕЗП)")));
        box->hide();
        connect(box, &QCheckBox::clicked, this, [this, box] { boxClicked(box); });
        Ch1.push_back(box);
    };
    int height = 0, buttonsTop = 0;
    if (partMode()) {
        for (const QString& caption : g_.PartChoiceList)
            addBox(caption);
        // Overrides the default from addBox: in this mode boxes marked "(ЕЗП)" start ticked as
        // well.
        for (QCheckBox* box : Ch1)
            box->setChecked(true);
        Frame1->setTitle(g_.MemberChoiceMode ? QStringLiteral("Выбор ЗУ, входящих в состав ") + g_.ChoiceSubject + u':'
                                             : QStringLiteral("Выбор ЧЗУ (") + g_.ChoiceSubject + QStringLiteral("):"));
        Frame2->hide();
        Check1->hide();
        Check2->hide();
        height = 7320;
        buttonsTop = 6480;
    } else {
        for (const ChoiceItem& item : g_.ParcelChoiceList)
            addBox(item.caption);
        // Without parts in the data, "import without parts" is selected and the other two are
        // disabled, so OK can report nothing but PartOption 2.
        if (g_.PartsPresentFlag) {
            Option1[0]->setChecked(true);
        } else {
            Option1[2]->setChecked(true);
            Option1[0]->setEnabled(false);
            Option1[1]->setEnabled(false);
        }
        Check1->setChecked(!g_.GraphicSectionFlag);
        height = 8790;
        buttonsTop = 8040;
        // The option controls are hidden but keep their state, and OK still reads them. Check1
        // goes on deciding separate tabs and the tab limit, and Check2 stays ticked, so
        // coordinates are imported.
        if (numberMode()) {
            Frame1->setTitle(QStringLiteral("Выбор"));
            Frame2->hide();
            Check1->hide();
            Check2->hide();
            height = 7200;
            buttonsTop = 6380;
        }
    }
    if (Ch1.size() < PerColumn) {
        Cmd1[0]->setEnabled(false);
        Cmd1[1]->setEnabled(false);
    }

    // Width: a second box column needs the wide window, and so does a frame caption or a box
    // caption (a part's number and designation) that the narrow one would cut.
    const QFontMetrics metrics(font());
    // The frame title gets 16 pixels of slack, and each box must fit in the narrow frame less 300
    // twips. One caption that is too long widens the whole window.
    bool fits = metrics.horizontalAdvance(Frame1->title()) + 16 <= frame::twipsToPixelsX(NarrowFrame);
    for (QCheckBox* box : Ch1)
        fits = fits && box->sizeHint().width() <= frame::twipsToPixelsX(NarrowFrame - 300);
    // The wide window starts at 15 boxes, a full single column. It must be settled before any
    // control is placed, because both the geometry below and layOutPage depend on it.
    wide_ = Ch1.size() > 14 || !fits;
    const int frameWidth = wide_ ? WideFrame : NarrowFrame;
    const int windowWidth = frameWidth + 150;
    place(Frame1, FrameLeft, FrameTop, frameWidth, FrameHeight);
    place(Cmd1[0], FrameLeft, RowTop, 450, RowHeight);
    place(Отметить[1], FrameLeft + 510, RowTop, 450, RowHeight);
    place(Отметить[0], FrameLeft + 1020, RowTop, 450, RowHeight);
    place(Cmd1[1], FrameLeft + frameWidth - 75 - 450, RowTop, 450, RowHeight);
    place(Frame2, FrameLeft, RowTop + RowHeight + 60, frameWidth, 1050);
    place(Check1, FrameLeft + 60, RowTop + RowHeight + 1140, frameWidth - 120, 285);
    place(Check2, FrameLeft + 60, RowTop + RowHeight + 1440, frameWidth - 120, 285);
    // Three equal buttons with two gaps of 120 fill the frame's width: (3975 - 240) / 3 = 1245
    // twips when narrow, 1740 when wide.
    const int buttonWidth = (frameWidth - 240) / 3;
    place(OKButton, FrameLeft, buttonsTop, buttonWidth, 375);
    place(CancelButton, FrameLeft + buttonWidth + 120, buttonsTop, buttonWidth, 375);
    place(Комманда2, FrameLeft + 2 * (buttonWidth + 120), buttonsTop, buttonWidth, 375);
    setFixedSize(frame::twipsToPixelsX(windowWidth - 150 + 2 * FrameLeft), frame::twipsToPixelsY(height - TitleBar));

    connect(Cmd1[0], &QPushButton::clicked, this, [this] { scroll(-1); });
    connect(Cmd1[1], &QPushButton::clicked, this, [this] { scroll(1); });
    connect(Отметить[1], &QPushButton::clicked, this, [this] { mark(true); });
    connect(Отметить[0], &QPushButton::clicked, this, [this] { mark(false); });
    connect(OKButton, &QPushButton::clicked, this, &VibUch::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &VibUch::CancelButton_Click);
    connect(Комманда2, &QPushButton::clicked, this,
            [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });

    // Comes last because it needs the finished Ch1 and the final `wide_`.
    layOutPage();
    guard_ = false;
}

void VibUch::layOutPage()
{
    for (QCheckBox* box : Ch1)
        box->hide();
    const int n = int(Ch1.size());
    const int frameWidth = wide_ ? WideFrame : NarrowFrame;
    // The page holds up to two columns from firstColumn_. With 40 boxes and column 1 it covers
    // boxes 15 to 39: 25 boxes, hence two columns.
    const int end = std::min(n, PerColumn * (firstColumn_ + 2));
    // A page of one column gives its boxes the frame's whole width.
    const bool twoColumns = end - PerColumn * firstColumn_ > PerColumn;
    for (int i = PerColumn * firstColumn_, j = 0; i < end; ++i, ++j) {
        const int left = j < PerColumn ? 240 : 2880;
        // In the wide frame with two columns the left one is 2580 wide and the right one 5460 -
        // 2880 - 60 = 2520, which keeps it inside the border. A lone column gets 5160, or 3675 in
        // the narrow frame.
        const int width = twoColumns ? std::min(2580, frameWidth - left - 60) : frameWidth - left - 60;
        place(Ch1[size_t(i)], left, 240 + 360 * (j % PerColumn), width, 300);
        Ch1[size_t(i)]->show();
    }
}

void VibUch::scroll(int step)
{
    const int n = int(Ch1.size());
    // The last allowed column still has a neighbour to its right: 40 boxes give 39 / 15 - 1 = 1.
    // For 30 boxes or fewer, and for an empty list, the result is 0 and scrolling changes nothing.
    const int last = std::max(0, (n - 1) / PerColumn - 1);
    firstColumn_ = std::clamp(firstColumn_ + step, 0, last);
    layOutPage();
}

void VibUch::mark(bool all)
{
    guard_ = true;
    markBoxes(Ch1, all);
    guard_ = false;
}

// By the time this runs Qt has already toggled the clicked box. Ordinary boxes combine freely as
// long as no "(ЕЗП)" box is ticked.
void VibUch::boxClicked(QCheckBox* clicked)
{
    if (guard_)
        return;
    const QString united = QStringLiteral("(ЕЗП)");
    bool unitedTicked = false;
    for (QCheckBox* box : Ch1)
        unitedTicked = unitedTicked || (box->isChecked() && box->text().contains(united));
    if (!clicked->text().contains(united) && !unitedTicked)
        return;
    // From here the clicked box becomes the sole ticked one. With A and B ticked, clicking a
    // marked box U leaves U; clicking A then leaves A. Clicking U while it is ticked ticks it
    // again, so another box must be clicked to clear it.
    guard_ = true;
    for (QCheckBox* box : Ch1)
        box->setChecked(box == clicked);
    guard_ = false;
}

void VibUch::OKButton_Click()
{
    auto refuse = [] { refuseTabLimit(); };
    if (partMode()) {
        // The result here is a list of positions in PartChoiceList, not the captions.
        QList<int> chosen;
        for (size_t i = 0; i < Ch1.size(); ++i)
            if (Ch1[i]->isChecked())
                chosen.append(int(i));
        g_.PartChoicePositions = chosen;
        // Parts count against the limit just when separate tabs and united land use are both set.
        // With 250 tabs, 5 chosen pass (255) and 6 are refused.
        if (g_.SeparateTabsFlag && g_.UnitedLandUseFlag && tabs_ + chosen.size() > 255)
            return refuse();
    } else {
        QList<ChoiceItem> chosen;
        for (size_t i = 0; i < Ch1.size() && i < size_t(g_.ParcelChoiceList.size()); ++i)
            if (Ch1[i]->isChecked())
                chosen.append(g_.ParcelChoiceList[qsizetype(i)]);
        // The count starts at 1, as it always has: one tab more than the ticked boxes.
        if (Check1->isChecked() && tabs_ + 1 + chosen.size() > 255)
            return refuse();
        // The list is replaced after the limit check on purpose: the boxes index into it, and
        // shortening it before a refusal would make the next OK pair boxes with the wrong items.
        g_.ParcelChoiceList = chosen;
        g_.SeparateTabsFlag = Check1->isChecked();
        // 0 takes all parts, 1 lets the user choose them, 2 imports without parts.
        g_.PartOption = short(Option1[1]->isChecked() ? 1 : Option1[2]->isChecked() ? 2 : 0);
        g_.ImportCoordinatesFlag = Check2->isChecked();
    }
    g_.DialogAccepted = true;
    accept();
}

void VibUch::CancelButton_Click()
{
    g_.DialogAccepted = false;
    reject();
}

// Runs modally; the outcome is in `g`, which the dialog refers to throughout.
void showParcelChoiceDialog(ParcelChoiceGlobals& g, int mainWindowTabs)
{
    VibUch dialog(g, mainWindowTabs, QApplication::activeWindow());
    dialog.exec();
}

} // namespace kvx::import_extracts
