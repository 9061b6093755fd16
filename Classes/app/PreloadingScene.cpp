/*
 * Loads the queued files strictly one after another and then runs the callback. Entering, the end
 * of the appear animation and the arrival of the loading character's atlas each call
 * startIfPossible(), and whichever comes last begins the run. loadNext() takes a file, its
 * completion passes through fileDone(), and this repeats until the queue is empty and finish()
 * runs. The cache listener files each new texture under currentFile_, so that must be set before a
 * load is requested. Queue files before the start, since the total is counted once there.
 */
#include "app/PreloadingScene.h"

#include <algorithm>

#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "app/Random.h"
#include "app/Resources.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "scene/Director.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace ww {

namespace {

using engine::PixelFormat;
using engine::TextureCache;

// The one loading screen the texture cache reports to (it has a single listener slot).
PreloadingScene* listeningScreen = nullptr;

}  // namespace

PreloadingScene* PreloadingScene::create() {
    return engine::makeAutoreleased<PreloadingScene>();
}

PreloadingScene* PreloadingScene::createFromLayout(bool launch) {
    const engine::Size frame = engine::Director::getInstance().getFrameSize();
    // A window without height gives ratio 0, which avoids the division and picks the layout
    // without the phone suffix.
    return readLayout(getLayoutName(launch, frame.height > 0 ? frame.width / frame.height : 0));
}

PreloadingScene* PreloadingScene::createAsDialog() {
    PreloadingScene* screen = readLayout(DIALOG_LAYOUT);
    // Must be set before the dialog enters, or onEnter() would start loading during the appear
    // animation.
    if (screen) screen->setStartWhenAppeared(true);
    return screen;
}

PreloadingScene* PreloadingScene::readLayout(const std::string& layoutName) {
    // Registered before reading, so that the reader can create this class for the layout's root.
    engine::NodeClassLibrary::getShared().registerClass<PreloadingScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    engine::Node* root = reader.read(layoutName);
    // The cast gives null both for an unreadable layout and for a root of another class, so one
    // check covers both.
    auto* screen = dynamic_cast<PreloadingScene*>(root);
    if (!WW_CHECK(screen, "layout %s is not a %s", layoutName.c_str(), LAYOUT_CLASS_NAME)) return nullptr;
    ENGINE_LOG("Loading screen from layout %s", layoutName.c_str());
    return screen;
}

std::string PreloadingScene::getLayoutName(bool launch, float aspectRatio) {
    if (!launch) return BATTLE_LAYOUT;
    // A 16:9 window (1.78) gets "LaunchPreloadingScenePhone", a 4:3 one (1.33)
    // "LaunchPreloadingScene". The battle layout ignores the ratio.
    return aspectRatio > PHONE_ASPECT_RATIO ? std::string(LAUNCH_LAYOUT) + PHONE_SUFFIX : LAUNCH_LAYOUT;
}

PreloadingScene::PreloadingScene() = default;

// Destroying alive_ with the object expires the weak pointers held by pending loads. The cache
// listener captures this as well, so it has to be removed here.
PreloadingScene::~PreloadingScene() {
    *alive_ = false;
    stopListening();
}

bool PreloadingScene::init() {
    if (!Dialog::init()) return false;
    setAllowHideOnEscape(false);  // Back is consumed and changes nothing
    setContentSize(engine::Director::getInstance().getVisibleSize());
    return true;
}

void PreloadingScene::preloadResource(const std::string& path) {
    queue_.add(path);
}

void PreloadingScene::preloadResources(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) preloadResource(path);
}

void PreloadingScene::preloadFilesFromFolder(const std::string& folder, const std::string& extension) {
    queue_.addFilesFromFolder(folder, extension);
}

engine::Scene* PreloadingScene::wrapToScene() {
    return NodeExtension::wrapInScene(this);
}

void PreloadingScene::setProgressBar(engine::ProgressTimer* progressBar) {
    progressBar_ = progressBar;
}

void PreloadingScene::setBackground(engine::Sprite* background) {
    engine::Texture2D* texture = background ? background->getTexture() : nullptr;
    if (!texture) return;
    // Only the sprite keeps the picture: it is not wanted after the loading screen.
    TextureCache::getInstance().removeTexture(texture);
    const engine::Size image = background->getContentSize();
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    // The larger ratio makes the picture cover the screen, cropping rather than leaving gaps: 1000
    // x 500 on a 1000 x 750 screen gives max(1, 1.5) = 1.5.
    if (image.width > 0 && image.height > 0)
        background->setScale(std::max(screen.width / image.width, screen.height / image.height));
}

void PreloadingScene::setTitle(engine::Label* title) {
    if (title) title->setString(Localization::getInstance()->getString(TITLE_TEXT_KEY));
}

