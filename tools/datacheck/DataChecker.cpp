/*
 * Checks a content folder by reading its files, building nothing, and gathers one line of text per
 * fault in reports_. run() first fills the sets of known shapes, frames, animations and text keys,
 * then walks prefabs, items and levels and compares the names they use with those sets, with the
 * disk and with the two registry predicates. Prefabs pass through checkPrefab to
 * checkComponentKeys, which hands values on to the renderer, effect and string checks; levels pass
 * through their waves to the spawn lists. The predicates must be set before run(), because by
 * default they accept every name.
 */
#include "DataChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContentFiles.h"
#include "platform/Plist.h"

namespace {

namespace fs = std::filesystem;

// The keys each component reads; a key outside its list silently takes its default in the game.
// Components not listed here are not checked key by key: "Info" is a bag of values other parts
// read, "Tag" a list of names. A death's keys may also name one of its "Animations" (that
// animation's own sound).
const std::map<std::string, std::set<std::string>>& readKeys() {
    // A component that gains a key in its reader needs that key here too, or content using it is
    // reported. A component with no row skips this test but still has its value kinds and strings
    // checked.
    static const std::map<std::string, std::set<std::string>> table{
        {"Health", {"MaxHealth", "Armor", "Resistance", "Skins", "UnitTypes", "TintOnHarm"}},
        {"Movement", {"Speed", "SpeedVariance", "DesignSpeed", "Animation", "AnimationDriven"}},
        {"Physics", {"Shape", "Type", "FixedRotation", "AngularVelocity", "IsBullet"}},
        {"Renderer",
         {"Type", "Frame", "Path", "Scale", "NodeScale", "Anchor", "Actions", "Animation",
          "AnimationDuration", "AnimationRepeatCount", "AutoRemove", "Opacity", "Color", "ZOrder"}},
        // The keys the other components' readers (and the projectile base they share) know.
        {"Animation", {"Additional", "Mix", "SingleTrack", "Skin"}},
        {"AnimationProjectile",
         {"Animation", "Effects", "ExtraSound", "ExtraSoundChance", "HitObject", "HitSound", "LaunchSound",
          "Projectile", "SpawnObject"}},
        {"AuraProjectile",
         {"AuraExtend", "Duration", "Effects", "ExtraSound", "ExtraSoundChance", "HitObject", "HitSound",
          "LaunchSound", "Projectile"}},
        {"BarrelProjectile",
         {"Effects", "ExtraSound", "ExtraSoundChance", "HitObject", "HitSound", "LaunchSound", "Projectile"}},
        {"Blood", {"GroundEffects", "HitSplatter", "ScreenSplatter", "Trail"}},
        {"BulletTrail", {"MaxTime", "MinTime", "OwnerSprite", "Prefab"}},
        {"Casting", {"InstantReloading", "Level", "RechargeSpeed", "Spells"}},
        {"CloningProjectile",
         {"Angle", "Delay", "Effects", "ExtraSound", "ExtraSoundChance", "HitObject", "HitSound",
          "HorizontalOnly", "LaunchSound", "MaxDistance", "Offset", "Penetrate", "Projectile", "Scale",
          "Spawns"}},
        {"Death",
         {"Animations", "DeathAnimation", "DropModifier", "LeaveBody", "Name", "RemoveSelf", "Rewards",
          "SoundChance", "SoundEffect", "Weight"}},
        {"Effects",
         {"ArmorIgnore", "CriticalChance", "CriticalMultiplier", "Damage", "DenyingHealth",
          "ResistanceIgnore"}},
        {"EnemyUnit",
         {"AppearPrefab", "Behavior", "IsSmall", "LineSwitchChance", "MaxSwitchDistance", "MaxSwitches",
          "MinSwitchDistance", "Range", "SwitchLines"}},
        {"Equipment",
         {"Filters", "Item", "ItemType", "Name", "RandomItem", "Secondary", "SlotType", "Slots", "Type"}},
        {"ExplosionProjectile",
         {"Animation",        "AnimationDuration", "Damping",       "Effects",    "ExtraSound",
          "ExtraSoundChance", "FlightOnExplosion", "GroundTrail",   "Height",     "HitObject",
          "HitSound",         "LaunchSound",       "LeaveOnGround", "Projectile", "Radius",
          "ShakeStrength",    "SplashDamping",     "SplashRadius",  "TrailDelay", "Width"}},
        {"GrenadeProjectile",
         {"Effects", "ExtraSound", "ExtraSoundChance", "FlightAnimation", "HitObject", "HitSound",
          "LaunchSound", "Projectile", "Shadow", "StandAnimation"}},
        {"GroundAreaProjectile",
         {"AppearAnimation", "Duration", "Effects", "ExpireAnimation", "ExtraSound", "ExtraSoundChance",
          "HitObject", "HitSound", "LaunchSound", "MiddleAnimation", "Projectile"}},
        {"InstantProjectile",
         {"Effects", "ExtraSound", "ExtraSoundChance", "HitObject", "HitSound", "LaunchSound", "Projectile"}},
        {"LifeDrainProjectile",
         {"Effects", "ExtraSound", "ExtraSoundChance", "FlightAnimation", "HitObject", "HitSound",
          "LaunchSound", "Projectile", "StartAnimation"}},
        {"MineProjectile",
         {"AppearAnimation", "Duration", "Effects", "ExpireAnimation", "ExtraSound", "ExtraSoundChance",
          "HitObject", "HitSound", "LaunchSound", "MiddleAnimation", "Projectile"}},
        {"PerspectiveHandler", {"PerspectiveScale", "SizeLines", "UpdateZOrder"}},
        {"PerspectiveHandler_NU", {"PerspectiveScale", "SizeLines", "UpdateZOrder"}},
        {"RayProjectile",
         {"Aimed", "AttackAll", "Boomerang", "Effects", "ExtraSound", "ExtraSoundChance", "HarmTargetOnly",
          "HitObject", "HitSound", "LaunchSound", "MaxHits", "Penetrate", "Projectile", "SenderCollision"}},
        {"Resurrection", {"Prefab"}},
        {"SelfExplosionProjectile",
         {"Animation",        "AnimationDuration", "Damping",       "Effects",    "ExtraSound",
          "ExtraSoundChance", "FlightOnExplosion", "GroundTrail",   "Height",     "HitObject",
          "HitSound",         "LaunchSound",       "LeaveOnGround", "Projectile", "Radius",
          "ShakeStrength",    "SplashDamping",     "SplashRadius",  "TrailDelay", "Width"}},
        {"SkyFallProjectile",
         {"Aimed", "Angle", "AttackAll", "Boomerang", "Effects", "ExtraSound", "ExtraSoundChance",
          "GroundHit", "HarmTargetOnly", "HitObject", "HitSound", "LaunchSound", "MaxHits", "Penetrate",
          "Projectile", "SenderCollision"}},
        {"StateHandler", {"Attacking", "Casting", "Moving", "NotAttacking", "Standing"}},
        {"StaticAreaProjectile",
         {"AppearAnimation", "Duration", "Effects", "ExpireAnimation", "ExtraSound", "ExtraSoundChance",
          "HitObject", "HitSound", "LaunchSound", "MiddleAnimation", "Projectile"}},
        {"StraightLineProjectile",
         {"Aimed", "AttackAll", "Boomerang", "Effects", "ExtraSound", "ExtraSoundChance", "HarmTargetOnly",
          "HitObject", "HitSound", "HorizontalOnly", "LaunchSound", "MaxDistance", "MaxHits", "Penetrate",
          "Projectile", "ScaleIn", "SenderCollision", "Speed"}},
        {"TargetTracker", {"MaxAngle"}},
        {"Team", {"TeamMembersRecheck"}},
        {"Teleport", {"Blink"}},
        {"Troop", {"Effects", "TroopName", "TroopSize"}},
        {"UnitSpawner", {"Count", "SpawnInterval", "Types"}},
        {"WallAttachmentProjectile",
         {"AppearAnimation", "Duration", "Effects", "ExpireAnimation", "ExtraSound", "ExtraSoundChance",
          "HitObject", "HitSound", "LaunchSound", "MiddleAnimation", "Projectile"}},
        {"Weapon",
         {"Accuracy", "AttackSpeed", "Deviation", "HorizontalOnly", "InfiniteAmmo", "MaxAmmoCount",
          "MaxAngle", "MaxDistance", "Penetrate", "Range", "ReloadDuration", "Speed"}},
    };
    // Returned by reference to one static table: callers compare find() from one call with end()
    // from another, which is valid only within the same map.
    return table;
}

// Keys whose value must be of one kind.
enum class Kind { Number, String, Bool, List, Map };
// Rows match by key name alone, whatever holds the key: component, level or spawn entry. A new row
// therefore applies to all three, so "Type" must be a string in a Renderer as well as in a spawn
// entry. A missing key is not reported, and keys nested deeper inside a component's value are not
// looked up here.
const std::map<std::string, Kind>& keyKinds() {
    static const std::map<std::string, Kind> table{
        {"MaxHealth", Kind::Number},   {"Armor", Kind::Number},         {"Resistance", Kind::Number},
        {"Speed", Kind::Number},       {"SpeedVariance", Kind::Number}, {"Scale", Kind::Number},
        {"Delay", Kind::Number},       {"Line", Kind::Number},          {"Shape", Kind::String},
        {"Skin", Kind::String},        {"Type", Kind::String},          {"Inside", Kind::Bool},
        {"StatusBar", Kind::Bool},     {"IsBullet", Kind::Bool},        {"TintOnHarm", Kind::Bool},
        {"Skins", Kind::List},         {"Waves", Kind::List},           {"ArrayEnemy", Kind::List},
        {"Radius", Kind::Number},      {"Damping", Kind::Number},       {"ShakeStrength", Kind::Number},
        {"TrailDelay", Kind::Number},  {"Duration", Kind::Number},      {"MaxHits", Kind::Number},
        {"MaxDistance", Kind::Number}, {"SpawnInterval", Kind::Number}, {"TroopSize", Kind::Number},
        {"AttackSpeed", Kind::Number}, {"Range", Kind::Number},         {"ReloadTime", Kind::Number},
        {"MaxAmmo", Kind::Number},     {"Deviation", Kind::Number},     {"MaxAngle", Kind::Number},
        {"SoundChance", Kind::Number}, {"DropModifier", Kind::Number},  {"LineSwitchChance", Kind::Number},
        {"Penetrate", Kind::Bool},     {"Boomerang", Kind::Bool},       {"HorizontalOnly", Kind::Bool},
        {"AttackAll", Kind::Bool},     {"LeaveOnGround", Kind::Bool},   {"LeaveBody", Kind::Bool},
        {"RemoveSelf", Kind::Bool},    {"AnimationDriven", Kind::Bool}, {"FixedRotation", Kind::Bool},
        {"Spells", Kind::List},        {"Slots", Kind::List},           {"Animations", Kind::List},
    };
    // The same static map on each call, as in readKeys(), so that iterators from separate calls
    // can be compared.
    return table;
}

// Tests the stored type and converts nothing: the string "5" is not accepted as a number just
// because it could be read as one.
bool isKind(const engine::Variant& value, Kind kind) {
    switch (kind) {
        case Kind::Number:
            return value.isNumber();
        case Kind::String:
            return value.isString();
        case Kind::Bool:
            return value.getType() == engine::Variant::Type::Bool;
        case Kind::List:
            return value.isList();
        case Kind::Map:
            return value.isMap();
    }
    // Reached only by a value outside the enum; every listed kind returns from the switch.
    return false;
}

// The wording completes "should be ...", so each text carries its own article where it needs one.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Bool:
            return "true or false";
        case Kind::List:
            return "a list";
        case Kind::Map:
            return "a dictionary";
    }
    return "?";
}

