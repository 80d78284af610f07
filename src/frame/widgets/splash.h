#pragma once
// The splash screen shown while the program starts: product, version, credits.
// Closes after one second, or at once on a key press or a click.

#include <QDialog>

class QLabel;
class QFrame;
class QTimer;

namespace kvx::frame {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // "Версия 1.0.0" for version 1.0.0.
    // Shows the window modally and returns when it has closed.
    int showModal();

    static QString versionLabel(int major, int minor, int revision);

    QLabel* lblProductName = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Метка1 = nullptr;
    QLabel* lblLicenseTo = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* imgLogo = nullptr;
    QFrame* Frame1 = nullptr;
    QTimer* Часы1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void unloadOnce();
    bool closed_ = false;
};

} // namespace kvx::frame
