#pragma once
// FireBaseInit: asks the second analytics service to check its dependencies
// on a background thread. The thread only stores the service and sets the
// ready flag; the main thread notices and sends what was queued.
#include <atomic>
#include <string>
#include <thread>

#include "engine/Node.h"

namespace analytics {

class SecondAnalyticsClient;

class FireBaseInit : public engine::Behaviour {
public:
    static bool ready() { return ready_.load(std::memory_order_acquire); }
    static SecondAnalyticsClient* app() { return app_.load(std::memory_order_acquire); }

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    ~FireBaseInit() override;

    // Back to "not ready" (a fresh run in tests).
    static void ResetForTests();

private:
    void Join();
    enum class Check { Pending, Done };
    std::thread thread_;
    std::atomic<Check> check_{Check::Pending};
    std::string status_;  // written by the thread before check_ turns Done
    bool reported_ = false;

    static inline std::atomic<bool> ready_{false};
    static inline std::atomic<SecondAnalyticsClient*> app_{nullptr};
};

}  // namespace analytics
