/*
 * Checks that members of a named troop get its effects while enough of them are in the scene.
 * Every guard adds 3 to a "Shield" attribute once the troop has three members, so reading the
 * shields shows whether the troop is full. The tests add and remove guards one by one, bring three
 * in under a common parent, and take a dead guard out and back in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "units/DeathComponent.h"
#include "units/TroopComponent.h"

using namespace ww;
using engine::Node;
using engine::VariantList;
using engine::VariantMap;

namespace {

class TroopTest : public unitstest::SceneTest {
protected:
    // The dictionary is set before the guard enters the scene or the given parent, so the troop
    // name and size are known when it joins.
    Node* addGuard(Node* parent = nullptr) {
        Node* guard = Node::create();
        guard->addComponent(NodeLinkComponent::create());
        guard->addComponent(EffectsComponent::create());
        TroopComponent* troop = TroopComponent::create();
        guard->addComponent(troop);
        troop->setupWithDictionary(
            {{"TroopName", "Guards"},
             {"TroopSize", 3},
             {"Effects",
              VariantList{VariantMap{
                  {"Class", "Modifier"}, {"Attribute", "Shield"}, {"Type", "Summand"}, {"Value", 3}}}}});
        (parent ? parent : scene.get())->addChild(guard);
        guards.push_back(guard);
        return guard;
    }
    static float shield(Node* guard) {
        // The attribute can be missing on a guard, which counts as 0.
        Attribute* attribute = findComponent<EffectsComponent>(guard)->getAttribute("Shield");
        return attribute ? attribute->getValue() : 0;
    }
    // Gives -1 for a guard without a parent, to tell one that left from one with no shield.
    // Removed guards are still read, so they must be alive.
    std::vector<float> shields() const {
        std::vector<float> values;
        for (Node* guard : guards) values.push_back(guard->getParent() ? shield(guard) : -1);
        return values;
    }
    std::vector<Node*> guards;
};

using Shields = std::vector<float>;

TEST_F(TroopTest, EffectsWhileTheTroopIsFull) {
    addGuard();
    addGuard();
    EXPECT_EQ(shields(), (Shields{0, 0}));
    addGuard();
    EXPECT_EQ(shields(), (Shields{3, 3, 3}));
    addGuard();
    // The shield stays at 3 and does not become 6.
    EXPECT_EQ(shields(), (Shields{3, 3, 3, 3})) << "a fourth finds the effects already on";
    guards[0]->retain();
    guards[0]->removeFromParent();
    // Going from four to three still meets the size; the next removal leaves two and breaks the
    // troop.
    EXPECT_EQ(shields(), (Shields{-1, 3, 3, 3}));
    guards[1]->removeFromParent();
    EXPECT_EQ(shields(), (Shields{-1, -1, 0, 0})) << "every member loses them when the troop breaks";
    EXPECT_FLOAT_EQ(shield(guards[0]), 0) << "a member that left keeps nothing";
    EXPECT_EQ(TroopComponent::getTroopSize("Guards"), 2u);
    guards[0]->release();
}

TEST_F(TroopTest, UnitsEnteringTogetherJoinOnceAndLeaveClean) {
    engine::RefPtr<Node> squad = Node::create();  // three guards entering with their parent
    // The squad is outside the scene at this point, so the three guards enter together with it.
    for (int i = 0; i < 3; ++i) addGuard(squad);
    scene->addChild(squad);
    EXPECT_EQ(shields(), (Shields{3, 3, 3}));
    EXPECT_EQ(TroopComponent::getTroopSize("Guards"), 3u);
    guards[2]->removeFromParent();
    EXPECT_EQ(shields(), (Shields{0, 0, -1}));
}

TEST_F(TroopTest, ADyingUnitDoesNotJoinAgain) {
    for (int i = 0; i < 3; ++i) addGuard();
    Node* fallen = guards[0];
    fallen->addComponent(DeathComponent::create());
    findComponent<DeathComponent>(fallen)->setupWithDictionary({{"LeaveBody", true}});
    engine::ScopedLogCapture capture;
    findComponent<DeathComponent>(fallen)->die();
    EXPECT_TRUE(capture.contains("Ground"));
    // Without a Ground node the body stays where it is; take it out and back as laying it down would.
    engine::RefPtr<Node> body(fallen);
    fallen->removeFromParentAndCleanup(false);
    scene->addChild(fallen);
    // Joining again would make the size 3 and bring the shield back to 3.
    EXPECT_EQ(TroopComponent::getTroopSize("Guards"), 2u);
    EXPECT_FLOAT_EQ(shield(guards[1]), 0);
}

}  // namespace
