/*
 * One map backs everything here: setup and toValueMap only fill gaps while addValue overwrites, so
 * a value added before setup survives it.
 */
#include "entity/InfoComponent.h"

namespace ww {

InfoComponent* InfoComponent::create() {
    auto* component = engine::makeAutoreleased<InfoComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void InfoComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    for (const auto& [key, value] : dictionary) values_.emplace(key, value);
}

bool InfoComponent::containsValue(const std::string& key) const {
    return values_.find(key) != values_.end();
}

const engine::Variant& InfoComponent::getValue(const std::string& key) const {
    auto it = values_.find(key);
    // The reference points into the map or at the shared null, so copy the value if it must
    // outlive this component.
    return it != values_.end() ? it->second : engine::Variant::Null;
}

void InfoComponent::addValue(const engine::Variant& value, const std::string& key) {
    values_[key] = value;
}

void InfoComponent::toValueMap(engine::VariantMap& dictionary) const {
    for (const auto& [key, value] : values_) dictionary.emplace(key, value);
}

}  // namespace ww
