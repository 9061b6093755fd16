#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

// The definition of one story quest, read from its quest file: what the quest screen shows behind
// the speakers and the steps it plays ("Setup"). The whole dictionary is kept for the screen.
class QuestInfo : public engine::Ref {
public:
    static constexpr const char* BACKGROUND_KEY = "Background";
    static constexpr const char* BATTLE_FIELD_KEY = "IsBattleField";
    static constexpr const char* SETUP_KEY = "Setup";

    // "Setup" is required (its absence is reported; the quest has no steps).
    static QuestInfo* create(const engine::VariantMap& dictionary);
    bool init(const engine::VariantMap& dictionary);

    const std::string& getBackgroundName() const { return backgroundName_; }
    void setBackgroundName(const std::string& name) { backgroundName_ = name; }
    bool getBattleFieldBackground() const { return battleFieldBackground_; }
    void setBattleFieldBackground(bool battleField) { battleFieldBackground_ = battleField; }
    const engine::VariantList& getSetup() const { return setup_; }
    const engine::VariantMap& getDictionary() const { return dictionary_; }

private:
    std::string backgroundName_;
    bool battleFieldBackground_ = false;
    engine::VariantList setup_;
    engine::VariantMap dictionary_;
};

}  // namespace ww
