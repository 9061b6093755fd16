#pragma once

namespace ww {

// Service identifiers of the platform bridges. The desktop services only log them.
namespace BridgeSettings {
inline constexpr const char* FIRST_INTERSTITIAL_NETWORK = "wallwarden-interstitial-a";
inline constexpr int FIRST_INTERSTITIAL_WEIGHT = 45;
inline constexpr const char* SECOND_INTERSTITIAL_NETWORK = "wallwarden-interstitial-b";
inline constexpr int SECOND_INTERSTITIAL_WEIGHT = 55;
inline constexpr const char* ANALYTICS_TRACKING_ID = "WW-000000-1";
inline constexpr int ANALYTICS_DISPATCH_INTERVAL_SECONDS = 240;
// Prefix of the game-service ids of achievements and leaderboards.
inline constexpr const char* GAME_SERVICES_NAMESPACE = "wallwarden.";
}  // namespace BridgeSettings

}  // namespace ww
