/*
 * Builds engine actions from data. A description is either a dictionary, whose class name picks a
 * factory from factories_, or a list, which becomes a sequence. Factories for containers call
 * createAction again for their contents, so descriptions can nest. A description that cannot be
 * built gives nullptr, which createActions leaves out of its result, so one bad entry does not
 * lose the rest of a list.
 */
#include "units/ActionsLoader.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/AnimationsExtension.h"
#include "app/Collections.h"
#include "base/Log.h"
#include "media/Animate.h"
#include "units/ExtendedSequence.h"
#include "units/MoveToGroundAction.h"
#include "units/SkeletonAnimationAction.h"

namespace ww {

using engine::Action;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// The required "Duration" of a timed type; false (reported) when it is missing.
bool readDuration(const VariantMap& dictionary, float& duration) {
    // On failure duration is left untouched, and the factories return nullptr instead of building
    // an action with a made-up time.
    if (!WW_CHECK(dictionary.count(ActionsLoader::DURATION_KEY), "action without \"%s\"",
                  ActionsLoader::DURATION_KEY))
        return false;
    duration = dictionaryGetFloat(dictionary, ActionsLoader::DURATION_KEY, 0);
    return true;
}

// "Scale", or else "ScaleX" and "ScaleY".
template <class ScaleAction>
Action* createScale(const VariantMap& dictionary) {
    float duration = 0;
    if (!readDuration(dictionary, duration)) return nullptr;
    // "Scale" wins when both forms are present. In the other form a missing axis counts as 1: a
    // "Duration" of 0.5 with only "ScaleX" 2 calls create(0.5, 2, 1).
    if (dictionary.count("Scale"))
        return ScaleAction::create(duration, dictionaryGetFloat(dictionary, "Scale", 1));
    return ScaleAction::create(duration, dictionaryGetFloat(dictionary, "ScaleX", 1),
                               dictionaryGetFloat(dictionary, "ScaleY", 1));
}

// Serves the fades that need nothing but a duration; each instantiation is registered directly as
// a factory.
template <class FadeAction>
Action* createFade(const VariantMap& dictionary) {
    float duration = 0;
    if (!readDuration(dictionary, duration)) return nullptr;
    return FadeAction::create(duration);
}

}  // namespace

ActionsLoader& ActionsLoader::getInstance() {
    static ActionsLoader instance;
    return instance;
}

ActionsLoader::ActionsLoader() {
    registerDefaultLoaders();
}

// "Repeat" and "ExtendedSequence" capture this because they build their contents through this
// loader; the other factories need only their dictionary.
void ActionsLoader::registerDefaultLoaders() {
    registerActionLoader("FadeTo", [](const VariantMap& dictionary) -> Action* {
        float duration = 0;
        if (!readDuration(dictionary, duration)) return nullptr;
        return engine::FadeTo::create(duration, dictionaryGetByte(dictionary, "Opacity", 255));
    });
    registerActionLoader("FadeIn", createFade<engine::FadeIn>);
    registerActionLoader("FadeOut", createFade<engine::FadeOut>);
    registerActionLoader("TintTo", [](const VariantMap& dictionary) -> Action* {
        float duration = 0;
        if (!readDuration(dictionary, duration)) return nullptr;
        return engine::TintTo::create(duration, dictionaryGetByte(dictionary, "Red", 255),
                                      dictionaryGetByte(dictionary, "Green", 255),
                                      dictionaryGetByte(dictionary, "Blue", 255));
    });
    registerActionLoader("ScaleTo", createScale<engine::ScaleTo>);
    registerActionLoader("ScaleBy", createScale<engine::ScaleBy>);
    registerActionLoader("RemoveSelf",
                         [](const VariantMap&) -> Action* { return engine::RemoveSelf::create(); });
    // The data name is spelt this way.
    registerActionLoader("ToogleVisibility",
                         [](const VariantMap&) -> Action* { return engine::ToggleVisibility::create(); });
    registerActionLoader("Delay", [](const VariantMap& dictionary) -> Action* {
        float duration = 0;
        if (!readDuration(dictionary, duration)) return nullptr;
        return engine::DelayTime::create(duration);
    });
    registerActionLoader("Repeat", [this](const VariantMap& dictionary) -> Action* {
        auto found = dictionary.find("Action");
        if (!WW_CHECK(found != dictionary.end(), "\"Repeat\" without \"Action\"")) return nullptr;
        // The content may be a dictionary or a list; a list arrives here as one sequence, which is
        // then repeated as a whole.
        Action* action = createAction(found->second);
        if (!WW_CHECK(action, "\"Repeat\" without an action to repeat")) return nullptr;
        // A missing or negative "Times" means endless, so "Times" 3 gives a Repeat of 3 while no
        // "Times" gives RepeatForever.
        const int times = dictionaryGetInt(dictionary, "Times", -1);
        if (times < 0) {
            // The endless form accepts only the Finite kind, which is stricter than the counted
            // form below.
            if (!WW_CHECK(action->getKind() == Action::Kind::Finite,
                          "an endless \"Repeat\" needs a timed action"))
                return nullptr;
            return engine::RepeatForever::create(action);
        }
        // An endless action would never finish its first round, so there would be nothing to
        // count.
        if (!WW_CHECK(action->getKind() != Action::Kind::Endless,
                      "a counted \"Repeat\" needs a fixed duration"))
            return nullptr;
        return engine::Repeat::create(action, static_cast<unsigned>(times));
    });
    registerActionLoader("Animate", [](const VariantMap& dictionary) -> Action* {
        const std::string name = dictionaryGetString(dictionary, "Animation");
        // A missing name gives no action and, unlike a missing duration, no report from here.
        if (name.empty()) return nullptr;
        engine::FrameAnimation* animation =
            AnimationsExtension::getAnimation(name, dictionaryGetFloat(dictionary, "AnimationDuration", -1));
        return animation ? engine::Animate::create(animation) : nullptr;
    });
    registerActionLoader("AnimateSkeleton", [](const VariantMap& dictionary) -> Action* {
        const std::string name = dictionaryGetString(dictionary, "Animation");
        if (name.empty()) return nullptr;
        SkeletonAnimationAction* action = SkeletonAnimationAction::create(name);
        action->setLoop(dictionaryGetBool(dictionary, "Loop", false));
        action->setTrackIndex(dictionaryGetInt(dictionary, "Track", 0));
        action->setTimeScale(dictionaryGetFloat(dictionary, "TimeScale", 1));
        return action;
    });
    registerActionLoader("ExtendedSequence", [this](const VariantMap& dictionary) -> Action* {
        auto found = dictionary.find("Actions");
        if (!WW_CHECK(found != dictionary.end() && found->second.isList(),
                      "\"ExtendedSequence\" without an \"Actions\" list"))
            return nullptr;
        // The list goes to ExtendedSequence as it was built, without makeSequence, so endless
        // actions are kept here while a plain list drops them.
        std::vector<Action*> actions = createActions(found->second.asValueList());
        if (!WW_CHECK(!actions.empty(), "\"ExtendedSequence\" without any action")) return nullptr;
        return ExtendedSequence::create(actions);
    });
    registerActionLoader("MoveToGround", [](const VariantMap& dictionary) -> Action* {
        return MoveToGroundAction::create(
            dictionaryGetString(dictionary, "TargetNode", MoveToGroundAction::DEFAULT_NODE_NAME));
    });
}

