#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Variant.h"
#include "combat/Effect.h"

namespace ww {

class Cost;
class Money;

// One item, read from its item file (or from an inline dictionary). InventoryLoader picks the
// class by "Class"; this base holds what every item has: name (the stacking key), icon, effects
// (given to the wearer while equipped, or applied when a potion is used), price, title colour.
//
// Items are shared objects: the same one may sit in the inventory or in an equipment slot.
// clone() is a fresh load of the file: state changed after loading is not copied.
class InventoryItem : public engine::Ref {
public:
    static constexpr const char* CLASS_KEY = "Class";
    static constexpr const char* NAME_KEY = "Name";
    static constexpr const char* ICON_KEY = "Icon";
    static constexpr const char* EFFECTS_KEY = "Effects";
    static constexpr const char* COST_KEY = "Cost";
    static constexpr const char* RESOURCES_KEY = "Resources";
    static constexpr const char* TITLE_COLOR_KEY = "TitleColor";
    static constexpr const char* NO_NAME = "NONE";
    // Taken off the data price when charging.
    static constexpr float PRICE_DISCOUNT = 0.3f;
    static constexpr float SELL_PRICE_DIVISOR = 10;

    ~InventoryItem() override;

    virtual const std::string& getFilePath() const { return filePath_; }
    virtual void setFilePath(const std::string& path) { filePath_ = path; }
    // A fresh item loaded from the file path (an inline item from its dictionary); nullptr when
    // it cannot be loaded. The caller takes an autoreleased object.
    virtual InventoryItem* clone() const;
    // "Effect/<effect name>/<key>": that effect's description value; null otherwise.
    virtual engine::Variant getValueForKeyPath(const std::string& path) const;

    const std::string& getName() const { return name_; }
    const std::string& getIcon() const { return icon_; }
    const std::vector<std::string>& getResources() const { return resources_; }
    const std::vector<engine::RefPtr<Effect>>& getEffects() const { return effects_; }
    engine::Color3B getTitleColor() const { return titleColor_; }
    // The dictionary the item was made from (saved for an inline item, which has no file).
    const engine::VariantMap& getDictionary() const { return dictionary_; }

    // The price charged: 70 % of the data price, made on the first call and kept; nullptr for an
    // item without a price.
    Cost* getCost();
    // What selling pays: a tenth of the data price, in coins (0 without a price), whether or not
    // getCost() ran.
    Money* getSellPrice() const;

    virtual bool init(const engine::VariantMap& dictionary);

protected:
    InventoryItem();

private:
    engine::VariantMap dictionary_;
    std::string filePath_;
    std::vector<std::string> resources_;
    std::vector<engine::RefPtr<Effect>> effects_;
    std::string name_;
    std::string icon_;
    engine::RefPtr<Cost> dataCost_;
    engine::RefPtr<Cost> chargedCost_;
    engine::Color3B titleColor_ = engine::Color3B::BLACK;
};

// The parts of an "<word>/<name>/<key>" path; false unless there are exactly three.
bool splitKeyPath(const std::string& path, std::string& word, std::string& name, std::string& key);

}  // namespace ww
