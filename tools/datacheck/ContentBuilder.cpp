/*
 * Loads game content through the game's own loaders and turns the errors logged on the way into
 * report lines. A run first prepares the engine singletons, then builds prefabs, items and spells,
 * and finally tears the singletons down and restores the search paths. Each build opens a scoped
 * log capture that appends to the shared report list when it ends. Prefabs also need the running
 * scene set up during preparation, because they are added to it and stepped for a frame.
 */
#include "ContentBuilder.h"

#include <algorithm>
#include <filesystem>

#include "ContentFiles.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "combat/Spell.h"
#include "entity/ComponentsLoader.h"
#include "entity/Prefab.h"
#include "media/SpriteFrameCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "progression/WeaponItem.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/TeamComponent.h"

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60;
constexpr const char* WALL_TEMPLATE = "wall.plist";
const std::string SHAPES_FILE = "GamePhysics.plist";

// Collects what the game reports while one file is built.
class BuildReports {
public:
    BuildReports(std::vector<std::string>& reports, const std::string& file)
        : reports_(reports), file_(file) {}
    // The lines are written here, at the end of the scope, so an early return from a build still
    // reports. The capture is a member and is still alive while this body reads its records.
    ~BuildReports() {
        // An assertion is a location line followed by its detail; the detail is what the data got wrong.
        const std::vector<engine::LogRecord>& records = capture_.records();
        bool reported = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].level != engine::LogLevel::Error) continue;
            // If record 4 is an "assert" error and record 5 is an "assert" record below or above
            // error level, the message of 5 is reported. Two assert errors in a row are separate
            // failures, so each gives its own message.
            const bool detailed = records[i].tag == "assert" && i + 1 < records.size() &&
                                  records[i + 1].tag == "assert" &&
                                  records[i + 1].level != engine::LogLevel::Error;
            reports_.push_back(file_ + ": builds with: " + records[detailed ? i + 1 : i].message);
            reported = true;
        }
        if (!reported && !failure_.empty()) reports_.push_back(file_ + ": " + failure_);
    }
    // Reported only when the game itself said nothing about the failure.
    void fail(const std::string& message) { failure_ = message; }

private:
    engine::ScopedLogCapture capture_;
    std::vector<std::string>& reports_;
    // Held by reference, so the file name passed in must outlive this object.
    const std::string& file_;
    std::string failure_;
};

// Hero templates keep the parts of the hero's progress the battle does not build; components
// the game does not register at all are the static check's report, not a build failure.
engine::VariantMap buildable(const engine::VariantMap& prefab) {
    engine::VariantMap kept;
    const ww::ComponentsLoader& loader = ww::ComponentsLoader::getInstance();
    for (const auto& [name, value] : prefab)
        if (name == "Renderer" || loader.hasComponentLoader(name)) kept[name] = value;
    return kept;
}

}  // namespace

std::vector<std::string> ContentBuilder::listPlists(const std::string& folder) const {
    std::vector<std::string> files = datacheck::listPlistFiles(root_, folder);
    // Skipped names must be spelled exactly as the folder listing gives them, since they are
    // compared as plain strings.
    std::erase_if(files, [this](const std::string& file) { return skipped_.count(file) != 0; });
    return files;
}

void ContentBuilder::prepare() {
    // Joining with an empty path adds the trailing separator: "data" becomes "data/". The root
    // becomes the sole search path, so relative names resolve inside the checked folder.
    engine::FileUtils::getInstance().setSearchPaths({(fs::path(root_) / "").string()});
    // Cached entries from earlier work must go first, or they could stand in for this folder's
    // data.
    ww::ComponentsLoader::getInstance().clearCache();
    ww::GB2ShapeCache::getInstance().reset();
    if (fs::exists(fs::path(root_) / SHAPES_FILE)) {
        // The capture is limited to this block, so errors logged while sheets load are not put
        // down to the shapes file.
        BuildReports reports(reports_, SHAPES_FILE);
        ww::GB2ShapeCache::getInstance().addShapesWithFile(SHAPES_FILE);
    }
    // Every sheet the folder ships, as the battle and the screens load them.
    std::vector<std::string> sheets = listPlists("Images");
    for (const std::string& sheet : listPlists("LayoutImages")) sheets.push_back(sheet);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets) {
        // The image folders may hold property lists that are not sprite sheets. Only those that
        // parse to a dictionary with "frames" reach the cache.
        const engine::PlistResult parsed =
            engine::parsePlist(engine::FileUtils::getInstance().getStringFromFile(sheet));
        if (parsed.ok && parsed.value.isMap() && parsed.value.asValueMap().count("frames"))
            frames.addSpriteFramesWithFile(sheet);
    }
    engine::Director::getInstance().reset();
    // Prefab builds add their node to the running scene, so an empty one is started and given a
    // frame before the first build.
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    ww::PhysicsSystem::getInstance().startSimulation();
    frame();
}