// A known name counts as handled even when its node has the wrong type; that is only reported, and
// the screen works without the part.
bool PreloadingScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == PROGRESS_MEMBER) {
        auto* bar = dynamic_cast<engine::ProgressTimer*>(node);
        if (!WW_CHECK(bar, "\"%s\" is not a progress bar", PROGRESS_MEMBER)) return true;
        setProgressBar(bar);
        return true;
    }
    if (name == BACKGROUND_MEMBER) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (WW_CHECK(sprite, "\"%s\" is not a sprite", BACKGROUND_MEMBER)) setBackground(sprite);
        return true;
    }
    if (name == TITLE_MEMBER) {
        auto* label = engine::Label::asLabel(node);
        if (WW_CHECK(label, "\"%s\" is not a label", TITLE_MEMBER)) setTitle(label);
        return true;
    }
    return Dialog::onAssignLayoutMember(name, node);
}

void PreloadingScene::onLayoutNodeLoaded(engine::Node* node) {
    Dialog::onLayoutNodeLoaded(node);
    if (node == this) WW_CHECK(progressBar_, "the loading screen's layout has no \"%s\"", PROGRESS_MEMBER);
}

void PreloadingScene::onEnter() {
    Dialog::onEnter();
    // Only the first entry counts; entering again does not start anything.
    if (entered_) return;
    entered_ = true;
    if (!startWhenAppeared_) startIfPossible();
}

void PreloadingScene::appearAnimationCompleted() {
    Dialog::appearAnimationCompleted();
    // Cleared first, because startIfPossible() refuses to start while it is set.
    startWhenAppeared_ = false;
    startIfPossible();
}

void PreloadingScene::startIfPossible() {
    // The last two flags make the start happen once, however many of the callers arrive here.
    if (!entered_ || !ready_ || startWhenAppeared_ || loading_ || finished_) return;
    loading_ = true;
    done_ = 0;
    total_ = static_cast<int>(queue_.getImageCount() + queue_.getFrameFileCount());
    showProgress();
    listenToTextureCache();
    loadNext();
}

void PreloadingScene::listenToTextureCache() {
    // Taking the slot replaces the listener of any earlier screen, which from then on captures
    // nothing.
    if (listeningScreen == this) return;
    listeningScreen = this;
    TextureCache::getInstance().setLoadListener(
        [this](engine::Texture2D* texture, const std::string&) { captured_.capture(currentFile_, texture); });
}

void PreloadingScene::stopListening() {
    // A screen that has lost the slot must not remove its successor's listener.
    if (listeningScreen != this) return;
    listeningScreen = nullptr;
    TextureCache::getInstance().setLoadListener(nullptr);
}

void PreloadingScene::loadNext() {
    // Images and atlases finish in a callback that calls loadNext() again, so they leave the loop.
    // Only frame files settled on the spot go round it, which saves a nested call for each.
    while (true) {
        if (std::optional<std::string> image = queue_.takeNextImage()) {
            loadImage(*image);
            return;
        }
        std::optional<std::string> frameFile = queue_.takeNextFrameFile();
        if (!frameFile) break;
        if (!loadFrameFile(*frameFile)) return;
    }
    finish();
}

void PreloadingScene::loadImage(const std::string& path) {
    currentFile_ = path;
    TextureCache& cache = TextureCache::getInstance();
    // This format is a setting of the shared cache, so it is chosen anew before each image.
    cache.setDefaultAlphaPixelFormat(Resources::Formats::getFormatForImage(path, PixelFormat::RGBA8888));
    std::weak_ptr<bool> alive = alive_;
    cache.addImageAsync(path, [this, alive, path](engine::Texture2D* texture) {
        // Checked before any member is touched. The lambda holds a weak pointer because a shared
        // one would keep the flag alive and expired() would never be true.
        if (alive.expired()) return;
        fileDone(path, texture != nullptr);
        loadNext();
    });
}

bool PreloadingScene::loadFrameFile(const std::string& path) {
    // The image loaded before may have left another format in the cache.
    TextureCache::getInstance().setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    currentFile_ = path;
    if (getFileExtension(path) == "plist") {
        fileDone(path, engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path));
        return true;
    }
    std::weak_ptr<bool> alive = alive_;
    engine::Atlas* atlas = engine::Atlas::createAsync(path, [this, alive, path](engine::Atlas*) {
        if (alive.expired()) return;
        fileDone(path, true);
        loadNext();
    });
    // A returned atlas means that the callback will carry on. Null is taken as a failure and
    // counted here, so that the loop can go on.
    if (atlas) return false;
    fileDone(path, false);
    return true;
}

