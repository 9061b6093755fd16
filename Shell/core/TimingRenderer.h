#pragma once

#include <chrono>

#include "render/Renderer.h"

namespace shell {

// Passes everything on to another renderer and measures the time from beginFrame to endFrame,
// so the frame loop can tell drawing from updating.
class TimingRenderer : public engine::Renderer {
public:
    explicit TimingRenderer(engine::Renderer& target) : target_(target) {}

    void beginFrame(const engine::Vec2& origin, const engine::Size& size) override {
        begin_ = Clock::now();
        target_.beginFrame(origin, size);
    }
    void drawTriangles(const engine::TrianglesCommand& command) override { target_.drawTriangles(command); }
    void beginClipStencil(float alphaThreshold, bool inverted) override {
        target_.beginClipStencil(alphaThreshold, inverted);
    }
    void beginClipContent() override { target_.beginClipContent(); }
    void endClip() override { target_.endClip(); }
    void endFrame() override {
        target_.endFrame();
        drawSeconds_ += std::chrono::duration<double>(Clock::now() - begin_).count();
    }

    // Seconds spent drawing since the last call.
    double takeDrawSeconds() {
        double s = drawSeconds_;
        drawSeconds_ = 0;
        return s;
    }

private:
    using Clock = std::chrono::steady_clock;
    engine::Renderer& target_;
    Clock::time_point begin_;
    double drawSeconds_ = 0;
};

}  // namespace shell
