#pragma once
// Device services the game reaches outside itself: opening a web address, a
// store page or a new mail, and the installed-package query.
//
// Desktop stand-ins: links and mail go to the desktop opener (xdg-open, run
// without a shell); headless runs and tests only log "open URL ...". The
// installed packages come from the setting "installed_apps".
#include <string>
#include <vector>

namespace platform {

class Device {
public:
    // Opens a web or mail address. Only http, https, mailto and market
    // addresses are handed on; anything else is refused with a warning.
    static bool OpenURL(const std::string& url);
    // A new mail to `address` with subject and body (percent-encoded).
    static bool OpenMail(const std::string& address, const std::string& subject, const std::string& body);
    // The same with a body that is percent-encoded already.
    static bool OpenMailEncoded(const std::string& address, const std::string& subject, const std::string& encodedBody);
    // Every byte but the unreserved ones (letters, digits, - _ . ~) as %XX.
    static std::string PercentEncode(const std::string& s);
    // The operating system ("Linux 6.1.0") and the machine ("x86_64").
    static std::string SystemDescription();
    static std::string Model();
    // The store page of an app: the setting "store_url" followed by the
    // package identifier.
    static bool OpenStorePage(const std::string& packageId);

    // Listed in the setting "installed_apps" (comma separated, or a JSON array).
    static bool IsPackageInstalled(const std::string& packageId);
    static std::vector<std::string> InstalledApps();

    // True when addresses are only logged (headless runs, tests, or the
    // setting "open_links" = 0).
    static bool OnlyLogs();
};

}  // namespace platform
