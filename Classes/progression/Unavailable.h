#pragma once

#include "progression/Requirement.h"

namespace ww {

// { "Class": "Unavailable" }: never satisfied (content that is shown but cannot be had).
class Unavailable : public Requirement {
public:
    static constexpr const char* CLASS_NAME = "Unavailable";

    static Unavailable* create() { return engine::makeAutoreleased<Unavailable>(); }
    bool init() { return true; }
    bool isSatisfiedForTarget(const engine::Node*) const override { return false; }
};

}  // namespace ww
