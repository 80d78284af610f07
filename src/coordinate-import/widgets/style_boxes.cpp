/*
 * Keeps four combo boxes in step with one import style and runs the prompts behind their last
 * items. fill() has to come before select(), which can only choose among items that exist. Each
 * box's last text and index are remembered on focus, on selection and after a click, so that a
 * cancelled colour prompt can put them back.
 */
#include "coordinate-import/widgets/style_boxes.h"

#include "frame/user_paths.h"
#include "frame/widgets/style_combos.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace kvx::coordinate_import {

void ВыбратьСтроку(QComboBox& box, const QString& text)
{
    const int i = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty box gets -1, which is no selection.
    box.setCurrentIndex(i >= 0 ? i : (box.count() > 0 ? 0 : -1));
}

QString& sharedLineWidthText()
{
    return frame::userPaths().sTxtLineW;
}

StyleBoxes::StyleBoxes(QWidget* parent, int first) : QObject(parent)
{
    for (int j = 0; j < 4; ++j) {
        auto* box = new QComboBox(parent);
        // With `first` 4 the names run from ICm1_4 to ICm1_7.
        box->setObjectName(QStringLiteral("ICm1_%1").arg(first + j));
        // Editable: a colour value or a width typed stands in the box beside its item.
        box->setEditable(true);
        // Together with the read-only line edit, this keeps the text under the program's control,
        // and no text becomes a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setReadOnly(true);
        // Focus can arrive at the box or at its line edit, so both are watched.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        // activated comes only from the user's choice, even of the item already current. Calls to
        // setCurrentIndex() do not raise it, so select() and the restoring in Click() open no
        // prompt.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, j](int) { Click(j); });
        boxes[size_t(j)] = box;
    }
}

void StyleBoxes::fill()
{
    frame::FillPointSymbolCombo(*boxes[0]);
    frame::FillColorCombo(*boxes[1]);
    frame::FillLineStyleCombo(*boxes[2]);
    frame::FillColorCombo(*boxes[3]);
}

void StyleBoxes::select(const drawing::ImportedGeometryStyle& s)
{
    select(s.pointSymbol, s.pointColour, s.lineStyle, s.lineColour);
}

void StyleBoxes::select(const QString& symbol, const QString& pointColour, const QString& lineStyle,
                        const QString& lineColour)
{
    const QString texts[] = {symbol, pointColour, lineStyle, lineColour};
    for (int j = 0; j < 4; ++j) {
        ВыбратьСтроку(*boxes[size_t(j)], texts[j]);
        remember(j);
    }
}

void StyleBoxes::storeInto(drawing::ImportedGeometryStyle& s) const
{
    s.pointSymbol = boxes[0]->currentText();
    s.pointColour = boxes[1]->currentText();
    s.lineStyle = boxes[2]->currentText();
    s.lineColour = boxes[3]->currentText();
}

void StyleBoxes::setEnabled(bool on)
{
    for (QComboBox* b : boxes)
        b->setEnabled(on);
}

// Text and index are kept separately, because a colour number or a typed width does not match the
// item it stands on.
void StyleBoxes::remember(int j)
{
    lastText_[size_t(j)] = boxes[size_t(j)]->currentText();
    lastItem_[size_t(j)] = boxes[size_t(j)]->currentIndex();
}

void StyleBoxes::GotFocus(int j)
{
    remember(j);
}

void StyleBoxes::Click(int j)
{
    QComboBox* box = boxes[size_t(j)];
    const bool last = box->currentIndex() == box->count() - 1;
    platform::Prompts& p = platform::prompts();
    if (last && (j == 1 || j == 3)) {
        const std::optional<QColor> colour = p.colour(QColor(), QString());
        if (!colour) {
            // The index goes first: setting it rewrites the edit text, which would lose a restored
            // colour number.
            box->setCurrentIndex(lastItem_[size_t(j)]);
            box->setEditText(lastText_[size_t(j)]);
            return;
        }
        // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
        box->setEditText(QString::number(colour->red() + colour->green() * 256 + colour->blue() * 65536));
    } else if (last && j == 2) {
        const std::optional<QString> answer = p.input(QStringLiteral("Введите толщину линии в миллиметрах:"),
                                                      platform::Prompts::applicationTitle(), sharedLineWidthText());
        // A cancelled or empty answer keeps the width the cell editors and the next prompt
        // propose, as the cell editors' own prompt does.
        if (answer && !answer->trimmed().isEmpty()) {
            sharedLineWidthText() = *answer;
            box->setEditText(*answer);
        }
    }
    remember(j);
}

bool StyleBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (int j = 0; j < 4; ++j)
            if (watched == boxes[size_t(j)] || watched == boxes[size_t(j)]->lineEdit())
                GotFocus(j);
    // The event is only observed and goes on to its normal handling.
    return QObject::eventFilter(watched, event);
}

} // namespace kvx::coordinate_import
