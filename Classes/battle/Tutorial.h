#pragma once

#include <string>

#include "app/GameListener.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Node;
}

namespace ww {

class GameScene;

// What the five first-time tutorials share: the completion flag in the user-settings store (the
// tutorial tracks while it is unset), finding the battle among the running scene's children to
// pause and resume it, and the overlays' texts (every label member of an overlay layout read with
// the tutorial as owner shows the localized text named by its member name).
//
// One battle tutorial is shown at a time: a battle tutorial asks claimBattleOverlay() before it
// shows anything and releaseBattleOverlay() when its overlay goes.
class Tutorial : public GameListener, public engine::LayoutMemberAssigner {
public:
    explicit Tutorial(std::string flagName);
    ~Tutorial() override;

    bool shouldTrack() override;
    const std::string& getFlagName() const { return flagName_; }
    virtual void finishTutorial() = 0;

    // The battle among the running scene's children, or null.
    static GameScene* findBattleScene();
    // Pause (with the battlefield) and resume that battle; nothing without one.
    static void pauseGame();
    static void resumeGame();

    // Reads an overlay layout with this tutorial as the member owner; null (reported) when the
    // layout cannot be read.
    engine::Node* readOverlay(const std::string& layout);
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    static bool isBattleOverlayShown() { return s_battleOverlayOwner != nullptr; }

protected:
    void setFlag();
    // False while another tutorial's battle overlay is shown.
    bool claimBattleOverlay();
    void releaseBattleOverlay();

private:
    std::string flagName_;
    inline static const Tutorial* s_battleOverlayOwner = nullptr;
};

}  // namespace ww
