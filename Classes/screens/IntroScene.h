#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

namespace ww {

// The chapter intro (layout class "Intro"): a full-screen picture with captions that fade in one
// after another, each held for (bytes of its text) × HOLD_SECONDS_PER_BYTE + HOLD_SECONDS; a tap
// after a caption has faded in skips to the next. After the last a pulsing prompt waits for the
// tap that pops the screen, once.
//
// Ownership: the caption lives in "TextPositionNode"; the one touch listener at a time is attached
// to this node. The picture's texture leaves the cache as soon as the layout hands it over, so it
// goes with the intro. Call order: setMessages before the screen enters the scene.
class IntroScene : public engine::Node,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "Intro";
    static constexpr const char* BACKGROUND_MEMBER = "Background";
    static constexpr const char* TEXT_POSITION_MEMBER = "TextPositionNode";
    static constexpr const char* COMPLETE_TEXT_KEY = "TapToComplete";
    static constexpr int CAPTION_ACTION_TAG = 387578;
    static constexpr float FADE_OUT_SECONDS = 0.7f;
    static constexpr float PAUSE_SECONDS = 0.4f;
    static constexpr float FADE_IN_SECONDS = 1.0f;
    static constexpr float HOLD_SECONDS_PER_BYTE = 0.014f;
    static constexpr float HOLD_SECONDS = 3.0f;
    static constexpr float PULSE_SECONDS = 1.0f;
    static constexpr uint8_t PULSE_OPACITY = 100;

    // How long a caption of this text stays after its fade-in.
    static float getHoldSeconds(const std::string& text);

    static IntroScene* create();
    // Registers the class and reads the layout; nullptr (reported) when it gives no intro.
    static IntroScene* createFromLayout(const std::string& layout);

    void setMessages(std::vector<std::string> messages) { messages_ = std::move(messages); }
    const std::vector<std::string>& getMessages() const { return messages_; }
    std::size_t getIndex() const { return index_; }
    engine::Label* getCaption() const { return caption_.get(); }
    bool isCompletionShown() const { return completionShown_; }
    bool hasTouchHandler() const { return touchListener_ != nullptr; }

    void onEnter() override;
    void start();
    void showNext();
    void showCompletion();
    void setupSkipTouchHandler();
    void setupCompleteTouchHandler();
    void removeCurrentHandler();
    void complete();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void installHandler(bool complete);

    std::vector<std::string> messages_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool completionShown_ = false;
    bool completed_ = false;
    engine::Node* textBox_ = nullptr;  // in the layout
    engine::RefPtr<engine::Label> caption_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};

}  // namespace ww
