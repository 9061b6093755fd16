#pragma once

#include "bridges/AnalyticsService.h"

namespace ww {

// The desktop sends nothing anywhere: every call is only logged.
class DesktopAnalyticsService : public AnalyticsService {
public:
    void setTrackingId(const std::string& trackingId) override;
    void setDispatchIntervalSeconds(int seconds) override;
    void setLoggingEnabled(bool enabled) override;
    void startSession() override;
    void stopSession() override;
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   long value) override;
    void sendScreenView(const std::string& screenName) override;
};

}  // namespace ww
