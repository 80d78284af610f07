// The symbol command: the symbol window, and the insertion of the chosen symbol into the
// selected cells of a table or at the caret of the focused control.

#include "editor/fields/symbol_window.h"
#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::editor::fields {

using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;

namespace {

const QString Done = QStringLiteral("Вставка успешно выполнена.");
const QString NotDone = QStringLiteral("Вставка не выполнена.");

// The text, selection start and length of a text control; a combo's saved selection.
struct Caret {
    QString text;
    int start = 0;
    int length = 0;
};

Caret caretOf(QLineEdit* le)
{
    Caret c{le->text(), le->cursorPosition(), 0};
    if (le->hasSelectedText()) {
        c.start = le->selectionStart();
        c.length = int(le->selectedText().size());
    }
    return c;
}

// The sign a row inserts, drawn a little larger than the list's text, as the picture beside its
// name: the names alone do not show which sign goes in.
QIcon signPicture(const QString& sign, const QWidget& list, int side)
{
    const QFont& font = list.font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 1.3);
    const qreal ratio = list.devicePixelRatioF();
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(larger);
    painter.setPen(list.palette().color(QPalette::Text));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, sign);
    return QIcon(picture);
}

QString inserted(const Caret& c, const QString& symbol)
{
    const int start = std::clamp(c.start, 0, int(c.text.size()));
    return c.text.left(start) + symbol + c.text.mid(start + c.length);
}

} // namespace

frmSim::frmSim(int& chosenIndex, QWidget* parent) : QDialog(parent), chosenIndex_(chosenIndex)
{
    setWindowTitle(QStringLiteral("Вставка символа"));
    setModal(true);
    frame::DialogAccepted() = false;
    List1 = new QListWidget(this);
    const int side = QFontMetrics(List1->font()).height() * 3 / 2;
    List1->setIconSize(QSize(side, side));
    for (const FormulaSymbolEntry& e : SymbolTable)
        List1->addItem(
            new QListWidgetItem(signPicture(frame::withFormulaSymbols(QString::fromUtf16(e.text)), *List1, side),
                                QString::fromUtf16(e.caption)));
    if (chosenIndex_ >= 0 && chosenIndex_ < List1->count())
        List1->setCurrentRow(chosenIndex_);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &frmSim::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSim::CancelButton_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmSim::OKButton_Click);
}

void frmSim::OKButton_Click()
{
    ChosenSymbol.clear();
    const int row = List1->currentRow();
    if (row >= 0 && row < int(SymbolTable.size()) && List1->currentItem() && List1->currentItem()->isSelected()) {
        ChosenSymbol = QString::fromUtf16(SymbolTable[size_t(row)].text);
        chosenIndex_ = row;
        frame::DialogAccepted() = true;
        accept();
        return;
    }
    reject();
}

void frmSim::CancelButton_Click()
{
    frame::DialogAccepted() = false;
    reject();
}

std::optional<QString> FieldActions::chooseSymbol()
{
    frame::DialogAccepted() = false;
    frmSim window(ChosenSymbolIndex);
    runDialog(window);
    if (!frame::DialogAccepted() || window.ChosenSymbol.isEmpty())
        return std::nullopt;
    return window.ChosenSymbol;
}

void FieldActions::insertAtCaret(QObject* target, const QString& symbol)
{
    // Typed in as the user would: the selection is replaced and the caret stands after the
    // symbol, and the field or cell hears of it as of any edit.
    const auto typeInto = [&](QLineEdit* le, int start, int length) {
        start = std::clamp(start, 0, int(le->text().size()));
        le->setSelection(start, std::clamp(length, 0, int(le->text().size()) - start));
        le->insert(symbol);
        le->setFocus();
    };
    if (auto* c = qobject_cast<QComboBox*>(target); c && c->lineEdit()) {
        // The combo lost its selection to the symbol window; the one saved before counts.
        typeInto(c->lineEdit(), editing_.SavedComboSelStart, editing_.SavedComboSelLength);
    } else if (auto* le = qobject_cast<QLineEdit*>(target)) {
        const Caret caret = caretOf(le);
        typeInto(le, caret.start, caret.length);
    } else if (auto* pt = qobject_cast<QPlainTextEdit*>(target)) {
        pt->textCursor().insertText(symbol);
        pt->setFocus();
    } else {
        status(NotDone);
        return;
    }
    status(Done);
}

bool FieldActions::insertIntoTable(FlexGrid& g, const QString& symbol)
{
    const FlexGrid::Block b = g.selection();
    {
        const document::BusyScope busy;
        document::SetGridSelection(g, b.top, b.left, b.bottom, b.right);
    }
    editing_.УбратьКомбо();
    if (platform::prompts().question(QStringLiteral("Вставить символ в выделенные ячейки?"), MessageButtons::YesNo)
        != Answer::Yes)
        return false;
    {
        // Each cell keeps its text: the symbol is added at its end.
        const document::BusyScope busy;
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.left; c <= b.right; ++c) {
                g.setTextMatrix(r, c, g.textMatrix(r, c) + symbol);
                g.setPicture(r, c, {});
            }
        document::SetGridSelection(g, b.top, b.left, b.bottom, b.right);
    }
    markModified();
    status(Done);
    return true;
}

void FieldActions::ВставитьСИМВ(const QString& symbol)
{
    QObject* focus = active();
    QObject* editor = cellEditorOf(focus);
    QObject* control = editor;
    int code = -1;
    if (!control) {
        for (QObject* o = focus; o && code < 0; o = o->parent())
            if ((code = doc().ЭлементНомер(o)) >= 0)
                control = o;
    }
    if (!control)
        control = focus;
    const QString name = control ? control->objectName().toUpper() : QString();
    if (name.size() < 3)
        return;

    if (editor) {
        FlexGrid* g = doc().Элемент(editing_.EditedGridCode, 0).grid();
        const bool styleCombo = name == QLatin1String("ICM1");
        if (!g || g->selection().isSingleCell()) {
            if (styleCombo)
                status(NotDone); // a symbol is no style
            else
                insertAtCaret(editor, symbol);
            return;
        }
        // The editor's caret and cell before the selection moves the current cell.
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le)
            if (auto* c = qobject_cast<QComboBox*>(editor))
                le = c->lineEdit();
        Caret caret = le ? caretOf(le) : Caret{};
        if (qobject_cast<QComboBox*>(editor))
            caret = {caret.text, editing_.SavedComboSelStart, editing_.SavedComboSelLength};
        const int row = g->row(), col = g->col();
        if (insertIntoTable(*g, symbol))
            return;
        if (styleCombo || !le) {
            status(NotDone);
            return;
        }
        // The editors are hidden now: the symbol goes at the caret into the cell it edited.
        g->setTextMatrix(row, col, inserted(caret, symbol));
        markModified();
        status(Done);
        return;
    }
    if (name.startsWith(QLatin1String("FG"))) {
        FlexGrid* g = doc().Элемент(code, 0).grid();
        if (!g)
            return;
        if (!g->selection().isSingleCell() && insertIntoTable(*g, symbol))
            return;
        // A table has no caret: the symbol goes in front of the current cell's text.
        g->setText(symbol + g->text());
        markModified();
        status(Done);
        return;
    }
    // A field's own text box or combo takes the symbol at its caret, whatever a table elsewhere
    // has selected; a date, a button or any other control takes none.
    if ((name.startsWith(QLatin1String("TEXT")) || name.startsWith(QLatin1String("CM")))
        && !name.startsWith(QLatin1String("CMD"))) {
        insertAtCaret(control, symbol);
        return;
    }
    status(NotDone);
}

} // namespace kvx::editor::fields
