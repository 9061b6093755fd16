/*
 * Turns elapsed time into energy for every tracked hero. Both init overloads run startUp, which
 * reads the clocks, schedules the repeating credit and listens for background and foreground.
 * After that, monotonic time becomes energy only through creditElapsedTime, which moves
 * lastCreditMonotonic_ along so that no second counts twice. Reads of energy call it first, as do
 * changes that build on the current amount. Time spent closed is handled apart, by the init that
 * takes the saved state.
 */
#include "progression/EnergyHandler.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "app/GameEvents.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww {

namespace {

constexpr const char* RESTORE_KEY = "EnergyRestore";
constexpr float RESTORE_INTERVAL = 1.0f;

}  // namespace

int getOneEnergyRestoreDuration() {
    return 1;
}

bool EnergyHandler::init(float maximum) {
    maximum_ = maximum;
    startUp();
    return true;
}

bool EnergyHandler::init(const engine::VariantMap& saved) {
    const int maximum = dictionaryGetValue(saved, "MaxEnergy").asInt();
    // Without a maximum every hero would stay at 0 for ever.
    maximum_ = static_cast<float>(maximum);
    if (!WW_CHECK(maximum > 0, "energy state without a positive \"MaxEnergy\"; using %d", DEFAULT_MAXIMUM))
        maximum_ = static_cast<float>(DEFAULT_MAXIMUM);
    // Has to run before the loop: with startWallTime_ still 0, a saved date would give a negative
    // difference and no regeneration at all.
    startUp();  // reads the clocks

    const double duration = getOneEnergyRestoreDuration();
    for (const engine::Variant& element : dictionaryGetVector(saved, "Heroes")) {
        if (!WW_CHECK(element.isMap(), "energy state: a hero is not a dictionary")) continue;
        const engine::VariantMap& hero = element.asValueMap();
        const float energy = std::clamp(dictionaryGetFloat(hero, "Energy", 0.0f), 0.0f, maximum_);
        const double time = stringToNumber(dictionaryGetString(hero, "Time", "0"));
        // With a maximum of 3, saved energy 1 and one second per point, toFull is 2: one second
        // away brings the hero to 2, ten seconds are cut to 2 and bring it to 3.
        const double toFull = (maximum_ - energy) * duration;
        // A date moved back gives nothing; a date moved far forward gives no more than full.
        const double elapsed = std::clamp(startWallTime_ - time, 0.0, toFull);
        trackHero(dictionaryGetString(hero, "Name"), static_cast<float>(energy + elapsed / duration));
    }
    return true;
}

EnergyHandler::~EnergyHandler() {
    // The scheduled call captures this, so it must not outlive the handler.
    stopRestoring();
}

void EnergyHandler::startUp() {
    const engine::Clock& clock = engine::Clock::get();
    startWallTime_ = clock.now();
    startMonotonic_ = clock.monotonic();
    // Nothing is credited yet, so the first credit counts from this moment.
    lastCreditMonotonic_ = startMonotonic_;
    startRestoring();
    backgroundSubscription_ = listenEvent(GameEvents::DID_ENTER_BACKGROUND, [this] { onEnterBackground(); });
    foregroundSubscription_ = listenEvent(GameEvents::WILL_ENTER_FOREGROUND, [this] { onEnterForeground(); });
}

void EnergyHandler::trackHero(const std::string& hero, float energy) {
    // Closes the running period for the heroes already tracked. Otherwise the next credit would
    // also give this hero the time before its energy was set.
    creditElapsedTime();
    energy_[hero] = std::min(energy, maximum_);
}

float EnergyHandler::getEnergy(const std::string& hero) const {
    creditElapsedTime();
    auto found = energy_.find(hero);
    // An untracked hero is reported and reads as 0; find is used so that asking does not start
    // tracking it.
    if (!WW_CHECK(found != energy_.end(), "hero %s has no energy", hero.c_str())) return 0.0f;
    return found->second;
}

void EnergyHandler::increaseEnergy(const std::string& hero, float amount) {
    creditElapsedTime();
    WW_CHECK(amount >= 0, "negative energy increase %f", amount);
    // An untracked hero starts at 0 here and is tracked from now on.
    float& energy = energy_[hero];
    energy = std::clamp(energy + amount, 0.0f, maximum_);  // a negative amount stays in range too
    postChanged();
}

void EnergyHandler::decreaseEnergy(const std::string& hero, float amount) {
    creditElapsedTime();
    WW_CHECK(amount >= 0, "negative energy decrease %f", amount);
    float& energy = energy_[hero];
    // Taking 2 from 1.5 leaves 0, not -0.5.
    energy = std::clamp(energy - amount, 0.0f, maximum_);
    postChanged();
}

