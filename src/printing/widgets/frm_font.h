#pragma once
// frmFont "Выбор шрифта": the font families installed (a Linux printer has no font list of its
// own), the one named by ChosenFontName selected whatever its letter case ("Times New Roman"
// when the name is empty, else the first entry), a preview of the name and "Образец шрифта" in
// the font. OK (or a double click) gives the selected family; with none selected it gives none.

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace kvx::printing::widgets {

// The entry the dialog starts on: the first equal to `chosen` in upper case (an empty name
// reads as "Times New Roman"), else 0; -1 when the list is empty.
int initialFontIndex(const QStringList& families, const QString& chosen);

// ChosenFontName: the font the dialog starts from and returns.
QString& ChosenFontName();

class frmFont : public QDialog {
public:
    explicit frmFont(const QStringList& families, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    bool DialogAccepted = false;

    void OKButton_Click();

private:
    void showPreview();
};

// The dialog on a field's font: the chosen family, nullopt when cancelled or none chosen.
std::optional<QString> chooseFont(const QString& current);

} // namespace kvx::printing::widgets
