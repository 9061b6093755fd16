// Skeleton files (JSON) against the shipped atlases: the skeleton data, then a skeleton node
// playing its first animation in a running scene for two frames.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Ref.h"
#include "fuzz/FuzzTarget.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace {

// Every shipped atlas in one (pages follow one another), so any shipped skeleton resolves.
engine::Atlas* shippedAtlases() {
    static const engine::RefPtr<engine::Atlas> atlas = [] {
        std::string text;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(WW_SOURCE_DIR) + "/GameResources/SpineImages")) {
            if (entry.path().extension() != ".atlas") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            text += "\n" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        return engine::RefPtr<engine::Atlas>(engine::Atlas::createFromText(text, "SpineImages/"));
    }();
    return atlas.get();
}

}  // namespace

WW_FUZZ_TARGET(skeleton_json, "GameResources/**/*.json tests/fixtures/**/*.json") {
    engine::SkeletonData* skeleton = engine::SkeletonData::createFromJson(
        std::string(fuzz::asText(data, size)), shippedAtlases(), 1, "fuzz.json");
    if (!skeleton) return;
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::create(skeleton);
    if (!node) return;
    if (!skeleton->getAnimations().empty())
        node->setAnimation(0, skeleton->getAnimations()[0]->getName(), true);
    // Two frames of a running scene: updates, events and the draw of every attachment.
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
    director.mainLoop(0.5f);
    director.reset();
}
