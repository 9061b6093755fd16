#pragma once

#include <string>

#include "Classes/battle/BattleTestSupport.h"
#include "media/Label.h"
#include "progression/Profile.h"

namespace widgettest {

constexpr const char* FONT = "Fonts/MinionBM_White.fnt";

// A running scene over the shipped content with a fresh profile in the private writable folder.
class WidgetSceneTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ww::Profile::resetForTests();
    }
    void TearDown() override {
        ww::Profile::resetForTests();
        SceneFixture::TearDown();
    }
    static ww::Profile& profile() { return *ww::Profile::getInstance(); }
    static engine::Label* label(const std::string& text = "") { return engine::Label::create(FONT, text); }
};

}  // namespace widgettest
