#pragma once
// The main window's exchange commands: "keyMail" opens the exchange window on the open
// project, the portal panel's buttons run SendCommand, and the panel's status line is filled
// from the register.

namespace kvx::exchange::widgets {

void ShowExchangeWindow();
// 1 refresh, 2 show, 3 send.
void SendCommand(int code);
// ShowSendStatus into the portal panel's status and counts.
void RefreshSendStatus();
// Releases the main toolbar's keyPortal and lays the main window out, which hides the panel.
void releasePortalButton();

} // namespace kvx::exchange::widgets
