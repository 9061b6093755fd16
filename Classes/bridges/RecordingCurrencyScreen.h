#pragma once

#include "bridges/CurrencyScreen.h"

namespace ww {

// Counts the openings instead of showing anything; installs itself for its lifetime (tests).
class RecordingCurrencyScreen : public CurrencyScreen {
public:
    RecordingCurrencyScreen() : previous_(getInstance()) { setInstance(this); }
    ~RecordingCurrencyScreen() override { setInstance(previous_); }
    RecordingCurrencyScreen(const RecordingCurrencyScreen&) = delete;
    RecordingCurrencyScreen& operator=(const RecordingCurrencyScreen&) = delete;

    void show() override { ++opened_; }
    int getOpenedCount() const { return opened_; }

private:
    CurrencyScreen* previous_;
    int opened_ = 0;
};

}  // namespace ww
