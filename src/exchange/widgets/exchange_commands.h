#pragma once
// The main window's exchange commands: "keyMail" opens the exchange window on the open
// project, the portal panel's buttons run SendCommand, and the panel's status line is filled
// from the register.

#include <QString>

namespace kvx::exchange::widgets {

void ShowExchangeWindow();
// 1 refresh, 2 show, 3 send.
void SendCommand(int code);
// ShowSendStatus into the portal panel's status and counts.
void RefreshSendStatus();
// An archive the packing wrote, listed in the register under the open project; the panel and
// an open exchange window show it. Why it was not listed, or empty.
QString RecordFormedPackage(const QString& archive, const QString& previous);
// After a write of the register: the panel's status and an open exchange window read it again.
void ShowRegisterWritten();
// Releases the main toolbar's keyPortal and lays the main window out, which hides the panel.
void releasePortalButton();

} // namespace kvx::exchange::widgets
