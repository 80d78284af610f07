/*
 * Runs one dialog window in three variants: table columns and rows for Word, the same for Excel,
 * or a choice of parcel. The constructor builds the controls of all variants, then shows those of
 * the one asked for and loads the kept settings into them. While the user types, eventFilter holds
 * the boxes to single letters or digits, and OK passes the texts to checkTableDialog before
 * anything is stored. The two Show functions run the dialog modally and report through
 * DialogAccepted whether it was confirmed.
 */
#include "coordinate-import/widgets/frm_ex.h"

#include "coordinate-import/widgets/dialog_frame.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvx::coordinate_import {

namespace {

// A twip is 1/1440 inch, so 4380 twips come to 292 pixels at 96 dpi. The parcel variant is lower
// because it shows a single frame.
constexpr int WidthTwips = 4380;
constexpr int ParcelHeightTwips = 1695;
constexpr int TableHeightTwips = 3375;

QLineEdit* numberBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setMaximumWidth(60);
    return box;
}

} // namespace

// The settings are held by reference and written on OK, so the caller's object must outlive the
// dialog.
frmEx::frmEx(TableImportSettings& settings, bool parcelChoice, bool fromWord, StatusHint statusHint, QWidget* parent)
    : QDialog(parent), settings_(settings), parcelChoice_(parcelChoice), fromWord_(fromWord),
      statusHint_(std::move(statusHint))
{
    setObjectName(QStringLiteral("frmEx"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);

    Frame4 = new QGroupBox(QStringLiteral("Выберите участок"), this);
    Cm1 = new QComboBox(Frame4);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    (new QVBoxLayout(Frame4))->addWidget(Cm1);
    layout->addWidget(Frame4);

    Frame1 = new QGroupBox(QStringLiteral("Столбцы"), this);
    auto* columns = new QGridLayout(Frame1);
    columns->setContentsMargins(6, 2, 6, 4);
    columns->setVerticalSpacing(2);
    Label1[0] = new QLabel(QStringLiteral("X:"), Frame1);
    Label1[1] = new QLabel(QStringLiteral("Y:"), Frame1);
    Label3 = new QLabel(QStringLiteral("Обозначение точки:"), Frame1);
    const char* t2Names[] = {"T2_0", "T2_1", "T2_2"};
    const char* c1Names[] = {"C1_0", "C1_1", "C1_2"};
    // Index 0 is X, 1 is Y and 2 the designation. The number box and the letter box of an index
    // share one grid cell, and the loading below shows just one of them.
    for (int i = 0; i < 3; ++i) {
        T2[size_t(i)] = numberBox(Frame1, t2Names[i]);
        C1[size_t(i)] = new QComboBox(Frame1);
        C1[size_t(i)]->setObjectName(QString::fromUtf8(c1Names[i]));
        C1[size_t(i)]->setEditable(true);
        // Without NoInsert, Enter in the editable box would add the typed text to the list of
        // letters.
        C1[size_t(i)]->setInsertPolicy(QComboBox::NoInsert);
        C1[size_t(i)]->setMaximumWidth(60);
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            C1[size_t(i)]->addItem(QString(QChar(c)));
        // eventFilter knows a letter box by its inner line edit, so the filter is installed there
        // and not on the combo box.
        C1[size_t(i)]->lineEdit()->installEventFilter(this);
        T2[size_t(i)]->installEventFilter(this);
    }
    // X and Y side by side, the designation below them.
    columns->addWidget(Label1[0], 0, 0);
    columns->addWidget(T2[0], 0, 1);
    columns->addWidget(C1[0], 0, 1);
    columns->addWidget(Label1[1], 0, 2, Qt::AlignRight);
    columns->addWidget(T2[1], 0, 3);
    columns->addWidget(C1[1], 0, 3);
    columns->addWidget(Label3, 1, 0, 1, 3);
    columns->addWidget(T2[2], 1, 3);
    columns->addWidget(C1[2], 1, 3);
    columns->setColumnStretch(4, 1);
    layout->addWidget(Frame1);

    Frame2 = new QGroupBox(QStringLiteral("Строки"), this);
    auto* rows = new QGridLayout(Frame2);
    rows->setContentsMargins(6, 2, 6, 4);
    rows->setVerticalSpacing(2);
    Label2 = new QLabel(QStringLiteral("Начать со строки:"), Frame2);
    Text1[0] = numberBox(Frame2, "Text1_0");
    Text1[1] = numberBox(Frame2, "Text1_1");
    O1[0] = new QRadioButton(Frame2);
    O1[1] = new QRadioButton(QStringLiteral("до строки:"), Frame2);
    O1[0]->setObjectName(QStringLiteral("O1_0"));
    O1[1]->setObjectName(QStringLiteral("O1_1"));
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);
    rows->addWidget(Label2, 0, 0);
    rows->addWidget(Text1[0], 0, 1);
    rows->addWidget(O1[0], 1, 0, 1, 2);
    rows->addWidget(O1[1], 2, 0);
    rows->addWidget(Text1[1], 2, 1);
    rows->setColumnStretch(2, 1);
    layout->addWidget(Frame2);
    layout->addStretch();

    addOkCancel(this, layout, &frmEx::OKButton_Click, &frmEx::CancelButton_Click);
    // toggled is also sent by the button that goes off, hence the test; otherwise the button being
    // left would set the end-row box as well.
    connect(O1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            O1_Click(0);
    });
    connect(O1[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            O1_Click(1);
    });

    // Loading: the variant's frames and boxes with the kept values.
    Frame1->setVisible(!parcelChoice_);
    Frame2->setVisible(!parcelChoice_);
    Frame4->setVisible(parcelChoice_);
    // The parcel variant ends here: it reads no settings, and ShowParcelChoice fills its list
    // after construction.
    if (parcelChoice_) {
        setWindowTitle(QStringLiteral("Импорт из \"Сорвин\""));
        fixSizeInTwips(this, WidthTwips, ParcelHeightTwips);
        return;
    }
    // Both boxes of a column get their kept value, but OK reads only the kind that is shown.
    for (int i = 0; i < 3; ++i) {
        T2[size_t(i)]->setVisible(fromWord_);
        C1[size_t(i)]->setVisible(!fromWord_);
        T2[size_t(i)]->setText(QString::number(settings_.ColumnNumber[i]));
        C1[size_t(i)]->setEditText(settings_.ColumnLetter[i]);
    }
    setWindowTitle(fromWord_ ? QStringLiteral("Импорт из Microsoft Word")
                             : QStringLiteral("Импорт из Microsoft Excel"));
    O1[0]->setText(fromWord_ ? QStringLiteral("до конца таблицы") : QStringLiteral("до пустой строки"));
    Text1[0]->setText(QString::number(settings_.StartRow));
    Text1[1]->setText(QString::number(settings_.EndRow));
    // ToTableEnd stands for button 0 and its absence for button 1; OK reads it back from O1[0]
    // alone.
    O1[settings_.ToTableEnd ? 0 : 1]->setChecked(true);
    O1_Click(settings_.ToTableEnd ? 0 : 1);
    fixSizeInTwips(this, WidthTwips, TableHeightTwips);
}

