#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

// One item the player holds, read from its item file. The item classes (equippable, weapon,
// consumable, money pack) grow from here; for now an item is its file and its name, which is all
// the profile saves.
class InventoryItem : public engine::Ref {
public:
    // From an item file; ".plist" is appended when the path does not mention it. An item without
    // "Class" (a missing file reads as empty) is a data error and gives nullptr.
    static InventoryItem* createFromFile(const std::string& path);
    static InventoryItem* create(const engine::VariantMap& dictionary);

    const std::string& getFilePath() const { return filePath_; }
    void setFilePath(const std::string& path) { filePath_ = path; }
    const std::string& getName() const { return name_; }
    const engine::VariantMap& getDictionary() const { return dictionary_; }

    bool init(const engine::VariantMap& dictionary);

private:
    engine::VariantMap dictionary_;
    std::string filePath_;
    std::string name_;
};

}  // namespace ww
