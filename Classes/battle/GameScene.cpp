/*
 * Runs one battle from its layout to the result screen. create reads the scene from the layout,
 * which hands over its nodes through onAssignLayoutMember, and then sets the level; the first
 * onEnter calls start, which builds wall, hero, controls and wave driver in a fixed order.
 * Monsters enter through the addEnemyToScene overloads. victory and defeat share ended_, so one
 * battle ends once, and the buttons of the result screen lead on to a replay or out of the battle.
 * activeControl_ is set while a battle can be played, and many methods test it for that reason.
 */
#include "battle/GameScene.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "actions/Actions.h"
#include "app/AudioHandler.h"
#include "app/Collections.h"
#include "app/EventDispatcherHelper.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/Random.h"
#include "app/SchedulerHelper.h"
#include "app/TagManager.h"
#include "app/TweenDisplayNode.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "battle/HeroStatusBar.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "battle/LevelMode.h"
#include "battle/SimpleStatusBar.h"
#include "battle/SpawnItemInfo.h"
#include "battle/SpeedButton.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "bridges/AnalyticsService.h"
#include "bridges/RatingPrompt.h"
#include "combat/ActiveUnitControl.h"
#include "combat/AuraProjectile.h"
#include "combat/CastingComponent.h"
#include "combat/DamageType.h"
#include "combat/EffectsComponent.h"
#include "combat/Projectile.h"
#include "combat/SpellButton.h"
#include "combat/SpellButtonLoader.h"
#include "combat/WeaponComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "entity/ScreenTrackerComponent.h"
#include "entity/TagComponent.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutReader.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "progression/EnergyHandler.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "progression/StaticEffectsManager.h"
#include "scene/Director.h"
#include "screens/GameOverScene.h"
#include "screens/PrepareDialog.h"
#include "screens/QuestSteps.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/TargetNode.h"
#include "units/TeamComponent.h"
#include "units/UnitController.h"
#include "units/UnitSpawnerComponent.h"

namespace ww {

namespace {

constexpr const char* LEAVE_KEY = "LeaveBattle";

// Battle reports to the analytics service: one category, an action per moment of the battle.
constexpr const char* ANALYTICS_CATEGORY = "game";

void report(const char* action, const std::string& label, long value = 0) {
    AnalyticsService::getInstance().sendEvent(ANALYTICS_CATEGORY, action, label, value);
}

// Gives null for a null node and also when the component under that name is of another type, so
// callers test the result before using it.
HealthComponent* healthOf(engine::Node* node) {
    return node ? dynamic_cast<HealthComponent*>(node->getComponent(HealthComponent::COMPONENT_NAME))
                : nullptr;
}

// The old tag component goes first, so tagging a node again replaces its tag instead of giving it
// a second one.
void addTag(engine::Node* node, const char* tag) {
    if (!node) return;
    node->removeComponent(TagComponent::COMPONENT_NAME);
    node->addComponent(TagComponent::create(tag));
}

// Clears the texture cache's load listener however the hero building ends.
class TextureListenerScope {
public:
    // The listener works on the caller's own vector, not on a copy, so the vector must outlive
    // this object. Each entry is a counted reference that keeps its texture alive.
    explicit TextureListenerScope(std::vector<engine::RefPtr<engine::Texture2D>>& textures) {
        engine::TextureCache::getInstance().setLoadListener(
            [&textures](engine::Texture2D* texture, const std::string&) { textures.emplace_back(texture); });
    }
    // Leaves no listener at all rather than the one set before, so two of these must not be
    // nested: the end of the inner one would silence the outer.
    ~TextureListenerScope() { engine::TextureCache::getInstance().setLoadListener(nullptr); }
    // A copy would clear the listener in its own destructor while the original was still
    // collecting, so copying is ruled out.
    TextureListenerScope(const TextureListenerScope&) = delete;
    TextureListenerScope& operator=(const TextureListenerScope&) = delete;
};

}  // namespace

// --- Creation -------------------------------------------------------------------------------

GameScene* GameScene::create(Level* level) {
    if (!WW_CHECK(level, "a battle needs a level")) return nullptr;
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    // The classes are registered before the layout is read, since the reader can only build nodes
    // for class names the library already knows.
    library.registerClass(LAYOUT_CLASS_NAME,
                          [] { return static_cast<engine::Node*>(engine::makeAutoreleased<GameScene>()); });
    library.registerClass<HeroStatusBar>(HeroStatusBar::LAYOUT_CLASS_NAME);
    library.registerClass<SpeedButton>(SpeedButton::LAYOUT_CLASS_NAME);
    SpellButtonLoader::registerIn(library);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<TweenDisplayNode>(TweenDisplayNode::LAYOUT_CLASS_NAME);
    for (const char* sheet : BATTLE_SHEETS)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    engine::LayoutReader reader;
    auto* scene = dynamic_cast<GameScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(scene, "\"%s\" gives no battle scene", LAYOUT)) return nullptr;
    // Later code such as addPlayer and restart uses objectsNode_ without testing it, so a scene
    // lacking it is refused here. The pause, speed and spell buttons may be missing; their users
    // cope with that.
    if (!WW_CHECK(scene->objectsNode_ && scene->gameContentNode_ && scene->statusBar_ && scene->timer_,
                  "the battle scene needs \"objectsNode\", \"GameContentNode\", \"StatusBar\" and \"Timer\""))
        return nullptr;
    addTag(scene->objectsNode_, OBJECTS_NODE_TAG);
    scene->setLevel(level);
    // setLevel does not pass on the result of setBattleField, so a field that failed to load shows
    // only as an empty battleField_.
    if (!scene->battleField_) return nullptr;
    // Arms onEnter to call start. The battle is therefore built when the scene is first shown, not
    // here, which leaves the caller time to set the hero, the potion and the captured textures.
    scene->firstEntry_ = true;
    return scene;
}

engine::Scene* GameScene::createScene(Level* level) {
    GameScene* scene = create(level);
    return scene ? scene->wrapToScene() : nullptr;
}

engine::Scene* GameScene::wrapToScene() {
    return NodeExtension::wrapInScene(this);
}

// start reads the seed without using it up, so restarts and later battles get the same line order
// until clearLineOrderSeed is called. Without a seed the clock gives one.
void GameScene::setLineOrderSeed(long seed) {
    s_hasLineOrderSeed = true;
    s_lineOrderSeed = seed;
}

void GameScene::clearLineOrderSeed() {
    s_hasLineOrderSeed = false;
}

