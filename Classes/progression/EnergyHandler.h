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
class EnergyHandler : public engine::Ref, public Serializable {
public:
    static constexpr const auto& ENERGY_CHANGED_EVENT = GameEvents::ENERGY_CHANGED;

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
    // Posts nothing: the refill reaches the file with the next posted change.
    void refillEnergyForAll();
    void restoreEnergy(float seconds);

    float getOneEnergyRestoreTime() const;
    float getNextRestoreRemainingTime(const std::string& hero) const;
    float getFullRestoreRemainingTime(const std::string& hero) const;
    float getFullRestoreRemainingTime() const;

    void startRestoring();
    void stopRestoring();
    void onEnterBackground();
    void onEnterForeground();

    // { "MaxEnergy", "Heroes": [{ "Name", "Energy", "Time" }] }, heroes in name order.
    void toValueMap(engine::VariantMap& dictionary) const override;

private:
    void startUp();
    void postChanged();

    std::map<std::string, float> energy_;
    float maximum_ = 0.0f;
    long long backgroundTime_ = 0;
    EventSubscription backgroundSubscription_;
    EventSubscription foregroundSubscription_;
};

// Seconds for one point of energy to come back.
int getOneEnergyRestoreDuration();

}  // namespace ww
