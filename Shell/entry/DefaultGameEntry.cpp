// The stand-in for the game's entry point. This file is its own library, linked after the game
// library, so the game's definition wins as soon as the game provides one.
#include "core/GameEntry.h"
#include "core/TestScene.h"

namespace shell {

__attribute__((weak)) std::unique_ptr<engine::ApplicationDelegate> createGameApplication(const Options&) {
    return std::make_unique<TestSceneApplication>();
}

}  // namespace shell