void GameScene::setDevKeysEnabled(bool enabled) {
    s_devKeys = enabled;
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // The wave driver, the hero's components and the player's control were all handed this scene,
    // so each is told to let go before the scene is gone.
    if (levelManager_) levelManager_->detachFromScene();
    if (statistics_) statistics_->stopTracking();  // someone may still hold it; the battle is over
    stopHearingHero();
    if (activeControl_) activeControl_->stop();
    ComponentsLoader::getInstance().clearCache();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // This ends the cache's hold on the textures. The references in the two containers last until
    // the members are destroyed, after this body has run.
    for (auto& [path, texture] : capturedTextures_) textures.removeTexture(texture.get());
    for (auto& texture : heroTextures_) textures.removeTexture(texture.get());
}

bool GameScene::init() {
    addComponent(ScreenTrackerComponent::create(SCREEN_NAME));
    PhysicsSystem::getInstance().setPtmRatio(PTM_RATIO);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event& event) {
        // Back is taken on release and stopped here, so no listener further down the line acts on
        // the same press. Other keys count only while the developer keys are on.
        if (key == engine::KeyCode::BACK) {
            event.stopPropagation();
            onBackPressed();
        } else if (s_devKeys) {
            onDevKey(static_cast<int>(key));
        }
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Returns true for every name this scene knows, even if the node proves to be of the wrong type,
// and false for a name it does not handle. A status bar or timer of the wrong type stays null, and
// create then refuses the scene.
bool GameScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == "objectsNode") {
        objectsNode_ = node;
    } else if (name == "GameContentNode") {
        gameContentNode_ = node;
    } else if (name == "StatusBar") {
        statusBar_ = dynamic_cast<HeroStatusBar*>(node);
        WW_CHECK(statusBar_, "the battle's \"StatusBar\" is no hero status bar");
    } else if (name == "Timer") {
        timer_ = dynamic_cast<TweenDisplayNode*>(node);
        WW_CHECK(timer_, "the battle's \"Timer\" is no tween display");
    } else if (name == "PauseButton") {
        pauseButton_ = node;
    } else if (name == SpellButton::LAYOUT_CLASS_NAME) {
        auto* button = dynamic_cast<SpellButton*>(node);
        if (!WW_CHECK(button, "a \"SpellButton\" of the battle that is no spell button")) return true;
        spellButtons_.push_back(button);
        // Keeps the buttons ordered from right to left, so fillSpellButtons gives the first spell
        // to the rightmost one. Buttons at x 300, 100 and 200 end up as 300, 200, 100; equal
        // positions keep their loading order. Sorting after each arrival means the order rests on
        // the positions held when the last button is assigned.
        std::stable_sort(spellButtons_.begin(), spellButtons_.end(), [](SpellButton* a, SpellButton* b) {
            return a->getPositionX() > b->getPositionX();
        });
    } else if (name == "SpeedButton") {
        speedButton_ = dynamic_cast<SpeedButton*>(node);
    } else {
        return false;
    }
    return true;
}

void GameScene::onLayoutNodeLoaded(engine::Node* node) {
    // The call may come for other nodes too. The buttons are wired only when the scene's own node
    // is reported, by which time its members must have been assigned.
    if (node != this) return;
    if (pauseButton_) {
        NodeExtension::setupButtonTouchHandlerWithCallback(pauseButton_, [this] {
            if (activeControl_) showPauseDialog();
        });
    }
    // The speed passed in is ignored on purpose: applySpeed asks the button itself and weighs it
    // against pause, end and leaving, so a press during a pause does not speed anything up.
    if (speedButton_) speedButton_->setSpeedListener([this](int) { applySpeed(); });
}

void GameScene::setLevel(Level* level) {
    level_ = level;
    // A null level leaves the present battlefield in place.
    if (level_) setBattleField(level_->getBattleFieldName());
}

bool GameScene::setBattleField(const std::string& name) {
    // The new field is loaded before the old one is removed, so a failed load returns false and
    // leaves the scene with the field it had.
    BattleField* field = BattleField::loadField(name);
    if (!field) return false;
    if (battleField_) battleField_->removeFromParent();
    battleField_ = field;
    field->setAnchorPoint({0, 0});
    field->setPosition({0, 0});
    if (gameContentNode_) gameContentNode_->addChild(field, BATTLE_FIELD_Z_ORDER);
    const float sceneWidth = getContentSize().width;
    const float width = field->getContentSize().width;
    // A field narrower than the scene is stretched sideways to fill it: 800 in a scene of 1000
    // gets a scale of 1.25. A wider one keeps its scale, the height is never touched, and the test
    // for a width above zero avoids a division by zero.
    if (width > 0 && width < sceneWidth) field->setScaleX(sceneWidth / width);
    return true;
}

void GameScene::setHero(const std::string& heroName) {
    // The same name returns early and keeps the loaded textures. Another name drops the former
    // hero's textures but does not touch a hero already on the field; the new name takes effect at
    // the next start.
    if (heroName == heroName_) return;
    heroName_ = heroName;
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (auto& texture : heroTextures_) textures.removeTexture(texture.get());
    heroTextures_.clear();
}

// These are held for the life of the scene and taken out of the texture cache by its destructor.
void GameScene::setCapturedTextures(std::map<std::string, engine::RefPtr<engine::Texture2D>> textures) {
    capturedTextures_ = std::move(textures);
}

void GameScene::setPotion(InventoryItem* potion) {
    potion_ = potion;
}

int GameScene::getLinesCount() const {
    return battleField_ ? battleField_->getLinesCount() : BattleField::LINES_COUNT;
}

// --- Entering and leaving -------------------------------------------------------------------

void GameScene::onEnter() {
    Node::onEnter();
    // A later entry, for instance after a scene laid over this one was popped, brings back the
    // music but must not build the battle again.
    if (firstEntry_) {
        firstEntry_ = false;
        start();
    }
    AudioHandler* audio = AudioHandler::getInstance();
    // The marker goes down before the track starts, so that popToMarker in onExit takes away just
    // what this scene added. Each entry sets one marker and each exit pops to it; the two must
    // stay paired.
    audio->addMarker();
    if (level_) audio->playTrack(level_->getMusicName());
}

void GameScene::onExit() {
    // The adder set in start captures this scene, so it is cleared before the scene can go away
    // and leave spawners calling into a dead object.
    UnitSpawnerComponent::setEnemyAdder(nullptr);
    AudioHandler::getInstance()->popToMarker();
    engine::Director& director = engine::Director::getInstance();
    // The director is shared by all scenes. Without this reset the next scene would run at the
    // battle's speed.
    director.setTimeScale(1);
    director.setTicksPerFrame(1);
    Node::onExit();
}

// --- The battle -----------------------------------------------------------------------------

