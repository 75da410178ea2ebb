#pragma once
// GameData: the level catalogue operations (static) and the start-up work of
// a run (the component): new-player set-up, language, experiment groups and
// the network reports. It shares its object with FlurryNetwork.
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "state/GameCommon.h"
#include "state/WebpResources.h"

namespace state {

class GameData : public engine::Behaviour {
public:
    // Puts every new player into both start-up experiments (the "test_mode"
    // setting sets it at start).
    static inline bool TestMode = false;
    static constexpr const std::array<const char*, 23>& language = GameCommon::languageList;

    void OnCreate() override;
    void OnStart() override;

    // --- catalogue ---
    static int GetLevelCount();
    static int GetTotalSpecialLevelCount();
    // The built-in picture only.
    static PicturePtr GetPicture(const std::string& picname);
    static std::string GetName(int lev);
    static std::string GetSpecialName(int slevel);

    // Built-in-only readers.
    static int GetNewLevelCount();
    static std::vector<std::string> GetNameList();
    static std::vector<std::string> GetNameListSub();
    // Resource paths "LevelData/Sprite/point/" + id + "/" + column 0.
    static std::vector<std::string> GetDifferentSprite(const std::string& picname);
    static std::vector<std::string> GetDifferentSpriteName(const std::string& picname);
    static std::vector<engine::Vec2> GetDifferentPos(const std::string& picname);
    static std::vector<engine::Vec2> GetRightMarkPos(const std::string& picname);
    static std::vector<engine::Vec2> GetRightMarkSize(const std::string& picname);
    static std::vector<float> GetRightMarkAngle(const std::string& picname);
    static std::vector<int> GetRightMarkType(const std::string& picname);

    // --- start-up ---
    static bool isNewPlayer();
    void InitPlayerData();
    void InitLanguage();
    static std::string GetSystemLanguage();
    static std::string CountryCode();
    static bool isTestArea(const std::string& area);
    void InitNewplayerTest();
    // The assignment for a given draw r (0..99).
    static void AssignNewPlayerTests(int r);
    void NewplayerReportMsg();
    void CheckNetWork();

    // The player was new when this run's start-up began.
    bool newAtStart() const { return newAtStart_; }

private:
    bool newAtStart_ = false;
};

}  // namespace state
