/*
 * Asks the user through modal Qt dialogs and turns the outcome into plain values: an Answer for a
 * message, and for most other questions an optional that is empty when the user backs out. Message
 * boxes are built by messageBox() and run by messageEscaping(), which reads the answer off the
 * pressed button. File and folder choices go through execFileDialog(), which sizes the dialog and
 * remembers that size in a static for the next one. Dialogs take the window active at the moment
 * of the call as parent, and an empty title becomes the application's. The statics have no lock
 * and the dialogs are widgets, so calls belong on the GUI thread.
 */
#include "platform/widgets/qt_prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace kvx::platform {

namespace {

// Added by titleBarWidth() and subtracted by titleAtWidth(), so the two agree: a window exactly
// titleBarWidth() wide shows its title uncut when there is no mark.
constexpr int TitleBarButtons = 140;

QFontMetrics titleMetrics(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold);
}

} // namespace

int titleBarWidth(const QWidget& window)
{
    return titleMetrics(window).horizontalAdvance(window.windowTitle()) + TitleBarButtons;
}

QString titleAtWidth(const QWidget& window, const QString& title, const QString& mark)
{
    const QFontMetrics m = titleMetrics(window);
    // The mark's width is taken off first, so only the title is shortened. In a window 500 wide
    // with a mark of 20, the title has 500 - 140 - 20 = 340. A very narrow window makes this
    // negative, hence the max() with 0 below.
    const int room = window.width() - TitleBarButtons - m.horizontalAdvance(mark);
    return (m.horizontalAdvance(title) <= room ? title : m.elidedText(title, Qt::ElideMiddle, std::max(room, 0)))
           + mark;
}

namespace {

// Null while no window of the program is active; a dialog then opens without a parent.
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

// A message box is as wide as its text: a short text would cut the title in the title bar. The
// box keeps room for the title (in the bold face title bars use) and the bar's buttons; the
// box takes no minimum width of its own, its layout does.
void holdTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = titleBarWidth(box);
    // A spacer of no height in a new row below the last, across the columns, makes the layout's
    // own minimum width at least the title's. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The answer a message box's button gives.
constexpr const char* AnswerProperty = "kvxAnswer";

QString titleOr(const QString& title)
{
    return title.isEmpty() ? Prompts::applicationTitle() : title;
}

// The part of the screen a dialog may take.
QSize mostOfTheScreen()
{
    const QWidget* parent = parentWindow();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without any screen a size of 1024 by 768 is assumed, which gives dialogs at most 921 by 691.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return {room.width() * 9 / 10, room.height() * 9 / 10};
}

// The file dialogs open in the detail view, large enough for its columns whole, and the next
// one opens at the size the user left the last one.
QSize& keptFileDialogSize()
{
    // Starts invalid, which execFileDialog() takes as "no dialog shown yet". Open, save and folder
    // dialogs share it, and it lasts until the program ends.
    static QSize size;
    return size;
}

int execFileDialog(QFileDialog& dialog)
{
    // The native dialog has no Qt child widgets, so this must come before the lookups below. They
    // go by the object names Qt gives its own widgets, and either may come back null.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    int columns = 0;
    if (view) {
        // A name of 40 average letters, then size, type and date as long as their longest texts.
        const QFontMetrics m(view->font());
        const QString widest[] = {QString(40, u'н'), QStringLiteral("999,9 КиБ"), QStringLiteral("Файл «docx»"),
                                  QStringLiteral("00.00.0000 00:00")};
        QHeaderView* header = view->header();
        // The bound of 4 keeps the index inside widest[]; further columns keep their width and are
        // not counted in the dialog's.
        for (int c = 0; c < header->count() && c < 4; ++c) {
            const int width = std::max(header->sectionSizeHint(c), m.horizontalAdvance(widest[c]) + 24);
            header->resizeSection(c, width);
            columns += width;
        }
        // Columns the dialog fills in later take their texts' width too, the names among them:
        // Qt would leave out the middle of a long one, where plans differ.
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
                // QTreeView makes sizeHintForColumn() protected, while the base class has it
                // public, so the call goes through a base pointer. Columns are only widened here,
                // never narrowed, so a width the user dragged larger survives the next folder.
                QAbstractItemView* items = view;
                for (int c = 0; c < view->header()->count(); ++c)
                    view->header()->resizeSection(
                        c, std::max(view->header()->sectionSize(c), items->sizeHintForColumn(c)));
            });
    }
    const int needed = columns + (sidebar ? sidebar->sizeHint().width() : 150) + 80;
    QSize size = keptFileDialogSize();
    if (!size.isValid())
        size = QSize(needed, needed * 3 / 5);
    // With columns of 800 and a sidebar of 120, needed is 1000 and the first size 1000 by 600; a
    // 1024 by 768 screen cuts it to 921 by 600. The minimum size is applied last, so it wins over
    // the screen limit.
    size = size.boundedTo(mostOfTheScreen()).expandedTo(dialog.minimumSizeHint());
    dialog.resize(size);
    const int result = dialog.exec();
    // Kept after a cancel too, since the user may have resized the dialog before closing it.
    keptFileDialogSize() = dialog.size();
    return result;
}

