#pragma once
// Cross-promotion states sent straight to the analytics service.
#include <string>

namespace analytics {

class FlurryReport {
public:
    // type 0 "PushShow", 1 "PushClick", 2 "PushInstalled"; any other type
    // sends an event with an empty name.
    static void PushStateReport(int type, const std::string& packageName);
};

}  // namespace analytics
