#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/Money.h"

namespace ww {

// A price in one currency, paid from the profile whole or not at all.
class Cost : public engine::Ref {
public:
    // { "Currency" (default "Coins"), "Amount" (required) }; nullptr (reported) without an amount.
    static Cost* create(const engine::VariantMap& dictionary);
    // One cost per dictionary element; other elements and dictionaries without an amount are
    // reported and skipped.
    static std::vector<engine::RefPtr<Cost>> create(const engine::VariantList& list);
    static Cost* create(const std::string& currency, float amount);
    static Cost* create(Money* money);

    const std::string& getCurrencyName() const { return money_->getCurrencyName(); }
    float getAmount() const { return money_->getAmount(); }
    Money* getMoney() const { return money_.get(); }

    // The profile holds at least the amount.
    bool hasEnoughMoney() const;
    // Pays when there is enough; returns whether it paid. Inside Profile::saveTogether the new
    // amount is saved with the rest of the group.
    bool spend() const;

    bool init(Money* money);

private:
    engine::RefPtr<Money> money_;
};

}  // namespace ww
