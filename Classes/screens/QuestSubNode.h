#pragma once

#include "base/Variant.h"

namespace ww {

class QuestScene;

// A node a quest event places in the quest screen's speech area (the two-answer choice). The
// quest screen is set before setupWithInfo and outlives the node: the node lives in the screen's
// speech area, which the screen owns.
class QuestSubNode {
public:
    virtual ~QuestSubNode() = default;
    // The event that placed the node (its "Type" and the type's own keys).
    virtual void setupWithInfo(const engine::VariantMap& event) = 0;
    QuestScene* getQuestScene() const { return questScene_; }
    void setQuestScene(QuestScene* scene) { questScene_ = scene; }

private:
    QuestScene* questScene_ = nullptr;  // not retained: the screen holds this node
};

}  // namespace ww
