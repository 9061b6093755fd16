#include "progression/Money.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/Profile.h"

namespace ww {

Money* Money::create(const std::string& currency, float amount) {
    return engine::makeAutoreleased<Money>(currency, amount);
}

Money* Money::create(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count(AMOUNT_KEY), "money without \"%s\"", AMOUNT_KEY)) return nullptr;
    return create(dictionaryGetString(dictionary, CURRENCY_KEY, Profile::CURRENCY_COINS),
                  dictionaryGetFloat(dictionary, AMOUNT_KEY));
}

bool Money::init(const std::string& currency, float amount) {
    currency_ = currency;
    amount_ = amount;
    return true;
}

}  // namespace ww