std::vector<int> GameScene::makeLineOrder(int count, long seed) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) order.push_back(i);
    // Brings any seed into 1 .. LINE_ORDER_MODULUS - 1. The remainder of a negative seed is
    // negative in C++, so the modulus is added: -5 becomes modulus - 5. Zero becomes 1, because
    // multiplying would leave a state of 0 at 0 for good.
    long long state = seed % LINE_ORDER_MODULUS;
    if (state <= 0) state = state == 0 ? 1 : state + LINE_ORDER_MODULUS;
    for (int i = 1; i < count; ++i) {
        state = state * LINE_ORDER_MULTIPLIER % LINE_ORDER_MODULUS;
        // A Fisher-Yates shuffle that grows from the front: j lies in 0 .. i, so each entry may
        // also stay where it is. With three lines, j = 0 at i = 1 turns 0 1 2 into 1 0 2, and j =
        // 1 at i = 2 then gives 1 2 0. The same count and seed give the same order.
        const int j = static_cast<int>(state % (i + 1));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

// Called by the first onEnter and by restart, neither of which looks at the result. When it
// returns false there is no active control, so the pause dialog, spell buttons and developer keys
// do nothing.
bool GameScene::start() {
    // A restart after a pause must not leave anything held.
    setPausedLook(false);
    if (timer_) timer_->resume();  // the old wave driver paused it
    PhysicsSystem::getInstance().startSimulation();
    paused_ = false;
    ended_ = false;
    dropActiveControl();

    // 1. A fresh team registry, skeleton cache and status bar.
    TeamComponent::reset();
    ComponentsLoader::getInstance().clearCache();
    if (statusBar_) statusBar_->clearEffects();

    // 2. The line order.
    const long seed = s_hasLineOrderSeed ? s_lineOrderSeed : static_cast<long>(std::time(nullptr));
    // Drawn once per battle and kept, so that all entries naming the same line come down the same
    // one. The battlefield must be set by now, as it tells the number of lines.
    lineOrder_ = makeLineOrder(getLinesCount(), seed);

    // 3. Physics, and the profile hears that this battlefield was opened.
    PhysicsSystem::getInstance().startSimulation();
    if (!WW_CHECK(battleField_ && level_, "start: no battlefield or no level")) return false;
    Profile::getInstance()->openBattleField(level_->getBattleFieldName());

    // 4. Statistics of this battle only: the tracker of a battle restarted in place stops here.
    if (statistics_) statistics_->stopTracking();
    statistics_ = StatisticTracker::create();
    statistics_->startTracking();

    // 5. Tags.
    addTag(battleField_.get(), BattleField::BATTLE_FIELD_TAG);
    addTag(battleField_->getGround(), BattleField::GROUND_TAG);
    battleField_->setupTags();

    // 6. The wall.
    wall_ = Wall::createWallFromLayout();
    if (!WW_CHECK(wall_, "start: \"%s\" gives no wall", Wall::LAYOUT)) return false;
    wall_->setAnchorPoint({0.5f, 0});
    // With its anchor at the middle of its bottom edge, the wall stands with its foot on the lower
    // edge of the ground box.
    wall_->setPosition({WALL_X, battleField_->getGroundBox().getMinY()});
    addTag(wall_.get(), Wall::TAG);

    // 7. The hero.
    engine::RefPtr<Prefab> heroPrefab =
        Prefab::create(getPlayableHero(Profile::getInstance()->getHero(heroName_)));
    hero_ = heroPrefab ? addPlayer(heroPrefab.get(), HERO_POSITION) : nullptr;
    if (!WW_CHECK(hero_, "start: the hero \"%s\" cannot be built", heroName_.c_str())) {
        // The wall has not been added to the scene yet. Dropping it keeps wall_ from naming a wall
        // that stands nowhere.
        wall_ = nullptr;
        return false;
    }

    // 8. The spell buttons.
    fillSpellButtons();

    // 9. Portrait; the wall joins the hero.
    if (statusBar_) statusBar_->setPortret(heroName_);
    wall_->connectWithHero(hero_.get(), getPlayableHero(Profile::getInstance()->getWall(heroName_)));
    objectsNode_->addChild(wall_.get(), WALL_Z_ORDER);

    // 11. The player's control.
    activeControl_ = ActiveUnitControl::create();
    // From here on the battle counts as running: the pause dialog, the spell buttons, picking up
    // items, the developer keys and the faster speed all wait for activeControl_.
    activeControl_->start(this, hero_.get());

    // 12. The wave driver.
    levelManager_ = LevelManager::create(level_.get(), this);
    // Started after the line order, the wall and the hero are in place, since addEnemyToScene
    // reads the line order to choose a line and the wall to place units that start inside.
    if (levelManager_) levelManager_->start();

    // Units' spawners add their monsters through this scene.
    UnitSpawnerComponent::setEnemyAdder(
        [this](const std::string& prefabPath, const engine::Vec2& worldPoint) {
            // The spawner gives a whole prefab path and a world point, so the path is cut down to
            // a unit name and the point is converted. The result tells the spawner whether a unit
            // came of it.
            return addEnemyToScene(getUnitNameFromPath(prefabPath), worldPoint, true) != nullptr;
        });

    // 13. The potion taken along.
    drinkPotion();

    // 14. The battle has begun.
    postEvent(GameEvents::START_BATTLE, heroName_);
    report("start_level", level_->getName());
    report("play_hero", heroName_);
    // A pause or an ended battle has set the rate back to 1; with the flags cleared and the
    // control running, the button's speed applies again.
    applySpeed();
    return true;
}

void GameScene::restart() {
    // The wave driver goes first, so that no monster is sent into a field that is being cleared.
    stopLevelManager();
    dropActiveControl();
    if (pauseDialog_) {
        pauseDialog_->hide(false);
        pauseDialog_ = nullptr;
    }
    if (gameOverScreen_) {
        gameOverScreen_->removeFromParent();
        gameOverScreen_ = nullptr;
    }
    // The listeners come off while hero_ still holds the hero, and before addPlayer overwrites the
    // stored health and weapon.
    stopHearingHero();
    hero_ = nullptr;
    wall_ = nullptr;
    shownRewards_.clear();
    // Takes away the hero, the wall, monsters, projectiles, drops and their status bars in one go.
    // The physics bodies follow after the nodes that used them.
    objectsNode_->removeAllChildren();
    PhysicsSystem::getInstance().destroyBodies();
    if (level_) setBattleField(level_->getBattleFieldName());
    runAnimation(BATTLE_START_TIMELINE);
    start();
    // Counted before the report, so the number sent includes this restart.
    ++restartCount_;
    if (level_) report("restart", level_->getName(), restartCount_);
}

void GameScene::drinkPotion() {
    if (!potion_ || !hero_) return;
    // Moving the potion out empties potion_, so it works for one battle: after a restart in place
    // the test above finds nothing. Without a hero the potion is kept.
    engine::RefPtr<InventoryItem> potion = std::move(potion_);
    if (statusBar_) {
        engine::Sprite* icon = engine::Sprite::create();
        NodeExtension::spriteSetImage(icon, potion->getIcon());
        statusBar_->addDurationEffect(icon, -1);
    }
    report("use_potion", potion->getName());
    postEvent(GameEvents::USE_POTION, potion->getName());
    if (EffectsComponent* effects = findComponent<EffectsComponent>(hero_.get()))
        effects->addPermanentEffects(potion->getEffects());
}

engine::VariantMap GameScene::getPlayableHero(const engine::VariantMap& hero) {
    // The hero's equipment, skills and spells come with later parts of the game; until their
    // components exist the hero fights with the ones that do.
    engine::VariantMap playable;
    const ComponentsLoader& loader = ComponentsLoader::getInstance();
    // The renderer entry is let through by its name, whether or not a loader is registered under
    // it. Everything else without a loader is left out of the copy; the given map is not changed.
    for (const auto& [name, value] : hero)
        if (name == RENDERER_KEY || loader.hasComponentLoader(name)) playable[name] = value;
    return playable;
}

engine::Node* GameScene::addPlayer(Prefab* prefab, const engine::Vec2& point) {
    engine::Node* hero = nullptr;
    {
        // Every texture loaded while the hero is built is the hero's, freed with the scene.
        TextureListenerScope listening(heroTextures_);
        // Building happens inside the inner block so that listening stops at its closing brace.
        // Textures loaded later, for monsters say, are not recorded as the hero's.
        hero = prefab ? prefab->instantiate() : nullptr;
    }
    if (!hero) return nullptr;
    hero->setPosition(point);
    // Whatever team the prefab brings is replaced, so the hero is on the player's team regardless
    // of its data. The controller below is swapped in the same way.
    hero->removeComponent(TeamComponent::COMPONENT_NAME);
    hero->addComponent(TeamComponent::create(PLAYER_TEAM, true));
    addTag(hero, HERO_TAG);
    hero->removeComponent(UnitController::COMPONENT_NAME);
    hero->addComponent(UnitController::create());
    // The components are remembered so that stopHearingHero can sign off from the same ones.
    // Listening starts before the lasting effects are given, so a change of health they cause
    // already reaches the status bar.
    heroHealth_ = healthOf(hero);
    if (heroHealth_) heroHealth_->addListener(this);
    heroWeapon_ = findComponent<WeaponComponent>(hero);
    if (heroWeapon_) heroWeapon_->addListener(this);
    // The lasting effect packs kept between battles reach the hero before it enters the field.
    StaticEffectsManager* lasting = Profile::getInstance()->getStaticEffectsManager();
    EffectsComponent* effects = findComponent<EffectsComponent>(hero);
    if (lasting && effects) effects->addPermanentEffects(lasting->getEffects());
    objectsNode_->addChild(hero);
    return hero;
}

// Clearing both pointers makes a second call harmless, which matters because restart and the
// destructor both come through here.
void GameScene::stopHearingHero() {
    if (heroHealth_) heroHealth_->removeListener(this);
    if (heroWeapon_) heroWeapon_->removeListener(this);
    heroHealth_ = nullptr;
    heroWeapon_ = nullptr;
}

void GameScene::onChangedAmmoCount(int /*count*/, float fraction) {
    if (statusBar_) statusBar_->setAmmo(fraction);
}

// --- Spells ---------------------------------------------------------------------------------

void GameScene::fillSpellButtons() {
    CastingComponent* casting = findComponent<CastingComponent>(hero_.get());
    InfoComponent* info = findComponent<InfoComponent>(hero_.get());
    const engine::Variant& names = info ? info->getValue("FastAccess") : engine::Variant::Null;
    std::size_t next = 0;
    if (casting && names.isList()) {
        // Only a name the hero can cast takes up a button, so unknown ones leave no gap. With
        // names A, B, C, three buttons and no spell for B, A goes to the first button, C to the
        // second and the third is hidden. Names beyond the last button are ignored.
        for (const engine::Variant& name : names.asValueList()) {
            if (next >= spellButtons_.size()) break;
            Spell* spell = casting->getSpell(name.asString());
            if (!spell) continue;
            spellButtons_[next++]->setSpell(spell);
        }
    }
    for (std::size_t i = 0; i < spellButtons_.size(); ++i) {
        SpellButton* button = spellButtons_[i];
        // Clears a spell left from an earlier hero or battle. The delegate is set on the hidden
        // buttons as well.
        if (i >= next) button->setSpell(nullptr);
        button->setVisible(i < next);
        button->setDelegate(this);
    }
}

void GameScene::deselectSpellButtons() {
    for (SpellButton* button : spellButtons_) button->setSelected(false);
}

void GameScene::onButtonPressed(SpellButton* button) {
    if (!activeControl_ || !button) return;
    // Every press first gives up the cast being prepared. Pressing the selected button again
    // therefore just cancels; pressing another switches to its spell, with one button selected at
    // a time.
    activeControl_->abortCasting();
    if (button->isSelected()) {
        button->setSelected(false);
        return;
    }
    for (SpellButton* other : spellButtons_) other->setSelected(other == button);
    activeControl_->castSpell(button->getSpell());
}

void GameScene::didStartSpellCasting() {
    // A button stays selected from its press until the casting really starts, and then the
    // selection has done its work.
    deselectSpellButtons();
}

void GameScene::dropActiveControl() {
    deselectSpellButtons();
    // The buttons are deselected even without a control. Setting activeControl_ to null is what
    // tells the rest of the scene that the battle is no longer being played.
    if (!activeControl_) return;
    activeControl_->stop();
    activeControl_ = nullptr;
}

void GameScene::onHealthChanged(HealthComponent* health, float, float newHealth) {
    if (!statusBar_) return;
    const float maxHealth = health->getMaxHealth();
    // The bar takes a share, not points: 50 of 200 gives 0.25. A maximum of zero shows an empty
    // bar instead of dividing by it.
    statusBar_->setHealth(maxHealth > 0 ? newHealth / maxHealth : 0);
}

engine::Node* GameScene::addEnemyToScene(const engine::VariantMap& entry) {
    const std::string type = dictionaryGetString(entry, "Type");
    if (type.empty()) return nullptr;
    const std::string skin = dictionaryGetString(entry, "Skin", Level::DEFAULT_SKIN);
    int line = dictionaryGetInt(entry, "Line", 1);
    const int lines = static_cast<int>(lineOrder_.empty() ? getLinesCount() : lineOrder_.size());
    if (!WW_CHECK(line >= 0 && line < lines, "spawn of \"%s\": line %d outside 0 .. %d", type.c_str(), line,
                  lines - 1))
        line = std::clamp(line, 0, lines - 1);
    if (!dictionaryGetBool(entry, "KeepLine", false) && !lineOrder_.empty())
        line = lineOrder_[static_cast<std::size_t>(line)];
    engine::Node* unit =
        addEnemyToScene(getUnitName(type, skin), line, dictionaryGetBool(entry, "Inside", false));
    // The presence of the key is enough; its value is not read. The bar becomes a sibling of the
    // unit in objectsNode_, not its child.
    if (unit && entry.count("StatusBar")) {
        if (SimpleStatusBar* bar = SimpleStatusBar::createAndLinkWithTarget(unit))
            objectsNode_->addChild(bar);
    }
    return unit;
}

std::string GameScene::getUnitName(const std::string& type, const std::string& skin) {
    const std::string skinned = type + "/" + skin;
    // A unit with one look keeps it in "Units/<Type>.plist".
    if (skin == Level::DEFAULT_SKIN &&
        !engine::FileUtils::getInstance().isFileExist(UNITS_FOLDER + skinned + PREFAB_EXTENSION) &&
        engine::FileUtils::getInstance().isFileExist(UNITS_FOLDER + type + PREFAB_EXTENSION))
        return type;
    // Returned without checking that the file exists. If neither file is there, the failure shows
    // when the unit is built, and the message then names the skinned path.
    return skinned;
}

engine::Node* GameScene::addEnemyToScene(const std::string& unitName, int line, bool inside) {
    engine::RefPtr<Prefab> prefab =
        Prefab::createWithContentsOfFile(UNITS_FOLDER + unitName + PREFAB_EXTENSION);
    engine::Node* unit = prefab ? prefab->instantiate() : nullptr;
    if (!WW_CHECK(unit, "no unit \"%s%s.plist\"", UNITS_FOLDER, unitName.c_str())) return nullptr;
    unit->update(0);  // a first pose, so that the unit can be measured
    const float sceneWidth = getContentSize().width;
    // Just beyond the right edge by a share of the unit's own width, so that wide units start
    // further out. With a share of 0.5 a unit 80 wide would start 40 past the edge.
    float x = sceneWidth + SPAWN_OUTSIDE_SHARE * unit->getBoundingBox().size.width;
    if (inside) {
        const float wallRight = wall_ ? wall_->getBoundingBox().getMaxX() : WALL_X;
        // Picks a spot in the right half of the space between wall and scene edge: with the wall
        // ending at 200 in a scene 1000 wide, from 600 to 1000. Without a wall, WALL_X stands in
        // for its right side.
        x = frand((wallRight + sceneWidth) / 2, sceneWidth);
    }
    float y = 0;
    if (battleField_)
        y = battleField_->getLineYPosition(line) +
            frand(SPAWN_LINE_MARGIN, battleField_->getLineHeight() - SPAWN_LINE_MARGIN);
    unit->setPosition({x, y});
    // The prefab's own team is replaced before the unit joins the field, so it enters as an enemy.
    unit->removeComponent(TeamComponent::COMPONENT_NAME);
    unit->addComponent(TeamComponent::create(ENEMIES_TEAM, true));
    objectsNode_->addChild(unit);
    return unit;
}

engine::Vec2 GameScene::onGround(const engine::Vec2& point) const {
    // A unit born at a bone of its parent (a brood's spawn point high on its back) may start above
    // the top line or below the first: off every line no wall part stops it and no shot reaches it.
    if (!battleField_ || battleField_->getLinesCount() <= 0) return point;
    // The lines are measured in the battlefield's space, which may be stretched, so the point goes
    // there by way of world space and comes back the same way.
    const engine::Vec2 local = battleField_->convertToNodeSpace(objectsNode_->convertToWorldSpace(point));
    // The limits leave the same margin as the spawn on a line. Three lines from 0, each 100 high,
    // with a margin of 10 give 10 to 290: a point at 350 drops to 290, one at 150 is returned
    // unchanged.
    const float low = battleField_->getLineYPosition(0) + SPAWN_LINE_MARGIN;
    const float high = battleField_->getLineYPosition(battleField_->getLinesCount() - 1) +
                       battleField_->getLineHeight() - SPAWN_LINE_MARGIN;
    // If the margins are larger than the lines, low exceeds high; std::clamp is undefined for such
    // a range, so the point is left alone.
    if (high < low || (local.y >= low && local.y <= high)) return point;
    const engine::Vec2 clamped(local.x, std::clamp(local.y, low, high));
    return objectsNode_->convertToNodeSpace(battleField_->convertToWorldSpace(clamped));
}

std::string GameScene::getUnitNameFromPath(const std::string& prefabPath) {
    std::string name = prefabPath;
    // The folder and the extension are cut off because addEnemyToScene puts both back.
    // "Units/Ghoul/Elder.plist" gives "Ghoul/Elder"; a name with neither passes through unchanged.
    if (name.rfind(UNITS_FOLDER, 0) == 0) name = name.substr(std::string(UNITS_FOLDER).size());
    const std::string extension = PREFAB_EXTENSION;
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    return name;
}

engine::Node* GameScene::addEnemyToScene(const std::string& unitName, const engine::Vec2& point,
                                         bool convert) {
    engine::RefPtr<Prefab> prefab =
        Prefab::createWithContentsOfFile(UNITS_FOLDER + unitName + PREFAB_EXTENSION);
    engine::Node* unit = prefab ? prefab->instantiate() : nullptr;
    if (!WW_CHECK(unit, "no unit \"%s%s.plist\"", UNITS_FOLDER, unitName.c_str())) return nullptr;
    // With convert set the point is in world space; otherwise it must already be in the space of
    // objectsNode_. Either way onGround then keeps it on the lines.
    unit->setPosition(onGround(convert ? objectsNode_->convertToNodeSpace(point) : point));
    unit->removeComponent(TeamComponent::COMPONENT_NAME);
    unit->addComponent(TeamComponent::create(ENEMIES_TEAM, true));
    objectsNode_->addChild(unit);
    return unit;
}

// --- Pause and speed ------------------------------------------------------------------------

void GameScene::setPausedLook(bool paused) {
    // resumeGame undoes a pause through here and covers the battlefield too, even where pauseGame
    // was told to leave it running. Nodes not there yet are skipped, so start can call this at any
    // stage.
    for (engine::Node* node : {objectsNode_, static_cast<engine::Node*>(statusBar_),
                               static_cast<engine::Node*>(battleField_.get())}) {
        if (!node) continue;
        if (paused)
            NodeExtension::pauseNodeRecursively(node);
        else
            NodeExtension::resumeNodeRecursively(node);
    }
}

void GameScene::pauseGame(bool includeBattleField) {
    // Set before applySpeed at the end reads it. The wave driver and the physics are not reached
    // by pausing nodes, so each is stopped by itself.
    paused_ = true;
    if (levelManager_) levelManager_->pause();
    PhysicsSystem::getInstance().stopSimulation();
    if (objectsNode_) NodeExtension::pauseNodeRecursively(objectsNode_);
    if (statusBar_) NodeExtension::pauseNodeRecursively(statusBar_);
    if (includeBattleField && battleField_) NodeExtension::pauseNodeRecursively(battleField_.get());
    applySpeed();
}

void GameScene::resumeGame() {
    paused_ = false;
    if (levelManager_) levelManager_->resume();
    PhysicsSystem::getInstance().startSimulation();
    setPausedLook(false);
    applySpeed();
}

void GameScene::applySpeed() {
    // The faster rate needs all of these at once; anything else gives one tick per frame. Nothing
    // watches the flags, so code that changes paused_ or leaving_ has to call this afterwards. The
    // end of a battle resets the rate in stopBattle.
    const bool fast = activeControl_ && !paused_ && !ended_ && !leaving_ && speedButton_;
    engine::Director::getInstance().setTicksPerFrame(fast ? speedButton_->getSpeed() : 1);
}

void GameScene::onBackPressed() {
    // Only a running battle pauses, and only with no dialog shown (a pause dialog still hiding
    // counts: it would resume the game under the new one).
    if (!activeControl_ || ended_ || Dialog::getVisibleDialogsCount() > 0) return;
    showPauseDialog();
}

void GameScene::showPauseDialog() {
    // A dialog that still has a parent is on show, so a second one is not opened. One without a
    // parent has been closed, and its reference may be replaced.
    if (!activeControl_ || ended_ || (pauseDialog_ && pauseDialog_->getParent())) return;
    pauseDialog_ = PauseDialog::createFromLayout();
    if (!pauseDialog_) return;
    pauseDialog_->setDelegate(this, this);
    pauseDialog_->show();
}

void GameScene::decreaseEnergy() {
    // A survival battle costs nothing; any other takes one energy from this hero when defeat calls
    // here.
    if (!level_ || level_->getLevelMode() == LevelMode::SURVIVAL) return;
    if (EnergyHandler* energy = Profile::getInstance()->getEnergyHandler())
        energy->decreaseEnergy(heroName_, 1);
}

void GameScene::replay() {
    if (leaving_) return;
    // The battle, with its field, stands still behind the dialog. If the dialog cannot be built
    // the battle restarts at once, so the player is not left in a frozen scene.
    pauseGame(true);
    // The dialog restarts this battle in place; its close leaves it (popped after the button's
    // callback has returned, since the scene owns the dialog).
    PrepareDialog* dialog = PrepareDialog::createFromLayout(level_.get());
    if (!dialog) {
        restart();
        return;
    }
    dialog->setCloseCallback([this](PrepareDialog* shown) {
        shown->hide(true);
        leaveBattle();
    });
    // The callback is stored in the dialog it names, so it holds a plain pointer; a counted one
    // would make the dialog keep itself alive.
    dialog->setOnEscapeAction([dialog] { dialog->toMap(); });
    dialog->show();
}

void GameScene::exitToMap() {
    leaveBattle();
}

void GameScene::leaveBattle() {
    // leaving_ lets the first request through and drops the rest. Without it a second press could
    // pop another scene below this one.
    if (leaving_) return;
    leaving_ = true;
    applySpeed();
    // Popped after the button's callback has returned: the scene goes with the pop.
    scheduleOnce([](float) { engine::Director::getInstance().popScene(); }, 0, LEAVE_KEY);
}

void GameScene::leaveBattleThenOfferRating() {
    if (leaving_) return;
    leaving_ = true;
    applySpeed();
    // Uses the shared scheduler, not the scene's own, because the rating prompt comes after the
    // scene has been popped. Neither callback captures the scene, so both may outlive it.
    SchedulerHelper::getInstance().schedule(
        [] {
            engine::Director::getInstance().popScene();
            SchedulerHelper::getInstance().schedule([] { RatingPrompt::getInstance().showRatingPrompt(); },
                                                    RATING_PROMPT_DELAY);
        },
        0);
}

void GameScene::showEndQuestThen(std::function<void()> next) {
    // The quest replaces this battle's scene: the battle is kept until `next` has run.
    engine::RefPtr<GameScene> keep(this);
    QuestSteps::showEndQuestThen(level_.get(), [keep, next = std::move(next)] {
        if (next) next();
    });
}

void GameScene::victoryPressed() {
    // The plain this is enough here, because showEndQuestThen holds a reference to the scene until
    // the callback has run.
    showEndQuestThen([this] { leaveBattleThenOfferRating(); });
}

void GameScene::defeatPressed() {
    // Survival has nothing to replay, so it goes straight back; any other battle offers the
    // prepare dialog again.
    if (level_ && level_->getLevelMode() == LevelMode::SURVIVAL)
        leaveBattle();
    else
        replay();
}

// --- The end --------------------------------------------------------------------------------

void GameScene::stopLevelManager() {
    if (!levelManager_) return;
    // The member is cleared before the driver is told to let go, so code called back meanwhile
    // sees no driver. The local reference keeps the driver alive until the call returns.
    engine::RefPtr<LevelManager> manager = levelManager_;
    levelManager_ = nullptr;
    manager->detachFromScene();
}

void GameScene::stopBattle() {
    if (statistics_) {
        // Tracking ends before GAME_OVER is posted and the units are stopped. The tracker itself
        // stays held, as the defeat screen of a survival battle shows it afterwards.
        statistics_->stopTracking();
        if (level_ && level_->getLevelMode() == LevelMode::SURVIVAL) statistics_->submit();
    }
    engine::Director::getInstance().setTimeScale(1);
    engine::Director::getInstance().setTicksPerFrame(1);
    // Posted after a victory as well as a defeat. A listener that cares about the difference has
    // to remember VICTORY, which victory posts first.
    postEvent(GameEvents::GAME_OVER);
    stopUnits();
    stopProjectiles();
    Profile::getInstance()->saveAchievements();
}

void GameScene::stopUnits() {
    // A copy of each team first: stopping a unit may change the registry.
    for (int team : {PLAYER_TEAM, ENEMIES_TEAM}) {
        std::vector<engine::RefPtr<engine::Node>> members;
        for (TeamComponent* member : TeamComponent::getMembersOfTeam(team))
            if (member && member->getOwner()) members.emplace_back(member->getOwner());
        for (const auto& member : members)
            if (UnitController* controller = findComponent<UnitController>(member.get()))
                controller->stopBattle();
    }
}

void GameScene::stopProjectiles() {
    if (!objectsNode_) return;
    // Over a copy: a projectile told its flight stopped may remove itself or release another.
    const std::vector<engine::RefPtr<engine::Node>> children(objectsNode_->getChildren().begin(),
                                                             objectsNode_->getChildren().end());
    for (const auto& child : children) {
        if (!findComponent<Projectile>(child.get())) continue;
        // Movement, physics, actions and updates are switched off one by one, so the projectile
        // can neither fly on nor hit anything. It stays in the scene where it stopped.
        if (auto* movement = findComponent<MovementComponent>(child.get())) movement->stopMovement(true);
        if (auto* physics = findComponent<PhysicsComponent>(child.get())) physics->setEnabled(false);
        child->stopAllActions();
        child->unscheduleUpdate();
    }
}

void GameScene::killEnemies(float animationScale) {
    // A copy of the registry, each unit once: deaths change the registry while we walk.
    std::vector<engine::RefPtr<engine::Node>> units;
    std::set<engine::Node*> seen;
    for (TeamComponent* member : TeamComponent::getMembersOfTeam(ENEMIES_TEAM)) {
        engine::Node* unit = member ? member->getOwner() : nullptr;
        if (unit && seen.insert(unit).second) units.emplace_back(unit);
    }
    for (const auto& unit : units) {
        // Zero leaves the animation speed as it is, which the developer key relies on; victory
        // passes its own scale to change the pace of the deaths.
        if (animationScale > 0)
            if (auto* animation =
                    dynamic_cast<AnimationComponent*>(unit->getComponent(AnimationComponent::COMPONENT_NAME)))
                animation->setTimeScale(animationScale, 0);
        if (HealthComponent* health = healthOf(unit.get())) health->setHealth(-1);
    }
}

void GameScene::showGameOverScreen(GameOverScene* screen) {
    // Any earlier screen goes first, so that there is one at a time. Without a new screen the
    // player would have no button to press, so the battle is left at once.
    if (gameOverScreen_) gameOverScreen_->removeFromParent();
    gameOverScreen_ = screen;
    if (!screen) {
        leaveBattle();
        return;
    }
    addChild(screen, GAME_OVER_Z_ORDER);
}

RewardList GameScene::adjustVictoryRewards(const RewardList& rewards, bool alreadyCompleted) {
    RewardList adjusted;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        Money* money = reward->getMoney();
        // Anything but money passes unchanged. On a first win, money is rebuilt from currency and
        // amount alone, without the original's chance. On a repeat, money with a chance above 99
        // is halved, 100 becoming 50, while less certain money keeps both amount and chance.
        if (reward->getKind() != Reward::MONEY || !money) {
            adjusted.push_back(reward);
        } else if (!alreadyCompleted) {
            adjusted.emplace_back(
                Reward::create(Money::create(money->getCurrencyName(), money->getAmount())));
        } else if (reward->getChance() > 99) {
            adjusted.emplace_back(
                Reward::create(Money::create(money->getCurrencyName(), money->getAmount() / 2)));
        } else {
            adjusted.push_back(reward);
        }
    }
    return adjusted;
}

