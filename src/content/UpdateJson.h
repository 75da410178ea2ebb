#pragma once
// The update-prompt manifest ("Quibbly.json"): an app to promote (this game,
// for an update, or another app) and the rules saying for which installed
// versions and countries the player is asked, and how often.
#include <optional>
#include <string>
#include <vector>

namespace content {

struct UpdateItem {
    int RemindTimes = 0;        // total showings allowed; 100 or more: the forced form
    std::string Country;        // comma-separated country codes; empty: any country
    std::string RemindVersion;  // comma-separated version codes
};

struct Update {
    std::vector<UpdateItem> Type;  // tried in order
    std::string NewAppID;
};

struct UpdateJson {
    content::Update Update;

    // As AssetsUpdateJson::Parse: missing or mistyped members keep defaults.
    // The re-written text is logged.
    static bool Parse(const std::string& text, UpdateJson& out);
};

// The version code of a version string: the number times 100, plus 1,
// truncated, divided by 10 ("2.5" -> 25, "1.1" -> 11). A dotted version of
// three or more parts counts by its major and minor parts ("1.0.0" -> 10);
// anything else gives nothing.
std::optional<int> VersionCode(const std::string& version);

// Splits at commas, keeping empty pieces; no trimming.
std::vector<std::string> SplitCommas(const std::string& s);

struct RemindDecision {
    bool remind = false;
    bool matched = false;  // some rule matched (remindTimes is then its limit)
    int remindTimes = 0;
};

// The remind decision for one prompt record. `installed` tells whether the
// promoted app (when it is another app) is on the phone; `versionCode` is
// empty when the app's version gives none, and then no rule matches.
RemindDecision DecideRemind(const Update& update, const std::string& country, const std::string& versionCode,
                            const std::string& ownPackage, bool promotedAppInstalled, int remindcount);

}  // namespace content