void PreloadingScene::fileDone(const std::string& path, bool loaded) {
    if (!loaded) ENGINE_LOG_ERROR("Loading screen: could not load %s; going on without it", path.c_str());
    // Failures count too, otherwise the bar would stop short of 100.
    ++done_;
    showProgress();
    if (fileListener_) fileListener_(path, loaded);
}

void PreloadingScene::showProgress() {
    if (!progressBar_) return;
    // One of four files gives 25 percent. An empty queue shows a full bar instead of dividing by
    // zero.
    const float fraction = total_ > 0 ? float(done_) / float(total_) : 1.0f;
    progressBar_->setPercentage(fraction * 100);
}

void PreloadingScene::finish() {
    engine::RefPtr<PreloadingScene> keepAlive(this);  // the callback may replace our scene
    loading_ = false;
    finished_ = true;
    currentFile_.clear();
    TextureCache& cache = TextureCache::getInstance();
    // Puts back the format that single images may have changed, for whoever uses the cache next.
    cache.setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    ENGINE_LOG("Loading screen done: %d files, %zu textures captured\n%s", done_, captured_.size(),
               cache.getCachedTextureInfo().c_str());
    // Before the callback: the next screen may start a loading screen of its own.
    stopListening();
    if (!WW_CHECK(callback_, "the loading screen finished without a callback")) return;
    // Moved out so that it runs once and its captures are released on return. Being declared after
    // keepAlive, it is destroyed first, so a reference it holds to this screen is not the last
    // one.
    Callback callback = std::move(callback_);
    callback();
}

// Call this after queueing the files and before loading starts: only an atlas already in the queue
// is taken out, and clearing ready_ cannot hold back a run that has begun.
void PreloadingScene::setLoadingCharacter(const std::string& skeletonName) {
    characterName_ = skeletonName;
    // Resolved the same way as in add(), so that the path matches the queued one.
    const std::string atlasPath = PreloadQueue::resolve("SpineImages/" + skeletonName + ".atlas");
    queue_.removeFrameFile(atlasPath);
    ready_ = false;
    currentFile_ = atlasPath;
    // The character's atlas loads ahead of the queue, so listening has to begin here for its
    // textures to be captured.
    listenToTextureCache();
    std::weak_ptr<bool> alive = alive_;
    engine::Atlas* atlas =
        engine::Atlas::createAsync(atlasPath, [this, alive, skeletonName](engine::Atlas* ready) {
            if (alive.expired()) return;
            characterAtlasReady(skeletonName, ready);
        });
    // Without an atlas the result is passed on directly; otherwise ready_ would stay false and
    // loading would not start.
    if (!atlas) characterAtlasReady(skeletonName, nullptr);
}

void PreloadingScene::characterAtlasReady(const std::string& skeletonName, engine::Atlas* atlas) {
    // Each step yields null when the one before it failed, so all failures end in the same log
    // line.
    engine::SkeletonData* data =
        atlas ? engine::SkeletonData::create("SpineData/" + skeletonName + ".json", atlas, CHARACTER_SCALE)
              : nullptr;
    engine::SkeletonAnimation* character = data ? engine::SkeletonAnimation::create(data) : nullptr;
    if (character) {
        addCharacter(character);
    } else {
        ENGINE_LOG_ERROR("Loading screen: no loading character %s", skeletonName.c_str());
    }
    // Set with or without a character: a missing one must not block the loading.
    ready_ = true;
    startIfPossible();
}

void PreloadingScene::addCharacter(engine::Node* node) {
    auto* character = static_cast<engine::SkeletonAnimation*>(node);
    character->setAnimation(0, CHARACTER_ANIMATION, true);
    const std::vector<std::string> skins = character->getSkinNames();
    // With several skins a random one other than "default" is drawn, by drawing again when
    // "default" comes up. A single skin is left alone.
    if (skins.size() > 1) {
        std::string skin;
        do {
            skin = skins[static_cast<std::size_t>(ww::rand(static_cast<int>(skins.size())))];
        } while (skin == "default");
        character->setSkin(skin);
    }
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    character->setPosition({0.5f * screen.width, 0.4f * screen.height});
    // Brings the bones to the new pose and position before the bounding box is measured below.
    character->updateWorldTransform();
    addChild(character);
    character->setOpacity(0);
    character->runAction(engine::FadeTo::create(CHARACTER_FADE_SECONDS, 255));
    const float height = character->getBoundingBox().size.height;
    const float maxHeight = CHARACTER_MAX_HEIGHT * screen.height;
    // Shrinks but never enlarges. On a screen 1000 high the limit is 550, so a character 1100 high
    // has its scale halved.
    if (height > maxHeight) character->setScale(character->getScale() * maxHeight / height);
    character_ = character;
}

}  // namespace ww
