/*
 * Maps names to attributes and forwards changes to them by name. The map does not exist until the
 * first registration, so the lookups and modifier calls test for it first.
 */
#include "entity/AttributesHolder.h"

#include "base/Log.h"

namespace ww {

AttributesHolder::~AttributesHolder() = default;

void AttributesHolder::registerAttribute(const std::string& name, Attribute* attribute) {
    if (!attributes_) attributes_ = std::make_unique<Attributes>();
    (*attributes_)[name] = attribute;
}

Attribute* AttributesHolder::getAttribute(std::string_view name) const {
    if (!attributes_) return nullptr;
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = attributes_->find(name);
    return it == attributes_->end() ? nullptr : it->second.get();
}

void AttributesHolder::addModifier(const std::string& name, Modifier* modifier, int order) {
    if (!attributes_) return;
    Attribute* attribute = getAttribute(name);
    if (!WW_CHECK(attribute, "no attribute %s", name.c_str())) return;
    attribute->addModifier(modifier, order);
}

void AttributesHolder::removeModifier(const std::string& name, Modifier* modifier) {
    if (!attributes_) return;
    Attribute* attribute = getAttribute(name);
    if (!WW_CHECK(attribute, "no attribute %s", name.c_str())) return;
    attribute->removeModifier(modifier);
}

bool AttributesHolder::setValueForAttribute(const std::string& name, float value) {
    Attribute* attribute = getAttribute(name);
    if (!attribute) return false;
    // Changes the base, so modifiers already on the attribute still apply on top and its callback
    // hears the change.
    attribute->setBaseValue(value);
    return true;
}

}  // namespace ww
