/*
 * Reacts to the map-opened event by deciding whether an intro is due and, if so, building and
 * showing its screen. The event handler only unpacks the chapter number; the decision, the reading
 * of the intro file and the record in the profile's user settings all happen in showIntroIfNeeded,
 * which can also be called directly.
 */
#include "app/ChapterIntroListener.h"

#include "app/GameEvents.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "base/Variant.h"
#include "platform/FileUtils.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/IntroScene.h"

namespace ww {

ChapterIntroListener* ChapterIntroListener::create() {
    return engine::makeAutoreleased<ChapterIntroListener>();
}

std::vector<std::string> ChapterIntroListener::getEventNames() {
    return {GameEvents::ON_OPEN_MAP.name()};
}

void ChapterIntroListener::handleEvent(const std::string&, void* payload) {
    // The sender must pass a pointer to an engine::Variant with the chapter number, since the cast
    // itself checks nothing.
    const auto* chapter = static_cast<const engine::Variant*>(payload);
    if (!WW_CHECK(chapter, "\"%s\" without its chapter", GameEvents::ON_OPEN_MAP.name())) return;
    showIntroIfNeeded(chapter->asInt());
}

bool ChapterIntroListener::showIntroIfNeeded(int chapter) {
    if (chapter != CHAPTER_WITH_INTRO) return false;
    Profile* profile = Profile::getInstance();
    const std::string key = getShownKey(chapter);
    // The default of false makes a chapter without a stored setting count as not shown.
    if (profile->getUserSetting(key, engine::Variant(false)).asBool()) return false;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!WW_CHECK(files.isFileExist(INTRO_FILE), "no intro file \"%s\"", INTRO_FILE)) return false;
    const engine::VariantMap intro = files.getValueMapFromFile(INTRO_FILE);
    const auto messages = intro.find(MESSAGES_KEY);
    const auto sceneFile = intro.find(SCENE_FILE_KEY);
    // Each iterator is compared with end() before it is dereferenced, so the order of these
    // conditions matters.
    if (!WW_CHECK(messages != intro.end() && messages->second.isList() && sceneFile != intro.end() &&
                      sceneFile->second.isString(),
                  "\"%s\" needs \"%s\" (a list) and \"%s\"", INTRO_FILE, MESSAGES_KEY, SCENE_FILE_KEY))
        return false;
    IntroScene* screen = IntroScene::createFromLayout(sceneFile->second.asString());
    if (!screen) return false;
    std::vector<std::string> keys;
    for (const engine::Variant& message : messages->second.asValueList()) keys.push_back(message.asString());
    screen->setMessages(std::move(keys));
    engine::Director::getInstance().pushScene(NodeExtension::wrapInScene(screen), FADE_SECONDS);
    // Stored last, because each return above must leave the intro unmarked.
    profile->setUserSetting(key, engine::Variant(true));
    return true;
}

}  // namespace ww
