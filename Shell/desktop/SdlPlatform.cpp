/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into engine input and application
 * calls, and shows finished frames. open() has to succeed before events are polled or frames
 * shown, because it makes the window, the context and the renderer that the other methods use
 * without checking. pollEvents() then drains the queue, handing window and key events to their
 * handlers and sending the mouse on as a touch. The sizes kept by updateSizes() serve both the
 * touch positions and the frame capture.
 */
#include "desktop/SdlPlatform.h"

#include <epoxy/gl.h>

#include <cstring>

#include "base/Log.h"
#include "input/InputQueue.h"
#include "input/KeyCode.h"
#include "scene/Director.h"

namespace shell {

namespace {

// Gives NONE for a key with no counterpart, which handleKey() then drops. The range cases rely on
// both sides being consecutive: SDLK_c is 2 past SDLK_a, so it becomes the code 2 past KeyCode::A.
// Reordering the engine's letters, digits or function keys would break this arithmetic.
engine::KeyCode keyCodeFor(SDL_Keycode key) {
    using engine::KeyCode;
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + (key - SDLK_0));
    }
    // F11 lies inside this range, but handleKey() takes it for the fullscreen switch before it
    // asks for a code.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        case SDLK_TAB:
            return KeyCode::TAB;
        case SDLK_BACKSPACE:
            return KeyCode::BACKSPACE;
        case SDLK_DELETE:
            return KeyCode::DELETE;
        case SDLK_LEFT:
            return KeyCode::LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::DOWN_ARROW;
        default:
            return KeyCode::NONE;
    }
}

}  // namespace

// Releases in the reverse order of open(). The handles are tested first, so this also works when
// open() stopped halfway or was not called.
SdlPlatform::~SdlPlatform() {
    renderer_.reset();  // while its context is still current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// open() calls this twice per attempt: first without a window, just to set the attributes that SDL
// reads when it creates one, then again for the context itself.
bool SdlPlatform::createContext(bool core) {
    // The attributes are global to SDL and outlive a failed attempt. Without the reset, the core
    // profile mask would still apply to the 2.1 request.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
    if (core) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
}

bool SdlPlatform::open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // From here on the destructor owes SDL the matching quit, even when a later step fails.
    sdlStarted_ = true;
    // Without a display SDL falls back to drawing off screen: a window nobody sees. Only take that
    // when asked for by name (SDL_VIDEODRIVER=offscreen).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The two names must be equal. With the variable unset and "offscreen" in use, open() fails;
    // with it set to "offscreen", the hidden window is accepted.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(requested && std::strcmp(requested, driver) == 0)) {
        error_ = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    fullscreen_ = options.fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window must be created with the GL attributes in place, so try core first and start
    // over with a fresh window for the 2.1 fallback.
    GlslDialect dialect = GlslDialect::Glsl330;
    // A core round that fails at the window or at the context leads to the 2.1 round. If that
    // fails too, a handle is still null after the loop and error_ holds the later reason.
    for (bool core : {true, false}) {
        createContext(core);  // sets the attributes; the context itself needs the window
        if (context_) SDL_GL_DeleteContext(context_), context_ = nullptr;
        window_ = SDL_CreateWindow("Wallwarden", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.windowWidth, options.windowHeight, flags);
        if (!window_) {
            error_ = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        if (createContext(core)) {
            dialect = core ? GlslDialect::Glsl330 : GlslDialect::Glsl120;
            break;
        }
        error_ = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        // Cleared as well as destroyed, so that the test after the loop sees the failure and the
        // destructor does not destroy the window again.
        window_ = nullptr;
    }
    if (!window_ || !context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    ENGINE_LOG("OpenGL %s (%s), %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
               dialect == GlslDialect::Glsl330 ? "core profile" : "compatibility");
    // The renderer is made once the context is current, and before updateSizes(), which sets its
    // viewport.
    renderer_ = std::make_unique<GlRenderer>(dialect);
    updateSizes();
    return true;
}

// The window size is in the units of mouse events, the drawable size in pixels. On a high-DPI
// screen a 1280 x 720 window may have 2560 x 1440 pixels, so touches use the first and the
// viewport the second.
void SdlPlatform::updateSizes() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    renderer_->setViewport(drawableWidth_, drawableHeight_);
}

// Both axes share the scale taken from the height, and y is flipped because SDL counts down from
// the top. In a window 720 high, y = 0 gives DESIGN_HEIGHT and y = 720 gives 0. A height of 0
// counts as 1 to avoid a division by zero.
engine::Vec2 SdlPlatform::toDesign(int x, int y) const {
    const float h = windowHeight_ > 0 ? static_cast<float>(windowHeight_) : 1;
    const float scale = engine::Director::DESIGN_HEIGHT / h;
    return {static_cast<float>(x) * scale, engine::Director::DESIGN_HEIGHT - static_cast<float>(y) * scale};
}

void SdlPlatform::toggleFullscreen(PlatformEvents& events) {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The new size is reported at once. If SDL also sends a size event for the switch, resized()
    // is called again.
    updateSizes();
    events.resized(drawableWidth_, drawableHeight_);
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& event, PlatformEvents& events) {
    engine::InputQueue& input = engine::InputQueue::getInstance();
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSizes();
            events.resized(drawableWidth_, drawableHeight_);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The event carries no position, so the last known one is used. With touching_
            // cleared, motion and release are ignored until the next left press, and a cancelled
            // touch is not ended as well.
            if (touching_) input.touchCancelled(lastTouch_.x, lastTouch_.y);
            touching_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Minimising can bring several of these events. The touch is cancelled just for the
            // first, but enteredBackground() is called for each.
            if (touching_) input.touchCancelled(lastTouch_.x, lastTouch_.y);
            touching_ = false;
            events.enteredBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // A window still flagged as minimised leaves the application in the background.
            if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) events.enteringForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            events.quitRequested();
            break;
        default:
            break;
    }
}

