#pragma once

#include "base/Types.h"
#include "core/Options.h"
#include "platform/Application.h"

namespace engine {
class Scene;
}

namespace shell {

// A scene that exercises every way the renderer draws, with places whose pixels are known, and a
// button for scripted input. Positions are design points (y up); in a 1024 x 768 window one
// point is one pixel. The log lines "test scene: button tapped" and "test scene: back pressed"
// report its input.
struct TestScene {
    static constexpr engine::Color3B BACKGROUND{30, 30, 40};

    static constexpr engine::Vec2 COLOUR_SPRITE{120, 660};  // pure red
    static constexpr engine::Vec2 GREY_SPRITE{260, 660};    // the same red through "GrayscaleShader": grey 76
    // A sprite-sheet frame stored rotated in its page: yellow on the left, blue on the right.
    static constexpr engine::Vec2 ROTATED_FRAME{420, 660};
    static constexpr engine::Vec2 LABEL{720, 660};  // white text on the background
    // Green square clipped by a circle of radius 70.
    static constexpr engine::Vec2 CIRCLE_CLIP{150, 400};
    static constexpr float CIRCLE_RADIUS = 70;
    // Magenta square clipped by a stencil sprite whose left half is nearly transparent (alpha 3),
    // its right half opaque, with the alpha threshold 0.05: only the right half shows.
    static constexpr engine::Vec2 THRESHOLD_CLIP{400, 400};
    // A 140-point orange square shown as a radial progress at 25%: the top-right quarter only.
    static constexpr engine::Vec2 RADIAL{650, 400};
    // A white square under a half-transparent parent (cascading opacity 128).
    static constexpr engine::Vec2 HALF_OPAQUE{880, 400};
    static constexpr engine::Vec2 SKELETON{160, 60};
    static constexpr engine::Vec2 SHAPES{420, 150};
    // The button for scripted taps, 160 x 70 points.
    static constexpr engine::Vec2 BUTTON{850, 140};
    static constexpr engine::Size BUTTON_SIZE{160, 70};

    static engine::Scene* create();
};

// The application that shows the test scene; it stands in for the game until the game is linked
// and is chosen with --test-scene. Lifecycle callbacks are logged.
class TestSceneApplication : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace shell
