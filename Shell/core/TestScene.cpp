/*
 * Builds a fixed scene that exercises the renderer piece by piece, and the small application that
 * shows it. TestScene::create() registers the greyscale shader, lays down a background and lets
 * one helper after another add its nodes at positions taken from the TestScene constants. Most
 * textures are made in memory, so only the label and the skeleton depend on resource files, and
 * the scene is still built when those are absent. The application must set the resource search
 * path before it creates the scene.
 */
#include "core/TestScene.h"

#include <vector>

#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Keyboard.h"
#include "input/Touch.h"
#include "media/ClippingNode.h"
#include "media/DrawNode.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"
#include "media/SpriteFrame.h"
#include "media/Texture2D.h"
#include "platform/FileUtils.h"
#include "render/ShaderRegistry.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "skeleton/SkeletonAnimation.h"

namespace shell {

namespace {

using engine::Color4B;
using engine::Vec2;

// Fills an RGBA8 buffer with one colour and moves it into the texture. The width is widened before
// multiplying so that the byte count is not computed in int.
engine::Texture2D* solidTexture(int width, int height, Color4B colour) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    return engine::Texture2D::createWithRGBA(std::move(pixels), width, height);
}

// A texture whose left half is `left` and right half `right`.
engine::Texture2D* halvesTexture(int width, int height, Color4B left, Color4B right) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division puts the middle column of an odd width on the right: with a width
            // of 5, columns 0 and 1 are left and 2 to 4 are right.
            const Color4B& c = x < width / 2 ? left : right;
            // Rows are stored one after another, four bytes a pixel. In a texture 160 wide, the
            // pixel at x = 80, y = 1 starts at byte (160 + 80) * 4 = 960.
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return engine::Texture2D::createWithRGBA(std::move(pixels), width, height);
}

// Both sprites share one red texture, so any difference between them on screen comes from the
// greyscale shader alone.
void addColourSprites(engine::Scene* scene) {
    engine::Texture2D* red = solidTexture(100, 100, {255, 0, 0, 255});
    auto* colour = engine::Sprite::createWithTexture(red);
    colour->setPosition(TestScene::COLOUR_SPRITE);
    scene->addChild(colour);
    auto* grey = engine::Sprite::createWithTexture(red);
    grey->setShaderName(engine::ShaderRegistry::GRAYSCALE);
    grey->setPosition(TestScene::GREY_SPRITE);
    scene->addChild(grey);
}

// The packer stored a 128 x 64 image (yellow left half, blue right half) turned 90 degrees
// clockwise: in the 64 x 128 page its left half became the top half.
void addRotatedFrame(engine::Scene* scene) {
    std::vector<uint8_t> pixels(64 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 64 + x) * 4];
            // Rows 0 to 63 are yellow and 64 to 127 blue, which is the turned form of the image.
            const bool top = y < 64;
            p[0] = top ? 255 : 0, p[1] = top ? 255 : 0, p[2] = top ? 0 : 255, p[3] = 255;
        }
    }
    engine::Texture2D* page = engine::Texture2D::createWithRGBA(std::move(pixels), 64, 128);
    // The rectangle gives the size of the upright image, 128 x 64, although the page is 64 x 128;
    // the last argument marks the frame as stored rotated. If the renderer undoes the turn
    // correctly, yellow appears on the left.
    engine::SpriteFrame* frame = engine::SpriteFrame::create(page, engine::Rect(0, 0, 128, 64), true);
    auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
    if (!sprite) return;
    sprite->setPosition(TestScene::ROTATED_FRAME);
    scene->addChild(sprite);
}

void addLabel(engine::Scene* scene) {
    auto* label = engine::Label::createWithBMFont("Fonts/MinionBM_White.fnt", "WALLWARDEN");
    if (!label) {
        // A missing font costs only the label. The message tells this apart from a drawing
        // problem, and the other parts are still added.
        ENGINE_LOG_ERROR("test scene: no label, Fonts/MinionBM_White.fnt is missing");
        return;
    }
    label->setPosition(TestScene::LABEL);
    scene->addChild(label);
}

// Tests two kinds of stencil: a drawn shape, and a texture that is cut by its alpha value.
void addClips(engine::Scene* scene) {
    auto* circle = engine::DrawNode::create();
    circle->drawDot(Vec2(), TestScene::CIRCLE_RADIUS, engine::Color4F(1, 1, 1, 1));
    auto* circleClip = engine::ClippingNode::create(circle);
    circleClip->setPosition(TestScene::CIRCLE_CLIP);
    auto* green = engine::LayerColor::create(Color4B(0, 255, 0, 255), 200, 200);
    // Minus half of 200 on both axes centres the layer on the clip node's origin, where the circle
    // is drawn too. The layer is a square, so a round green area shows that clipping works.
    green->setPosition(-100, -100);
    circleClip->addChild(green);
    scene->addChild(circleClip);

    // Both halves are white and differ only in alpha. The left one has 3 / 255, about 0.012, which
    // is below the threshold of 0.05, and the right one has 1.0, so the threshold has to separate
    // them.
    auto* stencil = engine::Sprite::createWithTexture(
        halvesTexture(160, 160, Color4B(255, 255, 255, 3), Color4B(255, 255, 255, 255)));
    auto* thresholdClip = engine::ClippingNode::create(stencil);
    thresholdClip->setAlphaThreshold(0.05f);
    thresholdClip->setPosition(TestScene::THRESHOLD_CLIP);
    auto* magenta = engine::LayerColor::create(Color4B(255, 0, 255, 255), 160, 160);
    // Minus half of 160 lines the layer up with the stencil sprite.
    magenta->setPosition(-80, -80);
    thresholdClip->addChild(magenta);
    scene->addChild(thresholdClip);
}

