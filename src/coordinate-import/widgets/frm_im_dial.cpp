/*
 * Lets the user choose which filled coordinate table of the document to copy, and the point and
 * line styles for the copy. The constructor lists the non-empty tables copy by copy, adds an item
 * for all sections and selects the remembered source. Changing the source or the check boxes runs
 * RefreshStyleFrame, which opens or locks the style boxes. OK writes the choices to the shared
 * memory and the caller's style, and ChooseCoordinateCopy returns a copy of the remembered choice.
 * When nothing can be copied the constructor says so itself, and the dialog must not be run.
 */
#include "coordinate-import/widgets/frm_im_dial.h"

#include "coordinate-import/widgets/dialog_frame.h"
#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/grid_emptiness.h"
#include "frame/file_paths.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::coordinate_import {

namespace {

// Negative, so it cannot clash with the table indexes from 0 that the other items carry; it is
// also kept as the text "-4" in CopySource.
constexpr int AllSectionsNumber = -4;

// An item's copy number: the digits of its text, 0 for the first copy.
int itemCopy(const QString& text)
{
    return int(frame::DigitsValue(text));
}

} // namespace

// One object for the whole run of the program, made at the first call; this is how a new dialog
// opens with the previous choices.
CopyDialogMemory& copyDialogMemory()
{
    static CopyDialogMemory m;
    return m;
}

// The order here is the order in the list, and an item's data is an index into this result.
// Loading and OK each build it anew, so it must depend on nothing but the version code.
std::vector<CopySourceTable> copySourceTables(int schemaVersionCode)
{
    if (schemaVersionCode != 6)
        return {{u"ЧУТочки", u"План этажа"}};
    return {
        {u"МСвКоор", u"Сведения о координатах специальных меток"},
        {u"МсвХарГраниц", u"Сведения о характерных точках границ помещения, в котором расположено машино-место"},
        {u"ПУТочки", u"Геодезические построения"},
        {u"ЧУТочки", u"План этажа"},
        {u"ИДГеоОснова", u"Геодезическая основа"},
    };
}

