/*
 * Gives tests an analytics service that keeps sent events in a public list and ignores the other
 * calls.
 */
#pragma once

#include <string>
#include <vector>

#include "bridges/AnalyticsService.h"

namespace ww::testing {

// Installs itself as the analytics service for its lifetime and records each event as
// "category/action/label/value".
class RecordingAnalytics : public AnalyticsService {
public:
    RecordingAnalytics() { AnalyticsService::setInstance(this); }
    // Sets null rather than the previously installed service, so recorders should not be nested.
    ~RecordingAnalytics() override { AnalyticsService::setInstance(nullptr); }
    // A copy would not be installed, yet its destructor would clear the instance.
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void setTrackingId(const std::string&) override {}
    void setDispatchIntervalSeconds(int) override {}
    void setLoggingEnabled(bool) override {}
    void startSession() override {}
    void stopSession() override {}
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   long value) override {
        // "Shop", "Buy", "Sword" and 3 give "Shop/Buy/Sword/3".
        events.push_back(category + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    void sendScreenView(const std::string&) override {}

    std::vector<std::string> events;
};

}  // namespace ww::testing
