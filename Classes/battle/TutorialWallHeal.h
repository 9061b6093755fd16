#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "battle/Tutorial.h"
#include "units/HealthListener.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

namespace ww {

class HealthComponent;
class Wall;
class WallPart;

// The first damaged wall: from "StartBattle" the tutorial hears the health of every wall part;
// the first part at or below 89.9 % shows the tap indicator on its heal button with the hint
// "Tutorial/WallHeal" beside it, and the battle pauses 0.55 s later (an action on the overlay). A
// tap that ends on the indicator opens the repair dialog and swaps the overlay for the dialog hint
// "Tutorial/DialogHeal"; the repair ("FixBarrier") sets the flag, fades the hint and resumes.
// A dialog closed without a repair (Back) drops the hint and resumes, flag unset.
//
// The wall and its parts are held for one battle only: "GameOver" and the next "StartBattle" let
// them go and take the overlay away. While another battle tutorial is shown a damaged part is
// passed over.
class TutorialWallHeal : public Tutorial, public HealthListener {
public:
    static constexpr const char* TUTORIAL_NAME = "TutorialWallRestore";
    static constexpr const char* HINT_KEY = "Tutorial/WallHeal";
    static constexpr const char* DIALOG_HINT_KEY = "Tutorial/DialogHeal";
    static constexpr const char* TAP_INDICATOR_LAYOUT = "Support/TapIndicator";
    static constexpr float START_SHARE = 0.899f;
    static constexpr float PAUSE_DELAY_SECONDS = 0.55f;
    static constexpr float HINT_WIDTH = 600;
    static constexpr float DIALOG_HINT_WIDTH = 300;
    static constexpr float LABEL_SCALE = 1.3f;
    static constexpr float HINT_OFFSET = 90;
    static constexpr float DIALOG_HINT_X = 10;
    static constexpr float DIALOG_HINT_HEIGHT_SHARE = 0.83f;
    static constexpr float HINT_FADE_SECONDS = 0.3f;
    static constexpr int OVERLAY_Z_ORDER = 2000;

    static TutorialWallHeal* create();
    TutorialWallHeal();
    ~TutorialWallHeal() override;

    std::vector<std::string> getEventNames() override;
    void handleEvent(const std::string& eventName, void* payload) override;
    void onHealthChanged(HealthComponent* health, float oldHealth, float newHealth) override;
    void finishTutorial() override;

    engine::Node* getOverlay() const { return overlay_.get(); }
    engine::Node* getIndicator() const { return indicator_.get(); }
    engine::Node* getDialogHint() const { return dialogHint_.get(); }
    std::size_t getHeardPartsCount() const { return healths_.size(); }

private:
    void startBattle();
    void stopListening();
    void showHealOverlay(WallPart* part, engine::Node* healButton);
    void tappedAt(const engine::Vec2& location);
    void showDialogHint();
    void repairCancelled();
    void removeOverlay();
    void removeDialogHint();
    void dropBattle();

    engine::RefPtr<Wall> wall_;
    std::vector<engine::RefPtr<HealthComponent>> healths_;
    engine::RefPtr<WallPart> part_;
    engine::RefPtr<engine::Node> overlay_;
    engine::RefPtr<engine::Node> indicator_;
    engine::RefPtr<engine::Node> dialogHint_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    bool pausedBattle_ = false;
};

}  // namespace ww
