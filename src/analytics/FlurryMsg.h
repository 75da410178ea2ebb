#pragma once
// FlurryMsg: every game event sent to the second analytics service. Events
// reported before that service is ready wait in two queues (keyed and bare)
// and go out, keyed ones first, once it is.
#include <string>
#include <tuple>
#include <vector>

#include "engine/Node.h"

namespace analytics {

class FlurryMsg : public engine::Behaviour {
public:
    // Starts the tester log lines of reports in test mode; the log console
    // keeps lines carrying it.
    static constexpr const char* kReportMarker = "DebugMessage [Report] ";
    // Starts the tester log lines, in test mode, of events as they reach the
    // second analytics service (sent at once or from the queues).
    static constexpr const char* kSentMarker = "FBEvent ";

    std::string androidKey;  // from the "analytics_key" setting
    std::string iosKey;
    std::string keyInUse;

    using Keyed = std::tuple<std::string, std::string, std::string>;
    static inline std::vector<Keyed> waitingList1;
    static inline std::vector<std::string> waitingList2;

    void OnCreate() override;
    void OnStart() override;

    static void Report(const std::string& event, const std::string& key, const std::string& value);
    static void Report(const std::string& event);
    static void ReportFirebaseEventWaitingList();

    // Named events.
    static void Report_GameStart();
    static void Report_Country(const std::string& country);
    static void Report_MusicSwitch(bool on);
    static void Report_SoundSwitch(bool on);
    static void Report_ThemeChange(int theme);
    static void Report_UseSearch(int level);
    static void Report_UseTime(int level);
    static void Report_UseSkip(int level);
    static void Report_LevelPass(int level);
    // Only levels 1 to 30; the time goes down to a multiple of 10 s.
    static void Report_PassedTime(int level, float timeUsed);
    static void Report_Banner();
    static void Report_RewardAd();
    static void Report_VideoAdsClick(const std::string& source);  // "Game", "Passed", "Failed"
    static void Report_VideoAdsDone(const std::string& source);
    static void Report_VideoAdsShow(int level);
    static void Report_FullAdsShow(int level);
    static void Report_FullAdsIsReady(bool ready);
    static void Report_FullAdsIsReadyAfterFirstShow(bool ready);
    static void Report_RatePoint(int stars);
    static void Report_Purchase(const std::string& productId);
    static void Report_AdjustStatus(const std::string& milestoneKey, bool pass);
    static void Report_MaybeCheat(const std::string& milestoneKey, const std::string& reason);

    // "Group_" + (level - 1) / 50 and "group" + level / 95.
    static std::string LevelGroup(int level);
    static std::string AdsLevelGroup(int level);
};

}  // namespace analytics
