/*
 * Lets the user tick boundaries and zones in two frames of check boxes and hands back the ticked
 * items. The constructor copies both offers, creates one box per item, and lays out two columns of
 * each frame at a time; the arrow buttons shift that view. Box i stands for item i of the copied
 * offer, and OK relies on that to turn ticks back into items. The outcome travels through the
 * shared choice data, where DialogAccepted tells the caller whether to use it.
 */
#include "import/extracts/widgets/vib_nom.h"

#include "definitions/definition_store.h"
#include "frame/file_paths.h"
#include "frame/widgets/window_placement.h"
#include "import/extracts/widgets/choice_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kvx::import_extracts {

namespace {

// Each frame shows two columns of this many boxes. The last row starts at 240 + 360 * 6 = 2400
// twips and ends at 2775, inside the frame height of 2895.
constexpr int NumbersPerColumn = 7;
constexpr int FrameWidth = 5460, NumbersFrameHeight = 2895, NumbersFrameTop = 480;
constexpr int ButtonTop = 3480, ButtonSide = 375;
constexpr int WindowHeight = 4980, CaptionBar = 300; // the height includes the caption bar

QPushButton* button(const char* text, QWidget* parent, int left, int top)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    placeInTwips(b, left, top, ButtonSide, ButtonSide);
    return b;
}

} // namespace