// A window-modal progress bar that opens only after half a second, so a short task shows
// nothing; each report lets the window's events run, so its cancel button is heard.
class DialogProgress final : public Progress {
public:
    DialogProgress(const QString& text, const QString& title)
        : dialog_(text, QStringLiteral("Отмена"), 0, Scale, parentWindow())
    {
        dialog_.setWindowTitle(titleOr(title));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
        // Without these two calls the dialog would reset and hide itself on reaching its maximum;
        // this way it stays until the object is destroyed.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumWidth(360);
        // Setting the minimum value starts the clock against which the half second is measured.
        dialog_.setValue(0);
    }
    // Returns false once the user has cancelled, and the caller is the one to stop. Timers,
    // repaints and slots can run inside this call, so the caller's data must be in a consistent
    // state when it reports.
    bool step(qint64 done, qint64 total) override
    {
        // The dialog counts in int, so 64-bit amounts are scaled to 0..1000: 3 of 8 gives 375. An
        // unknown total (0 or less) shows as 0, and done beyond total stays at 1000.
        const int value = total > 0 ? int(std::clamp<qint64>(done * Scale / total, 0, Scale)) : 0;
        dialog_.setValue(value);
        QCoreApplication::processEvents(toTheEnd_ ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
        return !dialog_.wasCanceled();
    }
    void runToTheEnd() override
    {
        toTheEnd_ = true;
        dialog_.setCancelButton(nullptr);
    }

private:
    static constexpr int Scale = 1000;
    QProgressDialog dialog_;
    bool toTheEnd_ = false;
};

} // namespace

std::unique_ptr<Progress> QtPrompts::progress(const QString& text, const QString& title)
{
    return std::make_unique<DialogProgress>(text, title);
}

bool installQtTranslations()
{
    // Set only after a successful load, so a repeated call installs nothing twice and a failed one
    // can be tried again. The application keeps using the translator, so it is released from its
    // unique_ptr and never deleted.
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = t.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

Answer QtPrompts::message(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                          const QString& title)
{
    // No button carries Answer::None, so Escape falls to the last button of the set: No for YesNo,
    // Cancel for YesNoCancel.
    return messageEscaping(text, icon, buttons, defaultButton, Answer::None, title);
}

std::unique_ptr<QMessageBox> messageBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                                        Answer defaultButton, Answer escapeButton, const QString& title,
                                        QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOr(title));
    box->setText(text);
    switch (icon) {
    case MessageIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box->setIcon(QMessageBox::Critical); break;
    case MessageIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box->setIcon(QMessageBox::Question); break;
    }
    struct Btn {
        Answer answer;
        QMessageBox::ButtonRole role;
        const char16_t* caption;
    };
    // The order matters beyond looks: the first entry becomes the default button when
    // defaultButton is not in the set, and the last is the fallback for Escape. Each case puts in
    // at least one entry, which front() and back() below rely on.
    std::vector<Btn> set;
    switch (buttons) {
    case MessageButtons::Ok: set = {{Answer::Ok, QMessageBox::AcceptRole, u"ОК"}}; break;
    case MessageButtons::OkCancel:
        set = {{Answer::Ok, QMessageBox::AcceptRole, u"ОК"}, {Answer::Cancel, QMessageBox::RejectRole, u"Отмена"}};
        break;
    case MessageButtons::YesNo:
        set = {{Answer::Yes, QMessageBox::YesRole, u"Да"}, {Answer::No, QMessageBox::NoRole, u"Нет"}};
        break;
    case MessageButtons::YesNoCancel:
        set = {{Answer::Yes, QMessageBox::YesRole, u"Да"},
               {Answer::No, QMessageBox::NoRole, u"Нет"},
               {Answer::Cancel, QMessageBox::RejectRole, u"Отмена"}};
        break;
    }
    std::vector<QPushButton*> made;
    for (const Btn& b : set) {
        made.push_back(box->addButton(QString::fromUtf16(b.caption), b.role));
        // The answer travels with the button, so messageEscaping() can read it back without
        // comparing captions. The box owns the buttons.
        made.back()->setProperty(AnswerProperty, int(b.answer));
    }
    QPushButton* def = made.front();
    for (QPushButton* b : made)
        if (Answer(b->property(AnswerProperty).toInt()) == defaultButton)
            def = b;
    box->setDefaultButton(def);
    // Escape means the answer the question names, else Cancel where there is one, else the only
    // or last button.
    QPushButton* escape = made.back();
    for (QPushButton* b : made)
        if (Answer(b->property(AnswerProperty).toInt()) == escapeButton)
            escape = b;
    box->setEscapeButton(escape);
    // Must follow setWindowTitle(), because holdTitle() measures the title the box already has.
    holdTitle(*box);
    return box;
}

