#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CapturedTextures.h"
#include "app/PreloadQueue.h"
#include "screens/Dialog.h"

namespace engine {
class Atlas;
class Label;
class ProgressTimer;
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine

namespace ww {

// The loading screen: loads the queued images and frame files one at a time, showing progress,
// and runs its callback when everything is loaded. Every texture the cache creates meanwhile is
// kept (one reference each) under the file that was loading, for the screen that follows.
//
// Loading starts once the screen has entered (or, with start-when-appeared, once its appear
// animation ended) and any loading character is ready. A file that fails to load counts as done
// (with a log line), so loading always finishes.
//
// Every form is a Dialog: the dialog form is shown with show() over the current screen and starts
// in appearAnimationCompleted(); the launch and battle forms are wrapped in scenes. No form lets
// Back or a touch end it, since the launch or battle would then stop on an empty screen.
class PreloadingScene : public Dialog {
public:
    using Callback = std::function<void()>;
    // Told after each queued file, in loading order (loaded is false for a file that failed).
    using FileListener = std::function<void(const std::string& fullPath, bool loaded)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "PreloadingScene";
    static constexpr const char* LAUNCH_LAYOUT = "LaunchPreloadingScene";
    static constexpr const char* BATTLE_LAYOUT = "PreloadingScene";
    static constexpr const char* DIALOG_LAYOUT = "PreloadingDialog";
    static constexpr const char* PHONE_SUFFIX = "Phone";
    // Wider than this (width / height) is a phone.
    static constexpr float PHONE_ASPECT_RATIO = 1.55f;
    static constexpr const char* PROGRESS_MEMBER = "ProgressLinear";
    static constexpr const char* BACKGROUND_MEMBER = "Background";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* TITLE_TEXT_KEY = "Loading";

    static constexpr float CHARACTER_SCALE = 0.35f;
    static constexpr float CHARACTER_FADE_SECONDS = 0.38f;
    static constexpr float CHARACTER_MAX_HEIGHT = 0.55f;  // of the screen height
    static constexpr const char* CHARACTER_ANIMATION = "Move";

    // A screen without a layout: a bare progress bar (tests, and content that lacks the layout).
    static PreloadingScene* create();
    // The launch or battle loading screen from its layout; null when the layout cannot be read.
    static PreloadingScene* createFromLayout(bool launch);
    // The loading dialog laid over the current screen; it starts when its appear animation ends.
    static PreloadingScene* createAsDialog();
    // The layout name for a window of the given aspect ratio (width / height).
    static std::string getLayoutName(bool launch, float aspectRatio);

    PreloadingScene();
    ~PreloadingScene() override;
    bool init() override;

    void preloadResource(const std::string& path);
    void preloadResources(const std::vector<std::string>& paths);
    void preloadFilesFromFolder(const std::string& folder, const std::string& extension = {});
    void setLoadingCharacter(const std::string& skeletonName);
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setStartWhenAppeared(bool startWhenAppeared) { startWhenAppeared_ = startWhenAppeared; }
    void setFileListener(FileListener listener) { fileListener_ = std::move(listener); }
    // The dialog form starts here (an appear that cannot run completes at once).
    void appearAnimationCompleted() override;
    void onAppearAnimationFinished() { appearAnimationCompleted(); }
    // A new scene with this screen as its only child.
    engine::Scene* wrapToScene();

    void setProgressBar(engine::ProgressTimer* progressBar);
    void setBackground(engine::Sprite* background);
    void setTitle(engine::Label* title);

    const PreloadQueue& getQueue() const { return queue_; }
    CapturedTextures& getCapturedTextures() { return captured_; }
    int getTotal() const { return total_; }
    int getDone() const { return done_; }
    bool isLoading() const { return loading_; }
    bool isFinished() const { return finished_; }
    bool isReady() const { return ready_; }
    const std::string& getCurrentFile() const { return currentFile_; }
    engine::Node* getLoadingCharacter() const { return character_; }
    // The skeleton asked for as the loading character (its atlas leaves the queue).
    const std::string& getLoadingCharacterName() const { return characterName_; }
    engine::ProgressTimer* getProgressBar() const { return progressBar_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    static PreloadingScene* readLayout(const std::string& layoutName);
    void startIfPossible();
    void listenToTextureCache();
    void stopListening();
    void loadNext();
    void loadImage(const std::string& path);
    // True when the next file follows at once; false when it follows from a callback.
    bool loadFrameFile(const std::string& path);
    void fileDone(const std::string& path, bool loaded);
    void finish();
    void showProgress();
    void characterAtlasReady(const std::string& skeletonName, engine::Atlas* atlas);
    void addCharacter(engine::Node* character);

    PreloadQueue queue_;
    CapturedTextures captured_;
    std::string currentFile_;
    int total_ = 0;
    int done_ = 0;
    engine::ProgressTimer* progressBar_ = nullptr;  // a child of the layout
    engine::Node* character_ = nullptr;
    std::string characterName_;
    Callback callback_;
    FileListener fileListener_;
    bool startWhenAppeared_ = false;
    bool entered_ = false;
    bool ready_ = true;
    bool loading_ = false;
    bool finished_ = false;
    // Completion callbacks of loads still in flight check it: the screen may be gone by then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ww
