#include <gtest/gtest.h>

#include "Classes/app/WidgetTestSupport.h"
#include "app/GameRegistry.h"
#include "app/TextSize.h"
#include "base/Ref.h"
#include "screens/SettingsDialog.h"

using namespace ww;

namespace {

class SettingsDialogTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        GameRegistry::registerLayoutClasses();
    }
};

// Each press moves to the next size, stores it and shows it on the sample line at once.
TEST_F(SettingsDialogTest, TextSizeButtonCyclesTheStoredSize) {
    engine::RefPtr<SettingsDialog> dialog = SettingsDialog::createFromLayout();
    ASSERT_TRUE(dialog);
    const TextSize::Size expected[] = {TextSize::Size::Large, TextSize::Size::Largest,
                                       TextSize::Size::Normal};
    for (TextSize::Size size : expected) {
        dialog->cycleTextSize();
        EXPECT_EQ(TextSize::get(), size) << TextSize::nameOf(size);
    }
}

}  // namespace
