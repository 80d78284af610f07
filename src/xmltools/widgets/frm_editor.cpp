/*
 * Edits one text or XML document in a window: it decodes the file's bytes, shows the text, tracks
 * changes and writes the text back in its encoding and line ends. DocumentText holds the text as
 * last loaded or saved, the text box holds the user's version, and a star at the end of the window
 * title records that they differ. What is known about the file is cached by path and decides the
 * caption and whether the check, sign and pack buttons show. Form_Load has to run before the
 * window is used, and whatever replaces the text asks askToSaveChanges first.
 */
#include "xmltools/widgets/frm_editor.h"

#include "document/document.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "frame/widgets/toolbar_icons.h"
#include "frame/widgets/undo_edit.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/widgets/qt_prompts.h"
#include "project/project_file.h"
#include "xmlexport/xml_export.h"
#include "xmltools/document_commands.h"
#include "xmltools/document_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvx::xmltools::widgets {

namespace {

using platform::Files;

constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 40;

// A magnifying glass, for the search.
QIcon findIcon()
{
    // A new pixmap has undefined content, so it is cleared before drawing. The handle starts about
    // 6.4 from the circle's centre, where the ring's outer edge lies at 5.5 + 1 = 6.5, so the two
    // touch.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x37474f), 2));
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setPen(QPen(QColor(0x37474f), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    return QIcon(pm);
}

// Keys without a picture of their own here fall through to the main toolbar's icons under the same
// key.
QIcon editorIcon(const QString& key)
{
    if (key == u"Macro")
        return frame::badgeIcon(QStringLiteral("✓"), 0x2e7d32);
    if (key == u"keySign")
        return frame::toolbarIcon(QStringLiteral("keyEDS1"));
    if (key == u"keyUp")
        return frame::badgeIcon(QStringLiteral("A+"), 0x455a64);
    if (key == u"keyDown")
        return frame::badgeIcon(QStringLiteral("A−"), 0x455a64);
    if (key == u"keyFind")
        return findIcon();
    return frame::toolbarIcon(key);
}

// Who may read a file the window writes: as the file it replaces allows, else its owner alone
// (a document holds personal data).
platform::FileAccess accessFor(const QString& path)
{
    if (!QFile::exists(path))
        return platform::FileAccess::OwnerOnly;
    // Read permission for the group or for others is enough to count as shared: mode 0640 gives
    // Shared, 0600 gives OwnerOnly.
    const QFileDevice::Permissions p = QFile::permissions(path);
    return p & (QFileDevice::ReadGroup | QFileDevice::ReadOther) ? platform::FileAccess::Shared
                                                                 : platform::FileAccess::OwnerOnly;
}

const QStringList& fileFilters()
{
    static const QStringList filters{QStringLiteral("Электронные документы (*.xml)"),
                                     QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*)")};
    return filters;
}

} // namespace

// Builds the widgets only; text, caption, size and button visibility wait for Form_Load, so the
// caller can fill the public fields in between.
frmEditor::frmEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(20, 20));
    struct Button {
        const char* key;
        const char* tip;
    };
    // Each key serves as the action's object name, by which button() finds it, and as the command
    // Toolbar1_ButtonClick compares, so a renamed key must change in all these places. A null key
    // stands for a separator. The Ctrl keys in the tips are text only: handleKey serves them,
    // except Ctrl+Z, which is left to the text box.
    static const Button buttons[] = {
        {"New", "Создать (Ctrl+N)"},
        {"Open", "Открыть (Ctrl+O)"},
        {"Save", "Сохранить (Ctrl+S)"},
        {nullptr, nullptr},
        {"Undo", "Отменить (Ctrl+Z)"},
        {nullptr, nullptr},
        {"Macro", "Проверить электронный документ"},
        {"keySign", "Подписать электронный документ"},
        {"keyZip", "Создать ZIP-архив..."},
        {nullptr, nullptr},
        {"keyUp", "Крупнее шрифт"},
        {"keyDown", "Мельче шрифт"},
        {nullptr, nullptr},
        {"keyFind", "Найти..."},
    };
    for (const Button& b : buttons) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* a = Toolbar1->addAction(editorIcon(key), QString::fromUtf8(b.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The save button's menu.
    auto* saveMenu = new QMenu(this);
    for (const auto& [key, text] : {std::pair{"mSave", "Сохранить"}, std::pair{"mSaveAs", "Сохранить как..."}}) {
        QAction* item = saveMenu->addAction(QString::fromUtf8(text));
        item->setObjectName(QString::fromLatin1(key));
        const QString k = QString::fromLatin1(key);
        connect(item, &QAction::triggered, this, [this, k] { Toolbar1_ButtonClick(k); });
    }
    // With MenuButtonPopup a click on the button itself still saves at once, and only its arrow
    // opens the menu.
    button(QStringLiteral("Save"))->setMenu(saveMenu);
    if (auto* tb = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(button(QStringLiteral("Save")))))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(Toolbar1);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    Text1->setFont(font);
    // Keys arrive at the text box but mouse events at its viewport, so the filter has to sit on
    // both.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
    layout->addWidget(Text1, 1);

    SB1 = new QStatusBar(this);
    SB1->setObjectName(QStringLiteral("SB1"));
    panel_ = new QLabel(QStringLiteral("Готово."), SB1);
    SB1->addWidget(panel_, 1);
    layout->addWidget(SB1);
}

frmEditor::~frmEditor() = default;

// Shows what the fields hold at the first call; later calls return at once, so they can't put
// DocumentText back over the user's edits. DocumentText, FileFolder, FileName and IsPlainText must
// therefore be set before it.
void frmEditor::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    LastSearchText.clear();
    showText(DocumentText);
    // Must precede the test below, because for a file it can set IsPlainText and show the buttons,
    // while for an empty path it leaves the buttons alone.
    Заголовок();
    // Nor has a window without a file a document to check, sign or pack.
    if (IsPlainText || filePath().isEmpty())
        ShowButtons(false);
    UpdateLineStatus();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Three quarters of the free screen area, centred: an area of 1920 x 1040 at the origin
        // gives a window of 1440 x 780 moved to (240, 130).
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.center() - rect().center());
    }
}

