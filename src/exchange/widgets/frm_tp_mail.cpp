/*
 * Shows a modal form for a letter to technical support and sends it with up to three attachments.
 * open() fills the form, building an archive of the project as the first attachment, and then
 * blocks until the dialog closes. Ok_Click checks the input, sends the mail on a worker thread
 * while a local event loop keeps the window alive, and passes the result to report(). The sending_
 * flag holds off a second send and closing during that time. The ways of closing lead to
 * Form_Unload, which removes the archive once.
 */
#include "exchange/widgets/frm_tp_mail.h"

#include "document/document.h"
#include "exchange/support_archive.h"
#include "exchange/support_mail.h"
#include "frame/installation.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "frame/settings_keys.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "project/project_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvx::exchange::widgets {

namespace {

const QString UserSection = QStringLiteral("User");
const QString Caption = QStringLiteral("Письмо в техническую поддержку");
const QString FailedStatus = QStringLiteral("При отправке сообщения произошла ошибка");

QString userSetting(const QString& key, const QString& fallback = {})
{
    return platform::SettingsStore::get(frame::ApplicationTitle, UserSection, key, fallback);
}
void saveUserSetting(const QString& key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, UserSection, key, value);
}
void warn(const QString& text)
{
    platform::prompts().message(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
                                platform::Answer::Ok, {});
}
void status(const QString& text)
{
    frame::programWindow().showStatus(text);
}

} // namespace