void frmEx::O1_Click(int index)
{
    // The end row matters only with "до строки:" chosen, so its box is closed otherwise.
    Text1[1]->setEnabled(index == 1);
}

void frmEx::refuseKey(const QString& hint)
{
    QApplication::beep();
    // The hint may be an empty function, as in the parcel variant, and calling an empty
    // std::function throws.
    if (statusHint_)
        statusHint_(hint);
}

// Returning true swallows the key, false lets the box handle it. Pasted text is not checked
// character by character here, so the check on OK still has to judge the whole text.
bool frmEx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only typed characters are filtered; moving, deleting, Enter and Esc keep their work.
    if (key->key() == Qt::Key_Backspace || text.isEmpty() || text[0].unicode() < 0x20 || key->key() == Qt::Key_Escape
        || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // The watched box decides the rule: letters for the column letter boxes, digits for the column
    // number and row boxes.
    const bool letterBox =
        std::any_of(C1.begin(), C1.end(), [watched](QComboBox* c) { return c->lineEdit() == watched; });
    if (letterBox) {
        const QString upper = text.toUpper();
        if (upper.size() == 1 && upper[0] >= u'A' && upper[0] <= u'Z') {
            // A small letter is replaced by its capital: for "b" the filter inserts "B" over any
            // selection, as typing would, and swallows the key so that "b" does not follow it.
            if (upper != text) {
                static_cast<QLineEdit*>(watched)->insert(upper);
                return true;
            }
            return false;
        }
        // A Cyrillic "А" ends up here too: it looks like the Latin letter but lies outside the
        // range A to Z.
        refuseKey(QStringLiteral("Нужно ввести английскую букву"));
        return true;
    }
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
        return false;
    refuseKey(QStringLiteral("Нужно ввести число"));
    return true;
}

void frmEx::OKButton_Click()
{
    if (parcelChoice_) {
        // The item's data is the parcel number, not its place in the list. With nothing selected
        // the result is 0, which readWfzPoints answers with a refusal.
        chosenParcel_ = Cm1->currentIndex() >= 0 ? Cm1->currentData().toInt() : 0;
        accepted_ = true;
        accept();
        return;
    }
    TableDialogInput input;
    input.FromWord = fromWord_;
    for (int i = 0; i < 3; ++i)
        input.Columns[i] = fromWord_ ? T2[size_t(i)]->text() : C1[size_t(i)]->currentText();
    input.StartRow = Text1[0]->text();
    input.EndRow = Text1[1]->text();
    input.ToTableEnd = O1[0]->isChecked();
    // The check gets the present settings and returns a new set. A message keeps the dialog open
    // with the user's texts and leaves settings_ untouched.
    const TableDialogCheck check = checkTableDialog(input, settings_);
    if (!check.message.isEmpty()) {
        platform::prompts().warning(check.message);
        return;
    }
    settings_ = check.settings;
    accepted_ = true;
    accept();
}

// accepted_ starts false, so closing with Esc, which does not pass through here, counts as a
// cancel too.
void frmEx::CancelButton_Click()
{
    accepted_ = false;
    reject();
}

bool ShowTableImportDialog(bool fromWord, TableImportSettings& settings, StatusHint statusHint, QWidget* parent)
{
    frmEx dialog(settings, false, fromWord, std::move(statusHint), parent);
    dialog.exec();
    return dialog.DialogAccepted();
}

bool ShowParcelChoice(const QList<WfzParcel>& parcels, int& chosenParcel, QWidget* parent)
{
    // The constructor needs a settings reference even for this variant, which neither reads nor
    // writes it; it is declared first so that it outlives the dialog.
    TableImportSettings unused;
    frmEx dialog(unused, true, true, {}, parent);
    for (const WfzParcel& p : parcels)
        dialog.Cm1->addItem(p.caption, p.number);
    // An empty list gets no selection, so confirming it yields parcel 0.
    dialog.Cm1->setCurrentIndex(parcels.isEmpty() ? -1 : 0);
    dialog.exec();
    // On a cancel the caller's number stays as it was.
    if (dialog.DialogAccepted())
        chosenParcel = dialog.ChosenParcel();
    return dialog.DialogAccepted();
}

} // namespace kvx::coordinate_import
