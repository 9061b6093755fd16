#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Variant.h"

namespace engine {
class Action;
}

namespace ww {

// Builds timed node actions from data. An action description is a dictionary whose "Class"
// names the type (its other keys are the type's), or a list of descriptions played one after
// the other. The game's types are registered at first use; "Duration" is the shared key of timed
// types and is required by them.
//
// Bad descriptions (unknown type, missing required key, a "Repeat" without a fitting action, a
// list without any action) are reported and give nullptr. Every action returned is autoreleased.
class ActionsLoader {
public:
    static constexpr const char* DURATION_KEY = "Duration";
    static constexpr const char* CLASS_KEY = "Class";

    // From a type's dictionary to its action (nullptr on bad data, reported).
    using Factory = std::function<engine::Action*(const engine::VariantMap& dictionary)>;

    static ActionsLoader& getInstance();

    // Adds or replaces a type.
    void registerActionLoader(const std::string& type, Factory factory);
    bool hasActionLoader(const std::string& type) const { return factories_.count(type) != 0; }

    engine::Action* createAction(const std::string& type, const engine::VariantMap& dictionary);
    // The type from "Class" (required).
    engine::Action* createAction(const engine::VariantMap& dictionary);
    // A dictionary, or a list made into a plain sequence (makeSequence); anything else is none.
    engine::Action* createAction(const engine::Variant& description);
    // One action per buildable description, in order (bad ones are reported and skipped).
    std::vector<engine::Action*> createActions(const engine::VariantList& descriptions);
    // A plain sequence of the actions that have a fixed duration; the others (skeleton animations,
    // endless repeats) cannot take part and are dropped. nullptr when none is left.
    static engine::Action* makeSequence(const std::vector<engine::Action*>& actions);

private:
    ActionsLoader();
    void registerDefaultLoaders();

    std::map<std::string, Factory> factories_;
};

}  // namespace ww
