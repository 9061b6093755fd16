#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Collections.h"
#include "app/GameRegistry.h"
#include "app/ValueCache.h"
#include "entity/BaseComponent.h"
#include "entity/ComponentsLoader.h"
#include "platform/FileUtils.h"

namespace entitytest {

// A health stand-in: "MaxHealth" is an attribute (default 100) read from its dictionary.
class HealthStandIn : public ww::BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Health";
    static HealthStandIn* create() {
        auto* component = engine::makeAutoreleased<HealthStandIn>();
        component->setName(COMPONENT_NAME);
        component->registerAttribute("MaxHealth", ww::Attribute::create(100));
        return component;
    }
    void setupWithDictionary(const engine::VariantMap& dictionary) override {
        setValueForAttribute("MaxHealth", ww::dictionaryGetFloat(dictionary, "MaxHealth", 100));
    }
    float maxHealth() const { return getAttribute("MaxHealth")->getValue(); }
};

// Stands in for the effects component every entity gets; counts its setups.
class EffectsStandIn : public ww::BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Effects";
    static EffectsStandIn* create() {
        auto* component = engine::makeAutoreleased<EffectsStandIn>();
        component->setName(COMPONENT_NAME);
        return component;
    }
    void setupWithDictionary(const engine::VariantMap& dictionary) override {
        ++setups;
        lastSetup = dictionary;
    }
    int setups = 0;
    engine::VariantMap lastSetup;
};

// A component with no behaviour, under any name.
class PlainStandIn : public ww::BaseComponent {
public:
    static PlainStandIn* create(const std::string& name) {
        auto* component = engine::makeAutoreleased<PlainStandIn>();
        component->setName(name);
        return component;
    }
};

// The real registry plus stand-ins for the test, removed afterwards; data files are put straight into
// the data-file cache, and the search path is the game's resources (for skeletons).
class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        ww::GameRegistry::registerComponents();
        registerStandIn("Health", [] { return HealthStandIn::create(); });
    }
    void TearDown() override {
        for (const std::string& name : registered) loader().removeComponentLoader(name);
        ww::GameRegistry::registerComponents();  // back to the real factories a stand-in replaced
        for (const std::string& path : cachedFiles) ww::ValueCache::getInstance().removeCachedValue(path);
        loader().clearCache();
        engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }
    static ww::ComponentsLoader& loader() { return ww::ComponentsLoader::getInstance(); }

    void registerStandIn(const std::string& name, ww::ComponentsLoader::Factory factory) {
        loader().registerComponentLoader(name, std::move(factory));
        registered.push_back(name);
    }
    void registerPlain(const std::string& name) {
        registerStandIn(name, [name] { return PlainStandIn::create(name); });
    }
    void cacheFile(const std::string& path, const engine::VariantMap& contents) {
        ww::ValueCache::getInstance().addValueMap(path, contents);
        cachedFiles.push_back(path);
    }

    std::vector<std::string> registered;
    std::vector<std::string> cachedFiles;
    std::vector<std::string> savedSearchPaths;
};

inline engine::VariantMap nodeRenderer() {
    return {{"Type", "Node"}};
}

}  // namespace entitytest
