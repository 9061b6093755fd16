#pragma once

#include <array>
#include <string>

#include "base/Ref.h"

namespace ww {

class Money;

// Fixed exchange rates between the three currencies. A currency outside the three is a data
// error: it is reported and converts at 0, so that no unknown name ever buys or pays anything.
class MoneyConverter {
public:
    static constexpr int CURRENCY_COUNT = 3;

    // The shared converter (1 gem = 1000 coins, 1 key = 10 gems = 10000 coins), built on first use.
    static const MoneyConverter& getDefault();

    MoneyConverter();

    // Index in ["Coins", "Gems", "Keys"]; -1 (reported) for another name.
    int getIndexOfCurrency(const std::string& currency) const;
    // How many units of `to` one unit of `from` is worth; 1 for the same currency.
    float getConversationRatio(const std::string& from, const std::string& to) const;
    void setConversationRatio(const std::string& from, const std::string& to, float ratio, bool bothWays);

    float getAmountInCurrency(const Money& money, const std::string& currency) const;
    Money* convertMoney(const Money& money, const std::string& currency) const;

private:
    std::array<std::array<float, CURRENCY_COUNT>, CURRENCY_COUNT> ratios_{};
};

}  // namespace ww