Answer QtPrompts::messageEscaping(const QString& text, MessageIcon icon, MessageButtons buttons, Answer defaultButton,
                                  Answer escapeButton, const QString& title)
{
    const std::unique_ptr<QMessageBox> box =
        messageBox(text, icon, buttons, defaultButton, escapeButton, title, parentWindow());
    box->exec();
    // If the box ends without a click being recorded, the escape button answers; messageBox() has
    // set one, so the pointer is not null.
    QAbstractButton* clicked = box->clickedButton() ? box->clickedButton() : box->escapeButton();
    return Answer(clicked->property(AnswerProperty).toInt());
}

std::unique_ptr<QInputDialog> inputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                          QWidget* parent)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(titleOr(title));
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    // As wide as the text it offers and its title, up to most of the screen: a path shows whole.
    constexpr int EditFrame = 60;
    const int wanted =
        std::max(QFontMetrics(dialog->font()).horizontalAdvance(defaultText) + EditFrame, titleBarWidth(*dialog));
    // A text of 500 asks for 560 and gets it on a 1920 wide screen, while one of 3000 is held to
    // 1728. The dialog's own size hint is the lower limit even where that is more.
    dialog->resize(std::max(dialog->sizeHint().width(), std::min(wanted, mostOfTheScreen().width())),
                   dialog->sizeHint().height());
    return dialog;
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    const std::unique_ptr<QInputDialog> dialog = inputDialog(prompt, title, defaultText, parentWindow());
    // Accepting an empty line gives an empty string, which callers can tell from a cancel, where
    // there is no value.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::optional<QString> QtPrompts::password(const QString& prompt, const QString& title)
{
    bool ok = false;
    // The hints ask input methods not to store or predict what is typed. As in input(), `ok`
    // separates an empty password from a cancel.
    QString text = QInputDialog::getText(parentWindow(), titleOr(title), prompt, QLineEdit::Password, QString(), &ok,
                                         Qt::WindowFlags(), Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList QtPrompts::openFiles(const FileRequest& r)
{
    return openFilesWithFilter(r).files;
}

OpenedFiles QtPrompts::openFilesWithFilter(const FileRequest& r)
{
    QFileDialog dlg(parentWindow(), titleOr(r.title), r.startFolder);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dlg.setNameFilters(r.filters);
    // setNameFilters() selects the first filter, so the wanted one is chosen after it. value()
    // gives an empty string for an index out of range instead of failing.
    if (!r.filters.isEmpty())
        dlg.selectNameFilter(r.filters.value(r.filterIndex));
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    OpenedFiles out;
    // Set before the dialog runs, so a cancel returns no files and the filter index the caller
    // passed in.
    out.selectedFilterIndex = r.filterIndex;
    if (execFileDialog(dlg) != QDialog::Accepted)
        return out;
    out.files = dlg.selectedFiles();
    // Two filters may offer the same pattern; their captions tell them apart.
    const qsizetype chosen = r.filters.indexOf(dlg.selectedNameFilter());
    if (chosen >= 0)
        out.selectedFilterIndex = int(chosen);
    return out;
}

std::optional<QString> QtPrompts::saveFile(const FileRequest& r)
{
    QFileDialog dlg(parentWindow(), titleOr(r.title), r.startFolder);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters(r.filters);
    if (!r.filters.isEmpty())
        dlg.selectNameFilter(r.filters.value(r.filterIndex));
    // Added by the dialog to a typed name that has no suffix. The dialog itself also asks before
    // accepting an existing file.
    if (!r.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (execFileDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtPrompts::folder(const QString& title, const QString& startFolder)
{
    QFileDialog dlg(parentWindow(), titleOr(title), startFolder);
    dlg.setFileMode(QFileDialog::Directory);
    // Takes effect only in Directory mode, set just above.
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (execFileDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QColor> QtPrompts::colour(const QColor& initial, const QString& title)
{
    QColor c = QColorDialog::getColor(initial, parentWindow(), titleOr(title));
    // Cancelling is reported as an invalid colour; there is no separate flag.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtPrompts::font(const QFont& initial, const QString& title)
{
    bool ok = false;
    // On cancel getFont() returns the initial font, so only `ok` tells that nothing was chosen.
    QFont f = QFontDialog::getFont(&ok, initial, parentWindow(), titleOr(title));
    if (!ok)
        return std::nullopt;
    return f;
}

void useQtPrompts()
{
    installPrompts(std::make_unique<QtPrompts>());
}

} // namespace kvx::platform