RewardList GameScene::adjustDefeatRewards(const RewardList& rewards, float fraction) {
    RewardList adjusted;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        Money* money = reward->getMoney();
        // Money is scaled in its amount and everything else in its chance. At a fraction of 0.5,
        // 80 coins become 40 and a chance of 30 becomes 15. The others are cloned first, so the
        // level's own rewards keep their chance for the next attempt.
        if (reward->getKind() == Reward::MONEY && money) {
            Reward* scaled =
                Reward::create(Money::create(money->getCurrencyName(), money->getAmount() * fraction));
            scaled->setChance(Reward::DEFAULT_CHANCE);
            adjusted.emplace_back(scaled);
        } else {
            engine::RefPtr<Reward> copy(reward->clone());
            copy->setChance(reward->getChance() * fraction);
            adjusted.push_back(copy);
        }
    }
    return adjusted;
}

float GameScene::getDefeatFraction(int waveIndex, int wavesCount) {
    if (wavesCount <= 0) return 0;
    // Grows with the waves reached and is full from the middle of the level on: of 10 waves, index
    // 2 gives 0.4 and index 5 or more gives 1. A defeat in the first wave, or a level without
    // waves, gives 0.
    return std::min(1.0f, 2.0f * static_cast<float>(waveIndex) / static_cast<float>(wavesCount));
}

