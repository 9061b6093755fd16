/*
 * Supplies the steps that concrete tutorials build on: a persistent done flag, access to the
 * battle, overlay loading with localized labels, and a single static owner slot for battle
 * overlays. Reading an overlay calls back into onAssignLayoutMember for its members.
 */
#include "battle/Tutorial.h"

#include "app/Localization.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "layout/LayoutReader.h"
#include "media/Label.h"
#include "platform/UserDefault.h"
#include "scene/Director.h"

namespace ww {

Tutorial::Tutorial(std::string flagName) : flagName_(std::move(flagName)) {}

// Frees the slot, which would otherwise keep a dangling pointer and turn other tutorials away.
Tutorial::~Tutorial() {
    releaseBattleOverlay();
}

bool Tutorial::shouldTrack() {
    return !engine::UserDefault::getInstance().getBoolForKey(flagName_, false);
}

void Tutorial::setFlag() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(flagName_, true);
    settings.flush();
}

GameScene* Tutorial::findBattleScene() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return nullptr;
    // Looks at direct children only; a battle nested deeper is not found.
    for (engine::Node* child : running->getChildren())
        if (auto* battle = dynamic_cast<GameScene*>(child)) return battle;
    return nullptr;
}

void Tutorial::pauseGame() {
    if (GameScene* battle = findBattleScene()) battle->pauseGame(true);
}

void Tutorial::resumeGame() {
    if (GameScene* battle = findBattleScene()) battle->resumeGame();
}

engine::Node* Tutorial::readOverlay(const std::string& layout) {
    engine::LayoutReader reader;
    engine::Node* overlay = reader.read(layout, engine::LayoutOwner(this));
    WW_CHECK(overlay, "tutorial layout \"%s\" cannot be read", layout.c_str());
    return overlay;
}

// The member name doubles as the text key. False for a node that is no label says it was not taken
// here.
bool Tutorial::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    engine::Label* label = engine::Label::asLabel(node);
    if (!label) return false;
    label->setString(Localization::getInstance()->getString(name));
    return true;
}

// Claiming again as the owner succeeds.
bool Tutorial::claimBattleOverlay() {
    if (s_battleOverlayOwner && s_battleOverlayOwner != this) return false;
    s_battleOverlayOwner = this;
    return true;
}

void Tutorial::releaseBattleOverlay() {
    // A tutorial that doesn't own the slot changes nothing, so it can't free another's claim.
    if (s_battleOverlayOwner == this) s_battleOverlayOwner = nullptr;
}

}  // namespace ww
