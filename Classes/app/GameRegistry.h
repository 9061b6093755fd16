#pragma once

namespace ww {

// The game's tables of named types, kept at the top so that the registries below (components,
// layout classes) know nothing of the subsystems that fill them. Only the application root
// includes this header. Each subsystem adds its rows in GameRegistry.cpp, at their commented place.
class GameRegistry {
public:
    // Every component factory into ComponentsLoader, in data order.
    // Registering again puts back the real factories over any replaced ones (tests do so).
    static void registerComponents();
    // The layout classes the layout reader builds by name, in launch order.
    static void registerLayoutClasses();
};

}  // namespace ww
