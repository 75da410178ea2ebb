#pragma once
// ADloading: the spinner shown while a rewarded button waits for an advert.
// Every callback handed in runs once an advert has loaded; after the waiting
// time the "ADNOTLOADED" toast is shown and the callbacks are dropped.
#include <vector>

#include "ads/AdCallback.h"
#include "engine/Node.h"

namespace ads {

class ADloading : public engine::Behaviour, public engine::Single<ADloading> {
public:
    std::vector<AdCallback> onADLoadSuccess;
    engine::Node* _rtrans = nullptr;  // the spinner image
    float rz = 0;
    float dt = 0;
    double start_time = 0;
    float waiting_time = 5;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(float frameTime) override;
    void OnHide() override;

    void WaitingForRewardAD(AdCallback callback, float waitingtime = 5);

private:
    static double Now();
    void Hide();
    void RemoveAll();
};

// The request every rewarded button makes: with an advert loaded, report the
// click (when given) and ask for the advert of `placement`; otherwise wait up
// to 3 s for one and run `again` (the same button operation) when it arrives.
void RequestRewardedAd(int placement, const AdCallback& again, const std::function<void()>& reportClick = nullptr);

}  // namespace ads
