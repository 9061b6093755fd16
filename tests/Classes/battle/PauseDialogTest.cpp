/*
 * Checks what the pause menu asks of the battle and when. A recording delegate stands in for the
 * battle and writes each request to a list, and the tests compare that list as a whole, so a
 * missing, extra or misplaced request fails. The fixture shows the dialog and lets half a second
 * pass before a test begins. Choices take effect after the dialog has hidden, which is why the
 * tests advance the time again before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "app/MenuButton.h"
#include "battle/PauseDialog.h"

using namespace ww;

namespace {

// Writes down what the pause menu asks of the battle.
class RecordingBattle : public engine::Ref, public PauseDialog::Delegate {
public:
    void pauseGame(bool includeBattleField) override {
        calls.push_back(includeBattleField ? "pause all" : "pause");
    }
    void resumeGame() override { calls.push_back("resume"); }
    void decreaseEnergy() override { calls.push_back("energy"); }
    void replay() override { calls.push_back("replay"); }
    void exitToMap() override { calls.push_back("map"); }
    // Requests in the order they came; tests reset it to leave out what their preparation caused.
    std::vector<std::string> calls;
};

class PauseDialogTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        battle = engine::makeAutoreleased<RecordingBattle>();
        dialog = PauseDialog::createFromLayout();
        ASSERT_NE(dialog, nullptr);
        // The recorder is passed twice because it is both an engine object and the delegate.
        dialog->setDelegate(battle.get(), battle.get());
        dialog->show();
        // Gives the dialog time to finish appearing before the test uses it.
        seconds(0.5f);
    }
    // Finds a button by its shown title and returns null when there is none, so the title has to
    // match exactly.
    MenuButton* button(const char* member) {
        for (MenuButton* found : buttons(dialog))
            if (found->getTitle() == member) return found;
        return nullptr;
    }
    // Walks the whole tree below the node, since buttons may sit inside other nodes. A button
    // comes before the buttons nested in it.
    static std::vector<MenuButton*> buttons(engine::Node* node) {
        std::vector<MenuButton*> result;
        for (engine::Node* child : node->getChildren()) {
            if (auto* b = dynamic_cast<MenuButton*>(child)) result.push_back(b);
            for (MenuButton* inner : buttons(child)) result.push_back(inner);
        }
        return result;
    }
    engine::RefPtr<RecordingBattle> battle;
    engine::RefPtr<PauseDialog> dialog;
};

using Calls = std::vector<std::string>;

// The battle must stay paused while the dialog is still hiding: right after the tap the list is
// unchanged, and "resume" appears once the half second is over, with the dialog out of the scene.
TEST_F(PauseDialogTest, ShowingPausesAndResumeWaitsForTheHide) {
    ASSERT_NE(button("Resume"), nullptr);
    EXPECT_EQ(battle->calls, Calls{"pause all"});
    tap(centreOf(button("Resume")));
    EXPECT_EQ(battle->calls, Calls{"pause all"});
    seconds(0.5f);
    EXPECT_EQ(battle->calls, (Calls{"pause all", "resume"}));
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// "Replay" then "Map" while the dialog hides used to charge twice and do both.
TEST_F(PauseDialogTest, OneChoicePerDialog) {
    struct Case {
        const char* first;
        const char* second;
        Calls calls;
    };
    // The expected lists hold the first choice alone. Replay and Map each charge energy once,
    // before the action itself; Resume charges nothing.
    const Case cases[] = {
        {"Replay", "Map", {"pause all", "energy", "replay"}},
        {"Resume", "Replay", {"pause all", "resume"}},
        {"Map", "Resume", {"pause all", "energy", "map"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        battle->calls = {"pause all"};
        engine::RefPtr<PauseDialog> again = PauseDialog::createFromLayout();
        // The dialog of the previous round is closed, and the member is pointed at the new one
        // because button() searches there.
        dialog->hide(false);
        dialog = again;
        dialog->setDelegate(battle.get(), battle.get());
        dialog->show();
        seconds(0.5f);
        // Reset once more, to drop what closing the old dialog and showing the new one recorded.
        battle->calls = {"pause all"};
        // The callbacks are called directly with no frame between them, so the second choice and
        // the back key both arrive before the first choice has been carried out.
        button(c.first)->getCallback()();
        button(c.second)->getCallback()();
        pressBack();
        seconds(0.5f);
        EXPECT_EQ(battle->calls, c.calls);
    }
}

// The back key acts like the Resume button, with no energy charged.
TEST_F(PauseDialogTest, BackResumes) {
    pressBack();
    seconds(0.5f);
    EXPECT_EQ(battle->calls, (Calls{"pause all", "resume"}));
}

// The lookup goes by title, so a button found here shows exactly that text.
TEST_F(PauseDialogTest, TitlesAreLocalized) {
    EXPECT_NE(button("Map"), nullptr);
    EXPECT_NE(button("Replay"), nullptr);
}

}  // namespace
