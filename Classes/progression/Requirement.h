#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"

namespace engine {
class Node;
}

namespace ww {

// A condition on a unit (a skill it must have learnt) that gates a skill or an item.
class Requirement : public engine::Ref {
public:
    static constexpr const char* CLASS_KEY = "Class";

    // "Class" "Skill" or "Unavailable"; any other class is a data error and gives nullptr.
    static Requirement* create(const engine::VariantMap& dictionary);
    // One per element, in order; elements that make none are reported and skipped.
    static std::vector<engine::RefPtr<Requirement>> createArray(const engine::VariantList& list);

    virtual bool isSatisfiedForTarget(const engine::Node* node) const = 0;
};

}  // namespace ww
