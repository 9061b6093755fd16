#pragma once

#include <functional>
#include <string>

#include "actions/ActionTween.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "screens/MapView.h"

namespace engine {
class ScrollView;
class SpriteBatchNode;
}  // namespace engine

namespace ww {

// One chapter's map in a scroll view with a frame (layout LAYOUT). The map is zoomed just enough
// to fill the screen and the player cannot pinch-zoom; "MapZoomScale" tweens the zoom during the
// appear and disappear animations, whose callbacks run when the layout's timelines end.
//
// Ownership: the map view lives in the scroll view's container; the frame's tiles in one batch.
class MapScene : public engine::Node,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutNodeLoadedListener,
                 public engine::ActionTweenDelegate {
public:
    using Callback = std::function<void()>;
    static constexpr const char* LAYOUT = "Map/MapScene";
    static constexpr const char* LAYOUT_CLASS_NAME = "MapScene";
    static constexpr const char* MAP_PARTS_PATH = "Map/Map_chapter_";
    static constexpr const char* MAP_SHEET = "LayoutImages/Map.plist";
    static constexpr const char* SCROLL_VIEW_MEMBER = "ScrollView";
    static constexpr const char* FRAME_MEMBER = "FrameNode";
    static constexpr const char* ZOOM_KEY = "MapZoomScale";
    static constexpr const char* APPEAR_TIMELINE = "Appear";
    static constexpr const char* DISAPPEAR_TIMELINE = "Disappear";
    static constexpr const char* EDGE_LEFT_TOP = "LayoutImages/Map/edge_left_top.png";
    static constexpr const char* EDGE_RIGHT_BOTTOM = "LayoutImages/Map/edge_right_bottom.png";
    static constexpr const char* CORNER = "LayoutImages/Map/left_bottom_corner.png";
    static constexpr float ZOOM_SECONDS = 0.7f;
    static constexpr float APPEAR_FADE_SECONDS = 0.8f;
    static constexpr float DISAPPEAR_FADE_SECONDS = 0.6f;
    static constexpr int ZOOM_ACTION_TAG = 8101;

    // The zoom that lets a map of `mapSize` fill the screen: the largest of map height ÷ screen
    // height in pixels, visible width ÷ map width and visible height ÷ map height. A zero size
    // (reported) gives 1.
    static float computeMapScale(const engine::Size& mapSize, float screenPixelHeight,
                                 const engine::Size& visible);

    static MapScene* create(int chapter);
    // nullptr (reported) when the layout gives no map scene.
    static MapScene* createFromLayout();
    static engine::Scene* createScene(int chapter);

    void setMapChapter(int chapter);
    int getChapter() const { return chapter_; }
    MapView* getMapView() const { return mapView_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    float getMapScale() const { return mapScale_; }
    void setMapScale(float scale);
    // The frame's tiles, or nullptr when it could not be built.
    engine::SpriteBatchNode* getFrameBatch() const { return frameBatch_; }

    void runAppearAnimation(Callback callback);
    void runDisappearAnimation(Callback callback);

    void updateTweenAction(float value, const std::string& key) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void buildFrame();
    void runTimeline(const std::string& name, Callback callback);
    void centreOn(const engine::Vec2& mapPoint);

    int chapter_ = 0;
    float mapScale_ = 1;
    engine::ScrollView* scrollView_ = nullptr;  // in the layout
    engine::Node* frame_ = nullptr;
    engine::SpriteBatchNode* frameBatch_ = nullptr;
    MapView* mapView_ = nullptr;
};

}  // namespace ww