void GameScene::victory() {
    // The first of victory and defeat wins; a later call, from the wall falling during the final
    // deaths for example, does nothing.
    if (ended_ || !level_) return;
    // Events and callbacks run below, so the scene holds itself until this method has returned.
    engine::RefPtr<GameScene> keepAlive(this);
    ended_ = true;
    dropActiveControl();
    EventDispatcherHelper& events = EventDispatcherHelper::getInstance();
    postEvent(GameEvents::VICTORY, level_->getName());
    stopBattle();
    // Comes after stopBattle, when the statistics no longer track, so these deaths are not added
    // to the battle's numbers.
    killEnemies(VICTORY_ANIMATION_SCALE);

    Profile* profile = Profile::getInstance();
    // Worked out before the level is marked as completed below. The other way round, a first win
    // would be paid as a repeat.
    shownRewards_ =
        adjustVictoryRewards(level_->getVictoryRewards(), profile->isLevelCompleted(level_->getName()));
    profile->setLevelCompleted(level_->getName());
    if (level_->hasVictoryEvents())
        for (const auto& [name, value] : level_->getVictoryEvents()) events.dispatchEvent(name, value);

    if (wall_) {
        wall_->setRepairsEnabled(false);
        wall_->hideHealDialog();
    }
    runAnimation(BATTLE_END_TIMELINE);
    GameOverScene* screen = GameOverScene::createAsVictory();
    if (screen) {
        screen->setShowAdvertise(false);
        screen->setAnchorPoint({0, 0});
        screen->setPosition({0, 0});
        screen->setRewards(shownRewards_);
        screen->setPressCallback([this] { victoryPressed(); });
    }
    showGameOverScreen(screen);

    AudioHandler* audio = AudioHandler::getInstance();
    audio->dampMusicVolume(END_MUSIC_DAMP_SECONDS, END_MUSIC_DAMP);
    audio->playEffect(level_->getWinSoundName());
    stopLevelManager();
    report("victory", level_->getName());
    report("hero_victory", heroName_);
}

