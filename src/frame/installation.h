#pragma once
// The installation's own values: the hosts of the services the settings window names, and the
// support mail's recipient, server and site. The program
// ships them in resources/installation/installation.ini (the support values empty); an
// "installation.ini" in the program's folder of a system configuration folder
// ($XDG_CONFIG_DIRS, "/etc/xdg" when unset) overrides it key by key, so an installation sets
// them without rebuilding the program.

#include <QString>

namespace kvx::frame {

struct Installation {
    QString portalHost;       // [Hosts] Portal
    QString servicesHost;     // [Hosts] Services
    QString supportRecipient; // [Support] Recipient: the support mailbox
    QString supportServer;    // [Support] Server: the SMTP server, "host" or "host:port"
    QString supportSite;      // [Support] Site: the maker's site the support window names
};

// The values, read at the first call.
const Installation& installation();

// Reads them again (a test that wrote another file).
void rereadInstallation();

} // namespace kvx::frame
