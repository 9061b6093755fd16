#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/Effect.h"
#include "entity/BaseComponent.h"

namespace ww {

// Groups monsters by troop name: while at least the full troop size of members are in the scene,
// every member carries the troop's effects (as permanent effects).
//
// Data keys: "TroopName" (required), "TroopSize" (2), "Effects" (required, effect dictionaries).
//
// A unit joins when its node enters the scene (both enter hooks try; the second finds it already
// in) and leaves when its node leaves. A dying unit does not join again (a body laid on the
// ground re-enters the scene). Members are told over a snapshot, so effects that change the troop
// while they are added or removed are safe.
class TroopComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Troop";

    static TroopComponent* create();
    ~TroopComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onEnter() override;
    void nodeOnEnter() override;
    void onExit() override;

    static void addMemberToTroop(TroopComponent* member);
    static void removeMemberFromTroop(TroopComponent* member);
    static bool isMemberAddedToTroop(const TroopComponent* member);
    // Members of a troop by name (tests and diagnostics).
    static std::size_t getTroopSize(const std::string& troopName);

    void memberDidJoinTroop(std::size_t count);
    void memberDidLeaveTroop(std::size_t count);

    const std::string& getTroopName() const { return troopName_; }
    void setTroopName(const std::string& name) { troopName_ = name; }
    int getFullTroopSize() const { return fullTroopSize_; }
    void setFullTroopSize(int size) { fullTroopSize_ = size; }
    void setTroopEffects(std::vector<engine::RefPtr<Effect>> effects) { effects_ = std::move(effects); }
    bool areEffectsActive() const { return effectsActive_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    TroopComponent() = default;

    using Members = std::vector<engine::RefPtr<TroopComponent>>;
    static std::map<std::string, Members>& troops();
    void enterTroop();

    std::string troopName_;
    int fullTroopSize_ = 2;
    std::vector<engine::RefPtr<Effect>> effects_;
    bool effectsActive_ = false;
};

}  // namespace ww
