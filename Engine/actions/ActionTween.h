#pragma once

#include <string>

#include "actions/Action.h"

namespace engine {

// Implemented by nodes whose named float properties an ActionTween animates. Keys used by the
// game: "Key", "Radius", "MapZoomScale", "Amount".
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Animates the value of `key` from `from` to `to`, telling the target (an ActionTweenDelegate)
// every step. A target that is not a delegate is a programming error: nothing is animated.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool init(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::string& getKey() const { return key_; }

private:
    std::string key_;
    float from_ = 0;
    float to_ = 0;
    ActionTweenDelegate* delegate_ = nullptr;
};

}  // namespace engine
