/*
 * Turns one quest event into two wired buttons and one lasting choice. The layout must assign the
 * buttons before setupWithInfo runs, since that is where each gets its title and a callback
 * holding its answer. A press enters acceptAnswer, which locks the node, updates the profile,
 * posts the event and only then moves the quest on.
 */
#include "screens/DecisionNode.h"

#include "app/Collections.h"
#include "app/EventDispatcherHelper.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "progression/Profile.h"
#include "screens/QuestScene.h"

namespace ww {

DecisionNode* DecisionNode::create() {
    return engine::makeAutoreleased<DecisionNode>();
}

void DecisionNode::setupWithInfo(const engine::VariantMap& event) {
    decisionName_ = dictionaryGetString(event, NAME_KEY, "");
    WW_CHECK(leftAnswer_ && rightAnswer_, "decision \"%s\": the layout lacks \"%s\" or \"%s\"",
             decisionName_.c_str(), LEFT_ANSWER_MEMBER, RIGHT_ANSWER_MEMBER);
    for (const auto& [key, button] :
         {std::pair{ANSWER1_KEY, leftAnswer_}, std::pair{ANSWER2_KEY, rightAnswer_}}) {
        const auto found = event.find(key);
        // A missing answer leaves its button without title or callback from here, while the loop
        // still sets up the other one.
        if (!WW_CHECK(found != event.end() && found->second.isMap(), "decision \"%s\" has no \"%s\"",
                      decisionName_.c_str(), key))
            continue;
        setupAnswerButton(button, found->second.asValueMap());
    }
}

void DecisionNode::setupAnswerButton(MenuButton* button, const engine::VariantMap& answer) {
    if (!button) return;
    button->setTitle(Localization::getInstance()->getString(dictionaryGetString(answer, TITLE_KEY, "")));
    // The answer is captured by value because the event map passed to setupWithInfo need not live
    // until the press.
    button->setCallback([this, answer] { acceptAnswer(answer); });
}

void DecisionNode::acceptAnswer(const engine::VariantMap& answer) {
    // One choice per decision: a second press would add the score and pay the branch again.
    if (answered_) return;
    answered_ = true;
    for (MenuButton* button : {leftAnswer_, rightAnswer_})
        if (button) button->setEnabled(false);
    const std::string branch = dictionaryGetString(answer, BRANCH_KEY, "");
    Profile* profile = Profile::getInstance();
    // Both values default to 0: a stored 5 and an answer worth 2 give 7, and an answer without a
    // score leaves 5.
    const int score = profile->getValueForKey(DECISION_SCORE_KEY, 0).asInt() +
                      dictionaryGetInt(answer, DECISION_SCORE_KEY, 0);
    profile->setValueForKey(engine::Variant(score), DECISION_SCORE_KEY);
    // An unnamed decision has no key to store or post under, but its score and branch still count.
    if (!decisionName_.empty()) {
        profile->setValueForKey(engine::Variant(branch), decisionName_);
        // Named by the quest's data, so heard by whoever counts this decision (achievements).
        EventDispatcherHelper::getInstance().dispatchEvent(decisionName_, engine::Variant(branch));
    }
    // The quest screen may replace this node's neighbours but keeps this node until it clears.
    engine::RefPtr<DecisionNode> keepAlive(this);
    if (QuestScene* scene = getQuestScene()) {
        // The branch is set first so that handleNextEvent already runs with it.
        scene->setBranch(branch);
        scene->handleNextEvent();
    }
}

bool DecisionNode::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != LEFT_ANSWER_MEMBER && name != RIGHT_ANSWER_MEMBER) return false;
    auto* button = dynamic_cast<MenuButton*>(node);
    // A wrong type is reported yet still claimed; the button stays null, which the users of these
    // pointers allow for.
    if (!WW_CHECK(button, "decision member \"%s\" is no menu button", name.c_str())) return true;
    (name == LEFT_ANSWER_MEMBER ? leftAnswer_ : rightAnswer_) = button;
    return true;
}

}  // namespace ww