frmTPmail::frmTPmail(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Frame2 = new QGroupBox(QStringLiteral("Заполните форму обращения"), this);
    outer->addWidget(Frame2, 1);
    auto* grid = new QGridLayout(Frame2);
    int row = 0;
    // Takes the member pointers by reference and fills them, using two grid rows a call. Four
    // calls leave row at 8, so the message label lands in row 8, its editor in row 9 and the
    // attachment rows in 11 to 13.
    const auto line = [&](QLabel*& label, QLineEdit*& edit, const QString& caption, const char* name) {
        label = new QLabel(caption, Frame2);
        edit = new QLineEdit(Frame2);
        edit->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0, 1, 3);
        grid->addWidget(edit, row + 1, 0, 1, 3);
        row += 2;
    };
    line(Label1, Text1, QStringLiteral("! Тема сообщения"), "Text1");
    line(Label4, Text4, QStringLiteral("! Ваши фамилия, имя, отчество"), "Text4");
    line(Label5, Text5, QStringLiteral("! Эл. почта для обратной связи"), "Text5");
    line(Label6, Text6, QStringLiteral("! Логин для входа на сайт ") + frame::installation().supportSite, "Text6");
    Label2 = new QLabel(QStringLiteral("! Текст сообщения"), Frame2);
    Text2 = new QPlainTextEdit(Frame2);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Tab leaves the message for the next control and is not typed into the text.
    Text2->setTabChangesFocus(true);
    Label2->setBuddy(Text2);
    grid->addWidget(Label2, row++, 0, 1, 3);
    grid->addWidget(Text2, row++, 0, 1, 3);
    // row has already moved past the editor, so row - 1 is the editor's own row, which takes the
    // spare height.
    grid->setRowStretch(row - 1, 1);
    Label3 = new QLabel(QStringLiteral("Файлы вложения"), Frame2);
    grid->addWidget(Label3, row++, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        Text3[size_t(i)] = new QLineEdit(Frame2);
        // Read-only because the row shows just a file name; the path that is sent lives in tags_,
        // and typing here would part the two.
        Text3[size_t(i)]->setReadOnly(true);
        Command1[size_t(i)] = new QPushButton(QStringLiteral("..."), Frame2);
        Command1[size_t(i)]->setAutoDefault(false);
        Command1[size_t(i)]->setFixedWidth(Command1[size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("...."))
                                           + 16);
        Command2[size_t(i)] = new QToolButton(Frame2);
        Command2[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        Command2[size_t(i)]->setToolTip(QStringLiteral("Очистить поле"));
        grid->addWidget(Text3[size_t(i)], row, 0);
        grid->addWidget(Command1[size_t(i)], row, 1);
        grid->addWidget(Command2[size_t(i)], row, 2);
        ++row;
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(Command2[size_t(i)], &QToolButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    for (QPushButton* b : {Ok, Cancel}) {
        // In a QDialog an auto-default button would be pressed by Enter; here Enter belongs to
        // Form_KeyDown, which moves between the fields.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(Ok, &QPushButton::clicked, this, &frmTPmail::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmTPmail::Cancel_Click);
    // Must follow the creation of the controls: findChildren sees only those that exist now, and a
    // control added later would miss the form's keys.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(600, 620);
}

// Covers a window destroyed without passing through Cancel_Click or a successful report(); after
// either of them this call does nothing.
frmTPmail::~frmTPmail()
{
    Form_Unload();
}

// The window lives on the stack, so it and its archive are gone when open() returns. Form_Load has
// to run before exec(), which returns only after the dialog is closed.
void frmTPmail::open(QWidget* owner)
{
    frmTPmail window(owner);
    window.Form_Load();
    window.exec();
}

void frmTPmail::Form_Load()
{
    Text4->setText(userSetting(QStringLiteral("frmMAILFIO")));
    Text5->setText(userSetting(QStringLiteral("frmMAILEmail")));
    if (Text6->text().isEmpty())
        Text6->setText(frame::programSetting(frame::LoginKey));
    const SupportArchive archive =
        BuildSupportArchive(document::document(), project::projectFileState().OpenedProjectPath);
    // The path is kept apart from the attachment row, so the archive is still removed on unload
    // when the user clears or replaces that row.
    sMailZipPath_ = archive.path;
    if (!archive.failure.isEmpty())
        status(QStringLiteral("Архив файлов проекта для письма в техническую поддержку не создан: ") + archive.failure);
    // Row 0 is filled only if the archive is really on disk; otherwise it stays empty and the
    // letter can go without it.
    if (!sMailZipPath_.isEmpty() && platform::Files().fileExists(sMailZipPath_))
        setRow(0, sMailZipPath_);
    Text1->setText(supportProgramText());
}

// Reached from Cancel_Click, from report() after a success and from the destructor. The flag makes
// the removal happen once, and it must not run before the send is over, since the archive may be
// among the attachments.
void frmTPmail::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    RemoveSupportArchive(sMailZipPath_);
}

// Keeps the three views of an attachment together: the full path in tags_, the bare file name in
// the field and the full path in its tooltip. An empty path clears all of them. The cursor goes to
// the start so that a long name shows its beginning.
void frmTPmail::setRow(int index, const QString& path)
{
    QLineEdit* row = Text3[size_t(index)];
    tags_[size_t(index)] = path;
    row->setText(path.isEmpty() ? QString() : platform::Files::fileName(path));
    row->setToolTip(path);
    row->setCursorPosition(0);
}

void frmTPmail::Command1_Click(int index)
{
    platform::FileRequest request;
    request.title = Caption;
    request.startFolder = userSetting(QStringLiteral("frmMAILFile"), platform::ProgramFolder::path());
    request.fileName = lastChosenFile_;
    request.filters = {QStringLiteral("Все файлы (*)")};
    const std::optional<QString> chosen = platform::prompts().openFile(request);
    // No value means the dialog was cancelled, and the row stays as it was; a blank name, in
    // contrast, clears the row below.
    if (!chosen)
        return;
    lastChosenFile_ = *chosen;
    if (chosen->trimmed().isEmpty()) {
        setRow(index, {});
        return;
    }
    // The folder is remembered in the settings for all three rows, so the next choice starts
    // there, also in a later window.
    saveUserSetting(QStringLiteral("frmMAILFile"), platform::Files::parentFolder(*chosen));
    setRow(index, *chosen);
}

// Clears the row only, after a question whose default is No; the file itself is not touched. An
// empty row is passed over without asking.
void frmTPmail::Command2_Click(int index)
{
    if (Text3[size_t(index)]->text().isEmpty())
        return;
    if (platform::prompts().question(QStringLiteral("Очистить поле?"), platform::MessageButtons::YesNo,
                                     platform::Answer::No)
        == platform::Answer::Yes)
        setRow(index, {});
}

// Goes through the fields from top to bottom and stops at the first empty one, naming it by its
// label and giving it the focus, so one call shows at most one warning.
bool frmTPmail::requiredFieldsFilled()
{
    const std::pair<QLabel*, QWidget*> fields[] = {
        {Label1, Text1}, {Label4, Text4}, {Label5, Text5}, {Label6, Text6}, {Label2, Text2}};
    for (const auto& [label, field] : fields) {
        // Text2 is the one field that is not a QLineEdit, so it has to be told apart before the
        // cast.
        const QString text = field == Text2 ? Text2->toPlainText() : static_cast<QLineEdit*>(field)->text();
        if (!supportFieldEmpty(text))
            continue;
        warn(QStringLiteral("Необходимо обязательно заполнить поле \"") + label->text() + QStringLiteral("\"."));
        field->setFocus();
        return false;
    }
    return true;
}

// Runs the checks in order: no send under way, required fields, attachments present, address
// valid. A failed check leaves the form open with its contents, and nothing has been sent by then.
void frmTPmail::Ok_Click()
{
    // The flag is tested here as well as disabling the button, because Ctrl+Enter calls this
    // method directly.
    if (sending_ || !requiredFieldsFilled())
        return;
    const platform::Files files;
    for (int i = 0; i < 3; ++i) {
        if (tags_[size_t(i)].isEmpty() || files.fileExists(tags_[size_t(i)]))
            continue;
        if (platform::prompts().message(
                QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем компьютере. "
                               "Продолжить отправку без них?"),
                platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::Yes, {})
            != platform::Answer::Yes)
            return;
        // One consent covers all missing files, so the question is not repeated for the other
        // rows.
        break;
    }
    QString reason;
    // The verdict is taken from the reason: an empty one lets the send go on, and any text is
    // shown to the user.
    IsValidEmailAddress(Text5->text(), &reason);
    if (!reason.isEmpty()) {
        warn(QStringLiteral("Сообщение не отправлено. Введенная электронная почта некорректна. ") + reason);
        Text5->setFocus();
        return;
    }
    // Positions follow the rows, with empty strings for gaps: a file only in the second row gives
    // an empty string, the path, and two more empty strings. Existence is tested again so that
    // files the user agreed to leave out are skipped.
    QStringList attachments(4);
    for (int i = 0; i < 3; ++i)
        if (!tags_[size_t(i)].isEmpty() && files.fileExists(tags_[size_t(i)]))
            attachments[i] = tags_[size_t(i)];
    const QString text = supportMessageText(Text4->text(), Text6->text(), Text5->text(), Text2->toPlainText());

    Ok->setEnabled(false);
    Cancel->setEnabled(false);
    status(QStringLiteral("Подождите, идет отправка письма в техническую поддержку"));
    SendMailDetail detail;
    const int result = sendInBackground(Text1->text(), text, attachments, detail);
    Ok->setEnabled(true);
    Cancel->setEnabled(true);
    // Saved whatever the result, so the sender's details survive a failed attempt.
    saveUserSetting(QStringLiteral("frmMAILFIO"), Text4->text());
    saveUserSetting(QStringLiteral("frmMAILEmail"), Text5->text());
    saveUserSetting(QStringLiteral("frmMAILLogin"), Text6->text());
    report(result, detail);
}

// Returns a SendMail code as if the call were synchronous, though the window goes on handling
// events. If the account cannot be read, that code comes back at once and no thread is started.
int frmTPmail::sendInBackground(const QString& subject, const QString& text, const QStringList& attachments,
                                SendMailDetail& detail)
{
    // The settings are read here, on the window's thread; the worker only talks to the server.
    SupportMailAccount account;
    if (const int read = readSupportMailAccount(supportRecipient(), &account, &detail); read != SendMailSucceeded)
        return read;
    int result = SendMailFailed;
    // Set before the loop runs, because the loop delivers key presses and close requests that test
    // this flag.
    sending_ = true;
    QEventLoop loop;
    // The lambda captures locals by reference; this holds only because the function does not
    // return before the worker has ended. result and detail are not read here until then.
    QThread* worker = QThread::create([&] { result = sendSupportMail(account, subject, text, attachments, &detail); });
    // Connected before start(). The signal comes from the worker's thread and is queued to this
    // one, so even a worker that ends at once still stops the loop when it runs.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is emitted slightly before the thread has fully ended, and deleting a QThread that
    // is still running aborts the program.
    worker->wait();
    delete worker;
    sending_ = false;
    return result;
}

// Turns a failure code into the text for the user, adding the server, field or reason from detail
// where the code has one. Success is handled by report() and does not come here.
QString frmTPmail::failureText(int result, const SendMailDetail& detail)
{
    const QString notSent = QStringLiteral("Сообщение не отправлено: ");
    const QString where = QStringLiteral(" на вкладке \"Отправка\" окна \"Настройки\"");
    // Closes the sentence: with no reason "text" becomes "text.", with reason "x" it becomes "text
    // (x).".
    const auto withReason = [](const QString& text, const QString& reason) {
        return reason.isEmpty() ? text + u'.' : text + QStringLiteral(" (") + reason + QStringLiteral(").");
    };
    switch (result) {
    case SendMailConnectionFailed:
        return QStringLiteral(
            "При отправке сообщения произошла ошибка. Проверьте интернет соединение или повторите попытку позже.");
    case SendMailNotTaken:
        return QStringLiteral("Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже.");
    case SendMailLoginRefused:
        return QStringLiteral("SMTP сервер ответил отказом: логин или пароль почты не подходят.");
    case SendMailNoStartTls:
        return notSent
               + QStringLiteral("почтовый сервер не предлагает шифрование (STARTTLS), а без него пароль не передается. "
                                "Проверьте адрес и порт сервера.");
    case SendMailCertificateName:
        return notSent + QStringLiteral("сертификат почтового сервера выдан не для \"") + detail.server
               + QStringLiteral("\".");
    case SendMailCertificateUntrusted:
        return withReason(
            notSent + QStringLiteral("сертификат почтового сервера не подтвержден доверенным удостоверяющим центром"),
            detail.reason);
    case SendMailTlsFailed:
        return withReason(notSent + QStringLiteral("не удалось установить шифрованное соединение с почтовым сервером"),
                          detail.reason);
    // An empty fault means the field was not filled in, and the sentence ends after the window's
    // name. A fault switches the wording to a wrongly filled field and is added in brackets.
    case SendMailNotConfigured:
        return withReason(notSent
                              + (detail.fault.isEmpty() ? QStringLiteral("не заполнено поле \"")
                                                        : QStringLiteral("неверно заполнено поле \""))
                              + detail.field + u'"' + where,
                          detail.fault);
    case SendMailPasswordUnreadable:
        return notSent
               + QStringLiteral("сохраненный пароль почты не удается прочитать (он сохранен с другим ключом шифрования "
                                "или поврежден). Введите его заново в поле \"")
               + MailPasswordCaption + u'"' + where + u'.';
    // Takes the codes not named above, among them SendMailFailed, the value sendInBackground
    // starts from.
    default:
        return QStringLiteral(
            "Произошел сбой при отправке. Не удается отправить сообщение, так как приложенный файл занят другим "
            "процессом.");
    }
}

// Only success closes the window. After a failure it stays open with its fields and archive, so
// the user can correct something and press OK again.
void frmTPmail::report(int result, const SendMailDetail& detail)
{
    if (result == SendMailSucceeded) {
        platform::prompts().information(QStringLiteral(
            "Сообщение успешно отправлено. Ждите ответа на указанную вами почту. Срок ответа на обращения "
            "составляет от 1 до 3 рабочих дней."));
        status(QStringLiteral("Сообщение успешно отправлено"));
        // The mail has gone, so the archive can be removed; accept() then ends the exec() in
        // open().
        Form_Unload();
        accept();
        return;
    }
    // The connection's message comes before the status text, every other after it.
    const bool connection = result == SendMailConnectionFailed;
    if (!connection)
        status(FailedStatus);
    warn(failureText(result, detail));
    if (connection)
        status(FailedStatus);
}

void frmTPmail::Cancel_Click()
{
    if (sending_)
        return;
    Form_Unload();
    // The base method is called by name: this class's reject() leads back to Cancel_Click and
    // would recurse without end.
    QDialog::reject();
}

// QDialog calls this for its own ways of closing, so they too meet the sending_ check and the
// archive's removal.
void frmTPmail::reject()
{
    Cancel_Click();
}

void frmTPmail::closeEvent(QCloseEvent* event)
{
    // A close request during a send is refused, since sendInBackground is still on the stack and
    // uses this window. Otherwise QDialog's handler calls reject().
    if (sending_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Returns true when the key has been used up, which makes eventFilter keep it from the control.
bool frmTPmail::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Ctrl and Alt count. The keypad's Enter carries a keypad modifier, which is
    // masked out here so that it works like the main one.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && held == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (enter && held == Qt::NoModifier) {
        QWidget* focus = focusWidget();
        // The order on screen: Enter in Text1 goes to Text4, then Text5, Text6 and the message
        // Text2, from which it leads nowhere further.
        const std::pair<QWidget*, QWidget*> order[] = {{Text1, Text4}, {Text4, Text5}, {Text5, Text6}, {Text6, Text2}};
        for (const auto& [from, to] : order)
            if (focus == from) {
                to->setFocus();
                return true;
            }
        // Elsewhere Enter is the control's own (a line break in the message, a button's press).
        return false;
    }
    if (key == Qt::Key_Escape && held == Qt::NoModifier) {
        Cancel_Click();
        return true;
    }
    return false;
}

// Sees key presses before the child control does, so Ctrl+Enter sends even from the message
// editor, where it would otherwise be the editor's to handle.
bool frmTPmail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvx::exchange::widgets
