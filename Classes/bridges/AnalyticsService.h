#pragma once

#include <string>

namespace ww {

// Usage tracking: one session while the application is in the foreground, and named events.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void setTrackingId(const std::string& trackingId) = 0;
    virtual void setDispatchIntervalSeconds(int seconds) = 0;
    virtual void setLoggingEnabled(bool enabled) = 0;
    virtual void startSession() = 0;
    virtual void stopSession() = 0;
    virtual void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                           long value) = 0;
    virtual void sendScreenView(const std::string& screenName) = 0;

    // The process-wide service: the desktop one until another is installed.
    static AnalyticsService& getInstance();
    // Not owned; nullptr goes back to the desktop service.
    static void setInstance(AnalyticsService* service);
};

}  // namespace ww
