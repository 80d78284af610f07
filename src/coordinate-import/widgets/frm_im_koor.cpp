/*
 * Edits an InsertionOptions that belongs to the caller and is held by reference, so it must
 * outlive the dialog. The constructor builds the widgets and then loads them from the options and
 * one stored setting; OKButton_Click carries the widgets' state back to both. In the radio button
 * arrays the index of a button is the value it stands for, so loading and storing need no
 * translation. ShowInsertionOptions wraps building, running and answering in one call.
 */
#include "coordinate-import/widgets/frm_im_koor.h"

#include "coordinate-import/widgets/dialog_frame.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "platform/settings_store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvx::coordinate_import {

namespace {

const QString VilKey = QStringLiteral("vil");

// The button belongs to its parent widget; the group only makes the choice exclusive. Captions
// arrive as narrow literals with Cyrillic text, hence fromUtf8.
QRadioButton* option(QWidget* parent, const char* text, QButtonGroup* group, int id, QLayout* layout)
{
    auto* b = new QRadioButton(QString::fromUtf8(text), parent);
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

QCheckBox* check(QWidget* parent, const char* text, QLayout* layout)
{
    auto* b = new QCheckBox(QString::fromUtf8(text), parent);
    layout->addWidget(b);
    return b;
}

} // namespace

frmImKoor::frmImKoor(drawing::InsertionOptions& options, int nextNumber, bool drawingSection, QWidget* parent)
    : QDialog(parent), options_(options)
{
    setObjectName(QStringLiteral("frmImKoor"));
    setWindowTitle(QStringLiteral("Параметры вставки"));
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Нумерация точек"), this);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* numbering = new QButtonGroup(this);
    // Added from 2 down to 0, so the order on screen is the reverse of the index. The index is
    // what OK stores: Option1[2] checked gives NumberingMode 2.
    Option1[2] = option(Frame1, "Нумеровать все", numbering, 2, f1);
    Option1[1] = option(Frame1, "Нумеровать, если нет обозначения", numbering, 1, f1);
    Option1[0] = option(Frame1, "Не нумеровать", numbering, 0, f1);
    auto* start = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Начать нумерацию с:"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    start->addWidget(Label1);
    start->addWidget(Text1);
    start->addStretch();
    f1->addLayout(start);
    Check2 = check(Frame1, "Один номер для всех совпадающих точек", f1);
    auto* line = new QFrame(Frame1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    f1->addWidget(line);
    layout->addWidget(Frame1);

    Frame5 = new QGroupBox(QStringLiteral("Буква \"н\" перед номером:"), this);
    auto* f5 = new QHBoxLayout(Frame5);
    auto* prefix = new QButtonGroup(this);
    Option4[2] = option(Frame5, "у всех точек", prefix, 2, f5);
    Option4[1] = option(Frame5, "у нумеруемых", prefix, 1, f5);
    Option4[0] = option(Frame5, "не подставлять", prefix, 0, f5);
    layout->addWidget(Frame5);

    Frame2 = new QGroupBox(QStringLiteral("Порядок точек"), this);
    auto* f2 = new QVBoxLayout(Frame2);
    Check1[0] = check(Frame2, "Начинать с северо-запада", f2);
    Check1[1] = check(Frame2, "По часовой стрелке", f2);
    // Index 2 is skipped here because Check1[2] is the empty-row box in Frame3.
    Check1[3] = check(Frame2, "Поменять X и Y местами", f2);
    layout->addWidget(Frame2);

    Frame3 = new QGroupBox(QStringLiteral("Строки для вставки"), this);
    auto* f3 = new QVBoxLayout(Frame3);
    auto* rows = new QButtonGroup(this);
    Option2[0] = option(Frame3, "Добавлять строки", rows, 0, f3);
    Option2[1] = option(Frame3, "От текущей строки", rows, 1, f3);
    Check1[2] = check(Frame3, "Вставлять пустую строку после контура", f3);
    layout->addWidget(Frame3);

    // The land imports' choice of coordinate columns; the coordinate import never shows it.
    Frame4 = new QGroupBox(QStringLiteral("Столбцы для вставки (только для уточняемых)"), this);
    auto* f4 = new QHBoxLayout(Frame4);
    auto* refined = new QButtonGroup(this);
    Option3[0] = option(Frame4, "Характерные", refined, 0, f4);
    Option3[1] = option(Frame4, "Уточняемые", refined, 1, f4);
    layout->addWidget(Frame4);
    Frame4->hide();

    Check3 = new QCheckBox(
        QStringLiteral("Не импортировать точки, совпадающие с вершинами фигур, использовать их обозначения"), this);
    layout->addWidget(Check3);

    addOkCancel(this, layout, &frmImKoor::OKButton_Click, &frmImKoor::CancelButton_Click);

    // Loading: the prefix starts at "не подставлять" and the number at the project's next one.
    options_.PrefixMode = 0;
    Check1[0]->setChecked(options_.StartNorthWest);
    Check1[1]->setChecked(options_.Clockwise);
    Check1[3]->setChecked(options_.SwapXY);
    Check3->setChecked(options_.SkipPointsOnVertices);
    // A mode outside 0..2 is clamped, so 7 checks Option1[2]; one button is thus checked whatever
    // the options held.
    if (QRadioButton* b = Option1.at(size_t(std::clamp(options_.NumberingMode, 0, 2))))
        b->setChecked(true);
    // Written into the options at once, as PrefixMode is above, so both keep these values even
    // after a cancel. A next number of 0 or less becomes 1.
    options_.NextPointNumber = std::max(1, nextNumber);
    Text1->setText(QString::number(options_.NextPointNumber));
    Option2[options_.FromCurrentRow ? 1 : 0]->setChecked(true);
    Option3[options_.RefinedColumns ? 1 : 0]->setChecked(true);
    Option4[0]->setChecked(true);
    Check1[2]->setChecked(options_.EmptyRowAfterContour);
    // This box is loaded from the setting, not from OneNumberForCoincident. No readable number, or
    // 0, leaves it clear; "1" ticks it.
    const std::optional<int> vil =
        frame::readWholeNumber(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), VilKey));
    Check2->setChecked(vil && *vil != 0);
    // Disabling alone would not be enough: OK reads the box whether or not it is enabled, so it is
    // cleared too and EmptyRowAfterContour is stored as false.
    if (drawingSection) {
        Check1[2]->setEnabled(false);
        Check1[2]->setChecked(false);
    }
    // Comes last, since the hint must count every widget added above and leave out the hidden
    // Frame4.
    setFixedSize(sizeHint());
}