// Blocks in a loop of its own until closeEvent emits closed. A close the user cancels emits
// nothing, so the loop goes on.
void frmEditor::showModal()
{
    Form_Load();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &frmEditor::closed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    loop.exec();
}

// Empty for a document without a file name, even if a folder is set; the other methods take an
// empty path to mean that there is no file yet.
QString frmEditor::filePath() const
{
    return FileName.isEmpty() ? QString() : Files::join(FileFolder, FileName);
}

QAction* frmEditor::button(const QString& key) const
{
    return findChild<QAction*>(key);
}

// The title is the only record of unsaved changes, so a title set without showCaption would lose
// or fake the mark.
bool frmEditor::isMarked() const
{
    return windowTitle().endsWith(QLatin1String(" *"));
}

QString frmEditor::statusText() const
{
    return panel_->text();
}

void frmEditor::setStatus(const QString& text)
{
    panel_->setText(text);
}

QString frmEditor::shownText() const
{
    // The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones and so
    // change the document on saving. Raw text parts its blocks with U+2029, hence the replacement.
    QString text = Text1->document()->toRawText();
    std::replace(text.begin(), text.end(), QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    return text;
}

void frmEditor::showText(const QString& text)
{
    // setPlainText fires textChanged; the flag keeps onTextChanged from comparing the new text
    // with DocumentText and marking the window.
    showing_ = true;
    Text1->setPlainText(text);
    Text1->moveCursor(QTextCursor::Start);
    showing_ = false;
    // The box keeps no line ends of the source, so they are remembered here for writeTo to
    // restore.
    lineEnd_ = lineEndOf(text);
}

// Once the mark is set the comparison, which copies the whole text, is skipped. Undoing every edit
// therefore leaves the mark; it goes when Заголовок builds the caption anew.
void frmEditor::onTextChanged()
{
    if (showing_ || isMarked())
        return;
    if (differsForChangeMark(shownText(), DocumentText))
        showCaption(true);
}

void frmEditor::setFile(const QString& path)
{
    FileFolder = Files::parentFolder(path);
    FileName = Files::fileName(path);
}

// Holds the facts of one path only and doesn't notice when that file changes. Code that loads or
// writes a file therefore stores fresh facts itself. The reference is valid until facts_ is next
// set or reset.
const DocumentFacts& frmEditor::factsOf(const QString& path)
{
    if (!facts_ || facts_->first != path)
        facts_ = std::pair{path, recogniseFile(path)};
    return facts_->second;
}

// ---- Caption, kind and buttons ----------------------------------------------------------------

void frmEditor::Заголовок()
{
    // Rebuilds the caption from path and kind and clears the change mark, so it may be called only
    // when the shown text counts as saved or new. For a file not taken as plain text it also
    // updates IsPlainText and the buttons through ПроверитьВидXML.
    const QString path = filePath();
    if (path.isEmpty())
        caption_ = QStringLiteral("Новый документ");
    else if (IsPlainText)
        caption_ = path;
    else
        caption_ = kindCaptionPrefix(ПроверитьВидXML(path)) + path;
    showCaption(false);
}

QString frmEditor::caption() const
{
    return caption_ + (isMarked() ? QStringLiteral(" *") : QString());
}

void frmEditor::showCaption(bool marked)
{
    // A deep folder's path would push the file's name past the title bar's edge: the path
    // gives up its middle instead.
    setWindowTitle(platform::titleAtWidth(*this, caption_, marked ? QStringLiteral(" *") : QString()));
}

void frmEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first Заголовок there is no caption to fit. The mark is read from the old title
    // before the new one replaces it.
    if (!caption_.isEmpty())
        showCaption(isMarked());
}

