// Layout files: the reader builds the node tree, with the game's layout classes registered; the
// tree is then shown and every timeline it defines is played for a few frames.
#include "app/GameRegistry.h"
#include "fuzz/FuzzTarget.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutReader.h"
#include "scene/Director.h"
#include "scene/Node.h"

WW_FUZZ_TARGET(layout, "GameResources/**/*.layout tests/fixtures/**/*.layout") {
    static const bool registered = [] {
        ww::GameRegistry::registerLayoutClasses();
        return true;
    }();
    (void)registered;
    engine::LayoutReader reader;
    engine::Node* root =
        reader.readFromString(fuzz::asText(data, size), "fuzz.layout", {}, engine::Size(1024, 768));
    if (!root) return;
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director.runWithScene(scene);
    director.mainLoop(0);
    if (engine::LayoutAnimationManager* manager = engine::LayoutAnimationManager::getFor(root)) {
        for (const std::string& name : manager->getTimelineNames()) {
            manager->runAnimation(name);
            for (int frame = 0; frame < 4; ++frame) director.mainLoop(0.3f);
        }
    }
    director.reset();
}
