/*
 * Shows one chapter's map inside a framed scroll view and animates it in and out. The layout
 * reader builds the scene and hands over its scroll view and frame node, after which the border is
 * tiled once; the chapter's map is read separately and becomes the scroll view's container. From
 * the map's size comes a resting zoom, and both animations tween between that zoom and 1 through
 * updateTweenAction(). The animations work with whichever of map, batch and scroll view exist, so
 * a chapter that failed to load still gets its timeline and its callback.
 */
#include "screens/MapScene.h"

#include <algorithm>
#include <string>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "media/SpriteBatchNode.h"
#include "media/SpriteFrame.h"
#include "media/SpriteFrameCache.h"
#include "scene/Director.h"
#include "screens/BattleMarker.h"

namespace ww {

// The largest ratio wins, so the other two conditions are met as well. A 2000 x 1000 map with a
// screen 750 pixels high and a visible area of 1334 x 750 gives 1.33, 0.67 and 0.75, hence 1.33.
float MapScene::computeMapScale(const engine::Size& mapSize, float screenPixelHeight,
                                const engine::Size& visible) {
    if (!WW_CHECK(mapSize.width > 0 && mapSize.height > 0 && screenPixelHeight > 0,
                  "map %.0f x %.0f on a screen %.0f pixels high: no zoom", mapSize.width, mapSize.height,
                  screenPixelHeight))
        return 1;
    return std::max(
        {mapSize.height / screenPixelHeight, visible.width / mapSize.width, visible.height / mapSize.height});
}

// The classes are registered before the read because the reader makes nodes by their class names.
// The cast also turns a layout whose root is of another class into nullptr.
MapScene* MapScene::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass(LAYOUT_CLASS_NAME,
                          [] { return static_cast<engine::Node*>(engine::makeAutoreleased<MapScene>()); });
    library.registerClass<MapView>(MapView::LAYOUT_CLASS_NAME);
    library.registerClass<BattleMarker>(BattleMarker::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* scene = dynamic_cast<MapScene*>(reader.read(LAYOUT));
    WW_CHECK(scene, "\"%s\" gives no map scene", LAYOUT);
    return scene;
}

MapScene* MapScene::create(int chapter) {
    MapScene* scene = createFromLayout();
    if (scene) scene->setMapChapter(chapter);
    return scene;
}

// When the layout fails, the result is an empty scene rather than nullptr.
engine::Scene* MapScene::createScene(int chapter) {
    engine::Scene* scene = engine::Scene::create();
    if (MapScene* map = create(chapter)) scene->addChild(map);
    return scene;
}

// The chapter number is stored even when no map can be shown. If the chapter's layout fails, the
// earlier map, its zoom and its place in the scroll view stay as they were.
void MapScene::setMapChapter(int chapter) {
    chapter_ = chapter;
    if (!scrollView_) return;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(MAP_SHEET);
    engine::LayoutReader reader;
    auto* map = dynamic_cast<MapView*>(reader.read(MAP_PARTS_PATH + std::to_string(chapter)));
    if (!WW_CHECK(map, "\"%s%d\" gives no map", MAP_PARTS_PATH, chapter)) return;
    mapView_ = map;
    scrollView_->setContainer(map);
    const engine::Director& director = engine::Director::getInstance();
    // Needs the new map's content size, so it follows the read; the result is kept because
    // runAppearAnimation() leaves zoom 1 for it.
    mapScale_ =
        computeMapScale(map->getContentSize(), director.getFrameSize().height, director.getVisibleSize());
    setMapScale(mapScale_);
}

// Equal limits leave no range for a pinch. They move before the zoom itself, so the new value
// already lies within them when it is set, which matters at each step of a tween.
void MapScene::setMapScale(float scale) {
    if (!scrollView_) return;
    scrollView_->setMinScale(scale);
    scrollView_->setMaxScale(scale);
    scrollView_->setZoomScale(scale);
}

// Called for each step of the zoom tween; a tween with another key changes nothing here.
void MapScene::updateTweenAction(float value, const std::string& key) {
    if (key == ZOOM_KEY) setMapScale(value);
}

// Puts a map point in the middle of the view at the present zoom, so set the zoom first. With a
// view of 1000 x 600, zoom 1 and the point (800, 500), the offset is (-300, -200). The caller must
// have checked scrollView_.
void MapScene::centreOn(const engine::Vec2& mapPoint) {
    const engine::Size view = scrollView_->getViewSize();
    const float scale = scrollView_->getZoomScale();
    scrollView_->setContentOffset(engine::Vec2(view.width / 2, view.height / 2) - mapPoint * scale);
}

void MapScene::runTimeline(const std::string& name, Callback callback) {
    engine::LayoutAnimationManager* timelines = engine::LayoutAnimationManager::getFor(this);
    if (!timelines || !timelines->hasTimeline(name)) {
        // Without the timeline the transition still ends, or the screen would wait for ever.
        if (callback) callback();
        return;
    }
    // The manager is this node's component: the call cannot outlive the scene.
    timelines->setCompletedCallback([name, callback](const std::string& finished) {
        if (finished == name && callback) callback();
    });
    timelines->runAnimation(name);
}

// The callback follows the timeline alone; the fade and the zoom run beside it and are not waited
// for. Taps on the map are not switched on here: that is left to the caller.
void MapScene::runAppearAnimation(Callback callback) {
    if (mapView_ && mapView_->getBatch()) {
        engine::SpriteBatchNode* batch = mapView_->getBatch();
        // Without the cascade the fade would stay on the batch and not reach the markers and dots
        // in it.
        NodeExtension::enableCascadeOpacityRecursively(batch, true);
        batch->setOpacity(0);
        batch->runAction(engine::FadeTo::create(APPEAR_FADE_SECONDS, 255));
    }
    // With a resting zoom of 1 there is nothing to tween, and the scroll position is left alone
    // too.
    if (mapView_ && scrollView_ && mapScale_ != 1) {
        const engine::Size size = mapView_->getContentSize();
        setMapScale(1);
        // The map's middle is the fallback; an active marker, if there is one, replaces it at
        // once. Both offsets are worked out for the zoom of 1 just set.
        centreOn({size.width / 2, size.height / 2});
        if (BattleMarker* active = mapView_->getFirstActiveMarker()) centreOn(active->getPosition());
        engine::Action* zoom = engine::ActionTween::create(ZOOM_SECONDS, ZOOM_KEY, 1, mapScale_);
        zoom->setTag(ZOOM_ACTION_TAG);
        // Ends an earlier zoom still under way, or two tweens would write the scale in turn. The
        // new one is not running yet, so the shared tag does not stop it.
        stopActionByTag(ZOOM_ACTION_TAG);
        runAction(zoom);
    }
    runTimeline(APPEAR_TIMELINE, std::move(callback));
}

// Input goes off first, so that no tap opens a dialog over a map that is leaving.
void MapScene::runDisappearAnimation(Callback callback) {
    if (mapView_) mapView_->setInputEnabled(false);
    if (scrollView_) {
        // Starts from the present zoom, not from mapScale_, so leaving in the middle of the appear
        // zoom makes no jump.
        engine::Action* zoom =
            engine::ActionTween::create(ZOOM_SECONDS, ZOOM_KEY, scrollView_->getZoomScale(), 1);
        zoom->setTag(ZOOM_ACTION_TAG);
        stopActionByTag(ZOOM_ACTION_TAG);
        runAction(zoom);
    }
    if (mapView_ && mapView_->getBatch()) {
        NodeExtension::enableCascadeOpacityRecursively(mapView_->getBatch(), true);
        mapView_->getBatch()->runAction(engine::FadeTo::create(DISAPPEAR_FADE_SECONDS, 0));
    }
    runTimeline(DISAPPEAR_TIMELINE, std::move(callback));
}

// True means the name is claimed, even if the node has the wrong type; a scroll view of another
// class then shows up as null in onLayoutNodeLoaded().
bool MapScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SCROLL_VIEW_MEMBER) {
        scrollView_ = dynamic_cast<engine::ScrollView*>(node);
        return true;
    }
    if (name == FRAME_MEMBER) {
        frame_ = node;
        return true;
    }
    return false;
}

