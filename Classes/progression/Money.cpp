/*
 * Builds money objects from a currency and an amount or from a dictionary; both ways end in
 * init(), which checks the amount.
 */
#include "progression/Money.h"

#include <cmath>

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
    // A negative price would pay the player, a negative reward would take from them.
    amount_ = amount;
    // The finite test is needed besides the sign test, as infinity would pass ">= 0". An amount of
    // -5 becomes 0 and the object is still made.
    if (!WW_CHECK(std::isfinite(amount) && amount >= 0, "%s amount %f is not a finite amount >= 0; reading 0",
                  currency.c_str(), amount))
        amount_ = 0;
    return true;
}

}  // namespace ww
