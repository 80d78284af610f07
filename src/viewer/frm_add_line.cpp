/*
 * Lets the user join one start point to several end points and appends a row to the line table for
 * each pair. Form_Load must run first: it fills the pickers and CandidatePoints, which holds the
 * ticks of all pages, while the check boxes show just the current page. Clicks are copied from the
 * boxes into CandidatePoints, and paging copies them back. OKButton_Click reads only
 * CandidatePoints and the style fields, so ticks on hidden pages count too.
 */
#include "viewer/frm_add_line.h"

#include "coordinate-import/import_start_values.h"
#include "document/busy_flag.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/style_cells.h"
#include "drawing/connection_points.h"
#include "frame/program_window.h"
#include "frame/style_vocabularies.h"
#include "frame/user_paths.h"
#include "frame/widgets/style_combos.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::viewer {

namespace {

// The property by which a check box knows its entry in CandidatePoints.
const char* const TagProperty = "Tag";

} // namespace

// Builds the controls and their connections only; the points and styles come with Form_Load.
frmAddLine::frmAddLine(document::Document& doc, int lineTableCode, QWidget* parent)
    : QDialog(parent), doc_(doc), lineTableCode_(lineTableCode)
{
    setObjectName(QStringLiteral("frmAddLine"));
    setWindowTitle(QStringLiteral("Добавить дополнительные соединения"));
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* startGroup = new QGroupBox(QStringLiteral("Выберите начальную точку каталога координат:"), this);
    auto* startLayout = new QVBoxLayout(startGroup);
    cmbStart_ = new QComboBox(startGroup);
    cmbStart_->setObjectName(QStringLiteral("cmbStart"));
    chkClear_ = new QCheckBox(QStringLiteral("Очищать итоговую таблицу при добавлении соединений"), startGroup);
    chkClear_->setObjectName(QStringLiteral("chkClear"));
    startLayout->addWidget(cmbStart_);
    startLayout->addWidget(chkClear_);
    top->addWidget(startGroup);

    auto* endGroup = new QGroupBox(QStringLiteral("Выберите конечные точки каталога координат:"), this);
    auto* endLayout = new QVBoxLayout(endGroup);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < PageSize; ++i) {
        ch1_[i] = new QCheckBox(endGroup);
        ch1_[i]->setObjectName(QStringLiteral("Ch1_%1").arg(i));
        // -1 means the box stands for no entry, and Ch1_Click then ignores it.
        ch1_[i]->setProperty(TagProperty, -1);
        // The boxes stay where they are when a short last page hides some of them.
        QSizePolicy keep = ch1_[i]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        ch1_[i]->setSizePolicy(keep);
        // `clicked` comes from the user alone; setChecked in code does not emit it, so filling a
        // page does not call the handler.
        connect(ch1_[i], &QCheckBox::clicked, this, [this, i] { Ch1_Click(i); });
        // Filled downwards, five to a column: box 7 goes to row 2, column 1, both counted from 0.
        boxes->addWidget(ch1_[i], i % 5, i / 5);
    }
    endLayout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    const QString captions[2][2] = {{QStringLiteral("Назад"), QStringLiteral("Вперед")},
                                    {QStringLiteral("Снять все"), QStringLiteral("Отметить все")}};
    for (int i = 0; i < 2; ++i) {
        cmd1_[i] = new QPushButton(captions[0][i], endGroup);
        cmd1_[i]->setObjectName(QStringLiteral("Cmd1_%1").arg(i));
        connect(cmd1_[i], &QPushButton::clicked, this, [this, i] { Cmd1_Click(i); });
        mark_[i] = new QPushButton(captions[1][i], endGroup);
        mark_[i]->setObjectName(QStringLiteral("Отметить_%1").arg(i));
        connect(mark_[i], &QPushButton::clicked, this, [this, i] { Отметить_Click(i); });
    }
    buttons->addWidget(cmd1_[0]);
    buttons->addWidget(cmd1_[1]);
    buttons->addStretch();
    buttons->addWidget(mark_[0]);
    buttons->addWidget(mark_[1]);
    endLayout->addLayout(buttons);
    top->addWidget(endGroup);

    auto* styleGroup = new QGroupBox(QStringLiteral("Типы по умолчанию:"), this);
    auto* styleLayout = new QGridLayout(styleGroup);
    lineStyle_ = new QComboBox(styleGroup);
    lineStyle_->setObjectName(QStringLiteral("ICm1_2"));
    colour_ = new QComboBox(styleGroup);
    colour_->setObjectName(QStringLiteral("ICm1_3"));
    for (QComboBox* c : {lineStyle_, colour_}) {
        // Editable, so a width or colour that is not in the list can stand in the field; NoInsert
        // keeps Enter from adding typed text to the list, whose last entry must stay last for
        // ICm1_Click.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    // `activated` comes only from the user's choice, so selecting an entry in code opens no
    // prompt. The numbers 2 and 3 tell the two pickers apart in ICm1_Click.
    connect(lineStyle_, &QComboBox::activated, this, [this] { ICm1_Click(2); });
    connect(colour_, &QComboBox::activated, this, [this] { ICm1_Click(3); });
    // Typed text is remembered as well, so a cancelled prompt brings it back.
    connect(lineStyle_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { shownStyle_ = t; });
    connect(colour_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { shownColour_ = t; });
    chkDlina_ = new QCheckBox(QStringLiteral("Длину подписать"), styleGroup);
    chkDlina_->setObjectName(QStringLiteral("chkDlina"));
    txtNote_ = new QLineEdit(styleGroup);
    txtNote_->setObjectName(QStringLiteral("txtNote"));
    styleLayout->addWidget(new QLabel(QStringLiteral("Тип линии:"), styleGroup), 0, 0);
    styleLayout->addWidget(lineStyle_, 0, 1);
    styleLayout->addWidget(new QLabel(QStringLiteral("Цвет линии:"), styleGroup), 1, 0);
    styleLayout->addWidget(colour_, 1, 1);
    styleLayout->addWidget(chkDlina_, 2, 0, 1, 2);
    styleLayout->addWidget(new QLabel(QStringLiteral("Примечание:"), styleGroup), 3, 0);
    styleLayout->addWidget(txtNote_, 3, 1);
    styleLayout->setColumnStretch(1, 1);
    top->addWidget(styleGroup);

    auto* bottom = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("Добавить"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    cancel_ = new QPushButton(QStringLiteral("Закрыть"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    // Enter in the note adds nothing by itself.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    bottom->addStretch();
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    top->addLayout(bottom);
}

int frmAddLine::pageCount() const
{
    const int n = int(CandidatePoints.size());
    // Rounds up: were PageSize 10, 23 points would make 2 + 1 = 3 pages and 20 points exactly 2.
    // No points give 0 pages.
    return n / PageSize + (n % PageSize != 0 ? 1 : 0);
}

// Returns false after a warning when there are no points to join; the style pickers are then left
// unfilled.
bool frmAddLine::Form_Load()
{
    // Both lists are emptied, so a second load does not double the points.
    cmbStart_->clear();
    CandidatePoints.clear();
    if (const document::FlexGrid* points = drawing::connectionPointTable(doc_, lineTableCode_))
        for (const QString& label : drawing::ConnectionPointLabels(*points)) {
            cmbStart_->addItem(label);
            // The empty tick marks a point whose page has not been shown yet; it counts as not
            // ticked.
            CandidatePoints.append({label, QString()});
        }
    if (cmbStart_->count() == 0) {
        platform::prompts().warning(QStringLiteral("Невозможно добавить дополнительные соединения, так как не заполнен "
                                                   "каталог координат точек в выбранном разделе!"));
        return false;
    }
    frame::FillLineStyleCombo(*lineStyle_);
    frame::FillColorCombo(*colour_);
    const drawing::ImportedGeometryStyle& style = coordinate_import::importStartValues().style;
    ВыбратьСтроку(*lineStyle_, style.lineStyle);
    ВыбратьСтроку(*colour_, style.lineColour);
    // Taken after the selection, so the first cancelled prompt has a valid text to return to.
    shownStyle_ = lineStyle_->currentText();
    shownColour_ = colour_->currentText();
    cmbStart_->setCurrentIndex(0);
    CurrentPage = 0;
    ShowEndPointPage();
    return true;
}

void frmAddLine::ВыбратьСтроку(QComboBox& picker, const QString& text)
{
    const int i = picker.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A default that is not in the list falls back to the first entry; restorePicker, in contrast,
    // keeps such a text.
    picker.setCurrentIndex(i >= 0 ? i : 0);
}

void frmAddLine::ShowEndPointPage()
{
    if (CurrentPage < 0)
        return;
    cmd1_[0]->setEnabled(CurrentPage != 0);
    cmd1_[1]->setEnabled(CurrentPage != pageCount() - 1);
    // All boxes are hidden and detached first, so those left over on a short last page point to no
    // entry from the page before.
    for (QCheckBox* box : ch1_) {
        box->hide();
        box->setProperty(TagProperty, -1);
    }
    for (int i = 0; i < PageSize; ++i) {
        // With PageSize 10, box 3 of page 2 (counted from 0) is entry 23.
        const int entry = CurrentPage * PageSize + i;
        if (entry >= CandidatePoints.size())
            break;
        CandidatePoint& p = CandidatePoints[entry];
        if (p.tick.isEmpty())
            p.tick = QStringLiteral("0");
        ch1_[i]->setProperty(TagProperty, entry);
        ch1_[i]->setChecked(p.tick == u"1");
        ch1_[i]->setText(p.label);
        ch1_[i]->show();
    }
}

void frmAddLine::Ch1_Click(int index)
{
    if (PagingInProgress)
        return;
    const int entry = ch1_[index]->property(TagProperty).toInt();
    // The tick is saved at once, so turning the page loses nothing.
    if (entry >= 0 && entry < CandidatePoints.size())
        CandidatePoints[entry].tick = ch1_[index]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void frmAddLine::Cmd1_Click(int index)
{
    const int before = CurrentPage;
    if (index == 1 && CurrentPage < pageCount() - 1)
        ++CurrentPage;
    else if (index == 0 && CurrentPage > 0)
        --CurrentPage;
    // At the first or last page the number does not change and the boxes are left alone.
    if (CurrentPage == before)
        return;
    // While the flag is set, Ch1_Click ignores clicks, so a page being filled cannot write to the
    // entries.
    PagingInProgress = true;
    ShowEndPointPage();
    PagingInProgress = false;
}

void frmAddLine::Отметить_Click(int index)
{
    // Applies to all pages: the boxes show it for the current one, and the loop below sets every
    // entry, since setChecked does not reach Ch1_Click.
    for (QCheckBox* box : ch1_)
        box->setChecked(index == 1);
    for (CandidatePoint& p : CandidatePoints)
        p.tick = index == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

void frmAddLine::restorePicker(QComboBox& picker, const QString& text)
{
    const int i = picker.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        picker.setCurrentIndex(i);
    } else {
        // A text that is not listed was entered by hand, so the last entry is selected and the
        // text put over it. The order matters: selecting an entry replaces the text in the field.
        picker.setCurrentIndex(picker.count() - 1);
        picker.setEditText(text);
    }
}

void frmAddLine::ICm1_Click(int index)
{
    QComboBox& c = *ICm1(index);
    // A reference, so the assignments below update the remembered text of the right picker.
    QString& shown = index == 3 ? shownColour_ : shownStyle_;
    // The last entry asks for a value of the user's own; the others are taken as they are.
    if (c.currentIndex() != c.count() - 1) {
        shown = c.currentText();
        return;
    }
    platform::Prompts& prompts = platform::prompts();
    // A cancelled choice shows again what was there: the menu text is no style or colour.
    if (index == 3) {
        const std::optional<QColor> colour = prompts.colour(QColor(), QString());
        if (!colour) {
            restorePicker(c, shown);
            return;
        }
        c.setEditText(frame::ColourNumberText(*colour));
    } else {
        // A reference to the stored width: the answer becomes the default offered next time, for
        // as long as the paths object keeps it.
        QString& defaultWidth = frame::userPaths().sTxtLineW;
        const std::optional<QString> answer = prompts.input(QStringLiteral("Введите толщину линии в миллиметрах:"),
                                                            platform::Prompts::applicationTitle(), defaultWidth);
        // A blank answer is treated like a cancelled one, and the stored default stays as it was.
        if (!answer || answer->trimmed().isEmpty()) {
            restorePicker(c, shown);
            return;
        }
        defaultWidth = *answer;
        c.setEditText(*answer);
    }
    // Remembered so that cancelling a later prompt returns to this value.
    shown = c.currentText();
}

void frmAddLine::OKButton_Click()
{
    document::FlexGrid* grid = doc_.Элемент(lineTableCode_, 0).grid();
    platform::Prompts& prompts = platform::prompts();
    if (cmbStart_->currentIndex() < 0) {
        prompts.warning(QStringLiteral("Не выбрана начальная точка!"));
        return;
    }
    if (!grid)
        return;
    const QString start = cmbStart_->currentText();
    int count = 0;
    // Repainting is off while rows are added. The loop has no return, so it is turned on again
    // below whether or not anything was added.
    grid->setRedraw(false);
    {
        const document::BusyScope busy;
        for (const CandidatePoint& p : std::as_const(CandidatePoints)) {
            // The start point is skipped even when ticked, so no line joins a point to itself.
            // Labels are compared, not positions in the list.
            if (p.tick != u"1" || p.label == start)
                continue;
            // The table is cleared only once something is added to it.
            if (chkClear_->isChecked() && count == 0)
                doc_.ОчиститьТаблицу(grid);
            ++count;
            // An empty last row is used before a new one is added: with 5 rows and row 4 filled,
            // the grid grows to 6 and the line goes to row 5; with row 4 empty it goes there.
            if (!document::IsGridRowEmpty(*grid, grid->rows() - 1))
                grid->setRows(grid->rows() + 1);
            const int r = grid->rows() - 1;
            // Columns: 1 start, 2 end, 3 line style, 4 colour, 5 length label, 6 note.
            grid->setTextMatrix(r, 1, start);
            grid->setTextMatrix(r, 2, p.label);
            grid->setTextMatrix(r, 3, lineStyle_->currentText());
            grid->setTextMatrix(r, 4, colour_->currentText());
            grid->setTextMatrix(r, 5, chkDlina_->isChecked() ? QStringLiteral("+") : QString());
            grid->setTextMatrix(r, 6, txtNote_->text());
            // Style and colour are painted only after their texts are in place.
            document::PaintStyleCell(*grid, r, 3);
            document::PaintStyleCell(*grid, r, 4);
        }
    }
    grid->setRedraw(true);
    // Nothing was added, so the table was not cleared either, and the document is not marked as
    // changed.
    if (count == 0) {
        prompts.warning(QStringLiteral("Не выбрана ни одна конечная точка!"));
        return;
    }
    {
        // Moving to the last added row is also done under the busy flag, which the first block has
        // already released.
        const document::BusyScope busy;
        grid->setRow(grid->rows() - 1);
        grid->setCol(1);
    }
    if (QWidget* main = parentWidget())
        main->update();
    frame::programWindow().hideCellEditors();
    doc_.setModified(true);
    frame::programWindow().refreshCaption();
    document::NumberGridRows(*grid, doc_);
    // The dialog stays open with its ticks kept, so another start point can be joined to the same
    // end points.
    prompts.information(QStringLiteral("Добавлено соединений: ") + QString::number(count) + u'.');
}

void frmAddLine::CancelButton_Click()
{
    reject();
}

} // namespace kvx::viewer
