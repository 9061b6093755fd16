/*
 * Lets the frame loop run without a display: drawing goes to a null renderer, while polling and
 * presenting do nothing.
 */
#pragma once

#include "core/Platform.h"
#include "render/Renderer.h"

namespace shell {

// No window, no input device: the null renderer at the design resolution.
class HeadlessPlatform : public Platform {
public:
    engine::Renderer& getRenderer() override { return renderer_; }
    int getDrawableWidth() const override { return 1024; }
    int getDrawableHeight() const override { return 768; }
    int getWindowHeight() const override { return 768; }
    void pollEvents(PlatformEvents&) override {}
    void present(bool) override {}
    const Image& getCapturedFrame() const override { return noImage_; }
    // Makes FrameLoop use a fixed step and keep updating in the background instead of sleeping.
    bool isRealTime() const override { return false; }

    const engine::NullRenderer& getNullRenderer() const { return renderer_; }

private:
    engine::NullRenderer renderer_;
    Image noImage_;
};

}  // namespace shell