// The offers are copied because OK overwrites the lists in `g`, and the boxes must keep matching
// the full offer if OK is refused and pressed again. `g` itself is held by reference and must
// outlive the dialog.
VibNom::VibNom(BoundZoneChoiceGlobals& g, int mainWindowTabs, QWidget* parent)
    : QDialog(parent), g_(g), boundaryOffer_(g.BoundaryChoiceList), zoneOffer_(g.ZoneChoiceList), tabs_(mainWindowTabs)
{
    setObjectName(QStringLiteral("VibNom"));
    setWindowTitle(QStringLiteral("Параметры импорта КПТ"));
    // Cleared at the start so that closing the window with Esc or its close button, which bypasses
    // CancelButton_Click, also counts as not accepted.
    g_.DialogAccepted = false;

    Check1 = new QCheckBox(QStringLiteral("Импортировать границы кадастрового квартала"), this);
    placeInTwips(Check1, 120, 0, 4935, 495);
    // Without a block bound in the data the box is both disabled and unticked, so OK then reports
    // false for it.
    Check1->setEnabled(g_.BlockBoundAvailableFlag);
    Check1->setChecked(g_.BlockBoundAvailableFlag);

    Frame1 = new QGroupBox(QStringLiteral("Границ субъектов:"), this);
    placeInTwips(Frame1, 120, NumbersFrameTop, FrameWidth, NumbersFrameHeight);
    Label1 = new QLabel(QStringLiteral("Нет данных в файле XML"), Frame1);
    Frame2 = new QGroupBox(QStringLiteral("Зоны:"), this);
    placeInTwips(Frame2, 5640, NumbersFrameTop, FrameWidth, NumbersFrameHeight);
    Label2 = new QLabel(QStringLiteral("Нет данных в файле XML"), Frame2);

    Cmd1 = {button("<", this, 120, ButtonTop), button(">", this, 5160, ButtonTop)};
    Отметить = {button("--", this, 1035, ButtonTop), button("+", this, 570, ButtonTop)};
    Cmd2 = {button("<", this, 5640, ButtonTop), button(">", this, 10680, ButtonTop)};
    Отметить1 = {button("--", this, 6555, ButtonTop), button("+", this, 6090, ButtonTop)};
    Отметить[1]->setToolTip(QStringLiteral("Отметить все"));
    Отметить1[1]->setToolTip(QStringLiteral("Отметить все"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    placeInTwips(OKButton, 7200, 4080, 1215, 315);
    placeInTwips(CancelButton, 8520, 4080, 1215, 315);
    placeInTwips(Комманда2, 9840, 4080, 1215, 315);
    // setFixedSize sets the area without the title bar, so the caption's 300 twips are taken off:
    // 4980 - 300 = 4680.
    setFixedSize(frame::twipsToPixelsX(11160), frame::twipsToPixelsY(WindowHeight - CaptionBar));

    // The boxes must exist before the tab order and the first layout below, which both go through
    // Ch1 and Ch2.
    fill(Frame1, Label1, Ch1, boundaryOffer_, Cmd1);
    fill(Frame2, Label2, Ch2, zoneOffer_, Cmd2);
    // The keyboard goes through the block box and the boxes of both frames before the buttons.
    QList<QWidget*> order = {Check1};
    order.append(QList<QWidget*>(Ch1.begin(), Ch1.end()));
    order.append(QList<QWidget*>(Ch2.begin(), Ch2.end()));
    order.append({Cmd1[0], Отметить[1], Отметить[0], Cmd1[1], Cmd2[0], Отметить1[1], Отметить1[0], Cmd2[1], OKButton,
                  CancelButton, Комманда2});
    // setTabOrder links one pair at a time, so the chain has to be built from front to back.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Cmd1[0], &QPushButton::clicked, this, [this] { layOut(Ch1, BoundaryFirstColumn, 0); });
    connect(Cmd1[1], &QPushButton::clicked, this, [this] { layOut(Ch1, BoundaryFirstColumn, 1); });
    connect(Cmd2[0], &QPushButton::clicked, this, [this] { layOut(Ch2, ZoneFirstColumn, 0); });
    connect(Cmd2[1], &QPushButton::clicked, this, [this] { layOut(Ch2, ZoneFirstColumn, 1); });
    connect(Отметить[0], &QPushButton::clicked, this, [this] { markBoxes(Ch1, false); });
    connect(Отметить[1], &QPushButton::clicked, this, [this] { markBoxes(Ch1, true); });
    connect(Отметить1[0], &QPushButton::clicked, this, [this] { markBoxes(Ch2, false); });
    connect(Отметить1[1], &QPushButton::clicked, this, [this] { markBoxes(Ch2, true); });
    connect(OKButton, &QPushButton::clicked, this, &VibNom::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &VibNom::CancelButton_Click);
    connect(Комманда2, &QPushButton::clicked, this,
            [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });

    // Laid out once with an index that scrolls nothing.
    layOut(Ch1, BoundaryFirstColumn, 3);
    layOut(Ch2, ZoneFirstColumn, 3);
}

// Boxes are appended in offer order and not rearranged later, which keeps index i valid for both
// lists. They start ticked, including those marked "(ЕЗП)" that the "+" button would leave out.
// The "no data" label shows just for an empty offer.
void VibNom::fill(QGroupBox* frame, QLabel* empty, std::vector<QCheckBox*>& boxes, const QList<ChoiceItem>& offer,
                  std::array<QPushButton*, 2>& scroll)
{
    placeInTwips(empty, 240, 240, FrameWidth - 480, 375);
    empty->setVisible(offer.isEmpty());
    for (const ChoiceItem& item : offer) {
        auto* box = new QCheckBox(item.caption, frame);
        box->setChecked(true);
        // Hidden until layOut places it; a box outside the visible columns stays hidden but keeps
        // its tick.
        box->hide();
        boxes.push_back(box);
    }
    // With fewer than seven boxes there is nothing to scroll. From 7 to 14 the buttons are
    // enabled, but layOut holds the column at 0.
    if (boxes.size() < size_t(NumbersPerColumn))
        for (QPushButton* b : scroll)
            b->setEnabled(false);
}

// "<" (0) and ">" (1) move the view by one column of seven, never past the column that
// shows the last box beside its neighbour; any other index lays out in place.
void VibNom::layOut(std::vector<QCheckBox*>& boxes, int& firstColumn, int button)
{
    const int count = int(boxes.size());
    // With 20 boxes the limit is 19 / 7 - 1 = 1, so ">" stops at column 1, which shows boxes 7 to
    // 19. With 7 boxes or none the limit works out at -1, and the outer max brings it back to 0.
    if (button == 0)
        firstColumn = std::max(0, firstColumn - 1);
    else if (button == 1)
        firstColumn = std::max(0, std::min(firstColumn + 1, (count - 1) / NumbersPerColumn - 1));
    // Everything is hidden first so that boxes of the previous view do not remain under the new
    // ones.
    for (QCheckBox* box : boxes)
        box->hide();
    const int from = firstColumn * NumbersPerColumn;
    // `i` runs over the boxes and `m` over the places on the page. With `from` at 7, box 14 has m
    // = 7 and so opens the right column at left 2880 in the top row.
    for (int i = from, m = 0; i < std::min(count, from + 2 * NumbersPerColumn); ++i, ++m) {
        placeInTwips(boxes[size_t(i)], m < NumbersPerColumn ? 240 : 2880, 240 + 360 * (m % NumbersPerColumn), 2535,
                     375);
        boxes[size_t(i)]->show();
    }
}

void VibNom::OKButton_Click()
{
    // Matches boxes to items by position and keeps the offer's order. The double bound stops at
    // the shorter of the two lists.
    auto ticked = [](const std::vector<QCheckBox*>& boxes, const QList<ChoiceItem>& offer) {
        QList<ChoiceItem> out;
        for (size_t i = 0; i < boxes.size() && i < size_t(offer.size()); ++i)
            if (boxes[i]->isChecked())
                out.append(offer[qsizetype(i)]);
        return out;
    };
    // These are written before the tab check, so a refused OK has already changed them.
    // DialogAccepted is still false then, and the dialog's own copies allow another try.
    g_.BoundaryChoiceList = ticked(Ch1, boundaryOffer_);
    g_.ZoneChoiceList = ticked(Ch2, zoneOffer_);
    g_.ImportBlockBoundFlag = Check1->isChecked();
    // The objects may go into a copy of their own, whatever is ticked.
    if (tabs_ + 1 > 255)
        return refuseTabLimit();
    g_.DialogAccepted = true;
    accept();
}

void VibNom::CancelButton_Click()
{
    g_.DialogAccepted = false;
    reject();
}

// Blocks until the dialog closes. The exec result is dropped because callers read DialogAccepted
// in `g`.
void showBoundZoneDialog(BoundZoneChoiceGlobals& g, int mainWindowTabs)
{
    VibNom dialog(g, mainWindowTabs, QApplication::activeWindow());
    dialog.exec();
}

} // namespace kvx::import_extracts
