#pragma once

#include <set>
#include <string>

#include "base/Ref.h"
#include "progression/EquippableItem.h"

namespace ww {

// One named place for an item on a unit. A slot takes items whose slot kind is its kind and, when
// it has accepted types, whose type is one of them. A secondary slot holds an item without
// putting it to use (a spare weapon).
class EquipmentSlot : public engine::Ref {
public:
    static EquipmentSlot* create(const std::string& name, const std::string& kind, bool secondary) {
        return engine::makeAutoreleased<EquipmentSlot>(name, kind, secondary);
    }
    bool init(const std::string& name, const std::string& kind, bool secondary);

    const std::set<std::string>& getAcceptedTypes() const { return acceptedTypes_; }
    void addAcceptedType(const std::string& type) { acceptedTypes_.insert(type); }
    bool isSecondary() const { return secondary_; }
    const std::string& getName() const { return name_; }
    const std::string& getSlotKind() const { return kind_; }
    EquippableItem* getItem() const { return item_.get(); }

    bool canEquipItem(const EquippableItem* item) const;
    // Holds `item` (nullptr empties); the equipment component does the effects.
    void setItem(EquippableItem* item) { item_ = item; }

private:
    std::set<std::string> acceptedTypes_;
    bool secondary_ = false;
    std::string name_;
    std::string kind_;
    engine::RefPtr<EquippableItem> item_;
};

}  // namespace ww
