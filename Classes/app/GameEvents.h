#pragma once

// Every game event and tag by name, in one place, so that senders and receivers that do not know
// each other agree on the exact strings. Classes that own an event also expose it as their own
// constant (DeathComponent::UNIT_DEATH_EVENT, AudioHandler::SOUND_STATE_CHANGED_EVENT, ...) with the
// same text.
namespace ww {

// Game events. The comment names the payload the receiver gets.
namespace GameEvents {
// Application lifecycle (no payload).
inline constexpr const char* COME_TO_BACKGROUND = "event_come_to_background";
inline constexpr const char* COME_TO_FOREGROUND = "event_come_to_foreground";
inline constexpr const char* DID_ENTER_BACKGROUND = "DID_ENTER_BACKGROUND_EVENT";
inline constexpr const char* WILL_ENTER_FOREGROUND = "WILL_ENTER_FOREGROUND_EVENT";
// Battle. StartBattle: Variant string hero name; UsePotion: Variant string potion name;
// Victory: Variant string level name; GameOver: none.
inline constexpr const char* START_BATTLE = "StartBattle";
inline constexpr const char* USE_POTION = "UsePotion";
inline constexpr const char* VICTORY = "Victory";
inline constexpr const char* GAME_OVER = "GameOver";
// Level victory events heard by the profile: Variant string hero name / Variant integer chapter.
inline constexpr const char* UNLOCK_HERO = "UnlockHero";
inline constexpr const char* UNLOCK_CHAPTER = "UnlockChapter";
// UnitDeath: the dead unit's node; CastSpell: the spell; FixBarrier: none.
inline constexpr const char* UNIT_DEATH = "UnitDeath";
inline constexpr const char* CAST_SPELL = "CastSpell";
inline constexpr const char* FIX_BARRIER = "FixBarrier";
// Items: the item. ScoreEarned: pointer to the score total.
inline constexpr const char* GOT_ITEM = "GotItem";
inline constexpr const char* BOUGHT_ITEM = "BoughtItem";
inline constexpr const char* SCORE_EARNED = "ScoreEarned";
// Screens. OpenScreen: Variant string screen name; OnOpenMap: Variant integer chapter number.
inline constexpr const char* OPEN_SCREEN = "OpenScreen";
inline constexpr const char* ON_OPEN_MAP = "OnOpenMap";
// Saved state. InventoryChanged: the inventory; EnergyChangedEvent: none; StaticEffectsUpdated: the
// manager; CurrencyCountChangedNotification: the profile.
inline constexpr const char* INVENTORY_CHANGED = "InventoryChanged";
inline constexpr const char* ENERGY_CHANGED = "EnergyChangedEvent";
inline constexpr const char* STATIC_EFFECTS_UPDATED = "StaticEffectsUpdated";
inline constexpr const char* CURRENCY_COUNT_CHANGED = "CurrencyCountChangedNotification";
// Services. LanguageChanged: Variant string language; VolumeChanged and SoundStateChanged: the
// audio handler.
inline constexpr const char* LANGUAGE_CHANGED = "LanguageChanged";
inline constexpr const char* VOLUME_CHANGED = "VolumeChanged";
inline constexpr const char* SOUND_STATE_CHANGED = "SoundStateChanged";
// Game-service bridge: as the bridge sends it.
inline constexpr const char* ACHIEVEMENTS_LOADED = "AchievementsLoaded";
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
inline constexpr const char* LANGUAGE_CHANGED_NOTIFICATION = GameEvents::LANGUAGE_CHANGED;
inline constexpr const char* CURRENCY_COUNT_CHANGED_NOTIFICATION = GameEvents::CURRENCY_COUNT_CHANGED;
inline constexpr const char* EFFECTS_UPDATED_EVENT = GameEvents::STATIC_EFFECTS_UPDATED;

}  // namespace ww
