#pragma once

#include <string>

#include "base/Variant.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "screens/QuestSubNode.h"

namespace ww {

class MenuButton;

// A quest's two-answer choice (layout "Quests/DecisionNode"): the buttons "LeftAnswer" and
// "RightAnswer" show the titles of the event's "Answer1" and "Answer2". The first press chooses:
// both buttons go dead at once, the answer's "DecisionScore" is added to the profile's score, the
// profile keeps the chosen "Branch" under the decision's "Name", the decision's own event is
// posted with the branch, and the quest screen goes on with that branch. Later presses do nothing.
class DecisionNode : public engine::Node, public engine::LayoutMemberAssigner, public QuestSubNode {
public:
    static constexpr const char* LAYOUT = "Quests/DecisionNode";
    static constexpr const char* LAYOUT_CLASS_NAME = "DecisionNode";
    static constexpr const char* LEFT_ANSWER_MEMBER = "LeftAnswer";
    static constexpr const char* RIGHT_ANSWER_MEMBER = "RightAnswer";
    static constexpr const char* NAME_KEY = "Name";
    static constexpr const char* ANSWER1_KEY = "Answer1";
    static constexpr const char* ANSWER2_KEY = "Answer2";
    static constexpr const char* TITLE_KEY = "Title";
    static constexpr const char* BRANCH_KEY = "Branch";
    static constexpr const char* DECISION_SCORE_KEY = "DecisionScore";

    static DecisionNode* create();

    // Reports a missing answer or button; the other answer still works.
    void setupWithInfo(const engine::VariantMap& event) override;
    void setupAnswerButton(MenuButton* button, const engine::VariantMap& answer);
    void acceptAnswer(const engine::VariantMap& answer);

    const std::string& getDecisionName() const { return decisionName_; }
    bool isAnswered() const { return answered_; }
    MenuButton* getLeftAnswer() const { return leftAnswer_; }
    MenuButton* getRightAnswer() const { return rightAnswer_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    std::string decisionName_;
    bool answered_ = false;
    MenuButton* leftAnswer_ = nullptr;  // children of the layout
    MenuButton* rightAnswer_ = nullptr;
};

}  // namespace ww
