#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "core/Options.h"
#include "core/Platform.h"
#include "desktop/GlRenderer.h"

namespace shell {

// The desktop window: SDL2 with an OpenGL context (3.3 core, else 2.1), the GL renderer, and the
// translation of window events. The left mouse button is the one touch (leaving the window
// cancels it); Escape and the mouse's Back button are the Back key; losing focus or being
// minimised sends the application to the background; F11 toggles fullscreen.
class SdlPlatform : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    // False (with the reason in getError()) when there is no display or no usable GL context.
    bool open(const Options& options);
    const std::string& getError() const { return error_; }

    engine::Renderer& getRenderer() override { return *renderer_; }
    int getDrawableWidth() const override { return drawableWidth_; }
    int getDrawableHeight() const override { return drawableHeight_; }
    int getWindowHeight() const override { return windowHeight_; }
    void pollEvents(PlatformEvents& events) override;
    void present(bool capture) override;
    const Image& getCapturedFrame() const override { return captured_; }
    bool isRealTime() const override { return true; }

private:
    bool createContext(bool core);
    void updateSizes();
    void toggleFullscreen(PlatformEvents& events);
    // Window coordinates to design points (the fixed-height policy).
    engine::Vec2 toDesign(int x, int y) const;
    void handleWindowEvent(const SDL_WindowEvent& event, PlatformEvents& events);
    void handleKey(const SDL_KeyboardEvent& event, bool pressed, PlatformEvents& events);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    bool touching_ = false;
    engine::Vec2 lastTouch_;
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    Image captured_;
    std::string error_;
};

}  // namespace shell
