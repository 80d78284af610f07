#pragma once
// `frmEditor`: a window that shows one text file as plain text and lets the user edit it: an
// electronic document of the program, a text-template file or a text another window hands
// over (the record editor's error protocol). It names the recognised document's kind before
// the file's path in its caption, offers the document commands (check, sign, ZIP package) only
// for recognised documents, searches, shows the caret's line, marks its caption with " *" once
// the text has changed, and changes its font size.
//
// Openers set the public data, then run Form_Load (or ОткрытьФайл) and show the window:
// modeless (it deletes itself once closed), or modal through showModal.
// A changed text is offered for saving before New or Open replace it and before the window
// closes; Отмена keeps everything. A file is written back in the encoding and with the line
// ends it was read with.

#include "platform/prompts.h"
#include "xmltools/document_kind.h"

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

namespace kvx::xmltools::widgets {

class frmEditor final : public QWidget {
    Q_OBJECT
public:
    explicit frmEditor(QWidget* parent = nullptr);
    ~frmEditor() override;

    // ---- Public data, set by the openers before the window is shown ----
    QString DocumentText; // what the text box receives at load; the saved state of the change mark
    bool IsPlainText = false;
    QString FileFolder;
    QString FileName;
    bool IsUtf8 = false;

    // ---- Controls ----
    QPlainTextEdit* Text1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* SB1 = nullptr;

    // Creating the window: the text box receives DocumentText with the caret at the start, the
    // caption is set, the document buttons are hidden for a plain text, the line is shown.
    // Runs once; ОткрытьФайл runs it first when it has not run.
    void Form_Load();

    // Shows the window and returns once it is closed; other windows wait meanwhile.
    void showModal();

    // The shown file's path (FileFolder and FileName); empty for a window without a file.
    QString filePath() const;

    // Writes the shown text to the path; true when the file was written.
    bool СохранитьФайл(const QString& path);
    void Заголовок();
    void Создать();
    void Открыть();
    void ОткрытьФайл(const QString& path);
    XmlDocumentKind ПроверитьВидXML(const QString& path);
    void ShowButtons(bool visible);
    void itsXml(const QString& spathF);

    // The toolbar's buttons and their menu items by key ("New" ... "keyFind", "mSave", "mSaveAs").
    void Toolbar1_ButtonClick(const QString& key);
    QAction* button(const QString& key) const;

    // Whether the caption carries the change mark.
    bool isMarked() const;
    // The caption: the document's kind and its file's path (the title shows as much of it as
    // the window's width holds), " *" after it once the text has changed.
    QString caption() const;
    // The status bar's text.
    QString statusText() const;

    // The save question; `saved` tells whether the file was saved. Returns the answer.
    platform::Answer SaveIfModified(bool& saved);
    // The save question when the text is marked as changed: true when the caller may go on
    // (saved, or not to be saved), false on Отмена or a failed save.
    bool askToSaveChanges();

    void FindInEditor(bool ask);
    void UpdateLineStatus();
    void UndoActiveControl();
    void ChangeFontSize(bool larger);
    void SaveFileAs();
    void ValidateDocument();
    void SignDocument();
    void CreateZipArchive();

    // The text box's text with its line breaks as LF.
    QString shownText() const;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCaption(bool marked);
    bool handleKey(QKeyEvent* event);
    void setStatus(const QString& text);
    void onTextChanged();
    void showText(const QString& text);
    // Saves the text first where the command needs a file: a window without one saves as.
    bool saveForCommand();
    bool writeTo(const QString& path);
    bool saveAs();
    const DocumentFacts& factsOf(const QString& path);
    void setFile(const QString& path);
    QString unsavedQuestion();

    bool loaded_ = false;
    bool showing_ = false; // the text box is being filled: no change to mark
    QString LastSearchText;
    QString lineEnd_ = QStringLiteral("\r\n");
    QString caption_; // without the change mark
    // What the recognition found in the shown file's bytes, until the file changes.
    std::optional<std::pair<QString, DocumentFacts>> facts_;
    QLabel* panel_ = nullptr;
};

} // namespace kvx::xmltools::widgets
