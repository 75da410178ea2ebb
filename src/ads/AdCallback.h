#pragma once
// A callback with the name of the operation it runs again (the waiting spinner
// logs it when it drops the callback). Tied to a behaviour, it does nothing once
// that behaviour has gone.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace ads {

struct AdCallback {
    std::string name;
    std::function<void()> fn;

    void operator()() const {
        if (fn) fn();
    }
    explicit operator bool() const { return bool(fn); }

    // `op` runs on `owner` while it is alive.
    template <class T>
    static AdCallback Of(T* owner, std::string name, void (T::*op)()) {
        engine::LifeWeak life = owner ? owner->life() : engine::LifeWeak{};
        return {std::move(name), [owner, life, op] {
                    if (owner && !life.expired() && !owner->destroyed()) (owner->*op)();
                }};
    }
};

}  // namespace ads
