/*
 * Serves level data from the built-in lists and per-picture tables, and runs the start-up sequence
 * of a play session. The catalogue functions hold no state and read through the assets reader.
 * Start-up goes in steps: creation reads the test mode, the start sets up a new player and reads
 * the language files, and a short delayed call begins the network work. The stored install version
 * separates a first start from later ones.
 */
#include "state/GameData.h"

#include <algorithm>
#include <cctype>

#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "state/DeviceInfo.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "state/SafeName.h"
#include "state/StateLinks.h"

namespace state {
namespace {

constexpr const char* kInstallVersion = "Install Version";
constexpr const char* kInstallLanguage = "Install Language";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Keeps row order and drops nothing, so for one picture the sprite names, mark positions, sizes,
// angles and types line up: index i means the same difference in each list. T cannot be deduced
// and has to be named by the caller.
template <class T, class F>
std::vector<T> Map(const std::vector<DifferenceRow>& rows, F f) {
    std::vector<T> out;
    for (auto& r : rows) out.push_back(f(r));
    return out;
}

engine::Vec2 Pos(const DifferenceRow& r) { return {float(r.x), float(r.y)}; }

}  // namespace

// --------------------------------------------------------------- catalogue

int GameData::GetLevelCount() { return int(AssetsReader::GetMainPicList().size()); }
int GameData::GetTotalSpecialLevelCount() { return int(AssetsReader::GetSpecialPicList().size()); }

PicturePtr GameData::GetPicture(const std::string& picname) {
    engine::Log("Level/webp/" + picname);
    return WebpResources::GetSprite(picname);
}

std::string GameData::GetName(int lev) { return AssetsReader::GetName(lev); }
std::string GameData::GetSpecialName(int slevel) { return AssetsReader::GetSpecialName(slevel); }

int GameData::GetNewLevelCount() {
    auto text = AssetsReader::ReadBuiltInText("NewPictureList");
    return text ? CountListEntries(*text) : 0;
}

std::vector<std::string> GameData::GetNameList() {
    std::vector<std::string> ids;
    auto text = AssetsReader::ReadBuiltInText("PictureList");
    // A failed parse is logged but does not end the call: the caller gets whatever ids the parser
    // has left in the list.
    if (text && !ParsePictureListStrict(*text, ids))
        engine::LogError("PictureList: a line after the header holds no comma");
    return ids;
}

std::vector<std::string> GameData::GetNameListSub() { return AssetsReader::WithModified(GetNameList()); }

std::vector<std::string> GameData::GetDifferentSprite(const std::string& picname) {
    std::vector<std::string> out;
    for (auto& name : GetDifferentSpriteName(picname)) out.push_back("LevelData/Sprite/point/" + picname + "/" + name);
    return out;
}

std::vector<std::string> GameData::GetDifferentSpriteName(const std::string& picname) {
    return Map<std::string>(AssetsReader::ReadBuiltInRows(picname), [](const DifferenceRow& r) { return r.sprite; });
}

std::vector<engine::Vec2> GameData::GetDifferentPos(const std::string& picname) {
    // The id becomes part of a resource path, so it is checked before the read. A refused id and a
    // missing text both give an empty list.
    if (!CheckPictureName(picname)) return {};
    auto text = AssetsReader::ReadBuiltInText("LevelData/pos/" + picname);
    if (!text) return {};
    engine::Log(*text);
    return Map<engine::Vec2>(ParseLevelConfig(*text).rows, Pos);
}

std::vector<engine::Vec2> GameData::GetRightMarkPos(const std::string& picname) {
    return Map<engine::Vec2>(AssetsReader::ReadBuiltInRows(picname), Pos);
}

std::vector<engine::Vec2> GameData::GetRightMarkSize(const std::string& picname) {
    return Map<engine::Vec2>(AssetsReader::ReadBuiltInRows(picname),
                             [](const DifferenceRow& r) { return engine::Vec2(float(r.w), float(r.h)); });
}

std::vector<float> GameData::GetRightMarkAngle(const std::string& picname) {
    return Map<float>(AssetsReader::ReadBuiltInRows(picname), [](const DifferenceRow& r) { return float(r.angle); });
}

std::vector<int> GameData::GetRightMarkType(const std::string& picname) {
    return Map<int>(AssetsReader::ReadBuiltInRows(picname), [](const DifferenceRow& r) { return r.type; });
}

// ---------------------------------------------------------------- start-up

void GameData::OnCreate() {
    // The frame loop already runs at 60 frames a second.
    TestMode = engine::Settings::Get().GetBool("test_mode", false);
}

void GameData::OnStart() {
    // The player's language is chosen and stored in this step, ahead of the reading of the
    // language files. The draw inside it depends on TestMode, which OnCreate has set by then.
    InitPlayerData();
    links::ReadLanguageFiles();
    Invoke("CheckNetWork", 0.1f, [this] { CheckNetWork(); });
}

// The key's presence is the whole test; the version text in it is not compared, so an app update
// does not make a player new again.
bool GameData::isNewPlayer() { return !MPlayerPrefs::HasKey(kInstallVersion); }

void GameData::InitPlayerData() {
    if (!isNewPlayer()) return;
    // Remembered before the next line writes the install mark, after which isNewPlayer() is false.
    // CheckNetWork runs later and relies on this copy.
    newAtStart_ = true;
    MPlayerPrefs::SetString(kInstallVersion, DeviceInfo::AppVersion());
    InitLanguage();
    // Has to come before the groups are drawn: it switches the music off and would overwrite a
    // music choice made by a group.
    GameSettings::DefaultSetting();
    // The groups decide the first coins, free items and music; the first
    // scene reads them while it is built, so they are drawn now, not later.
    InitNewplayerTest();
    Invoke("NewplayerReportMsg", 0.1f, [this] { NewplayerReportMsg(); });
}

void GameData::InitLanguage() {
    std::string system = GetSystemLanguage();
    engine::Log(system);
    // English stays when the system language is not among the supported ones: "Bulgarian", which
    // DeviceInfo can return, is not in languageList and so ends as English.
    std::string chosen = "English";
    for (const char* name : GameCommon::languageList)
        if (system == name) chosen = system;
    MPlayerPrefs::SetLanguage(chosen);
    MPlayerPrefs::SetString(kInstallLanguage, chosen);
}

std::string GameData::GetSystemLanguage() { return DeviceInfo::SystemLanguage(); }
std::string GameData::CountryCode() { return DeviceInfo::NetworkCountryIso(); }
// Case is ignored on both sides. An empty area matches a device that reports no country.
bool GameData::isTestArea(const std::string& area) { return Lower(CountryCode()) == Lower(area); }

void GameData::InitNewplayerTest() {
    // The upper bound is exclusive, so the draw is 0 to 99.
    int r = engine::Random::Get().Range(0, 100);
    engine::Log("New player draw " + std::to_string(r));
    AssignNewPlayerTests(r);
}

// Draws 0 to 20 are 21 values and so 21% of new players get the music test, 21 to 40 give 20% the
// guide test, and 41 to 99 leave 59% in neither. The ranges do not overlap, so only TestMode puts
// a player in both.
void GameData::AssignNewPlayerTests(int r) {
    if (r <= 20 || TestMode) analytics::TestBGM::InitTest();
    if ((r > 20 && r <= 40) || TestMode) analytics::TestGuide::InitTest();
}

void GameData::NewplayerReportMsg() { analytics::FlurryMsg::Report_Country(CountryCode()); }

void GameData::CheckNetWork() {
    engine::Log("check NetWork");
    // The component is looked up on this same object. Without it the method ends early, and this
    // start is not added to the open count either.
    auto* network = GetComponent<analytics::FlurryNetwork>();
    if (!network) {
        engine::LogWarning("check NetWork: no FlurryNetwork beside GameData");
        return;
    }
    // The new-player family goes out at the first start, when the player
    // really is new (the installation is already marked by now). The answer
    // comes on a later frame; the reports keep this start's open count.
    network->StartRoutine(network->CheckConnectivity(newAtStart_, analytics::FlurryNetwork::CountOpen()));
    network->StartRoutine(network->WaitPingDone());
    // Comes after CountOpen() was read as an argument above; raised earlier, the reports would
    // carry the next start's number.
    analytics::FlurryNetwork::AddOpenCount();
}

}  // namespace state
