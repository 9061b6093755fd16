#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "battle/Tutorial.h"
#include "combat/SpellChargeListener.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Node;
}  // namespace engine

namespace ww {

class Spell;
class SpellButton;

// The first spell that becomes ready: at "StartBattle" the tutorial hears the charge of the spell
// of every spell button of the battle; the first one ready pauses the battle and shows its pages
// ("Tutorial/SpellUsage/1", 2, ... while a text exists) beside its button, one per tap, then
// "TryIt" with the tap indicator on the button: a tap that ends on the button selects the spell
// for casting and finishes. Taps elsewhere do nothing.
//
// The spells are held for one battle only: "GameOver" and the next "StartBattle" let them go (a
// restarted battle has new ones). While another battle tutorial is shown a ready spell is passed
// over and the tutorial keeps listening.
class TutorialSpellUsage : public Tutorial, public SpellChargeListener {
public:
    static constexpr const char* TUTORIAL_NAME = "TutorialSpellUsage";
    static constexpr const char* PAGE_KEY_PREFIX = "Tutorial/SpellUsage/";
    static constexpr const char* TRY_IT_KEY = "Tutorial/SpellUsage/TryIt";
    static constexpr const char* TAP_INDICATOR_LAYOUT = "Support/TapIndicator";
    static constexpr float LABEL_WIDTH = 500;
    static constexpr float LABEL_SCALE = 1.3f;
    static constexpr float LABEL_RAISE = 100;
    static constexpr int OVERLAY_Z_ORDER = 2000;

    static TutorialSpellUsage* create();
    TutorialSpellUsage();
    ~TutorialSpellUsage() override;

    std::vector<std::string> getEventNames() override;
    void handleEvent(const std::string& eventName, void* payload) override;
    void didChangeRechargeProgress(Spell* spell, float progress) override;
    void showOverlay(Spell* spell);
    void finishTutorial() override;

    std::size_t getHeardSpellsCount() const { return spells_.size(); }
    engine::Node* getOverlay() const { return overlay_.get(); }
    engine::Label* getLabel() const { return label_; }
    bool isTryingIt() const { return tryingIt_; }

private:
    void stopListening();
    void nextPage();
    void showTryIt();
    void tappedAt(const engine::Vec2& location);
    void removeOverlay();
    void listenToOverlay(bool tryIt);

    std::vector<engine::RefPtr<Spell>> spells_;
    engine::RefPtr<engine::Node> overlay_;
    engine::RefPtr<SpellButton> button_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Label* label_ = nullptr;  // a child of the overlay
    int page_ = 2;
    bool tryingIt_ = false;
};

}  // namespace ww