void GameScene::defeat() {
    if (ended_ || !level_) return;
    engine::RefPtr<GameScene> keepAlive(this);
    ended_ = true;
    dropActiveControl();
    // The monsters are halted here but not killed, unlike after a victory: they stay on the field
    // behind the screen.
    stopBattle();
    if (wall_) {
        wall_->setRepairsEnabled(false);
        wall_->hideHealDialog();
    }
    runAnimation(BATTLE_END_TIMELINE);

    // Has to be read before stopLevelManager further down clears the driver; after that the index
    // would be 0 and so would the reward.
    const int waveIndex = levelManager_ ? levelManager_->getCurrentWaveIndex() : 0;
    shownRewards_ = adjustDefeatRewards(level_->getDefeatRewards(),
                                        getDefeatFraction(waveIndex, level_->getWavesCount()));
    GameOverScene* screen = GameOverScene::createAsDefeat();
    if (screen) {
        screen->setShowAdvertise(true);
        screen->setAnchorPoint({0, 0});
        screen->setPosition({0, 0});
        screen->setPressCallback([this] { defeatPressed(); });
        screen->setRewards(shownRewards_);
        if (level_->getLevelMode() == LevelMode::SURVIVAL) screen->setStatistic(statistics_.get());
    }
    showGameOverScreen(screen);

    AudioHandler* audio = AudioHandler::getInstance();
    audio->dampMusicVolume(END_MUSIC_DAMP_SECONDS, END_MUSIC_DAMP);
    audio->playEffect(level_->getLoseSoundName());
    stopLevelManager();
    report("defeat", level_->getName());
    report("hero_defeat", heroName_);
    decreaseEnergy();
}

