/*
 * Lets the user pick a font family with a live preview. The choice travels through the string
 * behind ChosenFontName: chooseFont fills it, the constructor selects the matching row, and OK
 * replaces it with the selected family. DialogAccepted tells chooseFont whether that string is a
 * real choice.
 */
#include "printing/widgets/frm_font.h"

#include "frame/widgets/window_placement.h"
#include "printing/label_styles.h"
#include "printing/widgets/twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kvx::printing::widgets {

namespace {

void place(QWidget* w, int left, int top, int width, int height)
{
    placeInTwips(w, {left, top, width, height});
}

} // namespace

// For {"Arial", "Times New Roman"}, "times new roman" and an empty name both give 1, and a name
// not in the list gives 0.
int initialFontIndex(const QStringList& families, const QString& chosen)
{
    if (families.isEmpty())
        return -1;
    const QString wanted = untaggedFontFamily(chosen.isEmpty() ? QStringLiteral("Times New Roman") : chosen).toUpper();
    for (qsizetype i = 0; i < families.size(); ++i)
        if (families[i].toUpper() == wanted)
            return int(i);
    return 0;
}

// One string for the whole process, shared by all dialogs, so it must be set before a frmFont is
// constructed.
QString& ChosenFontName()
{
    static QString name;
    return name;
}

frmFont::frmFont(const QStringList& families, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(QStringLiteral("Выбор шрифта"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    List1 = new QListWidget(this);
    const QStringList shown = untaggedFontFamilies(families);
    List1->addItems(shown);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    place(List1, 120, 120, 3255, 2985);
    place(Label1, 120, 3240, 4575, 975);
    place(OKButton, 3480, 120, 1215, 375);
    place(CancelButton, 3480, 600, 1215, 375);
    // All measures are in twips. At 15 twips per pixel the client area is 320 by 287 pixels.
    setFixedSize(frame::twipsToPixelsX(4800), frame::twipsToPixelsY(4305));

    connect(List1, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
    connect(OKButton, &QPushButton::clicked, this, &frmFont::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    if (ChosenFontName().isEmpty())
        ChosenFontName() = QStringLiteral("Times New Roman");
    List1->setCurrentRow(initialFontIndex(shown, ChosenFontName()));
    // With an empty list the row stays at -1 and currentRowChanged is not emitted, so the preview
    // is brought up to date directly.
    showPreview();
}

void frmFont::showPreview()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item) {
        Label1->clear();
        return;
    }
    QFont f(item->text());
    f.setPointSize(12);
    Label1->setFont(f);
    Label1->setText(item->text() + u'\n' + QStringLiteral("Образец шрифта"));
}

// The dialog closes as accepted even when no row is selected. The name is then left empty and
// DialogAccepted stays false.
void frmFont::OKButton_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    ChosenFontName().clear();
    // The current item can be unselected, so being current is not enough to count as chosen.
    if (item && item->isSelected()) {
        ChosenFontName() = item->text();
        DialogAccepted = true;
    }
    accept();
}

std::optional<QString> chooseFont(const QString& current)
{
    ChosenFontName() = current.trimmed();
    frmFont dialog(QFontDatabase::families(), QApplication::activeWindow());
    dialog.exec();
    // The result of exec() would not do here, since OK without a selection also accepts. After
    // Cancel the shared string still holds the starting name, which is not returned.
    if (!dialog.DialogAccepted)
        return std::nullopt;
    return ChosenFontName();
}

} // namespace kvx::printing::widgets