// Stricter than itsXml: well-formed XML of no recognised kind also counts as plain text here and
// loses the buttons.
XmlDocumentKind frmEditor::ПроверитьВидXML(const QString& path)
{
    const XmlDocumentKind kind = factsOf(path).kind;
    IsPlainText = kind == kinds::None;
    ShowButtons(!IsPlainText);
    return kind;
}

// Runs before Заголовок, which asks for the document's kind only while IsPlainText is false; a
// flag left over from the previous file would skip that step.
void frmEditor::itsXml(const QString& spathF)
{
    const bool xml = factsOf(spathF).isXml;
    IsPlainText = !xml;
    ShowButtons(xml);
}

void frmEditor::ShowButtons(bool visible)
{
    for (const char* key : {"Macro", "keySign", "keyZip"})
        button(QString::fromLatin1(key))->setVisible(visible);
}

// ---- Files --------------------------------------------------------------------------------

void frmEditor::ОткрытьФайл(const QString& path)
{
    const Files files;
    const std::optional<QByteArray> bytes = files.fileExists(path) ? files.readBytes(path) : std::nullopt;
    // Shown as text and saved, a binary file would be damaged: the user decides.
    if (bytes && looksBinary(*bytes)
        && platform::prompts().message(QStringLiteral("Файл \"") + Files::fileName(path)
                                           + QStringLiteral("\" не является текстовым. Открыть его как текст? "
                                                            "Сохранение может его повредить."),
                                       platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                                       platform::Answer::No, {})
               != platform::Answer::Yes) {
        setStatus(QStringLiteral("Файл не открыт."));
        return;
    }
    // On a new window this sets the size and marks it as loaded, so that a later Form_Load, such
    // as the one in showModal, can't run over the file's text.
    Form_Load();
    const DecodedText decoded = decodeDocumentBytes(bytes.value_or(QByteArray()));
    DocumentText = decoded.text;
    IsUtf8 = decoded.isUtf8;
    // Stored from the bytes already read, so that itsXml and Заголовок neither read the file again
    // nor see old facts of the same path.
    facts_ = std::pair{path, recogniseBytes(bytes.value_or(QByteArray()))};
    itsXml(path);
    showText(DocumentText);
    setFile(path);
    Заголовок();
    // Writes to the same status label as the message below, so it has to come first.
    UpdateLineStatus();
    if (bytes)
        setStatus(QStringLiteral("Файл успешно открыт."));
    else
        platform::prompts().warning(QStringLiteral("Не удалось прочитать файл ") + path + u'.');
}

void frmEditor::Создать()
{
    if (!askToSaveChanges())
        return;
    DocumentText.clear();
    FileFolder.clear();
    FileName.clear();
    IsPlainText = true;
    // Without a path Заголовок doesn't touch the buttons or facts, so both are reset here by hand.
    facts_.reset();
    showText(QString());
    ShowButtons(false);
    Заголовок();
    UpdateLineStatus();
}

