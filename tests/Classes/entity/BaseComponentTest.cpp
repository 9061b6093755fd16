/*
 * Checks how components on one node find each other by class, and how a component serves as an
 * attribute holder. A lookup goes through the owning node using the class's COMPONENT_NAME, then
 * requires the found object to be of that class. The probes therefore set that name on creation,
 * unless a test passes another on purpose.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "entity/BaseComponent.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;

namespace {

class HealthProbe : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Health";
    static HealthProbe* create() {
        auto* component = engine::makeAutoreleased<HealthProbe>();
        component->setName(COMPONENT_NAME);
        return component;
    }
};

class MovementProbe : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Movement";
    static MovementProbe* create(const char* name = COMPONENT_NAME) {
        auto* component = engine::makeAutoreleased<MovementProbe>();
        component->setName(name);
        return component;
    }
};

}  // namespace

TEST(BaseComponent, FindsSiblingsByNameAndClass) {
    RefPtr<engine::Node> node = engine::Node::create();
    HealthProbe* health = HealthProbe::create();
    MovementProbe* movement = MovementProbe::create();
    ASSERT_TRUE(node->addComponent(health));
    // The sibling is not attached yet, and the lookup follows the node's current state: the same
    // call succeeds after the next addComponent.
    EXPECT_EQ(health->getComponent<MovementProbe>(), nullptr);
    ASSERT_TRUE(node->addComponent(movement));
    EXPECT_EQ(health->getComponent<MovementProbe>(), movement);
    EXPECT_EQ(movement->getComponent<HealthProbe>(), health);
    EXPECT_EQ(findComponent<HealthProbe>(node.get()), health);
    EXPECT_EQ(findComponent<HealthProbe>(nullptr), nullptr);
}

TEST(BaseComponent, NoOwnerOrWrongClassGivesNone) {
    RefPtr<HealthProbe> loose = HealthProbe::create();
    // Without an owner there is no node to search, so the component does not even find itself.
    EXPECT_EQ(loose->getComponent<HealthProbe>(), nullptr);

    RefPtr<engine::Node> node = engine::Node::create();
    node->addComponent(MovementProbe::create(HealthProbe::COMPONENT_NAME));  // wrong class under "Health"
    engine::ScopedLogCapture log;
    // The name matches but the class does not. The result is null plus one assertion, so a name
    // clash is reported and not mistaken for an absent component.
    EXPECT_EQ(findComponent<HealthProbe>(node.get()), nullptr);
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST(BaseComponent, AttributesThroughTheComponent) {
    RefPtr<HealthProbe> health = HealthProbe::create();
    health->registerAttribute("MaxHealth", Attribute::create(100));
    health->setupWithDictionary({{"Anything", 1}});  // the base reads nothing
    // No node is needed here, since the attributes belong to the component itself.
    EXPECT_TRUE(health->setValueForAttribute("MaxHealth", 50));
    EXPECT_EQ(health->getAttribute("MaxHealth")->getValue(), 50);
}