// --- Other services -------------------------------------------------------------------------

void GameScene::spawnItem(SpawnItemInfo* info) {
    if (!info || !objectsNode_) return;
    engine::LayoutReader reader;
    engine::Node* item = reader.read("SpawnItem");
    if (!item) return;
    item->setCascadeOpacityEnabled(true);
    engine::Node* holder = engine::Node::create();
    const engine::Size size = item->getContentSize();
    // The holder takes the touches and is 1.6 times the item's size, which makes a small drop
    // easier to hit. The offset of 0.3 widths is half of the extra: an item 100 wide and anchored
    // at its left edge lies at 30 to 130 of 160.
    holder->setContentSize({size.width * 1.6f, size.height * 1.6f});
    holder->setAnchorPoint({0.5f, 0});
    // The fade below runs on the holder, so its opacity has to be passed down to the item and from
    // there to the item's own children.
    holder->setCascadeOpacityEnabled(true);
    item->setPosition({size.width * 0.3f, 0});
    holder->addChild(item);
    holder->setPosition(info->getLocation());
    holder->setScale(0);
    holder->runAction(engine::EaseIn::create(engine::JumpBy::create(0.7f, {100, 0}, 30, 3), 0.5f));
    holder->runAction(engine::ScaleTo::create(0.25f, 0.75f));
    // An item nobody touches fades over its stay and then removes itself.
    holder->runAction(engine::Sequence::create(engine::FadeOut::create(info->getStayDuration()),
                                               engine::RemoveSelf::create()));
    // The handler may run long after this method has returned, so it holds its own reference to
    // the info.
    engine::RefPtr<SpawnItemInfo> kept(info);
    NodeExtension::setupSimpleTouchHandlerWithCallback(
        holder, [this, holder, kept](NodeExtension::TouchState, bool inside) {
            if (!inside || !activeControl_ || holder->getTag() == 100) return;
            holder->setTag(100);  // taken once
            // The icon in the status bar and the aura on the hero get the same duration, so what
            // is shown agrees with what works.
            const float duration = frand(5, 11);
            if (statusBar_) {
                engine::Node* icon =
                    engine::Sprite::createWithSpriteFrameName("LayoutImages/Game Scene/item_glow.png");
                if (icon) statusBar_->addDurationEffect(icon, duration);
            }
            const engine::Vec2 target =
                statusBar_ ? holder->getParent()->convertToNodeSpace(statusBar_->getNextEffectPosition())
                           : holder->getPosition();
            // Ends the fade together with the removal that follows it; otherwise the item could
            // vanish on its way to the status bar.
            holder->stopAllActions();
            holder->runAction(engine::Sequence::create(
                engine::EaseIn::create(engine::MoveTo::create(1, target), 2), engine::RemoveSelf::create()));
            launchItemAura(kept->getItem(), duration);
        });
    objectsNode_->addChild(holder);
}