void frmEditor::Открыть()
{
    platform::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.filters = fileFilters();
    request.startFolder = FileFolder;
    if (request.startFolder.isEmpty()) {
        const QString last =
            platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), xmlexport::LastDocumentKey);
        request.startFolder = last.isEmpty() ? platform::ProgramFolder::path() : Files::parentFolder(last);
    }
    const std::optional<QString> chosen = platform::prompts().openFile(request);
    // The question about unsaved changes comes after the file choice: cancelling the dialog asks
    // nothing and changes nothing.
    if (!chosen || chosen->isEmpty() || !askToSaveChanges())
        return;
    ОткрытьФайл(*chosen);
}

// Returns true only once the file is written. Until then DocumentText, path and mark stay
// untouched, so after a refusal or an error the text still counts as unsaved.
bool frmEditor::writeTo(const QString& path)
{
    const QString shown = shownText();
    // An unchanged text goes back as it came, whatever mix of line ends it holds.
    const QString text = differsBeyondLineEnds(shown, DocumentText) ? withLineEnds(shown, lineEnd_) : DocumentText;
    QString missing;
    // Collects the characters the target encoding lacks, so the user can decline before the file
    // is touched.
    const QByteArray bytes = encodeDocumentText(text, IsUtf8, &missing);
    if (!missing.isEmpty()
        && platform::prompts().message(
               QStringLiteral("В тексте есть символы, которых нет в кодировке windows-1251: ") + missing
                   + QStringLiteral(". В файле они будут заменены знаком \"?\". Сохранить файл?"),
               platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::No, {})
               != platform::Answer::Yes)
        return false;
    QString failure;
    // The access is worked out from the file at this path before the write replaces it; afterwards
    // its old permissions could no longer be read.
    if (!Files().writeBytesAtomically(path, bytes, {}, &failure, accessFor(path))) {
        platform::prompts().error(QStringLiteral("Не удалось сохранить файл ") + path + QStringLiteral(". Ошибка: ")
                                  + failure);
        return false;
    }
    // The written text becomes the new basis for comparison, and the facts come from its bytes,
    // since an edit may have changed the document's kind. Заголовок then clears the mark.
    DocumentText = text;
    facts_ = std::pair{path, recogniseBytes(bytes)};
    setFile(path);
    itsXml(path);
    Заголовок();
    setStatus(QStringLiteral("Файл успешно сохранен."));
    return true;
}

bool frmEditor::СохранитьФайл(const QString& path)
{
    if (path.isEmpty())
        return saveAs();
    return writeTo(path);
}

// Returns false both when the dialog is cancelled and when writing fails. A named file keeps its
// encoding under the new name.
bool frmEditor::saveAs()
{
    platform::FileRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.filters = fileFilters();
    request.startFolder = FileFolder.isEmpty() ? platform::ProgramFolder::path() : FileFolder;
    request.fileName = filePath();
    request.defaultSuffix = FileName.isEmpty() ? QStringLiteral("xml") : Files::extension(FileName);
    const std::optional<QString> chosen = platform::prompts().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    // A new text is written in the encoding it would be read back in (its declaration's).
    if (FileName.isEmpty())
        IsUtf8 = decodeDocumentBytes(shownText().toUtf8()).isUtf8;
    return writeTo(*chosen);
}

void frmEditor::SaveFileAs()
{
    saveAs();
}

// For commands that work on the file and not on the shown text: a document without a path gets
// one, a changed one is saved without a question, and an unchanged one is not written again.
bool frmEditor::saveForCommand()
{
    if (filePath().isEmpty())
        return saveAs();
    return !isMarked() || СохранитьФайл(filePath());
}

// The authority's document is asked about as such; any other file by its name.
QString frmEditor::unsavedQuestion()
{
    // A text without a file is recognised by what the box shows now; a named one by the facts from
    // its last load or save, whatever has been edited since.
    const QString path = filePath();
    const XmlDocumentKind kind = path.isEmpty() ? recogniseBytes(shownText().toUtf8()).kind : factsOf(path).kind;
    if (kind != kinds::None)
        return QStringLiteral("Электронный документ не был сохранен. Сохранить?");
    if (path.isEmpty())
        return QStringLiteral("Текст не был сохранен. Сохранить?");
    return QStringLiteral("Файл \"") + FileName + QStringLiteral("\" не был сохранен. Сохранить?");
}