// The memory and style are held by reference and must outlive the dialog; they change only on OK.
frmImDial::frmImDial(document::Document& doc, bool drawingTarget, CopyDialogMemory& memory,
                     drawing::ImportedGeometryStyle& style, QWidget* parent)
    : QDialog(parent), doc_(doc), drawingTarget_(drawingTarget), memory_(memory), style_(style)
{
    setObjectName(QStringLiteral("frmImDial"));
    setWindowTitle(QStringLiteral("Копирование координат"));
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Выберите раздел и таблицу"), this);
    auto* f1 = new QVBoxLayout(Frame1);
    Cm1 = new QComboBox(Frame1);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setMinimumWidth(420);
    Cm1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AllEx = new QCheckBox(QStringLiteral("все экземпляры раздела"), Frame1);
    AllEx->setTristate(true);
    f1->addWidget(Cm1);
    f1->addWidget(AllEx, 0, Qt::AlignLeft);
    layout->addWidget(Frame1);

    auto* styles = new QHBoxLayout;
    const char* titles[] = {"Типы для существующих точек", "Типы для новых точек"};
    // Frame 0 is for existing points and works on style_, frame 1 is for new points and works on
    // memory_.NewPointStyle; the arrays share this index.
    for (int f = 0; f < 2; ++f) {
        auto* frame = new QGroupBox(QString::fromUtf8(titles[f]), this);
        auto* g = new QGridLayout(frame);
        Ch1[size_t(f)] = new QCheckBox(QStringLiteral("из исходной таблицы"), frame);
        ICm1[size_t(f)] = new StyleBoxes(frame, 4 * f);
        g->addWidget(Ch1[size_t(f)], 0, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Точки:"), frame), 1, 0);
        g->addWidget(ICm1[size_t(f)]->boxes[0], 1, 1);
        g->addWidget(ICm1[size_t(f)]->boxes[1], 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Линии:"), frame), 2, 0);
        g->addWidget(ICm1[size_t(f)]->boxes[2], 2, 1);
        g->addWidget(ICm1[size_t(f)]->boxes[3], 2, 2);
        for (QComboBox* b : ICm1[size_t(f)]->boxes)
            b->setMinimumWidth(130);
        // clicked comes from the user alone, so the setChecked calls during loading do not run the
        // refresh.
        connect(Ch1[size_t(f)], &QCheckBox::clicked, this, [this, f] { RefreshStyleFrame(f); });
        StyleFrame[size_t(f)] = frame;
        styles->addWidget(frame);
    }
    layout->addLayout(styles);

    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    // The row begins with a stretch, so inserting at 0 puts the help button at the far left, apart
    // from OK and Cancel.
    addOkCancel(this, layout, &frmImDial::OKButton_Click, &frmImDial::CancelButton_Click)->insertWidget(0, Комманда2);
    connect(Комманда2, &QPushButton::clicked, this,
            [this] { frame::OpenUserManual(doc_.definitions().SchemaVersionCode); });

    // Loading.
    if (drawingTarget_) {
        for (StyleBoxes* boxes : ICm1)
            boxes->fill();
        ICm1[0]->select(style_);
        ICm1[1]->select(memory_.NewPointStyle);
        if (memory_.CopyAllCopiesRemembered)
            AllEx->setCheckState(Qt::Checked);
    }
    const definitions::DefinitionStore& defs = doc_.definitions();
    const std::vector<CopySourceTable> tables = copySourceTables(defs.SchemaVersionCode);
    for (int i = 0; i < int(tables.size()); ++i) {
        // A table or section the definitions do not know gives a negative number and is passed
        // over.
        const int row = defs.НомерЗакладки(QString::fromUtf16(tables[size_t(i)].fieldId));
        if (row < 0)
            continue;
        const int section = defs.НомерРаздела(defs.SectionKey.value(row));
        if (section < 0)
            continue;
        // Copies count from 1. One gets an item only if it was added and its grid exists and holds
        // data, so a table with two filled copies appears twice with the same index as data.
        for (int c = 1; c <= doc_.sectionCopies().copyCount(section); ++c) {
            if (!doc_.sectionCopies().added(section, c))
                continue;
            const document::FlexGrid* grid = doc_.Элемент(document::elementCode(c, row)).grid();
            if (!grid || document::IsGridEmpty(grid))
                continue;
            Cm1->addItem(document::withCopyNumber(QString::fromUtf16(tables[size_t(i)].caption), c), i);
        }
    }
    // Tested before the item for all sections is added, which would otherwise hide that nothing
    // was found. The return leaves the dialog half loaded, with empty_ telling the caller.
    if (Cm1->count() == 0) {
        empty_ = true;
        frame::programWindow().showStatus(QStringLiteral("Перенос координат не выполнен."));
        platform::prompts().information(
            QStringLiteral("В текстовых и графических разделах не найдены координаты для переноса!"));
        return;
    }
    Cm1->addItem(AllSectionsItem, AllSectionsNumber);

    int selected = -1;
    const QString& source = memory_.choice.CopySource;
    if (!source.isEmpty()) {
        int table = -1;
        for (int i = 0; i < int(tables.size()) && table < 0; ++i)
            if (source == QString::fromUtf16(tables[size_t(i)].fieldId))
                table = i;
        // The first copy is remembered as 1 but has no number in its item text, which itemCopy
        // reads as 0; so 1 becomes 0 here, while 3 stays 3.
        const int wantedCopy = memory_.choice.CopySourceNumber < 2 ? 0 : memory_.choice.CopySourceNumber;
        for (int k = 0; k < Cm1->count(); ++k) {
            const int number = Cm1->itemData(k).toInt();
            // A known table must match in index and copy number. Other text is read as a number,
            // so "-4" finds the item for all sections.
            if (table >= 0 ? number == table && itemCopy(Cm1->itemText(k)) == wantedCopy
                           : frame::readWholeNumber(source) == number)
                selected = k;
        }
    }
    // Connected after the list is filled, because adding the first item already changes the
    // current index.
    connect(Cm1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { Cm1_Click(); });
    if (drawingTarget_) {
        Ch1[0]->setChecked(memory_.choice.CopyKeepSourceStyles);
        Ch1[1]->setChecked(memory_.NewPointsKeepSourceStyles);
    }
    // The first item is already current by now, and choosing it again would send no signal; going
    // through -1 makes Cm1_Click run for it too.
    Cm1->setCurrentIndex(-1);
    Cm1->setCurrentIndex(selected >= 0 ? selected : 0);
    if (drawingTarget_) {
        RefreshStyleFrame(0);
        RefreshStyleFrame(1);
    } else {
        for (QGroupBox* frame : StyleFrame)
            frame->hide();
    }
    // Taken after the style frames may have been hidden, since a layout leaves hidden widgets out
    // of its size.
    setFixedSize(sizeHint());
}

// Goes by the item's text, while Cm1_Click goes by its number; both mean the same last item, so a
// change to it concerns both.
bool frmImDial::allChosen() const
{
    return Cm1->currentText() == AllSectionsItem;
}

void frmImDial::Cm1_Click()
{
    RefreshStyleFrame(0);
    RefreshStyleFrame(1);
    // The half-checked state still counts as set when OK stores it, since OK tests only for
    // unchecked.
    if (Cm1->currentData().toInt() == AllSectionsNumber)
        AllEx->setCheckState(Qt::PartiallyChecked);
}

// With styles taken from one source table the boxes return to the defaults and are locked. With
// all sections chosen they stay open and keep their values even when the box is checked.
void frmImDial::RefreshStyleFrame(int f)
{
    const bool keep = Ch1[size_t(f)]->isChecked();
    if (keep && !allChosen())
        ResetStyleFrame(f);
    ICm1[size_t(f)]->setEnabled(!keep || allChosen());
}

// The frames differ in the last value alone: black for existing points, red for new ones.
void frmImDial::ResetStyleFrame(int f)
{
    ICm1[size_t(f)]->select(QStringLiteral("окружн. зал."), QStringLiteral("черный"), QStringLiteral("сплошная"),
                            f == 0 ? QStringLiteral("черный") : QStringLiteral("красный"));
}

void frmImDial::OKButton_Click()
{
    // The style frames are shown for a drawing target alone; otherwise the shared style stays.
    if (drawingTarget_) {
        ICm1[0]->storeInto(style_);
        ICm1[1]->storeInto(memory_.NewPointStyle);
    }
    memory_.CopyAllCopiesRemembered = AllEx->checkState() != Qt::Unchecked;
    memory_.choice.CopyKeepSourceStyles = Ch1[0]->isChecked();
    memory_.NewPointsKeepSourceStyles = Ch1[1]->isChecked();
    const int d = Cm1->currentData().toInt();
    // A negative number is stored as text and leaves CopySourceNumber as it was; a table is stored
    // by its field id, which stays valid if the list order changes.
    if (d < 0) {
        memory_.choice.CopySource = QString::number(d);
    } else {
        const std::vector<CopySourceTable> tables = copySourceTables(doc_.definitions().SchemaVersionCode);
        memory_.choice.CopySource = QString::fromUtf16(tables[size_t(d)].fieldId);
        const int copy = itemCopy(Cm1->currentText());
        // The first copy's text gives 0 and is stored as 1, the form that loading turns back.
        memory_.choice.CopySourceNumber = copy > 0 ? copy : 1;
    }
    // Copied after storeInto has updated style_, otherwise the choice would carry the style from
    // before the dialog.
    memory_.choice.style = style_;
    accepted_ = true;
    accept();
}

void frmImDial::CancelButton_Click()
{
    accepted_ = false;
    reject();
}

std::optional<drawing::CoordinateCopyChoice> ChooseCoordinateCopy(document::Document& doc, bool drawingTarget,
                                                                  drawing::ImportedGeometryStyle& style,
                                                                  QWidget* parent)
{
    frmImDial dialog(doc, drawingTarget, copyDialogMemory(), style, parent);
    // Asked before exec: the constructor has already shown its message, so the user sees no
    // window. This and a cancel both return nullopt.
    if (dialog.empty())
        return std::nullopt;
    dialog.exec();
    if (!dialog.DialogAccepted())
        return std::nullopt;
    return copyDialogMemory().choice;
}

} // namespace kvx::coordinate_import
