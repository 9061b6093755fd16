/*
 * Builds an item from its dictionary and answers questions about its effects and prices. The
 * dictionary is kept whole, because an item without a file is cloned from it. The cost from the
 * data is the base for two separate prices: the discounted one a buyer is charged and the coins
 * paid on selling.
 */
#include "progression/InventoryItem.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/Effect.h"
#include "combat/EffectsLoader.h"
#include "progression/Cost.h"
#include "progression/InventoryLoader.h"
#include "progression/MoneyConverter.h"
#include "progression/Profile.h"

namespace ww {

namespace {

// An absent list is an empty one (these keys are optional).
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.asValueList() : engine::Variant::EmptyList;
}

}  // namespace

// Accepts exactly two slashes. "Effect/Burn/Damage" has them at 6 and 11 and gives "Effect",
// "Burn" and "Damage". Parts may be empty, and on failure the outputs are left untouched.
bool splitKeyPath(const std::string& path, std::string& word, std::string& name, std::string& key) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) return false;
    const std::size_t second = path.find('/', first + 1);
    if (second == std::string::npos || path.find('/', second + 1) != std::string::npos) return false;
    word = path.substr(0, first);
    name = path.substr(first + 1, second - first - 1);
    key = path.substr(second + 1);
    return true;
}

InventoryItem::InventoryItem() = default;
InventoryItem::~InventoryItem() = default;

bool InventoryItem::init(const engine::VariantMap& dictionary) {
    dictionary_ = dictionary;
    for (const engine::Variant& resource : optionalList(dictionary, RESOURCES_KEY))
        if (WW_CHECK(resource.isString(), "item resource is not a name"))
            resources_.push_back(resource.asString());
    effects_ = EffectsLoader::getInstance().createArrayOfEffects(optionalList(dictionary, EFFECTS_KEY));
    name_ = dictionaryGetString(dictionary, NAME_KEY, NO_NAME);
    icon_ = dictionaryGetString(dictionary, ICON_KEY, NO_NAME);
    // Without a usable cost the item has no buying price and sells for 0 coins.
    if (auto cost = dictionary.find(COST_KEY); cost != dictionary.end()) {
        if (WW_CHECK(cost->second.isMap(), "item %s: \"Cost\" is not a dictionary", name_.c_str()))
            dataCost_ = Cost::create(cost->second.asValueMap());
    }
    titleColor_ = dictionaryGetColor(dictionary, TITLE_COLOR_KEY, engine::Color3B::BLACK);
    return true;
}

// Gives a separate object, loaded again from the file when there is one, so the inventory can tell
// it from the original.
InventoryItem* InventoryItem::clone() const {
    InventoryLoader& loader = InventoryLoader::getInstance();
    return filePath_.empty() ? loader.createInventoryItem(dictionary_)
                             : loader.createInventoryItem(filePath_);
}

engine::Variant InventoryItem::getValueForKeyPath(const std::string& path) const {
    std::string word, effectName, key;
    // The rfind at position 0 is a prefix test, so the first word need only begin with "Effect".
    // The first effect with the name answers; otherwise the result is an empty Variant.
    if (path.rfind("Effect", 0) != 0 || !splitKeyPath(path, word, effectName, key)) return {};
    for (const auto& effect : effects_)
        if (effect->getName() == effectName) return effect->getDescriptionValueForKey(key);
    return {};
}

Cost* InventoryItem::getCost() {
    if (!dataCost_) return nullptr;
    // Made on the first call and then reused. A PRICE_DISCOUNT of 0.25 would turn a data amount of
    // 100 into 75.
    if (!chargedCost_)
        chargedCost_ =
            Cost::create(dataCost_->getCurrencyName(), dataCost_->getAmount() * (1.0f - PRICE_DISCOUNT));
    return chargedCost_.get();
}

Money* InventoryItem::getSellPrice() const {
    float coins = 0;
    if (dataCost_) {
        // Starts from the undiscounted cost, converted to coins before dividing: with a divisor of
        // 4, a cost worth 100 coins would sell for 25.
        coins = MoneyConverter::getDefault().getAmountInCurrency(*dataCost_->getMoney(),
                                                                 Profile::CURRENCY_COINS) /
                SELL_PRICE_DIVISOR;
    }
    return Money::create(Profile::CURRENCY_COINS, coins);
}

}  // namespace ww
