/*
 * Converts amounts through a table of rates indexed by source and target currency. Names are
 * turned into indexes first, and an unknown name yields a rate of 0, which carries through to the
 * converted amount.
 */
#include "progression/MoneyConverter.h"

#include "base/Log.h"
#include "progression/Money.h"
#include "progression/Profile.h"

namespace ww {

namespace {

// The order fixes the rows and columns of ratios_.
const char* const CURRENCIES[MoneyConverter::CURRENCY_COUNT] = {
    Profile::CURRENCY_COINS, Profile::CURRENCY_GEMS, Profile::CURRENCY_KEYS};

}  // namespace

const MoneyConverter& MoneyConverter::getDefault() {
    static const MoneyConverter converter = [] {
        MoneyConverter made;
        made.setConversationRatio(Profile::CURRENCY_GEMS, Profile::CURRENCY_COINS, 1000, true);
        made.setConversationRatio(Profile::CURRENCY_KEYS, Profile::CURRENCY_GEMS, 10, true);
        // Rates are not chained through a third currency, so this pair is set by itself and must
        // agree with the two above: 10 * 1000 = 10000.
        made.setConversationRatio(Profile::CURRENCY_KEYS, Profile::CURRENCY_COINS, 10000, true);
        return made;
    }();
    return converter;
}

MoneyConverter::MoneyConverter() {
    for (int i = 0; i < CURRENCY_COUNT; ++i) ratios_[i][i] = 1;
}

int MoneyConverter::getIndexOfCurrency(const std::string& currency) const {
    for (int i = 0; i < CURRENCY_COUNT; ++i)
        if (currency == CURRENCIES[i]) return i;
    WW_ASSERT_FAIL("unknown currency \"%s\"", currency.c_str());
    return -1;
}

float MoneyConverter::getConversationRatio(const std::string& from, const std::string& to) const {
    const int fromIndex = getIndexOfCurrency(from);
    const int toIndex = getIndexOfCurrency(to);
    // Tested before the equality below; otherwise two unknown names, both -1, would convert at 1.
    if (fromIndex < 0 || toIndex < 0) return 0;
    if (fromIndex == toIndex) return 1;
    return ratios_[fromIndex][toIndex];
}

void MoneyConverter::setConversationRatio(const std::string& from, const std::string& to, float ratio,
                                          bool bothWays) {
    const int fromIndex = getIndexOfCurrency(from);
    const int toIndex = getIndexOfCurrency(to);
    if (fromIndex < 0 || toIndex < 0) return;
    ratios_[fromIndex][toIndex] = ratio;
    // A rate of 1000 one way gives 0.001 back. A zero rate stays 0 both ways instead of dividing
    // by zero.
    if (bothWays) ratios_[toIndex][fromIndex] = ratio != 0 ? 1 / ratio : 0;
}

float MoneyConverter::getAmountInCurrency(const Money& money, const std::string& currency) const {
    // For example, 2 gems in coins are 2 * 1000 = 2000, and 500 coins in gems are 0.5.
    return money.getAmount() * getConversationRatio(money.getCurrencyName(), currency);
}

Money* MoneyConverter::convertMoney(const Money& money, const std::string& currency) const {
    return Money::create(currency, getAmountInCurrency(money, currency));
}

}  // namespace ww
