/*
 * Writes each tracking call to the log and keeps nothing: the dispatch interval starts no timer,
 * and events are logged whether or not a session was started.
 */
#include "bridges/DesktopAnalyticsService.h"

#include "base/Log.h"

namespace ww {

void DesktopAnalyticsService::setTrackingId(const std::string& trackingId) {
    ENGINE_LOG("analytics: tracking id %s", trackingId.c_str());
}

void DesktopAnalyticsService::setDispatchIntervalSeconds(int seconds) {
    ENGINE_LOG("analytics: dispatch interval %d s", seconds);
}

// Changes nothing here: the other methods go on logging after it is switched off.
void DesktopAnalyticsService::setLoggingEnabled(bool enabled) {
    ENGINE_LOG("analytics: logging %s", enabled ? "on" : "off");
}

void DesktopAnalyticsService::startSession() {
    ENGINE_LOG("analytics: start session");
}

void DesktopAnalyticsService::stopSession() {
    ENGINE_LOG("analytics: stop session");
}

void DesktopAnalyticsService::sendEvent(const std::string& category, const std::string& action,
                                        const std::string& label, long value) {
    // Category a, action b, label c and value 3 appear as a/b/c 3.
    ENGINE_LOG("analytics: event %s/%s/%s %ld", category.c_str(), action.c_str(), label.c_str(), value);
}

void DesktopAnalyticsService::sendScreenView(const std::string& screenName) {
    ENGINE_LOG("analytics: screen %s", screenName.c_str());
}

}  // namespace ww
