#pragma once
// The support window `frmTPmail`: a message to the maker's technical support with up to three
// attached files, the first being the archive of the open project's files packed at load.
// Modal over the main window ("keySendMail"); the sending runs on a worker thread while the
// window waits with its buttons disabled.

#include "exchange/support_mail.h"

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kvx::exchange::widgets {

class frmTPmail : public QDialog {
    Q_OBJECT
public:
    explicit frmTPmail(QWidget* owner = nullptr);
    ~frmTPmail() override;

    // The command "keySendMail": the window over the main window, until it is closed.
    static void open(QWidget* owner);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    std::array<QLineEdit*, 3> Text3{};
    std::array<QPushButton*, 3> Command1{};
    std::array<QToolButton*, 3> Command2{};
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;

    // The full path a row holds (its tag); empty for an empty row.
    QString rowPath(int index) const { return tags_[size_t(index)]; }
    QString sMailZipPath() const { return sMailZipPath_; }
    bool sending() const { return sending_; }

    void Form_Load();
    void Command1_Click(int index);
    void Command2_Click(int index);
    void Ok_Click();
    void Cancel_Click();
    // A key pressed anywhere in the window; true when it was taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    void reject() override;

    // What the window says of a sending that failed.
    static QString failureText(int result, const SendMailDetail& detail);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setRow(int index, const QString& path);
    bool requiredFieldsFilled();
    int sendInBackground(const QString& subject, const QString& text, const QStringList& attachments,
                         SendMailDetail& detail);
    void report(int result, const SendMailDetail& detail);
    void Form_Unload();

    std::array<QString, 3> tags_;
    QString sMailZipPath_;
    QString lastChosenFile_;
    bool sending_ = false;
    bool unloaded_ = false;
};

} // namespace kvx::exchange::widgets