// The size test must come first: the sizes are unsigned, and subtracting a longer tail would wrap
// round. For "hit.wav" and ".wav" the comparison starts at 7 - 4 = 3. Case matters, so "hit.WAV"
// does not match.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error, so the caller has to judge the content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The animation names of a skeleton file: the keys of its top-level "animations" object. A small
// scan is enough: the generators write one key per line.
std::set<std::string> animationsOf(const std::string& json) {
    // With "animations": {"walk": {"bones": {}}, "die": {}} the result is "walk" and "die": both
    // are keys at depth 1, while "bones" sits at depth 2 and is passed over.
    std::set<std::string> names;
    const std::size_t start = json.find("\"animations\"");
    if (start == std::string::npos) return names;
    std::size_t at = json.find('{', start);
    if (at == std::string::npos) return names;
    // The scan starts on the opening brace itself, so depth becomes 1 at once and returns to 0 at
    // the brace that closes the object.
    int depth = 0;
    for (std::size_t i = at; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            const std::size_t close = json.find('"', i + 1);
            if (close == std::string::npos) break;
            if (depth == 1) {
                // A quoted text is a key only when a colon follows it, perhaps after white space;
                // a string value at the same depth is left out.
                std::size_t next = json.find_first_not_of(" \t\r\n", close + 1);
                if (next != std::string::npos && json[next] == ':')
                    names.insert(json.substr(i + 1, close - i - 1));
            }
            // Continue from the closing quote. Otherwise that quote would be taken for the start
            // of a new string, and braces inside names would upset the depth count.
            i = close;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // The end of the "animations" object; keys of later objects in the file must not be
            // counted as animations.
            if (--depth == 0) break;
        }
    }
    return names;
}

