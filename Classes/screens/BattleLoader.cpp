#include "screens/BattleLoader.h"

#include "app/PreloadingScene.h"
#include "app/Random.h"
#include "app/Resources.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "entity/Prefab.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/StartQuestStep.h"

namespace ww {

BattleLoader* BattleLoader::create(Level* level, const std::string& hero, InventoryItem* potion) {
    auto* loader = new BattleLoader();
    if (!loader->init(level, hero, potion)) {
        delete loader;
        return nullptr;
    }
    loader->autorelease();
    return loader;
}

bool BattleLoader::init(Level* level, const std::string& hero, InventoryItem* potion) {
    if (!WW_CHECK(level, "a battle road without a level")) return false;
    level_ = level;
    hero_ = hero.empty() ? Profile::DEFAULT_HERO : hero;
    potion_ = potion;
    questStep_ = &StartQuestStep::showStartQuestThen;
    return true;
}

void BattleLoader::queue(const std::string& path) {
    queued_.push_back(path);
    loading_->preloadResource(path);
}

PreloadingScene* BattleLoader::getLoadingScreen() {
    if (loading_) return loading_.get();
    // What the loading screen draws (its character, the character's skin) is for the eye only:
    // the battle goes on from the generator as it was here, so a seeded battle is the same
    // whichever monster the loading showed.
    randomState_ = getRandomState();
    PreloadingScene* screen = PreloadingScene::createFromLayout(false);
    // Without its layout the battle still loads, behind a bare progress bar.
    loading_ = screen ? screen : PreloadingScene::create();
    queueEnemies();
    // Drawn only when there is a choice: a level of one monster kind leaves the battle's random
    // sequence as it was.
    if (candidates_.size() == 1) character_ = candidates_.front();
    if (candidates_.size() > 1)
        character_ = candidates_[static_cast<std::size_t>(ww::rand(static_cast<int>(candidates_.size())))];
    if (!character_.empty()) loading_->setLoadingCharacter(character_);
    for (const char* file : COMMON_FILES) queue(file);
    // Monsters bleed and critical hits flash: the battle's own sheets come along.
    for (const char* sheet : GameScene::BATTLE_SHEETS) queue(sheet);
    for (const std::string& file : Resources::getBattleFieldResources(level_->getBattleFieldName()))
        queue(file);
    return loading_.get();
}

void BattleLoader::queueEnemies() {
    for (const std::string& path : level_->getLevelEnemiesTypes()) {
        engine::RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile(path);
        if (!WW_CHECK(prefab && !prefab->getComponentsInfo().empty(),
                      "enemy prefab %s does not build; skipped", path.c_str()))
            continue;
        const engine::VariantMap& components = prefab->getComponentsInfo();
        if (auto renderer = components.find(RENDERER_COMPONENT);
            renderer != components.end() && renderer->second.isMap()) {
            const engine::VariantMap& info = renderer->second.asValueMap();
            auto type = info.find("Type");
            auto skeleton = info.find("Path");
            if (type != info.end() && type->second.isString() && type->second.asString() == SKELETON_TYPE &&
                skeleton != info.end() && skeleton->second.isString()) {
                queue(SPINE_IMAGES_FOLDER + skeleton->second.asString() + ATLAS_EXTENSION);
                candidates_.push_back(skeleton->second.asString());
            }
        }
        if (auto info = components.find(INFO_COMPONENT); info != components.end() && info->second.isMap()) {
            const engine::VariantMap& infoMap = info->second.asValueMap();
            if (auto resources = infoMap.find(RESOURCES_KEY);
                resources != infoMap.end() && resources->second.isList())
                for (const engine::Variant& file : resources->second.asValueList())
                    if (file.isString()) queue(file.asString());
        }
    }
}

bool BattleLoader::start() {
    if (state_ != State::Idle) return false;
    state_ = State::Loading;
    PreloadingScene* screen = getLoadingScreen();
    retain();  // released when the battle exists or the road gives up
    // The screen runs its callback while alive and holds this road only through it.
    screen->setCallback([this] { loadingDone(); });
    engine::Director::getInstance().pushScene(screen->wrapToScene());
    return true;
}

void BattleLoader::loadingDone() {
    setRandomState(randomState_);
    textures_ = loading_->getCapturedTextures().takeAll();
    loading_ = nullptr;
    // The step may replace the loading screen; the road keeps what the battle needs.
    engine::RefPtr<BattleLoader> self(this);
    questStep_(level_.get(), [self] { self->startBattle(); });
}

void BattleLoader::startBattle() {
    if (state_ != State::Loading) return;  // continued twice
    state_ = State::Done;
    GameScene* battle = GameScene::create(level_.get());
    if (!WW_CHECK(battle, "the battle of level %s cannot be built", level_->getName().c_str())) {
        giveUp();
        return;
    }
    battle->setHero(hero_);
    battle->setPotion(potion_.get());
    battle->setCapturedTextures(std::move(textures_));
    textures_.clear();
    if (battleCreated_) battleCreated_(battle);
    engine::Director::getInstance().replaceScene(battle->wrapToScene());
    if (potion_) Profile::getInstance()->getInventory()->removeItem(potion_.get());
    release();
}

void BattleLoader::giveUp() {
    textures_.clear();
    // Back to the screen where Play was pressed; the potion was never taken.
    engine::Director::getInstance().popScene();
    release();
}

}  // namespace ww
