/*
 * Lets the user describe how a delimited text file is split and which columns hold the point
 * names, X and Y. The constructor builds the controls, connects them, loads the saved settings for
 * the mode and then brings the enabled states in line with them. OKButton_Click gathers the
 * controls into results_ and saves that under the same mode; a cancel saves nothing. In the column
 * arrays index 0 is the names, 1 is X and 2 is Y, and TextColumn uses the same order.
 */
#include "coordinate-import/widgets/frm_im_txt.h"

#include "coordinate-import/widgets/dialog_frame.h"
#include "frame/numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace kvx::coordinate_import {

namespace {

// The leading "0" gives an empty box a number to read: "" becomes "0" and yields 0, while "12"
// becomes "012" and still yields 12.
int columnOf(const QString& text)
{
    return int(frame::roundHalfToEven(frame::LeadingNumber(QStringLiteral("0") + text)));
}

// With auto-repeat a held button keeps emitting clicked, so the column number runs on until it is
// released.
QToolButton* arrow(QWidget* parent, Qt::ArrowType type)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFixedSize(18, 12);
    return b;
}

} // namespace

frmImTxt::frmImTxt(int mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("frmImTxt"));
    setWindowTitle(QStringLiteral("Параметры импорта"));
    auto* layout = new QVBoxLayout(this);

    Frame2 = new QGroupBox(QStringLiteral("Разделитель"), this);
    auto* f2 = new QGridLayout(Frame2);
    Option1[0] = new QRadioButton(QStringLiteral("Пробел"), Frame2);
    Option1[1] = new QRadioButton(QStringLiteral("Tab"), Frame2);
    Option1[2] = new QRadioButton(QStringLiteral("Символ:"), Frame2);
    Text1 = new QLineEdit(QStringLiteral(";"), Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(1);
    Text1->setMaximumWidth(30);
    Check1[0] = new QCheckBox(QStringLiteral("Много пробелов как один"), Frame2);
    Check1[1] = new QCheckBox(QStringLiteral("Удалить начальные пробелы"), Frame2);
    f2->addWidget(Option1[0], 0, 0);
    f2->addWidget(Check1[0], 0, 1, 1, 2);
    f2->addWidget(Check1[1], 1, 1, 1, 2);
    f2->addWidget(Option1[1], 2, 0);
    f2->addWidget(Option1[2], 3, 0);
    f2->addWidget(Text1, 3, 1, Qt::AlignLeft);
    layout->addWidget(Frame2);

    Frame1 = new QGroupBox(QStringLiteral("Столбцы"), this);
    auto* f1 = new QGridLayout(Frame1);
    Check2 = new QCheckBox(QStringLiteral("Обозначения точек, столбец:"), Frame1);
    Label1[0] = new QLabel(QStringLiteral("X:"), Frame1);
    Label1[1] = new QLabel(QStringLiteral("Y:"), Frame1);
    // The order must match the index of Text2, because row k pairs captions[k] with Text2[k].
    QWidget* captions[] = {Check2, Label1[0], Label1[1]};
    for (int k = 0; k < 3; ++k) {
        Text2[size_t(k)] = new QLineEdit(Frame1);
        Text2[size_t(k)]->setObjectName(QStringLiteral("Text2_%1").arg(k));
        Text2[size_t(k)]->setMaximumWidth(50);
        UpDn1[size_t(k)] = {arrow(Frame1, Qt::UpArrow), arrow(Frame1, Qt::DownArrow)};
        auto* upDown = new QVBoxLayout;
        upDown->setSpacing(0);
        upDown->addWidget(UpDn1[size_t(k)][0]);
        upDown->addWidget(UpDn1[size_t(k)][1]);
        f1->addWidget(captions[k], k, 0, Qt::AlignRight);
        f1->addWidget(Text2[size_t(k)], k, 1);
        f1->addLayout(upDown, k, 2);
        for (int d = 0; d < 2; ++d)
            connect(UpDn1[size_t(k)][size_t(d)], &QToolButton::clicked, this, [this, k, d] {
                // The step starts from whatever is typed and the result is kept within 1..255: an
                // empty box goes up to 1, 1 stays at 1 on the way down, and a typed 300 drops to
                // 255.
                const int step = d == 0 ? 1 : -1;
                Text2[size_t(k)]->setText(
                    QString::number(std::clamp(columnOf(Text2[size_t(k)]->text()) + step, 1, 255)));
            });
    }
    f1->setColumnStretch(3, 1);
    layout->addWidget(Frame1);

    addOkCancel(this, layout, &frmImTxt::OKButton_Click, &frmImTxt::CancelButton_Click);
    // Switching the choice toggles two buttons, one off and one on; reacting only to the one going
    // on runs the update once, after the new choice is set.
    for (QRadioButton* b : Option1)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Option1_Click();
        });
    connect(Check2, &QCheckBox::toggled, this, &frmImTxt::Check2_Click);

    const TextImportSettings s = TextImportSettings::load(mode_);
    // Any separator other than a space or a tab is shown as a custom character in Text1.
    if (s.TextSeparator == u' ')
        Option1[0]->setChecked(true);
    else if (s.TextSeparator == u'\t')
        Option1[1]->setChecked(true);
    else {
        Option1[2]->setChecked(true);
        Text1->setText(QString(s.TextSeparator));
    }
    Check2->setChecked(s.TextNamesColumnOn);
    // Each box does what its caption says.
    Check1[0]->setChecked(s.TextCollapseSpaces);
    Check1[1]->setChecked(s.TextTrimLeading);
    for (int k = 0; k < 3; ++k)
        Text2[size_t(k)]->setText(QString::number(s.TextColumn[k]));
    Option1_Click();
    // Needed when the saved value is off: setChecked(false) on a box that is already clear emits
    // no toggled, and the names column would stay enabled.
    Check2_Click();
    setFixedSize(sizeHint());
}

