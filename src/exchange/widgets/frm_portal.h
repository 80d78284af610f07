#pragma once
// The main window's portal panel "Обмен информацией с Росреестром:": the send status of the
// open project, its package counts and the exchange commands. The pages place it while the
// main toolbar's keyPortal is pressed, just below the toolbar: the frame keeps a few pixels
// free above its caption, which a toolbar taller than the design's would otherwise hide.

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kvx::exchange::widgets {

class frmPortal : public QWidget {
    Q_OBJECT
public:
    explicit frmPortal(QWidget* parent = nullptr);

    QGroupBox* frame = nullptr; // the captioned frame
    QLabel* stLbl = nullptr;
    QLabel* status = nullptr;
    QLabel* lblUpd = nullptr;
    QLabel* lblSendUpd = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnInfo = nullptr;
    QPushButton* btnMinPan = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnSend = nullptr;

    // The panel of the main window, when there is one.
    static frmPortal* current();

    void btnInfo_Click();
    void btnRefresh_Click();
    void btnSend_Click();
    void btnMinPan_Click();
};

} // namespace kvx::exchange::widgets