void EnergyHandler::setMaxEnergyAmount(float maximum) {
    // The time so far is credited under the old maximum: a hero at 3 of 3 gains nothing from it
    // when the maximum rises to 5.
    creditElapsedTime();
    maximum_ = maximum;
    for (auto& [hero, energy] : energy_) energy = std::min(energy, maximum_);
    postChanged();
}

void EnergyHandler::refillEnergyForAll() {
    // No credit is needed first, as every amount is overwritten. The time still open is credited
    // by the next read or change, while the heroes are at the cap, and so adds nothing.
    for (auto& [hero, energy] : energy_) energy = maximum_;
    postChanged();
}

void EnergyHandler::restoreEnergy(float seconds) {
    creditElapsedTime();
    restoreEnergyQuietly(seconds);
}

// Must not call creditElapsedTime, which calls this. It is const because const reads credit too,
// and energy_ is mutable for that.
void EnergyHandler::restoreEnergyQuietly(float seconds) const {
    if (!(seconds > 0)) return;  // also NaN
    const float points = seconds / static_cast<float>(getOneEnergyRestoreDuration());
    for (auto& [hero, energy] : energy_) energy = std::min(energy + points, maximum_);
}

float EnergyHandler::getOneEnergyRestoreTime() const {
    return static_cast<float>(getOneEnergyRestoreDuration());
}

float EnergyHandler::getNextRestoreRemainingTime(const std::string& hero) const {
    const float energy = getEnergy(hero);
    // At 1.25 the fraction is 0.25, so 0.75 of a point's duration is left; a whole amount gives
    // one full duration.
    return (1.0f - (energy - std::floor(energy))) * getOneEnergyRestoreTime();
}

float EnergyHandler::getFullRestoreRemainingTime(const std::string& hero) const {
    return (maximum_ - getEnergy(hero)) * getOneEnergyRestoreTime();
}

float EnergyHandler::getFullRestoreRemainingTime() const {
    creditElapsedTime();
    float longest = 0.0f;
    // The call may credit again during the loop. That changes amounts but inserts no hero, so the
    // iteration stays valid.
    for (const auto& [hero, energy] : energy_) longest = std::max(longest, getFullRestoreRemainingTime(hero));
    return longest;
}

void EnergyHandler::startRestoring() {
    // The scheduler's interval is scaled time; only the moment of the credit comes from it.
    engine::Director::getInstance().getScheduler().schedule([this](float) { creditElapsedTime(); }, this,
                                                            RESTORE_INTERVAL, engine::REPEAT_FOREVER, 0.0f,
                                                            false, RESTORE_KEY);
}

void EnergyHandler::stopRestoring() {
    engine::Director::getInstance().getScheduler().unschedule(RESTORE_KEY, this);
}

void EnergyHandler::onEnterBackground() {
    // Credits up to this moment before the repeating call stops; the first credit in the
    // foreground continues from here.
    creditElapsedTime();
    stopRestoring();
}

void EnergyHandler::onEnterForeground() {
    // The monotonic clock ran on through the background (and through device sleep).
    creditElapsedTime();
    startRestoring();
}

void EnergyHandler::creditElapsedTime() const {
    const double now = engine::Clock::get().monotonic();
    const double elapsed = now - lastCreditMonotonic_;
    if (elapsed <= 0) return;
    // Set to the same reading that elapsed was measured with, so credits join without gap or
    // overlap: after credits at 10.0 and 10.4, the next one counts from 10.4.
    lastCreditMonotonic_ = now;
    restoreEnergyQuietly(static_cast<float>(elapsed));
}

long long EnergyHandler::getTrustedNow() const {
    const double sinceStart = std::max(0.0, engine::Clock::get().monotonic() - startMonotonic_);
    // Started at 1000.7 with 2.5 seconds since, the sum 1003.2 becomes 1003.
    return static_cast<long long>(std::floor(startWallTime_ + sinceStart));
}

void EnergyHandler::toValueMap(engine::VariantMap& dictionary) const {
    creditElapsedTime();
    engine::VariantList heroes;
    // One time serves all heroes: the credit above has just brought every amount up to it, and the
    // next start counts on from there.
    const std::string time = std::to_string(getTrustedNow());
    for (const auto& [hero, energy] : energy_)
        heroes.emplace_back(engine::VariantMap{{"Name", hero}, {"Energy", energy}, {"Time", time}});
    dictionary["MaxEnergy"] = maximum_;
    dictionary["Heroes"] = heroes;
}

void EnergyHandler::postChanged() {
    // Not called for credited time, because the profile saves on this event and would then save
    // with every credit.
    postEvent(ENERGY_CHANGED_EVENT);
}

}  // namespace ww