// Lets a Death component hold keys that readKeys() cannot list, since they come from the content.
// With Animations = [{Name: "burn"}], a key "burn" beside it is accepted and a key "freeze" is
// not.
bool namesDeathAnimation(const engine::VariantMap& death, const std::string& key) {
    auto animations = death.find("Animations");
    if (animations == death.end() || !animations->second.isList()) return false;
    for (const engine::Variant& entry : animations->second.asValueList()) {
        if (!entry.isMap()) continue;
        auto name = entry.asValueMap().find("Name");
        // The type is tested before asString(), because this runs before the kinds of the
        // component's values are checked and entries may hold anything.
        if (name != entry.asValueMap().end() && name->second.isString() && name->second.asString() == key)
            return true;
    }
    return false;
}

// Hero templates carry the components of the hero's progress that the battle does not build yet;
// the battle leaves them out on purpose.
bool isAwaitedComponent(const std::string& name) {
    // This lifts the registration report only. checkPrefab still requires a dictionary here, and
    // the sounds and property lists named inside are still looked up.
    return name == "Skills";
}

}  // namespace

// The file name followed by ": " has to stay in front: main() cuts each line at the first ": " and
// hands those names to ContentBuilder as the files to skip. An empty path is left out with its
// separator, as in "Units/a.plist: does not parse".
void DataChecker::report(const std::string& file, const std::string& path, const std::string& message) {
    reports_.push_back(file + ": " + (path.empty() ? "" : path + ": ") + message);
}

