#pragma once
// A real game scene on a manual clock over a fresh game state with a small
// built-in catalogue: 40 normal levels and 3 special levels whose differences
// lie at known places. Taps go through the event system like a finger's.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "state/LevelFormat.h"
#include "support/StateFixture.h"

namespace play {
class Picture;
class PictureControl;
}  // namespace play

namespace testsupport {

class PlayTest : public StateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The five rows of every normal level; special levels have ten.
    static std::vector<state::DifferenceRow> NormalRows();
    static std::vector<state::DifferenceRow> SpecialRows();

    // Loads "Game_<theme>" and runs until its first level has started.
    void StartGame(const std::string& scene = "Game_0");
    void Frames(int n);
    void Run(double seconds);

    // Finger taps in world pixels: press this frame, release the next.
    void TapWorld(engine::Vec2 p);
    // A press, a move by `move` on the next frame, the release after.
    void PressMoveRelease(engine::Vec2 p, engine::Vec2 move);
    // The centre of difference i on picture 1 or 2, in world pixels.
    engine::Vec2 DiffCentre(int i, int picture = 1) const;
    void TapDiff(int i, int picture = 1);
    // A world point on picture 1 that lies in no difference.
    engine::Vec2 EmptySpot() const;
    // Finds every difference of the level, one after another; each tap must find.
    void FindAll();
    // Closes the success or failure panel a level ended with, as its buttons do,
    // so that the next level can be played.
    void CloseResult();

    play::PictureControl& pc() const;
    play::Picture& pic(int n) const;

    std::unique_ptr<engine::Engine> engine;
    int levels = 40;
};

}  // namespace testsupport