void MapScene::onLayoutNodeLoaded(engine::Node*) {
    // Only reports: the scene goes on without a scroll view, and setMapChapter(), setMapScale()
    // and the animations test the pointer.
    WW_CHECK(scrollView_, "\"%s\" has no \"%s\"", LAYOUT, SCROLL_VIEW_MEMBER);
    if (WW_CHECK(frame_, "\"%s\" has no \"%s\"", LAYOUT, FRAME_MEMBER)) buildFrame();
}

// Needs frame_, which the caller checks. On an early return frameBatch_ stays null. The pieces
// must share one texture because a sprite batch draws from a single one.
void MapScene::buildFrame() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(MAP_SHEET);
    engine::SpriteFrame* edgeLeftTop = frames.getSpriteFrameByName(EDGE_LEFT_TOP);
    engine::SpriteFrame* edgeRightBottom = frames.getSpriteFrameByName(EDGE_RIGHT_BOTTOM);
    engine::SpriteFrame* corner = frames.getSpriteFrameByName(CORNER);
    const auto usable = [](engine::SpriteFrame* frame) {
        return frame && frame->getRect().size.width > 0 && frame->getRect().size.height > 0;
    };
    // Tiles of no size would never cover the frame.
    if (!WW_CHECK(usable(edgeLeftTop) && usable(edgeRightBottom) && usable(corner) &&
                      edgeLeftTop->getTexture() == corner->getTexture() &&
                      edgeRightBottom->getTexture() == corner->getTexture(),
                  "the map frame's edge pieces are missing: no border"))
        return;
    const engine::Size size = frame_->getContentSize();
    frameBatch_ = engine::SpriteBatchNode::createWithTexture(corner->getTexture());
    // Tiles are placed and turned about their lower left corner, so the position given is the
    // pivot of the rotation.
    const auto place = [this](engine::SpriteFrame* frame, engine::Vec2 position, float rotation) {
        engine::Sprite* tile = engine::Sprite::createWithSpriteFrame(frame);
        tile->setAnchorPoint({0, 0});
        tile->setPosition(position);
        tile->setRotation(rotation);
        frameBatch_->addChild(tile);
    };
    const engine::Size cornerSize = corner->getRect().size;
    const engine::Size leftTop = edgeLeftTop->getRect().size;
    const engine::Size rightBottom = edgeRightBottom->getRect().size;
    // Up the left side, then along the top (turned a quarter clockwise: the tile's height runs along x).
    for (float y = cornerSize.height; y < size.height; y += leftTop.height) place(edgeLeftTop, {0, y}, 0);
    // Tiles are not cut at the end: with a side of 1000 and steps of 200 from a corner of 100,
    // they start at 100, 300, 500, 700 and 900, and the last reaches 1100.
    for (float x = 0; x < size.width; x += leftTop.height) place(edgeLeftTop, {x, size.height}, 90);
    // Along the bottom, then up the right side.
    for (float x = cornerSize.width; x < size.width; x += rightBottom.width)
        place(edgeRightBottom, {x, 0}, 0);
    // A quarter turn anticlockwise makes the tile's width run upwards and its height point inwards
    // from the right edge, hence the step by width.
    for (float y = 0; y < size.height; y += rightBottom.width) place(edgeRightBottom, {size.width, y}, -90);
    place(corner, {0, 0}, 0);
    frame_->addChild(frameBatch_);
}

}  // namespace ww