// Takes a path relative to the content root, the form in which content names its files, and asks
// the disk on each call.
bool DataChecker::exists(const std::string& relative) const {
    return fs::exists(fs::path(root_) / relative);
}

// A folder that does not exist gives an empty list, so a content root may lack some of the folders
// run() visits. The sorted order keeps the reports in the same order from run to run.
std::vector<std::string> DataChecker::listPlists(const std::string& folder) const {
    return datacheck::listPlistFiles(root_, folder);
}

// On true, out holds a dictionary, so callers may use asValueMap() without testing it. On false
// the fault is already reported and out is unchanged. A file that parses but has another kind of
// root is refused with the same message, without a reason in brackets if the parser gave none.
bool DataChecker::readPlist(const std::string& relative, engine::Variant& out) {
    const engine::PlistResult result = engine::parsePlist(readFile(fs::path(root_) / relative));
    if (!result.ok || !result.value.isMap()) {
        report(relative, "",
               "does not parse" + (result.error.empty() ? std::string() : " (" + result.error + ")"));
        return false;
    }
    out = result.value;
    return true;
}

// Has to finish before the first check, since a name absent from these sets is reported as not
// existing.
void DataChecker::loadIndexes() {
    engine::Variant physics;
    // A missing physics file gives no report of its own, but it adds no shapes, and each Shape
    // string in a Physics component is then checked against what shapes_ holds.
    if (exists("GamePhysics.plist") && readPlist("GamePhysics.plist", physics)) {
        const Map& root = physics.asValueMap();
        if (auto bodies = root.find("bodies"); bodies != root.end() && bodies->second.isMap())
            for (const auto& [name, body] : bodies->second.asValueMap()) shapes_.insert(name);
    }
    std::vector<std::string> sheets = listPlists("Images");
    for (const std::string& sheet : listPlists("LayoutImages")) sheets.push_back(sheet);
    for (const std::string& sheet : sheets) {
        // Parsed directly rather than through readPlist, so a file that is no sprite sheet is
        // passed over without a report. If a sheet cannot be read, its frames stay unknown and the
        // fault shows at the prefabs that use them.
        const engine::PlistResult result = engine::parsePlist(readFile(fs::path(root_) / sheet));
        if (!result.ok || !result.value.isMap()) continue;
        const Map& root = result.value.asValueMap();
        if (auto frames = root.find("frames"); frames != root.end() && frames->second.isMap())
            for (const auto& [name, frame] : frames->second.asValueMap()) frames_.insert(name);
    }
    // Skeletons are looked up by file name without folder or extension: "SpineData/orc.json" is
    // stored as "orc", which a Renderer's Path must match exactly. Subfolders are not searched. A
    // file with no animations still gets an entry, so the skeleton counts as existing.
    const fs::path skeletons = fs::path(root_) / "SpineData";
    if (fs::is_directory(skeletons))
        for (const auto& entry : fs::directory_iterator(skeletons))
            if (entry.path().extension() == ".json")
                skeletonAnimations_[entry.path().stem().string()] = animationsOf(readFile(entry.path()));
    // The keys come from the English texts alone; what the texts say is not looked at.
    for (const std::string& file : listPlists("Localization/en")) {
        const engine::PlistResult result = engine::parsePlist(readFile(fs::path(root_) / file));
        if (result.ok && result.value.isMap())
            for (const auto& [key, text] : result.value.asValueMap()) texts_.insert(key);
    }
}