// The two space options matter only for the space separator. Disabling them keeps their ticks, and
// OK still saves them.
void frmImTxt::Option1_Click()
{
    const bool space = Option1[0]->isChecked();
    Check1[0]->setEnabled(space);
    Check1[1]->setEnabled(space);
    Text1->setEnabled(Option1[2]->isChecked());
}

void frmImTxt::Check2_Click()
{
    const bool on = Check2->isChecked();
    Text2[0]->setEnabled(on);
    UpDn1[0][0]->setEnabled(on);
    UpDn1[0][1]->setEnabled(on);
}

void frmImTxt::OKButton_Click()
{
    accepted_ = true;
    TextImportSettings& s = results_;
    // An empty character box falls back to a space, which also keeps front() from being called on
    // an empty string. The next opening then shows "Пробел" as the choice.
    if (Option1[0]->isChecked())
        s.TextSeparator = u' ';
    else if (Option1[1]->isChecked())
        s.TextSeparator = u'\t';
    else
        s.TextSeparator = Text1->text().isEmpty() ? QChar(u' ') : Text1->text().front();
    s.TextNamesColumnOn = Check2->isChecked();
    s.TextCollapseSpaces = Check1[0]->isChecked();
    s.TextTrimLeading = Check1[1]->isChecked();
    // Typed numbers are only kept from going below 0; the 1..255 range applies to the arrow
    // buttons alone. The names column is stored even when Check2 is off.
    for (int k = 0; k < 3; ++k)
        s.TextColumn[k] = std::max(0, columnOf(Text2[size_t(k)]->text()));
    s.save(mode_);
    accept();
}

void frmImTxt::CancelButton_Click()
{
    accepted_ = false;
    reject();
}

// The settings are copied into the returned optional, so they outlive the local dialog that
// results() refers into.
std::optional<TextImportSettings> ShowTextImportDialog(int mode, QWidget* parent)
{
    frmImTxt dialog(mode, parent);
    dialog.exec();
    if (!dialog.DialogAccepted())
        return std::nullopt;
    return dialog.results();
}

} // namespace kvx::coordinate_import