void SdlPlatform::handleKey(const SDL_KeyboardEvent& event, bool pressed, PlatformEvents& events) {
    // Key repeats are dropped, so a held key gives the engine one press and one release.
    if (event.repeat) return;
    // The release of F11 is swallowed along with the press, so the engine does not see half a key
    // stroke.
    if (event.keysym.sym == SDLK_F11) {
        if (pressed) toggleFullscreen(events);
        return;
    }
    const engine::KeyCode key = keyCodeFor(event.keysym.sym);
    if (key == engine::KeyCode::NONE) return;
    if (pressed) {
        engine::InputQueue::getInstance().keyPressed(key);
    } else {
        engine::InputQueue::getInstance().keyReleased(key);
    }
}

void SdlPlatform::pollEvents(PlatformEvents& events) {
    engine::InputQueue& input = engine::InputQueue::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.quitRequested();
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window, events);
                break;
            case SDL_KEYDOWN:
                handleKey(event.key, true, events);
                break;
            case SDL_KEYUP:
                handleKey(event.key, false, events);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    lastTouch_ = toDesign(event.button.x, event.button.y);
                    touching_ = true;
                    input.touchBegan(lastTouch_.x, lastTouch_.y);
                } else if (event.button.button == SDL_BUTTON_X1) {
                    input.keyPressed(engine::KeyCode::BACK);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a running touch, such as one after a cancel, has nothing to
                // end.
                if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                    lastTouch_ = toDesign(event.button.x, event.button.y);
                    touching_ = false;
                    input.touchEnded(lastTouch_.x, lastTouch_.y);
                } else if (event.button.button == SDL_BUTTON_X1) {
                    input.keyReleased(engine::KeyCode::BACK);
                }
                break;
            case SDL_MOUSEMOTION:
                if (touching_) {
                    lastTouch_ = toDesign(event.motion.x, event.motion.y);
                    input.touchMoved(lastTouch_.x, lastTouch_.y);
                }
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::present(bool capture) {
    // The pixels are read before the swap, since the back buffer is undefined after it. Without a
    // capture, captured_ keeps the earlier frame.
    if (capture && drawableWidth_ > 0 && drawableHeight_ > 0) {
        const int w = drawableWidth_, h = drawableHeight_;
        std::vector<uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        captured_.width = w;
        captured_.height = h;
        captured_.pixels.resize(bottomUp.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y) {
            // GL delivers the bottom row first and the image starts at the top: with h = 600, row
            // 0 is copied from row 599.
            std::memcpy(&captured_.pixels[static_cast<std::size_t>(y) * row],
                        &bottomUp[static_cast<std::size_t>(h - 1 - y) * row], row);
        }
        // Alpha is the fourth byte of each pixel. Whatever blending left there is replaced, so
        // that the image is opaque.
        for (std::size_t i = 3; i < captured_.pixels.size(); i += 4) captured_.pixels[i] = 255;
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace shell
