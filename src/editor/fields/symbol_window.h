#pragma once
// frmSim: the modal window of the symbol command, a list of the ten formula symbols. OK (or a
// double click) accepts the selected row: DialogAccepted, the row's inserted text and its index,
// which the list selects again the next time it opens.

#include <QDialog>
#include <QString>

#include <array>

class QListWidget;
class QPushButton;

namespace kvx::editor::fields {

struct FormulaSymbolEntry {
    const char16_t* caption;
    const char16_t* text; // what is inserted
};
// In list order; the plus-minus sign is inserted as the character itself.
inline constexpr std::array<FormulaSymbolEntry, 10> SymbolTable = {{
    {u"Корень", u"<sqrt>"},
    {u"Дельта", u"<delta>"},
    {u"Плюс-минус", u"\u00B1"},
    {u"Квадрат", u"<2>"},
    {u"Альфа", u"<alpha>"},
    {u"Бета", u"<beta>"},
    {u"Ро", u"<rho>"},
    {u"Сигма", u"<sigma>"},
    {u"Пи", u"<pi>"},
    {u"Сумма (сигма)", u"<summa>"},
}};

class frmSim : public QDialog {
    Q_OBJECT
public:
    // `chosenIndex` is the row accepted last; OK writes the accepted row into it.
    explicit frmSim(int& chosenIndex, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // The inserted text of the accepted row; empty unless OK accepted one.
    QString ChosenSymbol;

    void OKButton_Click();
    void CancelButton_Click();

private:
    int& chosenIndex_;
};

} // namespace kvx::editor::fields
