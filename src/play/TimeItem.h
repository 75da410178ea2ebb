#pragma once
// Extra time (10 seconds) and infinite time (the clock stops for the rest of
// the level); both draw on one free count. Which one shows is the time-item
// test's choice (analytics::TimeItemTestSetting on the item bar).
#include "play/PlayItem.h"

namespace play {

class TimeItem : public PlayItem, public engine::Single<TimeItem> {
public:
    static constexpr const char* kKey = "Timeitem_FreeCount";
    static int freeCount();
    static void SetFreeCount(int n);

    void OnCreate() override;
    void OnStart() override;
    void OnClick() override;

protected:
    int FreeUses() const override { return freeCount(); }
    void SetFreeUses(int n) override { SetFreeCount(n); }
    int BasePrice() const override { return 5; }
};

class InfiniteTimeItem : public PlayItem {
public:
    int freeCount() const;
    void SetFreeCount(int n);

    void OnStart() override;
    void OnClick() override;

protected:
    int FreeUses() const override { return freeCount(); }
    void SetFreeUses(int n) override { SetFreeCount(n); }
    int BasePrice() const override { return 5; }
};

}  // namespace play