void ContentBuilder::finish() {
    frame();
    engine::Director::getInstance().reset();
    ww::PhysicsSystem::getInstance().stopSimulation();
    ww::PhysicsSystem::getInstance().destroyBodies();
    ww::TeamComponent::reset();
    // Releases the objects still waiting in the pool before the shape and component caches are
    // emptied.
    engine::AutoreleasePool::getInstance().drain();
    ww::GB2ShapeCache::getInstance().reset();
    ww::ComponentsLoader::getInstance().clearCache();
}

void ContentBuilder::frame() {
    engine::Director::getInstance().mainLoop(FRAME);
}

void ContentBuilder::buildPrefab(const std::string& file) {
    // Declared first and so destroyed last: errors logged while the node and prefab are released
    // are still captured for this file.
    BuildReports reports(reports_, file);
    engine::VariantMap data = buildable(engine::FileUtils::getInstance().getValueMapFromFile(file));
    // A hero's wall template is laid over the wall's own parts: it brings no picture of its own.
    if (fs::path(file).filename() == WALL_TEMPLATE && !data.count("Renderer"))
        data["Renderer"] = engine::VariantMap{{"Type", "Node"}};
    engine::RefPtr<ww::Prefab> prefab(ww::Prefab::create(data));
    // The strong reference keeps the node alive after it leaves the scene, through the second
    // frame.
    engine::RefPtr<engine::Node> node = prefab ? prefab->instantiate() : nullptr;
    if (!node) {
        reports.fail("cannot be built");
        return;
    }
    // A frame in the scene runs what entering it starts (animations, bodies, timers).
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    scene->addChild(node.get());
    frame();
    node->removeFromParent();
    // Runs a frame after removal while the capture is still open, so errors from work that follows
    // leaving the scene also count against this file.
    frame();
}

void ContentBuilder::buildItem(const std::string& file) {
    BuildReports reports(reports_, file);
    engine::RefPtr<ww::InventoryItem> item(ww::InventoryLoader::getInstance().createInventoryItem(file));
    if (!item) {
        reports.fail("cannot be built as an item");
        return;
    }
    // The cast gives null for items that are not weapons, and a weapon without a projectile prefab
    // has nothing more to build.
    if (auto* weapon = dynamic_cast<ww::WeaponItem*>(item.get()); weapon && weapon->getProjectilePrefab()) {
        engine::RefPtr<engine::Node> projectile = weapon->getProjectilePrefab()->instantiate();
        if (!projectile) reports.fail("its projectile cannot be built");
    }
}

void ContentBuilder::buildSpell(const std::string& file) {
    BuildReports reports(reports_, file);
    // Casters hold their spells at level 1 or more: every such level of "Levels" is built.
    engine::RefPtr<ww::Spell> spell(ww::Spell::create(file, 1));
    if (!spell) {
        reports.fail("cannot be built as a spell");
        return;
    }
    for (int level = 2; level < spell->getMaxLevel(); ++level) {
        engine::RefPtr<ww::Spell> higher(ww::Spell::create(file, level));
        if (!higher) reports.fail("cannot be built at level " + std::to_string(level));
    }
    // A projectile is optional; when present it is instantiated from the level 1 spell only and
    // never enters the scene.
    if (spell->getProjectile()) {
        engine::RefPtr<engine::Node> projectile = spell->getProjectile()->instantiate();
        if (!projectile) reports.fail("its projectile cannot be built");
    }
}

std::vector<std::string> ContentBuilder::run() {
    reports_.clear();
    // Saved before preparation replaces the search paths, and put back once teardown is done.
    const std::vector<std::string> savedPaths = engine::FileUtils::getInstance().getSearchPaths();
    prepare();
    // Reports follow this folder order, then the order of the listing within each folder.
    for (const char* folder : {"Units", "Projectiles", "Custom Prefabs"})
        for (const std::string& file : listPlists(folder)) buildPrefab(file);
    for (const char* folder : {"Weapons", "Potions", "Custom Items", "Equip"})
        for (const std::string& file : listPlists(folder)) buildItem(file);
    for (const std::string& file : listPlists("Spells")) buildSpell(file);
    finish();
    engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    return reports_;
}
