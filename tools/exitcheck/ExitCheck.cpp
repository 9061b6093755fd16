// Loads the profile and touches the other process-wide services, then returns from main. Static
// destruction then ends them in whatever order they were first used: it must run clean (the
// sanitizer build reports any use of a service already destroyed).
//
//   exitcheck <writable folder> <resource folder>...

#include <cstdio>
#include <string>
#include <vector>

#include "app/AudioHandler.h"
#include "app/EventSubscription.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "entity/TagComponent.h"
#include "platform/FileUtils.h"
#include "progression/Inventory.h"
#include "progression/Profile.h"
#include "scene/Node.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: exitcheck <writable folder> <resource folder>...\n");
        return 2;
    }
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(std::string(argv[1]) + "/");
    std::vector<std::string> searchPaths;
    for (int i = 2; i < argc; ++i) searchPaths.push_back(std::string(argv[i]) + "/");
    files.setSearchPaths(searchPaths);

    // Held by statics made before the services they unregister from are first used.
    static engine::RefPtr<engine::Node> tagged = engine::Node::create();
    static ww::EventSubscription inventoryHeard;

    ww::Profile* profile = ww::Profile::loadOrCreateProfile("ExitCheck");
    inventoryHeard = ww::listenEvent(ww::GameEvents::INVENTORY_CHANGED, [](ww::Inventory*) {});
    tagged->addComponent(ww::TagComponent::create("ExitCheck"));
    ww::Localization::getInstance();
    ww::AudioHandler::getInstance();
    profile->getInventory()->removeItem(nullptr);  // posts InventoryChanged, saves the inventory

    std::printf("exitcheck: profile %s loaded, returning from main\n", profile->getName().c_str());
    return 0;
}
