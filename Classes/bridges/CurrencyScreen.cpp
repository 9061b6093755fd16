/*
 * Forwards open() to the screen held in a bare pointer, and drops the call when there is none.
 */
#include "bridges/CurrencyScreen.h"

namespace ww {

namespace {
CurrencyScreen* installed = nullptr;
}

void CurrencyScreen::open() {
    if (installed) installed->show();
}

void CurrencyScreen::setInstance(CurrencyScreen* screen) {
    installed = screen;
}

CurrencyScreen* CurrencyScreen::getInstance() {
    return installed;
}

}  // namespace ww
