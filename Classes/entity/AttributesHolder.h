#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Ref.h"
#include "entity/Attribute.h"

namespace ww {

// The named attributes of a component. Effects and equipment reach an attribute by name.
class AttributesHolder {
public:
    virtual ~AttributesHolder();

    // Holds one reference; a name registered again releases the previous attribute.
    void registerAttribute(const std::string& name, Attribute* attribute);
    Attribute* getAttribute(std::string_view name) const;
    // Nothing when the holder has no attributes at all; an unknown name is reported.
    void addModifier(const std::string& name, Modifier* modifier, int order = Attribute::DEFAULT_ORDER);
    void removeModifier(const std::string& name, Modifier* modifier);
    // Sets the base value; false when there is no such attribute. Components may redirect it.
    virtual bool setValueForAttribute(const std::string& name, float value);

private:
    using Attributes = std::map<std::string, engine::RefPtr<Attribute>, std::less<>>;
    // Most components have no attributes: the map is made on the first registration.
    std::unique_ptr<Attributes> attributes_;
};

}  // namespace ww
