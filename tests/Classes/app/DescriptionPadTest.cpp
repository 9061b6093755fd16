/*
 * Builds a description pad the way its layout would, feeds it texts and money, and checks the
 * resulting scales, strings and visibility. The tests get their pad from makePad, which hands each
 * child over by member name, ends the loading and puts the pad into the running scene. Text
 * setters leave the body and sub-message scales alone until a frame is drawn, so the tests call
 * frames() before they read the fitted scales. bottomAt repeats the layout arithmetic on its own,
 * which gives the expected scale to compare with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WidgetTestSupport.h"
#include "app/DescriptionPad.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "progression/Money.h"

using namespace ww;

namespace {

class DescriptionPadTest : public widgettest::WidgetSceneTest {
protected:
    // A pad as its layout builds it, with a message box of the given height (nullptr: none).
    DescriptionPad* makePad(float boxHeight) {
        DescriptionPad* pad = DescriptionPad::create();
        pad->setContentSize({300, 250});
        MenuButton* action = MenuButton::create();
        MoneyNode* money = MoneyNode::create();
        engine::Label* amount = label();
        // The amount label is both a child of the money node and assigned to it by member name,
        // because adding a child alone does not tell the node which role it plays.
        money->addChild(amount);
        money->onAssignLayoutMember(MoneyNode::AMOUNT_LABEL_MEMBER, amount);
        engine::Label* title = label();
        for (engine::Node* n : {static_cast<engine::Node*>(action), static_cast<engine::Node*>(money),
                                static_cast<engine::Node*>(title)})
            pad->addChild(n);
        pad->onAssignLayoutMember(DescriptionPad::ACTION_BUTTON_MEMBER, action);
        pad->onAssignLayoutMember(DescriptionPad::MONEY_NODE_MEMBER, money);
        pad->onAssignLayoutMember(DescriptionPad::TITLE_MEMBER, title);
        // A height of 0 leaves out the message box entirely, so the pad finishes loading without
        // that member.
        if (boxHeight > 0) {
            engine::Node* box = engine::Node::create();
            box->setContentSize({260, boxHeight});
            pad->addChild(box);
            pad->onAssignLayoutMember(DescriptionPad::MESSAGE_NODE_MEMBER, box);
        }
        // Ends the loading, so it comes after every member has been assigned.
        pad->onLayoutNodeLoaded(pad);
        scene->addChild(pad);
        return pad;
    }
    // The bottom of the sub-message at a scale, as the layout places it.
    static float bottomAt(const DescriptionPad* pad, float scale, float boxHeight) {
        // Measured upwards from the bottom of the box: the scaled body and a fixed gap come off
        // the height, then the scaled sub-message. In a box of 200 with a body of 100 and a
        // sub-message of 20, scale 1 gives 80 minus the gap. The gap does not shrink with the
        // texts. A negative result means the sub-message sticks out below the box.
        const float subY =
            boxHeight - scale * pad->getBodyLabel()->getContentSize().height - DescriptionPad::TEXT_GAP;
        return subY - scale * pad->getSubMessageLabel()->getContentSize().height;
    }
};

const std::string LONG_TEXT =
    "The wall has stood for a hundred winters and will stand for a hundred more if its warden keeps the "
    "gate, mends the stones and never sleeps while the dead walk the valley below.";

TEST_F(DescriptionPadTest, TextsShrinkInStepsUntilTheSubMessageFits) {
    struct Case {
        const char* name;
        float boxHeight;
        std::string body;
        bool shrinks;
    };
    const Case cases[] = {{"fits", 400, "Short.", false},
                          {"overflows", 200, LONG_TEXT, true},
                          {"overflows a little", 35, "Two short\nlines.", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescriptionPad* pad = makePad(c.boxHeight);
        // Read before any text is set, so it is the scale from which the shrinking starts.
        const float base = pad->getBaseScale();
        pad->setBody("Title", c.body);
        pad->setSubMessage("A sub-message.");
        EXPECT_FLOAT_EQ(pad->getBodyLabel()->getScale(), base);  // laid out before the next drawing
        frames(1);
        int k = 0;
        // Finds the smallest k for which base * SHRINK_STEP^k lets the sub-message end at 0 or
        // higher. A text that fits at once keeps k at 0 and the base scale. The loop ends because
        // these boxes are higher than the fixed gap.
        float expected = base;
        while (bottomAt(pad, expected, c.boxHeight) < 0)
            expected = base * std::pow(DescriptionPad::SHRINK_STEP, ++k);
        EXPECT_NEAR(pad->getBodyLabel()->getScale(), expected, 1e-4f) << "k " << k;
        EXPECT_NEAR(pad->getSubMessageLabel()->getScale(), expected, 1e-4f);
        EXPECT_GE(bottomAt(pad, pad->getBodyLabel()->getScale(), c.boxHeight), 0);
        // Ties each case to its purpose: without this, a change of font or text could turn an
        // overflowing case into a fitting one and the shrinking would go untested.
        EXPECT_EQ(k > 0, c.shrinks);
    }
}

// A box 8 points high or less can never hold the sub-message: the shrinking stops and says so.
TEST_F(DescriptionPadTest, TinyBoxStopsShrinkingWithOneReport) {
    DescriptionPad* pad = makePad(6);
    // Starts after makePad, so the count covers just the texts and the drawing.
    engine::ScopedLogCapture log;
    pad->setBody("Title", "Body");
    pad->setSubMessage("Sub");
    // The second frame would raise the count to 2 if the pad tried and reported again on every
    // drawing.
    frames(2);
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_TRUE(log.contains("do not fit"));
    EXPECT_GE(pad->getBodyLabel()->getScale(), pad->getBaseScale() * DescriptionPad::MIN_SCALE_FACTOR);
}

TEST_F(DescriptionPadTest, WithoutMessageNodeOnlyTheTitleShows) {
    DescriptionPad* pad = makePad(0);
    pad->setBody("Title only", "ignored");
    pad->setSubMessage("ignored too");
    frames(1);
    EXPECT_EQ(pad->getTitleLabel()->getString(), "Title only");
    // Without a message box there is no body label at all, so code using this getter has to expect
    // null.
    EXPECT_EQ(pad->getBodyLabel(), nullptr);
}

TEST_F(DescriptionPadTest, TitleScaleMoneyAndClear) {
    DescriptionPad* pad = makePad(100);
    pad->setTitle("Hi");
    EXPECT_FLOAT_EQ(pad->getTitleLabel()->getScale(), DescriptionPad::TITLE_SCALE);
    pad->setTitle(LONG_TEXT);
    // 300 is the pad width set in makePad. The bounding box includes the label's scale, unlike the
    // content size, so it shows the width the long title really takes up.
    EXPECT_NEAR(pad->getTitleLabel()->getBoundingBox().size.width, 300 - DescriptionPad::TITLE_SIDE_SPACE,
                0.01f);

    engine::RefPtr<Money> gems = Money::create("Gems", 2);
    pad->setMoney(gems.get());
    EXPECT_TRUE(pad->getMoneyNode()->isVisible());
    EXPECT_EQ(pad->getMoneyNode()->getCurrency(), "Gems");
    EXPECT_EQ(pad->getMoneyNode()->getAmountLabel()->getString(), "2");
    // Gives clear() visible texts to hide; otherwise the checks below could pass on labels that
    // had never been shown.
    pad->setBody("T", "B");
    pad->setSubMessage("S");
    pad->clear();
    EXPECT_FALSE(pad->getMoneyNode()->isVisible());
    EXPECT_FALSE(pad->getActionButton()->isEnabled());
    EXPECT_EQ(pad->getTitleLabel()->getString(), "");
    EXPECT_FALSE(pad->getBodyLabel()->isVisible());
    EXPECT_FALSE(pad->getSubMessageLabel()->isVisible());
}

}  // namespace