// The returned reference points at the checker's own list, which the next run() clears, so a
// caller who wants to keep or extend the reports needs a copy.
const std::vector<std::string>& DataChecker::run() {
    reports_.clear();
    loadIndexes();
    // In these folders the whole file is one prefab, its top-level keys being component names, so
    // the key path starts empty.
    for (const char* folder : {"Units", "Projectiles", "Custom Prefabs"}) {
        for (const std::string& file : listPlists(folder)) {
            engine::Variant prefab;
            if (readPlist(file, prefab)) checkPrefab(file, prefab.asValueMap(), "");
        }
    }
    for (const char* folder : {"Weapons", "Spells", "Potions", "Custom Items"}) {
        for (const std::string& file : listPlists(folder)) {
            engine::Variant item;
            if (!readPlist(file, item)) continue;
            // An item is not a prefab itself but may hold one. A "Projectile" given as a
            // dictionary is checked as a prefab; given as a string such as "Projectiles/a.plist"
            // it falls to checkStrings, which looks for the file. The key goes along as the start
            // of the path.
            for (const auto& [key, value] : item.asValueMap()) {
                if (value.isMap() && (key == "Projectile" || key == "Prefab"))
                    checkPrefab(file, value.asValueMap(), key);
                else if (value.isList() && key.find("Impact") != std::string::npos)
                    checkEffects(file, value, key);
                else
                    checkStrings(file, value, key);
            }
        }
    }
    // Survival files get both checks: the spawn lists like any level, then the rules for drawing
    // waves.
    for (const char* folder : {"Levels", "Survival"}) {
        for (const std::string& file : listPlists(folder)) {
            engine::Variant level;
            if (!readPlist(file, level)) continue;
            checkLevel(file, level.asValueMap());
            if (std::string(folder) == "Survival") checkSurvivalGroup(file, level.asValueMap());
        }
    }
    return reports_;
}