// Returns the user's answer and reports through saved whether the file was written. Both are
// needed: Yes with a cancelled file dialog or a failed write leaves saved false.
platform::Answer frmEditor::SaveIfModified(bool& saved)
{
    saved = false;
    setStatus(QStringLiteral("Файл не сохранен!"));
    const platform::Answer a =
        platform::prompts().message(unsavedQuestion(), platform::MessageIcon::Warning,
                                    platform::MessageButtons::YesNoCancel, platform::Answer::Yes, {});
    setStatus(QStringLiteral("Готово."));
    if (a == platform::Answer::Yes) {
        if (СохранитьФайл(filePath())) {
            saved = true;
            Заголовок();
            setStatus(QStringLiteral("Готово."));
        } else {
            setStatus(QStringLiteral("Возникла ошибка при сохранении файла."));
        }
    }
    return a;
}

bool frmEditor::askToSaveChanges()
{
    if (!isMarked())
        return true;
    bool saved = false;
    const platform::Answer a = SaveIfModified(saved);
    // True means the caller may discard the shown text: nothing was changed, the user said No, or
    // Yes led to a written file. Cancel and a failed save stop the caller.
    return a == platform::Answer::No || (a == platform::Answer::Yes && saved);
}

// ---- Commands -----------------------------------------------------------------------------

void frmEditor::Toolbar1_ButtonClick(const QString& key)
{
    if (key == u"New")
        Создать();
    else if (key == u"Open")
        Открыть();
    else if (key == u"Save" || key == u"mSave")
        СохранитьФайл(filePath());
    else if (key == u"mSaveAs")
        SaveFileAs();
    else if (key == u"Undo")
        UndoActiveControl();
    else if (key == u"Macro")
        ValidateDocument();
    else if (key == u"keySign")
        SignDocument();
    else if (key == u"keyZip")
        CreateZipArchive();
    else if (key == u"keyUp")
        ChangeFontSize(true);
    else if (key == u"keyDown")
        ChangeFontSize(false);
    else if (key == u"keyFind")
        FindInEditor(true);
}

void frmEditor::FindInEditor(bool ask)
{
    QString search;
    // F3 repeats the last search without a dialog; with nothing to repeat it asks as Ctrl+F does.
    // A selection becomes the dialog's suggestion.
    if (!ask && !LastSearchText.isEmpty()) {
        search = LastSearchText;
    } else {
        const QString selected = Text1->textCursor().selectedText();
        if (!selected.isEmpty())
            LastSearchText = selected;
        search = platform::prompts()
                     .input(QStringLiteral("Введите слово или фразу:"), QStringLiteral("Поиск"), LastSearchText)
                     .value_or(QString())
                     .toLower();
    }
    LastSearchText = search;
    if (search.isEmpty())
        return;
    // Raw text has one character for each block break, so an index in it is also a cursor position
    // in the document. That allows the hit to be selected below without conversion.
    const QString text = Text1->document()->toRawText();
    const qsizetype found = findWithWrap(text, search, Text1->textCursor().selectionStart());
    if (found < 0) {
        platform::prompts().information(QStringLiteral("Значение не найдено."));
        // Forgetting a text that wasn't found makes the next F3 ask again.
        LastSearchText.clear();
        return;
    }
    Text1->setFocus();
    QTextCursor c(Text1->document());
    // The anchor goes to the start of the hit and the cursor to its end, which selects it.
    c.setPosition(int(found));
    c.setPosition(int(found + search.size()), QTextCursor::KeepAnchor);
    Text1->setTextCursor(c);
    Text1->ensureCursorVisible();
}

void frmEditor::UpdateLineStatus()
{
    const QTextBlock block = Text1->document()->findBlock(Text1->textCursor().selectionEnd());
    setStatus(QStringLiteral("Строка ") + QString::number(std::max(0, block.blockNumber()) + 1));
}

void frmEditor::UndoActiveControl()
{
    frame::UndoLastEdit(focusWidget());
}

void frmEditor::ChangeFontSize(bool larger)
{
    QFont f = Text1->font();
    // Steps of two points, held within the limits: from the initial 10 three steps down reach 4,
    // and a fourth gives max(2, 4) = 4.
    const int size = larger ? std::min(f.pointSize() + 2, MaxFontSize) : std::max(f.pointSize() - 2, MinFontSize);
    f.setPointSize(size);
    Text1->setFont(f);
}

