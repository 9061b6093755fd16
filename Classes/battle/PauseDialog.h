#pragma once

#include "base/Ref.h"
#include "screens/Dialog.h"

namespace ww {

class MenuButton;

// The battle's pause menu, laid over the battle (layout "Dialogs/PauseDialog"). Entering the
// running scene pauses the battle; "ResumeButton" and Back hide the dialog and resume once it
// has gone; "Replay" hides it and replays once it has gone (one energy, outside survival);
// "ToMapButton" charges the energy and leaves the battle.
//
// One choice per dialog: the first one wins, and nothing is chosen while the dialog shows its
// appear timeline's end or hides. The choices reach the battle through its Delegate, which the
// dialog keeps alive while it holds it.
class PauseDialog : public Dialog {
public:
    // What the pause menu asks of the battle.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void pauseGame(bool includeBattleField) = 0;
        virtual void resumeGame() = 0;
        virtual void decreaseEnergy() = 0;
        virtual void replay() = 0;
        // Leaves the battle for the map, after the current callback has returned.
        virtual void exitToMap() = 0;
    };

    static constexpr const char* LAYOUT = "Dialogs/PauseDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "PauseDialog";
    // The spelling the layouts use for the dialog's buttons.
    static constexpr const char* BUTTON_CLASS_NAME = "NemuButton";
    static constexpr const char* REPLAY_MEMBER = "Replay";
    static constexpr const char* MAP_MEMBER = "ToMapButton";
    static constexpr const char* RESUME_MEMBER = "ResumeButton";
    static constexpr const char* MAP_TEXT_KEY = "Map";
    static constexpr const char* RESUME_TEXT_KEY = "Resume";
    static constexpr const char* REPLAY_TEXT_KEY = "Replay";

    static PauseDialog* create();
    // Null (reported by the reader) when the layout cannot be read or is no pause dialog.
    static PauseDialog* createFromLayout();
    bool init() override;

    // `owner` is the object behind the delegate; it is retained while the dialog holds it.
    void setDelegate(Delegate* delegate, engine::Ref* owner);

    void resumeGame();
    void replayGame();
    void exitToMap();
    bool hasChosen() const { return chosen_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    // True once: the first choice made while the dialog is shown.
    bool choose();
    void bindButton(engine::Node* node, const char* textKey, void (PauseDialog::*choice)());

    Delegate* delegate_ = nullptr;
    engine::RefPtr<engine::Ref> delegateOwner_;
    bool paused_ = false;
    bool chosen_ = false;
};

}  // namespace ww