// Works for a prefab file and for one nested in an item. With path "Projectile", a fault in the
// shape is reported at "Projectile/Physics/Shape"; with an empty path, at "Physics/Shape".
void DataChecker::checkPrefab(const std::string& file, const Map& prefab, const std::string& path) {
    const std::string prefix = path.empty() ? "" : path + "/";
    for (const auto& [component, keys] : prefab) {
        const std::string here = prefix + component;
        // Renderer is accepted without asking the registry. For an unknown class one report is
        // enough: its keys are not examined, since nothing is known of what it reads.
        if (component != "Renderer" && !components_(component) && !isAwaitedComponent(component)) {
            report(file, here, "component class \"" + component + "\" is not registered");
            continue;
        }
        if (!keys.isMap()) {
            report(file, here, "is not a dictionary");
            continue;
        }
        checkComponentKeys(file, component, keys.asValueMap(), here);
    }
}

void DataChecker::checkComponentKeys(const std::string& file, const std::string& component, const Map& keys,
                                     const std::string& path) {
    // Unread keys are reported in a pass of their own and still go through the kind check below. A
    // Health with Speed = "fast" thus gets two reports: never read by Health, and should be a
    // number.
    if (auto read = readKeys().find(component); read != readKeys().end())
        for (const auto& [key, value] : keys)
            if (!read->second.count(key) && !(component == "Death" && namesDeathAnimation(keys, key)))
                report(file, path + "/" + key, "is never read by " + component);
    for (const auto& [key, value] : keys) {
        const std::string here = path + "/" + key;
        // A value of the wrong kind gets this one report, and what it contains is not searched
        // further.
        if (auto kind = keyKinds().find(key); kind != keyKinds().end() && !isKind(value, kind->second)) {
            report(file, here, std::string("should be ") + kindName(kind->second));
            continue;
        }
        // Any key containing "Impact" that holds a list is taken as a list of effects. Other
        // values go to checkStrings, which knows nothing of effect classes.
        if (key.find("Impact") != std::string::npos && value.isList()) {
            checkEffects(file, value, here);
            continue;
        }
        checkStrings(file, value, here);
    }
    if (component == "Renderer") checkRenderer(file, keys, path);
    // A Shape that is not a string was already reported by the kind check above, so it is passed
    // over here instead of being reported twice.
    if (component == "Physics")
        if (auto shape = keys.find("Shape");
            shape != keys.end() && shape->second.isString() && !shapes_.count(shape->second.asString()))
            report(file, path + "/Shape", "shape \"" + shape->second.asString() + "\" does not exist");
    if (component == "Info")
        for (const char* textKey : {"TitleKey", "DescriptionKey"})
            if (auto text = keys.find(textKey); text != keys.end() && text->second.isString())
                checkTextKey(file, text->second.asString(), path + "/" + textKey);
}

