#include "progression/EnergyHandler.h"
#include "base/Log.h"

#include <algorithm>
#include <cmath>
#include "base/Log.h"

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

long long nowInSeconds() {
    return static_cast<long long>(engine::Clock::get().now());
}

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
    maximum_ = static_cast<float>(dictionaryGetValue(saved, "MaxEnergy").asInt());
    const double duration = getOneEnergyRestoreDuration();
    for (const engine::Variant& element : dictionaryGetVector(saved, "Heroes")) {
        const engine::VariantMap& hero = element.asValueMap();
        const long long time = static_cast<long long>(stringToNumber(dictionaryGetString(hero, "Time", "0")));
        const double elapsed = std::max(0LL, nowInSeconds() - time);
        trackHero(dictionaryGetString(hero, "Name"),
                  static_cast<float>(dictionaryGetFloat(hero, "Energy", 0.0f) + elapsed / duration));
    }
    startUp();
    return true;
}

EnergyHandler::~EnergyHandler() {
    stopRestoring();
}

void EnergyHandler::startUp() {
    startRestoring();
    backgroundSubscription_ = listenEvent(GameEvents::DID_ENTER_BACKGROUND, [this] { onEnterBackground(); });
    foregroundSubscription_ = listenEvent(GameEvents::WILL_ENTER_FOREGROUND, [this] { onEnterForeground(); });
}

void EnergyHandler::trackHero(const std::string& hero, float energy) {
    energy_[hero] = std::min(energy, maximum_);
}

float EnergyHandler::getEnergy(const std::string& hero) const {
    auto found = energy_.find(hero);
    if (!WW_CHECK(found != energy_.end(), "hero %s has no energy", hero.c_str())) return 0.0f;
    return found->second;
}

void EnergyHandler::increaseEnergy(const std::string& hero, float amount) {
    WW_CHECK(amount >= 0, "negative energy increase %f", amount);
    float& energy = energy_[hero];
    energy = std::min(energy + amount, maximum_);
    postChanged();
}

void EnergyHandler::decreaseEnergy(const std::string& hero, float amount) {
    WW_CHECK(amount >= 0, "negative energy decrease %f", amount);
    float& energy = energy_[hero];
    energy = std::max(energy - amount, 0.0f);
    postChanged();
}

void EnergyHandler::setMaxEnergyAmount(float maximum) {
    maximum_ = maximum;
    for (auto& [hero, energy] : energy_) energy = std::min(energy, maximum_);
    postChanged();
}

void EnergyHandler::refillEnergyForAll() {
    for (auto& [hero, energy] : energy_) energy = maximum_;
}

void EnergyHandler::restoreEnergy(float seconds) {
    const float points = seconds / static_cast<float>(getOneEnergyRestoreDuration());
    for (auto& [hero, energy] : energy_) energy = std::min(energy + points, maximum_);
}

float EnergyHandler::getOneEnergyRestoreTime() const {
    return static_cast<float>(getOneEnergyRestoreDuration());
}

float EnergyHandler::getNextRestoreRemainingTime(const std::string& hero) const {
    const float energy = getEnergy(hero);
    return (1.0f - (energy - std::floor(energy))) * getOneEnergyRestoreTime();
}

float EnergyHandler::getFullRestoreRemainingTime(const std::string& hero) const {
    return (maximum_ - getEnergy(hero)) * getOneEnergyRestoreTime();
}

float EnergyHandler::getFullRestoreRemainingTime() const {
    float longest = 0.0f;
    for (const auto& [hero, energy] : energy_) longest = std::max(longest, getFullRestoreRemainingTime(hero));
    return longest;
}

void EnergyHandler::startRestoring() {
    engine::Director::getInstance().getScheduler().schedule([this](float elapsed) { restoreEnergy(elapsed); },
                                                            this, RESTORE_INTERVAL, engine::REPEAT_FOREVER,
                                                            0.0f, false, RESTORE_KEY);
}

void EnergyHandler::stopRestoring() {
    engine::Director::getInstance().getScheduler().unschedule(RESTORE_KEY, this);
}

void EnergyHandler::onEnterBackground() {
    stopRestoring();
    backgroundTime_ = nowInSeconds();
}

void EnergyHandler::onEnterForeground() {
    restoreEnergy(static_cast<float>(nowInSeconds() - backgroundTime_));
    startRestoring();
}

void EnergyHandler::toValueMap(engine::VariantMap& dictionary) const {
    engine::VariantList heroes;
    const std::string time = std::to_string(nowInSeconds());
    for (const auto& [hero, energy] : energy_)
        heroes.emplace_back(engine::VariantMap{{"Name", hero}, {"Energy", energy}, {"Time", time}});
    dictionary["MaxEnergy"] = maximum_;
    dictionary["Heroes"] = heroes;
}

void EnergyHandler::postChanged() {
    postEvent(ENERGY_CHANGED_EVENT);
}

}  // namespace ww