void frmEditor::ValidateDocument()
{
    // Takes the text from the box, so unsaved edits are checked too.
    checkDocumentText(shownText(), filePath());
}

void frmEditor::SignDocument()
{
    // The signing function is a hook set elsewhere; while it is empty the command only reports
    // that it isn't available. It receives just a path, so the changes must be in the file first.
    const std::function<void(const QString&)>& sign = documentHooks().signFile;
    if (!sign) {
        frame::reportNotAvailable(button(QStringLiteral("keySign"))->toolTip());
        return;
    }
    if (saveForCommand())
        sign(filePath());
}

void frmEditor::CreateZipArchive()
{
    document::Document& project = document::document();
    const QString path = filePath();
    // Only a file that belongs to the open project can be packed; this is settled before the user
    // is asked to save. Answering No to that question still goes on to the packing, while Cancel
    // stops it.
    const std::optional<ProjectDocument> which = path.isEmpty() ? std::nullopt : projectDocumentOf(project, path);
    if (!which) {
        platform::prompts().warning(notProjectDocumentText(project, path));
        return;
    }
    if (!askToSaveChanges())
        return;
    packProjectDocument(project, *which, project::projectFileState().OpenedProjectPath);
}

// ---- Keys and closing ---------------------------------------------------------------------

namespace {

Qt::KeyboardModifiers modifiersOf(const QKeyEvent* e)
{
    // Drops flags such as KeypadModifier, which the numeric pad's Enter carries; otherwise Shift
    // with that key wouldn't equal ShiftModifier in handleKey.
    return e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The keys the window takes before the text box: F3 (not with Ctrl alone), Ctrl+N, O, S, F, A.
bool isWindowKey(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = modifiersOf(e);
    if (e->key() == Qt::Key_F3)
        return mods != Qt::ControlModifier;
    // A standard key can have further bindings on some platforms; this test limits the window to
    // those with Ctrl alone.
    if (mods != Qt::ControlModifier)
        return false;
    for (const QKeySequence::StandardKey k :
         {QKeySequence::New, QKeySequence::Open, QKeySequence::Save, QKeySequence::Find, QKeySequence::SelectAll})
        if (e->matches(k))
            return true;
    return false;
}

} // namespace

// Returns true when the key is used up. Called from eventFilter for keys in the text box and from
// keyPressEvent for keys that reach the window itself.
bool frmEditor::handleKey(QKeyEvent* e)
{
    // Shift+Enter would put a line separator of its own into the text; it breaks the line.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && modifiersOf(e) == Qt::ShiftModifier) {
        Text1->textCursor().insertBlock();
        return true;
    }
    if (!isWindowKey(e))
        return false;
    // The last branch takes whatever isWindowKey lets through and no test above matched, at
    // present only Ctrl+A. A key added there needs its own branch here, or it will select the
    // whole text.
    if (e->key() == Qt::Key_F3)
        FindInEditor(false);
    else if (e->matches(QKeySequence::New))
        Создать();
    else if (e->matches(QKeySequence::Open))
        Открыть();
    else if (e->matches(QKeySequence::Save))
        СохранитьФайл(filePath());
    else if (e->matches(QKeySequence::Find))
        FindInEditor(true);
    else
        Text1->selectAll();
    return true;
}

bool frmEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
            return true;
        // A key the window takes is no shortcut of another window.
        if (event->type() == QEvent::ShortcutOverride && isWindowKey(static_cast<QKeyEvent*>(event))) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // comes back through the branch above.
            event->accept();
            return true;
        }
        // On release the text box has already moved the cursor; at the key press this filter still
        // runs ahead of it and would show the old line.
        if (event->type() == QEvent::KeyRelease)
            UpdateLineStatus();
    } else if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        UpdateLineStatus();
    }
    return QWidget::eventFilter(watched, event);
}

void frmEditor::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

void frmEditor::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open with its text when the user cancels or the save
    // fails.
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the loop in showModal. It comes only after an accepted close, and quit merely asks the
    // loop to stop, so this handler finishes before showModal returns.
    emit closed();
}

} // namespace kvx::xmltools::widgets