// Only the types "Sprite" and "Skeleton" name something that can be looked up. With Type absent or
// not a string, kind is empty and neither branch runs.
void DataChecker::checkRenderer(const std::string& file, const Map& renderer, const std::string& path) {
    const auto type = renderer.find("Type");
    const std::string kind = type != renderer.end() && type->second.isString() ? type->second.asString() : "";
    if (kind == "Sprite") {
        if (auto frame = renderer.find("Frame"); frame != renderer.end() && frame->second.isString()) {
            const std::string name = frame->second.asString();
            // A frame may be a name from a sprite sheet or the path of an image file under the
            // root; either one is enough.
            if (!frames_.count(name) && !exists(name))
                report(file, path + "/Frame", "sprite frame \"" + name + "\" does not exist");
        }
    } else if (kind == "Skeleton") {
        auto skeleton = renderer.find("Path");
        // With no usable Path there is no skeleton to look for, and so no animation list to
        // compare with.
        if (skeleton == renderer.end() || !skeleton->second.isString()) return;
        const std::string name = skeleton->second.asString();
        auto animations = skeletonAnimations_.find(name);
        if (animations == skeletonAnimations_.end()) {
            report(file, path + "/Path", "skeleton \"" + name + "\" does not exist");
            // Without the skeleton, the animation name would be reported as missing too, a second
            // line for the same fault.
            return;
        }
        if (auto animation = renderer.find("Animation");
            animation != renderer.end() && animation->second.isString() &&
            !animations->second.count(animation->second.asString()))
            report(file, path + "/Animation",
                   "animation \"" + animation->second.asString() + "\" is not in skeleton \"" + name + "\"");
    }
}

// The caller must have made sure that the value is a list. Entries are numbered from 0 in the key
// path, so the second one is reported under "/1".
void DataChecker::checkEffects(const std::string& file, const engine::Variant& list,
                               const std::string& path) {
    const engine::VariantList& effects = list.asValueList();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const std::string here = path + "/" + std::to_string(i);
        if (!effects[i].isMap()) {
            report(file, here, "is not a dictionary");
            continue;
        }
        const Map& effect = effects[i].asValueMap();
        auto type = effect.find("Class");
        // An effect without a Class is not reported. One with an unknown Class still has its
        // strings checked below.
        if (type != effect.end() && type->second.isString() && !effects_(type->second.asString()))
            report(file, here + "/" + type->first,
                   "effect class \"" + type->second.asString() + "\" is not registered");
        for (const auto& [key, value] : effect) checkStrings(file, value, here + "/" + key);
    }
}

// Sounds and property lists (prefabs, projectiles, spells, items) named anywhere must be shipped.
void DataChecker::checkStrings(const std::string& file, const engine::Variant& value,
                               const std::string& path) {
    // Strings are judged by their ending alone. A sound may lie in the effects folder, in the
    // music folder or at the path given from the root, and is reported only if all three fail; a
    // ".plist" name must be a path from the root. Strings with other endings pass.
    if (value.isString()) {
        const std::string& text = value.asString();
        if ((endsWith(text, ".mp3") || endsWith(text, ".wav") || endsWith(text, ".ogg")) &&
            !exists("Audio/Sound Effects/" + text) && !exists("Audio/Music/" + text) && !exists(text))
            report(file, path, "sound \"" + text + "\" does not exist");
        else if (endsWith(text, ".plist") && !exists(text))
            report(file, path, "prefab \"" + text + "\" does not exist");
    } else if (value.isMap()) {
        // Dictionaries and lists are followed to any depth, the key or index being added to the
        // path. Numbers and booleans end the descent without a report.
        for (const auto& [key, inner] : value.asValueMap()) checkStrings(file, inner, path + "/" + key);
    } else if (value.isList()) {
        const engine::VariantList& list = value.asValueList();
        for (std::size_t i = 0; i < list.size(); ++i)
            checkStrings(file, list[i], path + "/" + std::to_string(i));
    }
}

void DataChecker::checkTextKey(const std::string& file, const std::string& key, const std::string& path) {
    // An empty set means no English texts were loaded. The check is then left out, as otherwise
    // every key in the content would be reported.
    if (!texts_.empty() && !texts_.count(key)) report(file, path, "text key \"" + key + "\" does not exist");
}

void DataChecker::checkLevel(const std::string& file, const Map& level) {
    for (const auto& [key, value] : level) {
        if (auto kind = keyKinds().find(key); kind != keyKinds().end() && !isKind(value, kind->second)) {
            report(file, key, std::string("should be ") + kindName(kind->second));
            continue;
        }
        // Any list at the top of a level is treated as waves, whatever its key, so "Waves",
        // "Waves1" and "BossWaves" all have their enemies checked without being named here.
        if (!value.isList()) continue;
        const engine::VariantList& waves = value.asValueList();
        for (std::size_t i = 0; i < waves.size(); ++i) {
            if (!waves[i].isMap()) continue;
            const Map& wave = waves[i].asValueMap();
            if (auto enemies = wave.find("ArrayEnemy"); enemies != wave.end())
                checkSpawnList(file, enemies->second, key + "/" + std::to_string(i) + "/ArrayEnemy");
        }
    }
}

