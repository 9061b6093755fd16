#pragma once

#include "bridges/CurrencyScreen.h"

namespace ww {

// The game's currency screen: pushes CurrencyScene over the running scene (which it pops back to),
// and does nothing while that screen is already the running one.
class GameCurrencyScreen : public CurrencyScreen {
public:
    void show() override;
};

}  // namespace ww
