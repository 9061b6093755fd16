#pragma once

#include <map>
#include <string>

#include "app/EventSubscription.h"
#include "app/GameEvents.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/Serializable.h"

namespace ww {

// Energy per hero, between 0 and a common maximum, regenerating one point per
// getOneEnergyRestoreDuration() seconds, also while the game is closed or in the background.
// Changes made by callers post ENERGY_CHANGED_EVENT (no payload), on which the profile saves.
//
// Time. While the process lives, regeneration counts the engine's monotonic clock (it never goes
// back, counts device sleep and ignores the scheduler's time scale); the repeating call and the
// foreground only decide when the credit is taken. The wall clock is read once, at creation: a
// saved "Time" is that wall time plus the monotonic time since, so moving the date while the game
// runs changes nothing. Across a restart the elapsed time is now - "Time", clamped to [0, time to
// full]: a clock moved back never takes energy, one moved forward never gives more than full.
class EnergyHandler : public engine::Ref, public Serializable {
public:
    static constexpr const auto& ENERGY_CHANGED_EVENT = GameEvents::ENERGY_CHANGED;
    static constexpr int DEFAULT_MAXIMUM = 3;

    static EnergyHandler* create(float maximum) { return engine::makeAutoreleased<EnergyHandler>(maximum); }
    // From the saved dictionary, catching up the time since it was written.
    static EnergyHandler* create(const engine::VariantMap& saved) {
        return engine::makeAutoreleased<EnergyHandler>(saved);
    }
    bool init(float maximum);
    bool init(const engine::VariantMap& saved);
    ~EnergyHandler() override;

    // Sets the energy (capped at the maximum) without posting.
    void trackHero(const std::string& hero, float energy);
    bool isHeroTracked(const std::string& hero) const { return energy_.count(hero) > 0; }
    float getEnergy(const std::string& hero) const;
    float getMaxEnergyAmount() const { return maximum_; }

    void increaseEnergy(const std::string& hero, float amount);
    void decreaseEnergy(const std::string& hero, float amount);
    void setMaxEnergyAmount(float maximum);
    // Every tracked hero to the maximum; posts "EnergyChangedEvent" so that a paid refill is
    // saved with its payment.
    void refillEnergyForAll();
    // Every tracked hero gains seconds / D, capped at the maximum; posts nothing.
    void restoreEnergy(float seconds);

    float getOneEnergyRestoreTime() const;
    float getNextRestoreRemainingTime(const std::string& hero) const;
    float getFullRestoreRemainingTime(const std::string& hero) const;
    float getFullRestoreRemainingTime() const;

    // The repeating call (every second) that credits the monotonic time since the last credit.
    void startRestoring();
    void stopRestoring();
    void onEnterBackground();
    void onEnterForeground();
    // Credits the monotonic time since the last credit (never negative). Every read does it
    // first, so an answer never lags behind the repeating call.
    void creditElapsedTime() const;

    // Wall-clock seconds as this handler trusts them: the wall time read at creation plus the
    // monotonic time since.
    long long getTrustedNow() const;

    // { "MaxEnergy", "Heroes": [{ "Name", "Energy", "Time" }] }, heroes in name order.
    void toValueMap(engine::VariantMap& dictionary) const override;

private:
    void startUp();
    void postChanged();
    void restoreEnergyQuietly(float seconds) const;

    // Regeneration is credited lazily, also from const reads.
    mutable std::map<std::string, float> energy_;
    float maximum_ = 0.0f;
    double startWallTime_ = 0;
    double startMonotonic_ = 0;
    mutable double lastCreditMonotonic_ = 0;
    EventSubscription backgroundSubscription_;
    EventSubscription foregroundSubscription_;
};

// Seconds for one point of energy to come back.
int getOneEnergyRestoreDuration();

}  // namespace ww
