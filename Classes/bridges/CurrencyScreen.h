#pragma once

namespace ww {

// The role that opens the in-game currency screen (balances, the first-visit gift, free offers).
// Money displays, the first screen and screens that find a price unaffordable call open(); they
// never know the screen itself. The application installs the game's screen at launch; until then
// (and in tests that install nothing) opening does nothing.
class CurrencyScreen {
public:
    virtual ~CurrencyScreen() = default;

    // Shows the screen over the running scene, unless it is already the running one.
    virtual void show() = 0;

    // Opens the installed screen.
    static void open();
    // Not owned; the installer removes it (nullptr) before it goes.
    static void setInstance(CurrencyScreen* screen);
    static CurrencyScreen* getInstance();
};

}  // namespace ww
