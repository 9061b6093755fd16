/*
 * Turns currency amounts into prices and pays them from the profile. The other overloads of create
 * end in the one taking a Money, which refuses null, so the getters can use money_ without a
 * check.
 */
#include "progression/Cost.h"

#include "base/Log.h"
#include "progression/Profile.h"

namespace ww {

Cost* Cost::create(const engine::VariantMap& dictionary) {
    Money* money = Money::create(dictionary);
    return money ? create(money) : nullptr;
}

std::vector<engine::RefPtr<Cost>> Cost::create(const engine::VariantList& list) {
    std::vector<engine::RefPtr<Cost>> costs;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!WW_CHECK(list[i].isMap(), "cost %zu is not a dictionary", i)) continue;
        if (Cost* cost = create(list[i].asValueMap())) costs.emplace_back(cost);
    }
    return costs;
}

Cost* Cost::create(const std::string& currency, float amount) {
    return create(Money::create(currency, amount));
}

Cost* Cost::create(Money* money) {
    if (!WW_CHECK(money, "cost without money")) return nullptr;
    return engine::makeAutoreleased<Cost>(money);
}

bool Cost::init(Money* money) {
    money_ = money;
    return true;
}

bool Cost::hasEnoughMoney() const {
    return Profile::getInstance()->getCurrencyAmount(getCurrencyName()) >= getAmount();
}

// A balance equal to the price is enough: 5 against 5 pays, while 4 against 5 returns false before
// the profile is changed.
bool Cost::spend() const {
    if (!hasEnoughMoney()) return false;
    Profile::getInstance()->reduceCurrencyAmount(getCurrencyName(), getAmount());
    return true;
}

}  // namespace ww
