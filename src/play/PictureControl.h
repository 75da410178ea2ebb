/*
 * Holds the state of one level in public fields: the mode flags, the find and wrong-tap counters,
 * both pictures and the mark data. Other play code reaches the one controller through `single`.
 * The item buttons test isStart before they act, and the script dump reads the counters, mode and
 * picture sources directly. A win is worked out from foundCount and difCount when asked and not
 * stored, so those two must stay in step with the pictures.
 */
#pragma once
// The play controller: starts a level in one of three modes (normal, special,
// album), counts finds and wrong taps, judges the win, records progress and
// hands over to the result panels.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "state/WebpResources.h"

namespace play {

// The class holds only pointers to these types, so naming them is enough and users of this header
// do not pull in their headers.
class FoundCounter;
class Picture;
class Timeline;

class PictureControl : public engine::Behaviour, public engine::Single<PictureControl> {
public:
    FoundCounter* Fcounter = nullptr;
    FoundCounter* SFcounter = nullptr;
    Picture* picture_1 = nullptr;
    Picture* picture_2 = nullptr;
    Timeline* timeline = nullptr;
    int difCount = 5;
    int foundCount = 0;
    bool TimeLimitMode = true;
    bool isAlbumMode = false;
    int limitWrongCount = 5;
    int wrongCount = 0;
    // Checked before isAlbumMode when the script dump names the mode, where it also selects
    // SFcounter and specialLevel over Fcounter and level.
    bool isSpecialLevel = false;
    int level = 0;
    int specialLevel = 0;
    std::string pictureID;
    state::PicturePtr picSource1, picSource2;
    std::vector<engine::Vec2> markPosition, markSize;
    std::vector<float> markAngle;
    std::vector<int> markType;
    // While false, PlayItem::Guard drops item taps.
    bool isStart = false;
    engine::Node* endcover = nullptr;
    int hintCount = 0;
    // Scene objects switched per mode (any may be absent).
    engine::Node* skipItem = nullptr;
    engine::Node* specialSkipItem = nullptr;
    engine::Node* levelTextNode = nullptr;

    static constexpr float kFindBonus = 6;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Init(float timelimit);
    void InitNormalPlay(float timelimit);
    void InitSpecialLevel(float timelimit);
    void InitAlbumPlay(float timelimit);
    void ReadData();
    void ReadSpecialData();
    void SetPicture(const state::PicturePtr& pic1, const state::PicturePtr& pic2);
    void FindPictureDifferent(int idx);
    void AddFoundCount(int count);
    void Judgement();
    // The comparison lets an overshoot pass: with difCount 5, counts 5 and 6 win and 4 does not.
    bool isPassLevel() const { return foundCount >= difCount; }
    void CheckWrongCount();
    void AddWrongCount();
    void AddTimer(float time);
    void InfiniteTime(float time);
    void ShowHint();
    void ShowHintMark();
    void SkipThisLevel();
    void SkipThisLevel_Delay();
    void SkipThisSpecialLevel(bool truelySkip);
    void TimeOut();
    void SetPictureScaleEnable(bool enable);
    void SetSpecialLevel(bool active) { isSpecialLevel = active; }
    void OnSuccess();
    void Success();
    void AdjustCheck();

private:
    void ReadLevel(const std::string& id, int needRows);
    void ShowSkipItems(bool normal, bool special);
    void HideTimer();
    void StartTimeline(float timelimit, bool special);
    void CountLevelPassed();
    void CancelWinSteps();
    void DecodeNextLevel();
    void LetPicturesGo();
    engine::Routine SkipDelayRoutine();
};

}  // namespace play