void GameScene::launchItemAura(InventoryItem* item, float duration) {
    // A picked-up drop has no owner: its aura gives the hero the item's effects, and goes with it.
    if (!item || !hero_ || !hero_->getParent() || !objectsNode_) return;
    engine::Node* node = engine::Sprite::createWithSpriteFrameName(ITEM_AURA_FRAME);
    // If the picture is missing, an empty node carries the aura, so the hero still gets the
    // effects.
    if (!node) node = engine::Node::create();
    AuraProjectile* aura = AuraProjectile::create();
    node->addComponent(aura);
    // Duration and effects are in place, and the node is in the scene, before the aura is launched
    // at the hero.
    aura->getAttribute("Duration")->setBaseValue(duration);
    aura->addEffects(item->getEffects());
    objectsNode_->addChild(node);
    aura->launch(TargetNode::create(hero_.get()), nullptr);
}

void GameScene::shake(float amplitude, float rotation, float duration) {
    if (gameContentNode_) NodeExtension::shakeNodes({gameContentNode_}, amplitude, rotation, duration);
}

void GameScene::runAnimation(const std::string& name) {
    // A layout without animations or without this timeline is accepted silently.
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this))
        if (animations->hasTimeline(name)) animations->runAnimation(name);
}

void GameScene::onDevKey(int key) {
    // The keys do nothing before the battle runs or after it has ended.
    if (!activeControl_) return;
    switch (static_cast<engine::KeyCode>(key)) {
        case engine::KeyCode::K:
            killEnemies(0);
            break;
        case engine::KeyCode::W:
            if (WallPart* part = wall_ ? wall_->getPartAtLine(0) : nullptr)
                if (HealthComponent* health = healthOf(part))
                    health->harm(DamageType::Physical, DEV_WALL_HIT);
            break;
        case engine::KeyCode::H:
            if (heroHealth_) heroHealth_->setHealth(0);
            break;
        default:
            break;
    }
}

}  // namespace ww
