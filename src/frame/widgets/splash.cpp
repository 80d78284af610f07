/*
 * Shows the start-up window and holds the caller in showModal() until it closes. A key, a mouse
 * press on the frame or the one-second timer all lead to unloadOnce(), which accepts the dialog a
 * single time. The finished signal then ends the local event loop. closed_ links the two sides: it
 * stops a second closing and tells showModal() whether there is still anything to wait for.
 */
#include "frame/widgets/splash.h"

#include "frame/names.h"
#include "frame/program_icon.h"

#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kvx::frame {
namespace {

QLabel* label(QWidget* parent, const QString& text, int pointSize = 0)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // A size of 0 keeps the font the label already has.
    if (pointSize > 0) {
        QFont f = l->font();
        f.setPointSize(pointSize);
        l->setFont(f);
    }
    // Clicks on the texts reach the frame beneath them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

QString frmSplash::versionLabel(int major, int minor, int revision)
{
    return QStringLiteral("Версия %1.%2.%3").arg(major).arg(minor).arg(revision);
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(ApplicationTitle);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    // The frame covers the inside of the dialog and receives the presses there, so they are
    // watched on the frame.
    Frame1->installEventFilter(this);
    outer->addWidget(Frame1);

    auto* col = new QVBoxLayout(Frame1);
    col->setContentsMargins(24, 18, 24, 18);
    col->setSpacing(8);

    imgLogo = new QLabel(Frame1);
    imgLogo->setPixmap(programIcon(96));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(imgLogo);

    lblProductName = label(Frame1, QStringLiteral("Сорвин:"), 22);
    col->addWidget(lblProductName);
    Label1 = label(Frame1, QStringLiteral("Dovadev evevedize"), 22);
    Label1->setMinimumWidth(300); // 4500 twips
    col->addWidget(Label1);
    lblVersion = label(Frame1, versionLabel(VersionMajor, VersionMinor, VersionRevision));
    col->addWidget(lblVersion);
    Метка1 = label(Frame1, QStringLiteral("Программа автоматизации кадастровых работ"));
    col->addWidget(Метка1);
    lblLicenseTo = label(Frame1, QStringLiteral("Программа для создания технического плана помещения"));
    col->addWidget(lblLicenseTo);
    lblCompanyProduct = label(Frame1, QStringLiteral("Разработчики программы «Сорвин»"));
    col->addWidget(lblCompanyProduct);
    lblCopyright = label(Frame1, QStringLiteral("© 2026. Все права защищены."));
    col->addWidget(lblCopyright);
    lblWarning = label(Frame1, QStringLiteral("Программа защищена законодательством об авторском праве."));
    col->addWidget(lblWarning);

    Часы1 = new QTimer(this);
    Часы1->setInterval(1000);
    Часы1->setSingleShot(true);
    connect(Часы1, &QTimer::timeout, this, &frmSplash::unloadOnce);
    // The second is counted from construction, not from show(), so the timer may be due as soon as
    // events are processed.
    Часы1->start();
}

int frmSplash::showModal()
{
    // Events posted before the window is up may close it while it is being shown:
    // wait only when it is still open.
    QEventLoop loop;
    // Connected before show(), so a closing is not missed once the loop runs. If the window closed
    // earlier, quit() had no running loop to end, and exec() would then wait for a signal already
    // sent.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!closed_)
        loop.exec(QEventLoop::DialogExec);
    return result();
}

// The event is not passed to QDialog, whose own handling would reject on Esc; here Esc closes with
// the accepted result like other keys.
void frmSplash::keyPressEvent(QKeyEvent*)
{
    unloadOnce();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Frame1 && e->type() == QEvent::MouseButtonPress) {
        unloadOnce();
        // The press is consumed, while other events go on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmSplash::unloadOnce()
{
    if (closed_)
        return;
    // Set before accept(), so a further trigger arriving during the closing finds the flag and
    // returns.
    closed_ = true;
    Часы1->stop();
    accept();
}

} // namespace kvx::frame
