#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Renderer;
}

namespace shell {

// What the frame loop needs to know about the outside world between frames.
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    virtual void enteredBackground() = 0;
    virtual void enteringForeground() = 0;
    // The drawable area changed size (pixels).
    virtual void resized(int widthPixels, int heightPixels) = 0;
    virtual void quitRequested() = 0;
};

// An RGBA8 image, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return pixels.empty(); }
};

// The place the game runs in: a desktop window, or nothing at all (headless).
class Platform {
public:
    virtual ~Platform() = default;

    virtual engine::Renderer& getRenderer() = 0;
    // The drawable area in pixels (the director's frame size).
    virtual int getDrawableWidth() const = 0;
    virtual int getDrawableHeight() const = 0;
    // The window height in screen pixels, which picks the resource set.
    virtual int getWindowHeight() const = 0;

    // Handles window and input events since the last call: touches and keys go to the engine's
    // input queue, the rest to `events`.
    virtual void pollEvents(PlatformEvents& events) = 0;
    // Called after the frame is drawn. With `capture`, the frame is read back first.
    virtual void present(bool capture) = 0;
    // The last captured frame (empty when nothing could be captured).
    virtual const Image& getCapturedFrame() const = 0;
    // Whether frames should pass at the speed of the wall clock (a window) or as fast as possible.
    virtual bool isRealTime() const = 0;
};

}  // namespace shell
