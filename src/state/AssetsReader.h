#pragma once
// AssetsReader: where a level's lists, configuration and pictures come from.
// Downloaded copies in the data folder win when they are complete and sound;
// otherwise the built-in copies are read. Picture lists are kept once read and
// read again when their file changes, so a list replaced by a download is seen
// at the next call; configurations are read at every call.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "state/LevelFormat.h"
#include "state/WebpResources.h"

namespace state {

// Everything one level start reads, all from the same place.
struct LevelData {
    std::string id;
    bool fromCache = false;
    PicturePtr first, second;
    std::vector<engine::Vec2> markPosition, markSize;
    std::vector<float> markAngle;
    std::vector<int> markType;
};

class AssetsReader {
public:
    // Normal levels 1..preBuildLevel and special levels 1..preBuildSpecialLevel
    // ship with the game.
    static inline int preBuildLevel = 150;
    static inline int preBuildSpecialLevel = 1;
    // Differences a level needs to be winnable.
    static constexpr int kNormalDifferences = 5;
    static constexpr int kSpecialDifferences = 10;

    static std::string GetLocalWebpAssetsPath();     // P + "/Webp/"
    static std::string GetLocalLevelConfigPath();    // P + "/levelconfig/"
    static std::string GetLocalMainPicListPath();    // P + "/PictureList.txt"
    static std::string GetLocalSpecialPicListPath(); // P + "/Special.txt"

    static std::vector<std::string> GetMainPicList();
    static std::vector<std::string> GetMainPicList_Sub();
    static std::vector<std::string> GetMainPicList_Inner();
    static std::vector<std::string> GetSpecialPicList();
    static std::vector<std::string> GetSpecialPicList_Sub();
    static std::vector<std::string> GetSpecialPicList_Inner();

    // The id of a 1-based level; "" (logged) outside the list, which callers
    // rule out with the level count first.
    static std::string GetName(int lev);
    static std::string GetSpecialName(int slevel);

    // True when the downloaded configuration and both pictures exist and the
    // configuration holds at least needRows rows, every one well formed.
    static bool isAssetsExist(const std::string& picname, int needRows = kNormalDifferences);
    // True when the built-in picture of the id can NOT be loaded.
    static bool isLocalAssetsExist(const std::string& picname);

    static PicturePtr GetPicture(const std::string& picname, int needRows = kNormalDifferences);
    static PicturePtr GetPictureSub(const std::string& picname, int needRows = kNormalDifferences);
    static std::vector<engine::Vec2> GetRightMarkPos(const std::string& picname, int needRows = kNormalDifferences);
    static std::vector<engine::Vec2> GetRightMarkSize(const std::string& picname, int needRows = kNormalDifferences);
    static std::vector<float> GetRightMarkAngle(const std::string& picname, int needRows = kNormalDifferences);
    static std::vector<int> GetRightMarkType(const std::string& picname, int needRows = kNormalDifferences);

    // One choice of source for all five reads of a level.
    static LevelData ReadLevel(const std::string& picname, int needRows = kNormalDifferences);
    // Starts decoding the level's pictures from where ReadLevel would take
    // them, so that its start finds them ready (see WebpResources::LoadPair).
    static void DecodeAhead(const std::string& picname, int needRows = kNormalDifferences);

    // --- shared with GameData's built-in readers ---
    // Deciphered text of a built-in resource; nothing (logged once) when it is
    // missing or does not decipher.
    static std::optional<std::string> ReadBuiltInText(const std::string& resource);
    // False, with the reason, when the built-in main list is missing or does
    // not decipher with the "cipher_key" setting: every level would be empty.
    static bool CheckBuiltInContent(std::string& why);
    static std::vector<std::string> ReadBuiltInList(const std::string& resource);
    // The built-in configuration's rows (bad rows logged once and left out).
    static std::vector<DifferenceRow> ReadBuiltInRows(const std::string& picname);
    // The downloaded configuration, when it exists.
    static std::optional<LevelConfig> ReadCachedConfig(const std::string& picname);

    static std::vector<std::string> WithModified(std::vector<std::string> ids);

private:
    static std::vector<DifferenceRow> Rows(const std::string& picname, int needRows);
    static std::vector<std::string> ListFrom(const std::string& localPath, const std::string& resource);
};

}  // namespace state