void ActionsLoader::registerActionLoader(const std::string& type, Factory factory) {
    // Refusing an empty factory lets createAction call whatever it finds without a further check.
    if (!WW_CHECK(factory, "no factory for action %s", type.c_str())) return;
    // Registering a type again replaces its factory, the default ones included.
    factories_[type] = std::move(factory);
}

Action* ActionsLoader::createAction(const std::string& type, const VariantMap& dictionary) {
    auto found = factories_.find(type);
    if (!WW_CHECK(found != factories_.end(), "unknown action type %s", type.c_str())) return nullptr;
    // The factory may itself return nullptr, so a known type does not guarantee an action.
    return found->second(dictionary);
}

Action* ActionsLoader::createAction(const VariantMap& dictionary) {
    const std::string type = dictionaryGetString(dictionary, CLASS_KEY);
    // A dictionary without a class name is skipped without a report; an unknown name is reported
    // by the overload above.
    if (type.empty()) return nullptr;
    // The whole dictionary is passed on, since the parameters stand beside the class name.
    return createAction(type, dictionary);
}

Action* ActionsLoader::createAction(const Variant& description) {
    if (description.isMap()) return createAction(description.asValueMap());
    if (description.isList()) {
        // An empty list, or one whose entries all fail or are endless, gives nullptr and is
        // reported.
        Action* sequence = makeSequence(createActions(description.asValueList()));
        WW_CHECK(sequence, "an action list without any timed action");
        return sequence;
    }
    // A null description simply means no action; any other kind that is neither dictionary nor
    // list is reported.
    WW_CHECK(description.isNull(), "an action description is a dictionary or a list");
    return nullptr;
}

std::vector<Action*> ActionsLoader::createActions(const VariantList& descriptions) {
    std::vector<Action*> actions;
    actions.reserve(descriptions.size());
    // Failed entries are dropped and the order of the rest is kept: three descriptions with an
    // unknown type in the middle give two actions. The result can therefore be shorter than the
    // input, or empty.
    for (const Variant& description : descriptions)
        if (Action* action = createAction(description)) actions.push_back(action);
    return actions;
}

// Leaves out null and endless actions, since nothing after an endless one would ever run. With an
// endless action between a "FadeIn" and a "Delay", the sequence holds just those two, in that
// order.
Action* ActionsLoader::makeSequence(const std::vector<Action*>& actions) {
    std::vector<Action*> timed;
    for (Action* action : actions)
        if (action && action->getKind() != Action::Kind::Endless) timed.push_back(action);
    // With nothing left there is no sequence to create, so callers must expect nullptr.
    if (timed.empty()) return nullptr;
    return engine::Sequence::create(timed);
}

}  // namespace ww
