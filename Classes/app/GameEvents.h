#pragma once

#include <cstdint>
#include <string>

#include "app/GameEvent.h"

namespace engine {
class Node;
}

// Every game event and tag by name, in one place, so that senders and receivers that do not know
// each other agree on the exact strings and payloads. Classes that own an event also expose it as
// their own constant (Inventory::INVENTORY_CHANGED_EVENT, AudioHandler::SOUND_STATE_CHANGED_EVENT,
// ...), a reference to the entry here. No other file writes an event name.
namespace ww {

class AudioHandler;
class Inventory;
class InventoryItem;
class Profile;
class Spell;
class StaticEffectsManager;

// Game events, each with the type of its payload (see GameEvent).
namespace GameEvents {
// Application lifecycle.
inline constexpr GameEvent<void> COME_TO_BACKGROUND{"event_come_to_background"};
inline constexpr GameEvent<void> COME_TO_FOREGROUND{"event_come_to_foreground"};
inline constexpr GameEvent<void> DID_ENTER_BACKGROUND{"DID_ENTER_BACKGROUND_EVENT"};
inline constexpr GameEvent<void> WILL_ENTER_FOREGROUND{"WILL_ENTER_FOREGROUND_EVENT"};
// Battle. StartBattle: hero name; UsePotion: potion name; Victory: level name.
inline constexpr GameEvent<std::string> START_BATTLE{"StartBattle"};
inline constexpr GameEvent<std::string> USE_POTION{"UsePotion"};
inline constexpr GameEvent<std::string> VICTORY{"Victory"};
inline constexpr GameEvent<void> GAME_OVER{"GameOver"};
// Level victory events heard by the profile (posted by name from level data): hero name / chapter.
inline constexpr GameEvent<std::string> UNLOCK_HERO{"UnlockHero"};
inline constexpr GameEvent<int> UNLOCK_CHAPTER{"UnlockChapter"};
// UnitDeath: the dead unit's node.
inline constexpr GameEvent<engine::Node*> UNIT_DEATH{"UnitDeath"};
inline constexpr GameEvent<Spell*> CAST_SPELL{"CastSpell"};
inline constexpr GameEvent<void> FIX_BARRIER{"FixBarrier"};
// Items. ScoreEarned: the score total of a survival battle.
inline constexpr GameEvent<InventoryItem*> GOT_ITEM{"GotItem"};
inline constexpr GameEvent<InventoryItem*> BOUGHT_ITEM{"BoughtItem"};
inline constexpr GameEvent<std::uint64_t*> SCORE_EARNED{"ScoreEarned"};
// Screens. OpenScreen: screen name; OnOpenMap: chapter number.
inline constexpr GameEvent<std::string> OPEN_SCREEN{"OpenScreen"};
inline constexpr GameEvent<int> ON_OPEN_MAP{"OnOpenMap"};
// Saved state, each with the object that changed (the energy handler sends nothing).
inline constexpr GameEvent<Inventory*> INVENTORY_CHANGED{"InventoryChanged"};
inline constexpr GameEvent<void> ENERGY_CHANGED{"EnergyChangedEvent"};
inline constexpr GameEvent<StaticEffectsManager*> STATIC_EFFECTS_UPDATED{"StaticEffectsUpdated"};
inline constexpr GameEvent<Profile*> CURRENCY_COUNT_CHANGED{"CurrencyCountChangedNotification"};
// Services. LanguageChanged: the language in use.
inline constexpr GameEvent<std::string> LANGUAGE_CHANGED{"LanguageChanged"};
inline constexpr GameEvent<AudioHandler*> VOLUME_CHANGED{"VolumeChanged"};
inline constexpr GameEvent<AudioHandler*> SOUND_STATE_CHANGED{"SoundStateChanged"};
// Game-service bridge: the player's achievements are available.
inline constexpr GameEvent<void> ACHIEVEMENTS_LOADED{"AchievementsLoaded"};
}  // namespace GameEvents

// Names under which TagManager finds the one object of each role. Prefabs add their own "Tag"s.
namespace GameTags {
inline constexpr const char* HERO = "Hero";
inline constexpr const char* WALL = "Wall";
inline constexpr const char* OBJECTS_NODE = "ObjectsNode";
inline constexpr const char* BATTLE_FIELD = "BattleField";
inline constexpr const char* GROUND = "Ground";
inline constexpr const char* GROUND_EFFECTS = "GroundEffects";
inline constexpr const char* COMMON_GROUND_EFFECTS = "CommonGroundEffects";
inline constexpr const char* GUI_WALL = "GuiWall";
}  // namespace GameTags

// Events that belong to no single class.
inline constexpr const auto& LANGUAGE_CHANGED_NOTIFICATION = GameEvents::LANGUAGE_CHANGED;
inline constexpr const auto& CURRENCY_COUNT_CHANGED_NOTIFICATION = GameEvents::CURRENCY_COUNT_CHANGED;
inline constexpr const auto& EFFECTS_UPDATED_EVENT = GameEvents::STATIC_EFFECTS_UPDATED;

}  // namespace ww
