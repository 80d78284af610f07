/*
 * Shows a paged set of check boxes and writes the ticks back to the model on OK. The base
 * constructor makes one QCheckBox for each entry of the model, and layOutPage shows those that the
 * model places on the current page. Ticks live in the widgets while the user pages, so Cancel
 * leaves the model's ticks as they were. The model is held by reference and must outlive the
 * dialog.
 */
#include "printing/widgets/check_dialogs.h"

#include "frame/widgets/window_placement.h"
#include "printing/widgets/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace kvx::printing::widgets {

namespace {

void place(QWidget* w, const frame::TwipRect& r)
{
    placeInTwips(w, r);
}

} // namespace

CheckBoxDialog::CheckBoxDialog(CheckBoxPages& pages, const QString& frameCaption, const CheckDialogLayout& layout,
                               QWidget* parent)
    : QDialog(parent), pages_(pages), layout_(layout)
{
    setWindowTitle(QStringLiteral("Печатная форма"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = new QGroupBox(frameCaption, this);
    place(Frame1, layout_.frame);
    // Ch1[i] belongs to pages_.boxes[i]. Both layOutPage and OKButton_Click rely on this shared
    // index, so the model's boxes must not be added, removed or reordered while the dialog lives.
    for (int i = 0; i < pages_.count(); ++i) {
        auto* box = new QCheckBox(pages_.boxes[i].caption, Frame1);
        box->setChecked(pages_.boxes[i].ticked);
        // An explicitly hidden child stays hidden when the dialog is shown, so boxes of other
        // pages do not appear.
        box->hide();
        Ch1.push_back(box);
    }
    Cmd1[0] = new QPushButton(QStringLiteral("<"), this);
    Cmd1[1] = new QPushButton(QStringLiteral(">"), this);
    Отметить[1] = new QPushButton(QStringLiteral("+"), this);
    Отметить[1]->setToolTip(QStringLiteral("Отметить все"));
    Отметить[0] = new QPushButton(QStringLiteral("--"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    place(Cmd1[0], layout_.previous);
    place(Cmd1[1], layout_.next);
    place(Отметить[1], layout_.markAll);
    place(Отметить[0], layout_.clearAll);
    place(OKButton, layout_.ok);
    place(CancelButton, layout_.cancel);
    setFixedSize(frame::twipsToPixelsX(layout_.clientWidth), frame::twipsToPixelsY(layout_.clientHeight));

    connect(Cmd1[0], &QPushButton::clicked, this, [this] {
        pages_.step(-1);
        layOutPage();
    });
    connect(Cmd1[1], &QPushButton::clicked, this, [this] {
        pages_.step(1);
        layOutPage();
    });
    // Marks the boxes of all pages, including those not on screen now.
    auto mark = [this](bool on) {
        for (QCheckBox* box : Ch1)
            box->setChecked(on);
    };
    connect(Отметить[1], &QPushButton::clicked, this, [mark] { mark(true); });
    connect(Отметить[0], &QPushButton::clicked, this, [mark] { mark(false); });
    // The call is virtual, so a click runs the override in frmUrDial.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layOutPage();
}

// Hides every box and then places those of the current page, so nothing remains from the page
// before. Positions are relative to Frame1, the parent of the boxes.
void CheckBoxDialog::layOutPage()
{
    for (QCheckBox* box : Ch1)
        box->hide();
    for (const BoxPlace& p : pages_.shown(layout_.secondColumnLeft)) {
        QCheckBox* box = Ch1[size_t(p.index)];
        // The width is cut to end 60 twips before the frame's right edge. In a frame 6000 wide, a
        // box at 3200 gets at most 2740.
        place(box, {p.left, p.top, std::min(layout_.box.width, layout_.frame.width - p.left - 60), layout_.box.height});
        box->show();
    }
}

void CheckBoxDialog::OKButton_Click()
{
    for (size_t i = 0; i < Ch1.size(); ++i)
        pages_.boxes[qsizetype(i)].ticked = Ch1[i]->isChecked();
    accept();
}

frmUrDial::frmUrDial(PrintSelectionModel& model, QWidget* parent)
    : CheckBoxDialog(model, model.frameCaption(), model.layout(), parent), model_(model)
{
    setObjectName(QStringLiteral("frmUrDial"));
    // Outside sheet mode Check1 stays null, which OKButton_Click tests for.
    if (model_.sheetMode) {
        Check1 = new QCheckBox(QStringLiteral("Печатать пустые листы"), this);
        Check1->setChecked(model_.printEmpty);
        place(Check1, layout_.printEmpty);
    }
}

void frmUrDial::OKButton_Click()
{
    // Stored before the base handler, which ends by accepting the dialog.
    if (Check1)
        model_.printEmpty = Check1->checkState() != Qt::Unchecked;
    CheckBoxDialog::OKButton_Click();
}

frmJoinDial::frmJoinDial(JoinModel& model, QWidget* parent)
    : CheckBoxDialog(model, QStringLiteral("Выберите разделы для соединения"), model.layout(), parent)
{
    setObjectName(QStringLiteral("frmJoinDial"));
}

} // namespace kvx::printing::widgets