// What the survival level's generator needs of a group: every template's wait for the next wave,
// and enough templates in every alternative list for the draws it asks ("WavesCount", default all
// of them but at least 5), since a template is never drawn twice.
void DataChecker::checkSurvivalGroup(const std::string& file, const Map& group) {
    std::vector<std::string> lists{"Waves"};
    // Numbered lists are taken from Waves1 up to the first gap: with Waves1, Waves2 and Waves4
    // present, Waves4 is not looked at.
    for (int n = 1; group.count("Waves" + std::to_string(n)); ++n)
        lists.push_back("Waves" + std::to_string(n));
    if (!group.count("Waves")) report(file, "Waves", "is missing");
    const auto count = group.find("WavesCount");
    if (count != group.end() && !count->second.isNumber()) report(file, "WavesCount", "should be a number");
    for (const std::string& key : lists) {
        const auto list = group.find(key);
        if (list == group.end() || !list->second.isList()) continue;
        const engine::VariantList& templates = list->second.asValueList();
        const int size = static_cast<int>(templates.size());
        // Without a usable WavesCount, 3 templates give max(3, 5) = 5 wanted, which is reported,
        // while 8 give 8, which is enough. With WavesCount 4, a list of 6 passes and one of 3 does
        // not.
        const int wanted =
            count != group.end() && count->second.isNumber() ? count->second.asInt() : std::max(size, 5);
        if (wanted > size)
            report(file, key,
                   std::to_string(wanted) + " waves are drawn of its " + std::to_string(size) + " templates");
    }
    // Added only now, so that boss waves must have a Duration but are not held to the number of
    // draws.
    lists.push_back("BossWaves");
    for (const std::string& key : lists) {
        const auto list = group.find(key);
        if (list == group.end() || !list->second.isList()) continue;
        const engine::VariantList& templates = list->second.asValueList();
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (templates[i].isMap() && !templates[i].asValueMap().count("Duration"))
                report(file, key + "/" + std::to_string(i), "has no Duration");
    }
}

void DataChecker::checkSpawnList(const std::string& file, const engine::Variant& list,
                                 const std::string& path) {
    if (!list.isList()) {
        report(file, path, "should be a list");
        return;
    }
    const engine::VariantList& entries = list.asValueList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string here = path + "/" + std::to_string(i);
        if (!entries[i].isMap()) {
            report(file, here, "is not a dictionary");
            continue;
        }
        const Map& entry = entries[i].asValueMap();
        // All wrong kinds in an entry are reported before it is given up. The flag also guards the
        // asString() calls below: keyKinds() lists Type and Skin as strings, so past this loop
        // both are strings if present. Those two rows must stay in the table.
        bool kindsOk = true;
        for (const auto& [key, value] : entry) {
            if (auto kind = keyKinds().find(key); kind != keyKinds().end() && !isKind(value, kind->second)) {
                report(file, here + "/" + key, std::string("should be ") + kindName(kind->second));
                kindsOk = false;
            }
        }
        if (!kindsOk) continue;
        auto type = entry.find("Type");
        if (type == entry.end()) continue;
        auto skin = entry.find("Skin");
        // Builds the path of the unit's prefab from the entry: Type "orc" without a Skin gives
        // "Units/orc/default.plist", and with Skin "red" it gives "Units/orc/red.plist".
        const std::string prefab = "Units/" + type->second.asString() + "/" +
                                   (skin != entry.end() ? skin->second.asString() : "default") + ".plist";
        if (!exists(prefab)) report(file, here, "prefab \"" + prefab + "\" does not exist");
    }
}