void frmImKoor::OKButton_Click()
{
    accepted_ = true;
    options_.StartNorthWest = Check1[0]->isChecked();
    options_.Clockwise = Check1[1]->isChecked();
    options_.SwapXY = Check1[3]->isChecked();
    options_.SkipPointsOnVertices = Check3->isChecked();
    // Both groups have three buttons, so one pass reads both. A group with nothing checked would
    // leave its old mode in place.
    for (int i = 0; i < 3; ++i) {
        if (Option1[size_t(i)]->isChecked())
            options_.NumberingMode = i;
        if (Option4[size_t(i)]->isChecked())
            options_.PrefixMode = i;
    }
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), VilKey,
                                  Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The box takes any text, so the number is limited before the cast to int: 0 or 3000000000
    // both fall back to 1, while 15 is kept.
    const double start = frame::roundHalfToEven(frame::LeadingNumber(Text1->text()));
    options_.NextPointNumber = start < 1 || start > 2147483647.0 ? 1 : int(start);
    options_.FromCurrentRow = Option2[1]->isChecked();
    // Frame4 is hidden, but its buttons were loaded from the options, so RefinedColumns comes back
    // here unchanged.
    options_.RefinedColumns = Option3[1]->isChecked();
    options_.EmptyRowAfterContour = Check1[2]->isChecked();
    options_.OneNumberForCoincident = Check2->isChecked();
    accept();
}

// Esc and the window's close button go straight to reject() without this method; accepted_ starts
// as false, so they count as a cancel too.
void frmImKoor::CancelButton_Click()
{
    accepted_ = false;
    reject();
}

// Returns after the dialog is closed. On true the options hold the user's choices; on false only
// the numbering start and the prefix mode may differ from what was passed in.
bool ShowInsertionOptions(drawing::InsertionOptions& options, int nextNumber, bool drawingSection, QWidget* parent)
{
    frmImKoor dialog(options, nextNumber, drawingSection, parent);
    dialog.exec();
    return dialog.DialogAccepted();
}

} // namespace kvx::coordinate_import
