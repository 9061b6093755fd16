#pragma once

// What the phone shell asks the game to time its reminder notifications (its class
// com/orvanta/wallwarden/Notifications/NotificationScheduler). Built on every platform so that
// the answers can be tested; the shell calls them on the game's thread. The environment and class
// arguments are passed through untouched (C linkage: the names and the pointer arguments are all
// the shell's native interface looks at).

#if defined(_WIN32)
#define WW_NATIVE_EXPORT __declspec(dllexport)
#else
#define WW_NATIVE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Seconds until every hero's energy is full (0 when all are).
WW_NATIVE_EXPORT float
Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getFullRestoreRemainingTime(void* environment,
                                                                                            void* javaClass);
// Seconds for one point of energy to come back.
WW_NATIVE_EXPORT float
Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getOneEnergyRestoreDuration(void* environment,
                                                                                            void* javaClass);
// Seconds until the daily treasures are offered again (negative when an offer is due).
WW_NATIVE_EXPORT float
Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getDailyRewardRemainingTime(void* environment,
                                                                                            void* javaClass);
}