void addRadialProgress(engine::Scene* scene) {
    auto* sprite = engine::Sprite::createWithTexture(solidTexture(140, 140, {255, 128, 0, 255}));
    auto* radial = engine::ProgressTimer::create(sprite);
    radial->setType(engine::ProgressTimer::Type::Radial);
    // A quarter of the orange square, enough to show both the start edge and the direction of the
    // sweep.
    radial->setPercentage(25);
    radial->setPosition(TestScene::RADIAL);
    scene->addChild(radial);
}

void addHalfOpaque(engine::Scene* scene) {
    auto* parent = engine::Node::create();
    // The opacity is set on the parent only, so cascading must be on for it to reach the white
    // child. 128 of 255 is about half, which lets the background show through.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    auto* white = engine::Sprite::createWithTexture(solidTexture(80, 80, {255, 255, 255, 255}));
    white->setPosition(TestScene::HALF_OPAQUE);
    parent->addChild(white);
    scene->addChild(parent);
}

void addSkeletonAndShapes(engine::Scene* scene) {
    auto* zombie =
        engine::SkeletonAnimation::create("SpineData/Zombie.json", "SpineImages/Zombie.atlas", 0.4f);
    // Without the skeleton files the zombie is left out and the shapes below are still drawn.
    if (zombie) {
        zombie->setPosition(TestScene::SKELETON);
        // Plays on track 0 and loops, so the skeleton keeps moving for as long as the scene is
        // shown.
        zombie->setAnimation(0, "Move", true);
        scene->addChild(zombie);
    }
    auto* shapes = engine::DrawNode::create();
    const std::vector<Vec2> triangle{{-60, -40}, {60, -40}, {0, 60}};
    shapes->drawPolygon(triangle, engine::Color4F(1, 1, 0, 1), 3, engine::Color4F(1, 1, 1, 1));
    shapes->drawSegment(Vec2(-90, -70), Vec2(90, -70), 4, engine::Color4F(0, 0.8f, 1, 1));
    shapes->setPosition(TestScene::SHAPES);
    scene->addChild(shapes);
}

// Adds a sprite that works as a button, and a key listener for the whole scene. Both only write to
// the log, which is how a scripted run can tell that input arrived.
void addButton(engine::Scene* scene) {
    auto* button = engine::Sprite::createWithTexture(
        solidTexture(static_cast<int>(TestScene::BUTTON_SIZE.width),
                     static_cast<int>(TestScene::BUTTON_SIZE.height), {90, 160, 230, 255}));
    button->setPosition(TestScene::BUTTON);
    scene->addChild(button);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // The result says whether this listener claims the touch, so one that starts outside the
    // button is left to others.
    touch->onTouchBegan = [button](engine::Touch* t, engine::Event&) {
        return button->hitTest(t->getLocation());
    };
    touch->onTouchEnded = [button](engine::Touch* t, engine::Event&) {
        // Tested again at the end, because the finger may have slid off the button since it went
        // down; that does not count as a tap.
        if (button->hitTest(t->getLocation())) ENGINE_LOG("test scene: button tapped");
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touch, button);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event& event) {
        // Other keys return before stopPropagation(), so they stay available to further listeners.
        if (key != engine::KeyCode::BACK) return;
        ENGINE_LOG("test scene: back pressed");
        event.stopPropagation();
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, scene);
}

}  // namespace

engine::Scene* TestScene::create() {
    engine::ShaderRegistry& shaders = engine::ShaderRegistry::getInstance();
    // The registry outlives a single scene, so the check lets create() run more than once. This
    // has to come before addColourSprites(), which refers to the shader by name.
    if (!shaders.hasProgram(engine::ShaderRegistry::GRAYSCALE)) {
        shaders.registerProgram(engine::ShaderRegistry::GRAYSCALE, engine::ShaderRegistry::grayscaleSource());
    }
    engine::Scene* scene = engine::Scene::create();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The order of -1 keeps the background behind the other nodes, which are added with the
    // default order.
    scene->addChild(engine::LayerColor::create(Color4B(BACKGROUND), visible.width, visible.height), -1);
    addColourSprites(scene);
    addRotatedFrame(scene);
    addLabel(scene);
    addClips(scene);
    addRadialProgress(scene);
    addHalfOpaque(scene);
    addSkeletonAndShapes(scene);
    addButton(scene);
    return scene;
}

bool TestSceneApplication::applicationDidFinishLaunching() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // A search path that is already set is kept; the default is only a fallback. It must be in
    // place before create(), which opens the font and skeleton files by relative path.
    if (files.getSearchPaths().empty()) files.addSearchPath("GameResources");
    engine::Director::getInstance().runWithScene(TestScene::create());
    ENGINE_LOG("test scene: launched");
    return true;
}

// Pairs with applicationWillEnterForeground(), which starts the director's animation again; the
// scene itself is left in place.
void TestSceneApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    ENGINE_LOG("test scene: entered background");
}

void TestSceneApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    ENGINE_LOG("test scene: entering foreground");
}

}  // namespace shell
