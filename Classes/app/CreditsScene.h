#pragma once

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine

namespace ww {

// The credits page pushed over the menu (layout LAYOUT): a scroll view opened at the top of its
// content, its headings (tags 1-4) centred, and Back, "BackButton" or the tag-222 node pop it.
// Each TEXT_MEMBER label's layout text is a text key, shown in the player's language.
class CreditsScene : public engine::Node,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "CreditsScene";
    static constexpr const char* LAYOUT = "CreditsScene";
    static constexpr const char* SCROLL_MEMBER = "ScrollView";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* BACK_TEXT_KEY = "Back";
    static constexpr const char* TEXT_MEMBER = "CreditsText";
    static constexpr int BACK_TAG = 222;
    static constexpr int CENTRED_TAGS[] = {1, 2, 3, 4};

    static CreditsScene* create();
    // The page in a scene of its own; nullptr (reported) when the layout gives no page.
    static engine::Scene* createSceneFromLayout();

    // Pops the page when it is the running scene.
    void back();
    void scrollToBegin();
    engine::ScrollView* getScrollView() const { return scrollView_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    engine::ScrollView* scrollView_ = nullptr;  // child of the page
};

}  // namespace ww
