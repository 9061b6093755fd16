#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

// An amount of one currency ("Coins", "Gems" or "Keys"). Immutable: prices, rewards and
// conversions make new objects rather than change a shared one.
class Money : public engine::Ref {
public:
    static constexpr const char* CURRENCY_KEY = "Currency";
    static constexpr const char* AMOUNT_KEY = "Amount";

    // A negative or non-finite amount is a data error and reads 0.
    static Money* create(const std::string& currency, float amount);
    // { "Currency": name (default "Coins"), "Amount": float (required) }. A missing amount is a
    // data error and gives nullptr.
    static Money* create(const engine::VariantMap& dictionary);

    const std::string& getCurrencyName() const { return currency_; }
    float getAmount() const { return amount_; }

    bool init(const std::string& currency, float amount);

private:
    std::string currency_;
    float amount_ = 0;
};

}  // namespace ww
