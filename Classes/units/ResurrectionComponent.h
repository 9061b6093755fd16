#pragma once

#include "entity/BaseComponent.h"
#include "entity/Prefab.h"
#include "units/AnimationListener.h"

namespace ww {

// Replaces a dead unit by a new one built from a prefab, in its place and team, when its "Death"
// animation completes or fires an event, or when its death ends, whichever comes first; exactly
// once. Needs the unit's AnimationComponent (reported otherwise).
//
// Data key: "Prefab" (required; a file path or a prefab dictionary).
class ResurrectionComponent : public BaseComponent, public AnimationListener {
public:
    static constexpr const char* COMPONENT_NAME = "Resurrection";

    static ResurrectionComponent* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onRemove() override;

    // The new unit, or nullptr (already done, no prefab or parent, a prefab that builds nothing).
    engine::Node* resurrect();
    bool hasResurrected() const { return resurrected_; }
    void setPrefab(Prefab* prefab) { prefab_ = prefab; }

    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    ResurrectionComponent() = default;

    engine::RefPtr<Prefab> prefab_;
    bool resurrected_ = false;
};

}  // namespace ww
