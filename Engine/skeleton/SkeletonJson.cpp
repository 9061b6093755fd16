// Reads skeleton files (the subset described in docs/skeleton-format.md) into SkeletonData.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace engine {

using json = nlohmann::ordered_json;

// Fills a SkeletonData in place from parsed JSON, for a single read call. Problems come in two
// grades: fail logs an assertion line and its false travels up through each caller, ending the
// read, while unsupported logs a warning and reading goes on without that feature. After a failure
// the data is left partly filled, and createFromJson throws it away.
class SkeletonJsonReader {
public:
    SkeletonJsonReader(SkeletonData& data, Atlas* atlas, float scale, std::string source)
        : data_(data), atlas_(atlas), scale_(scale), source_(std::move(source)) {}

    // False after the assertion line when the file is unusable.
    bool read(const json& root) {
        if (!root.is_object()) return fail("the root is not an object");
        // The data takes its own reference to the atlas, because region attachments hold plain
        // pointers to the atlas's regions.
        data_.scale_ = scale_;
        data_.atlas_ = atlas_;
        for (auto& [key, value] : root.items()) {
            static const std::set<std::string> known = {"skeleton", "bones",  "slots",
                                                        "skins",    "events", "animations"};
            if (!known.count(key)) unsupported("top-level \"" + key + "\"");
        }
        // The contains test must come first: on a const object, operator[] requires the key to
        // exist.
        if (root.contains("skeleton")) readHeader(root["skeleton"]);
        // The order matters, since later sections refer to earlier ones by name: slots to bones,
        // skins to slots, animations to bones, slots and events. A missing section reads as empty,
        // and && stops at the first one that fails.
        return readBones(root.value("bones", json::array())) &&
               readSlots(root.value("slots", json::array())) &&
               readSkins(root.value("skins", json::object())) &&
               readEvents(root.value("events", json::object())) &&
               readAnimations(root.value("animations", json::object()));
    }

private:
    // Returns false so that a caller can log and leave in one statement.
    bool fail(const std::string& what) {
        WW_ASSERT_FAIL("skeleton %s: %s", source_.c_str(), what.c_str());
        return false;
    }
    void unsupported(const std::string& what) {
        Log::warning(format("skeleton %s: %s is not supported, ignored", source_.c_str(), what.c_str()));
    }

    // A value of the wrong type counts as missing: "x": "5" is a string, so it gives the fallback.
    // Looking up a key in something that is not an object also ends in the fallback.
    static float number(const json& object, const char* key, float fallback) {
        auto it = object.find(key);
        return it != object.end() && it->is_number() ? it->get<float>() : fallback;
    }
    static std::string text(const json& object, const char* key, const std::string& fallback = "") {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
    // Reads two hex digits per channel in the order r, g, b, a. A channel that the string is too
    // short for, or whose digits do not parse, becomes 1. So "ff8000" gives 1, 128/255 (about
    // 0.5), 0 and an alpha of 1, and a missing colour gives opaque white.
    static Color4F color(const json& object, const char* key) {
        std::string hex = text(object, key, "ffffffff");
        auto channel = [&](std::size_t i, float fallback) {
            // Channel i takes the characters i*2 and i*2+1; alpha, at i = 3, therefore needs a
            // string of at least 8.
            if (hex.size() < i * 2 + 2) return fallback;
            try {
                // stoi throws when the text does not start with a hex digit; the catch turns that
                // into the fallback, so a bad colour does not end the read.
                return std::stoi(hex.substr(i * 2, 2), nullptr, 16) / 255.0f;
            } catch (...) {
                return fallback;
            }
        };
        return {channel(0, 1), channel(1, 1), channel(2, 1), channel(3, 1)};
    }

    void readHeader(const json& header) {
        if (!header.is_object()) return;
        // The size is a length like any other, so it is scaled to match the bones.
        data_.size_ = Size(number(header, "width", 0) * scale_, number(header, "height", 0) * scale_);
    }

    // A parent has to be listed before its children, because the lookup sees just the bones
    // already added. That keeps parentIndex below the bone's own index, so parents can be handled
    // first in one forward pass over the list.
    bool readBones(const json& bones) {
        if (!bones.is_array()) return fail("\"bones\" is not a list");
        for (const json& item : bones) {
            if (!item.is_object()) return fail("a bone is not an object");
            BoneData bone;
            // The index is the position the bone will have in bones_ once it is pushed; children,
            // slots and timelines refer to it by that number.
            bone.index = static_cast<int>(data_.bones_.size());
            bone.name = text(item, "name");
            if (bone.name.empty()) return fail("a bone has no name");
            // Names are the only link from the other sections to a bone, so two bones with one
            // name could not be told apart.
            if (data_.findBoneIndex(bone.name) >= 0) return fail("bone \"" + bone.name + "\" appears twice");
            std::string parent = text(item, "parent");
            if (!parent.empty()) {
                // The bone itself is not in the list yet, so one that names itself as parent fails
                // here too.
                bone.parentIndex = data_.findBoneIndex(parent);
                if (bone.parentIndex < 0)
                    return fail("bone \"" + bone.name + "\" names unknown parent \"" + parent + "\"");
            }
            // Only lengths are multiplied by scale_. With a scale of 0.5, an x of 100 becomes 50,
            // while a rotation of 90 and a scaleX of 2 stay as they are.
            bone.length = number(item, "length", 0) * scale_;
            bone.x = number(item, "x", 0) * scale_;
            bone.y = number(item, "y", 0) * scale_;
            bone.rotation = number(item, "rotation", 0);
            bone.scaleX = number(item, "scaleX", 1);
            bone.scaleY = number(item, "scaleY", 1);
            // The bone is still loaded from its other values; these keys have no effect beyond the
            // warning.
            for (const char* key : {"shearX", "shearY", "transform", "inheritRotation", "inheritScale"})
                if (item.contains(key)) unsupported(std::string("bone \"") + key + "\"");
            data_.bones_.push_back(std::move(bone));
        }
        return true;
    }

    // Each slot must name a known bone. A slot without a "bone" fails as well: it looks up the
    // empty name, which readBones does not let a bone have.
    bool readSlots(const json& slots) {
        if (!slots.is_array()) return fail("\"slots\" is not a list");
        for (const json& item : slots) {
            if (!item.is_object()) return fail("a slot is not an object");
            SlotData slot;
            slot.index = static_cast<int>(data_.slots_.size());
            slot.name = text(item, "name");
            if (slot.name.empty()) return fail("a slot has no name");
            std::string bone = text(item, "bone");
            slot.boneIndex = data_.findBoneIndex(bone);
            if (slot.boneIndex < 0)
                return fail("slot \"" + slot.name + "\" names unknown bone \"" + bone + "\"");
            slot.color = color(item, "color");
            // Kept as a name and not resolved, because skins are read after slots and the
            // attachment depends on the active skin.
            slot.attachmentName = text(item, "attachment");
            std::string blend = text(item, "blend", "normal");
            if (blend == "additive") {
                slot.blend = SlotBlend::Additive;
            } else if (blend != "normal") {
                // An unknown blend mode warns and leaves the slot at Normal.
                unsupported("blend \"" + blend + "\"");
            }
            if (item.contains("dark")) unsupported("slot \"dark\"");
            data_.slots_.push_back(std::move(slot));
        }
        return true;
    }

    bool readSkins(const json& skins) {
        // Both the map form {"default": {...}} and the list form [{"name":..., "attachments": {...}}].
        if (skins.is_object()) {
            // The ordered JSON type walks keys as they stand in the file, so skins keep the file's
            // order instead of an alphabetical one.
            for (auto& [name, slots] : skins.items())
                if (!readSkin(name, slots)) return false;
        } else if (skins.is_array()) {
            for (const json& item : skins) {
                if (!item.is_object()) return fail("a skin is not an object");
                if (!readSkin(text(item, "name"), item.value("attachments", json::object()))) return false;
            }
        } else {
            return fail("\"skins\" is neither a map nor a list");
        }
        // Looked up after the loop so that "default" may stand anywhere in the section. The plain
        // pointer stays valid because each skin is held by its own unique_ptr.
        data_.defaultSkin_ = data_.findSkin("default");
        return true;
    }

    // Walks two levels, slot name and then attachment key. The skin joins skins_ only once it has
    // been read completely.
    bool readSkin(const std::string& name, const json& slots) {
        if (name.empty()) return fail("a skin has no name");
        if (!slots.is_object()) return fail("skin \"" + name + "\" is not a map");
        auto skin = std::make_unique<Skin>(name);
        for (auto& [slotName, attachments] : slots.items()) {
            int slotIndex = data_.findSlotIndex(slotName);
            if (slotIndex < 0) return fail("skin \"" + name + "\" names unknown slot \"" + slotName + "\"");
            if (!attachments.is_object())
                return fail("skin \"" + name + "\" slot \"" + slotName + "\" is not a map");
            for (auto& [key, item] : attachments.items()) {
                if (!item.is_object()) return fail("attachment \"" + key + "\" is not an object");
                auto attachment = readAttachment(key, item);
                // The flag is tested before the pointer, since a null attachment alone only means
                // that its type was skipped.
                if (!attachment.second) return false;
                if (attachment.first) skin->addAttachment(slotIndex, std::move(attachment.first));
            }
        }
        data_.skins_.push_back(std::move(skin));
        return true;
    }

    // {attachment or null when skipped, false on a hard error}
    std::pair<std::unique_ptr<Attachment>, bool> readAttachment(const std::string& key, const json& item) {
        // The names fall back in a chain: "name" to the key, and "path" to the name. An item under
        // the key "head" with neither field looks for the atlas region "head"; adding "name":
        // "head2" makes it look for "head2".
        std::string name = text(item, "name", key);
        std::string type = text(item, "type", "region");
        if (type == "region") {
            auto region = std::make_unique<RegionAttachment>(name);
            region->path = text(item, "path", name);
            region->x = number(item, "x", 0) * scale_;
            region->y = number(item, "y", 0) * scale_;
            region->rotation = number(item, "rotation", 0);
            region->scaleX = number(item, "scaleX", 1);
            region->scaleY = number(item, "scaleY", 1);
            // The default of 32 is in file units and is scaled as well, so a scale of 0.5 turns a
            // missing width into 16.
            region->width = number(item, "width", 32) * scale_;
            region->height = number(item, "height", 32) * scale_;
            region->color = color(item, "color");
            // Without an atlas the region pointer stays null and the attachment is still accepted;
            // with one, a missing region is a hard error.
            if (atlas_) {
                region->region = atlas_->findRegion(region->path);
                if (!region->region) {
                    fail("atlas region \"" + region->path + "\" is missing");
                    return {nullptr, false};
                }
            }
            // Comes last because the corners and texture coordinates are derived from the fields
            // set above.
            region->updateGeometry();
            return {std::move(region), true};
        }
        if (type == "boundingbox") {
            auto box = std::make_unique<BoundingBoxAttachment>(name);
            const json vertices = item.value("vertices", json::array());
            // Numbers are taken in x, y pairs and an odd one at the end is left out: five numbers
            // give two points. A value that is not a number ends the polygon but keeps the points
            // before it.
            for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
                if (!vertices[i].is_number() || !vertices[i + 1].is_number()) break;
                box->vertices.emplace_back(vertices[i].get<float>() * scale_,
                                           vertices[i + 1].get<float>() * scale_);
            }
            return {std::move(box), true};
        }
        unsupported("attachment type \"" + type + "\"");
        // Null with true means skipped, so the rest of the skin still loads.
        return {nullptr, true};
    }

    // These are the definitions that the animations' event keys refer to. Their values serve as
    // defaults for a key that does not give its own.
    bool readEvents(const json& events) {
        if (!events.is_object()) return fail("\"events\" is not a map");
        for (auto& [name, item] : events.items()) {
            auto event = std::make_unique<EventData>();
            event->name = name;
            if (item.is_object()) {
                event->intValue = static_cast<int>(number(item, "int", 0));
                event->floatValue = number(item, "float", 0);
                event->stringValue = text(item, "string");
            }
            // Each definition has its own allocation, so the pointers that event keys keep to it
            // survive the growth of the vector.
            data_.events_.push_back(std::move(event));
        }
        return true;
    }

    // Leaves curve untouched when the key has none. Returns false only for a form it does not
    // know, and the caller then warns and keeps the default curve.
    static bool readCurve(const json& key, Curve& curve) {
        auto it = key.find("curve");
        if (it == key.end()) return true;
        if (it->is_string()) {
            // Any string other than "stepped" means linear.
            curve = *it == "stepped" ? Curve::stepped() : Curve::linear();
            return true;
        }
        // Entries past the fourth are ignored. One of the four that is not a number makes get
        // throw, which createFromJson turns into a failed load.
        if (it->is_array() && it->size() >= 4) {
            curve = Curve::bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                  (*it)[3].get<float>());
            return true;
        }
        if (it->is_number()) {
            // Here "curve" holds the first control value and the others sit beside it in the key,
            // so "curve": 0.25 alone gives bezier(0.25, 0, 1, 1).
            curve = Curve::bezier(it->get<float>(), number(key, "c2", 0), number(key, "c3", 1),
                                  number(key, "c4", 1));
            return true;
        }
        return false;
    }

    // Fills a curve timeline from keys; `valuesOf` reads one key's values. Returns the last time.
    template <class TimelineType, class ValuesOf>
    bool readCurveTimeline(Animation& animation, int index, const json& keys, int valuesPerKey,
                           ValuesOf valuesOf, float& duration, const std::string& what) {
        if (!keys.is_array()) return fail(what + " is not a list");
        // The timeline is sized for its keys up front and setKey fills it by index, so the loop
        // has to visit each key exactly once.
        auto timeline = std::make_unique<TimelineType>(index, static_cast<int>(keys.size()));
        // Starting below zero lets a first key at time 0 pass. Later keys may repeat the previous
        // time but not go back before it.
        float previous = -1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            if (!key.is_object()) return fail(what + " has a key that is not an object");
            float time = number(key, "time", 0);
            if (time < previous) return fail(what + " keys are not in time order");
            previous = time;
            // Four values are enough for the widest user, the colour timeline; the narrower ones
            // leave the rest at zero.
            float values[4] = {};
            valuesOf(key, values);
            Curve curve;
            if (!readCurve(key, curve)) unsupported(what + " curve form");
            timeline->setKey(static_cast<int>(i), time, values, curve);
            // The same duration is passed through all timelines of an animation and ends at the
            // latest key: a rotation ending at 1.0 and an event at 1.5 give 1.5.
            duration = std::max(duration, time);
        }
        (void)valuesPerKey;
        animation.addTimeline(std::move(timeline));
        return true;
    }

    bool readAnimations(const json& animations) {
        if (!animations.is_object()) return fail("\"animations\" is not a map");
        for (auto& [name, item] : animations.items()) {
            if (!item.is_object()) return fail("animation \"" + name + "\" is not an object");
            float duration = 0;
            // Created with length 0 because the real length is known only after the body has been
            // read.
            auto animation = std::make_unique<Animation>(name, 0);
            if (!readAnimationBody(*animation, name, item, duration)) return false;
            animation->setDuration(duration);
            data_.animations_.push_back(std::move(animation));
        }
        return true;
    }

    // Reads bone, slot, event and draw order timelines into the animation and raises duration as
    // it goes. Unknown names fail the load, while unknown kinds of timeline only warn.
    bool readAnimationBody(Animation& animation, const std::string& name, const json& item, float& duration) {
        const std::string prefix = "animation \"" + name + "\" ";
        for (auto& [key, value] : item.items()) {
            if (key != "bones" && key != "slots" && key != "events" && key != "drawOrder" &&
                key != "draworder")
                unsupported(prefix + "\"" + key + "\" timelines");
        }
        // value() returns a copy, which needs a name here: items() refers to the object it is
        // called on, and a temporary could be gone before the loop runs.
        const json bones = item.value("bones", json::object());
        for (auto& [boneName, timelines] : bones.items()) {
            int bone = data_.findBoneIndex(boneName);
            if (bone < 0) return fail(prefix + "names unknown bone \"" + boneName + "\"");
            for (auto& [type, keys] : timelines.items()) {
                const std::string what = prefix + boneName + " " + type;
                bool ok = true;
                if (type == "rotate") {
                    // Both spellings of the key are accepted and "angle" wins: {"angle": 10,
                    // "value": 30} gives 10.
                    ok = readCurveTimeline<RotateTimeline>(
                        animation, bone, keys, 1,
                        [](const json& k, float* v) { v[0] = number(k, "angle", number(k, "value", 0)); },
                        duration, what);
                } else if (type == "translate") {
                    // Translations are lengths and are scaled like the bones' x and y. The local
                    // copy lets the lambda capture the number without capturing this.
                    const float s = scale_;
                    ok = readCurveTimeline<TranslateTimeline>(
                        animation, bone, keys, 2,
                        [s](const json& k, float* v) {
                            v[0] = number(k, "x", 0) * s;
                            v[1] = number(k, "y", 0) * s;
                        },
                        duration, what);
                } else if (type == "scale") {
                    // A missing axis means a factor of 1, not 0, which would collapse the bone.
                    ok = readCurveTimeline<ScaleTimeline>(
                        animation, bone, keys, 2,
                        [](const json& k, float* v) {
                            v[0] = number(k, "x", 1);
                            v[1] = number(k, "y", 1);
                        },
                        duration, what);
                } else {
                    // ok stays true here, so an unknown kind is passed over and the next one is
                    // read.
                    unsupported(prefix + "bone timeline \"" + type + "\"");
                }
                if (!ok) return false;
            }
        }
        const json slots = item.value("slots", json::object());
        for (auto& [slotName, timelines] : slots.items()) {
            int slot = data_.findSlotIndex(slotName);
            if (slot < 0) return fail(prefix + "names unknown slot \"" + slotName + "\"");
            for (auto& [type, keys] : timelines.items()) {
                const std::string what = prefix + slotName + " " + type;
                if (type == "attachment") {
                    if (!keys.is_array()) return fail(what + " is not a list");
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    for (const json& key : keys) {
                        if (!key.is_object()) return fail(what + " has a key that is not an object");
                        float time = number(key, "time", 0);
                        // A key whose name is missing or null gives an empty name, which stands
                        // for no attachment, as it does in SlotData.
                        timeline->addKey(time, text(key, "name"));
                        duration = std::max(duration, time);
                    }
                    animation.addTimeline(std::move(timeline));
                } else if (type == "color") {
                    if (!readCurveTimeline<ColorTimeline>(
                            animation, slot, keys, 4,
                            [](const json& k, float* v) {
                                // A key without a colour counts as opaque white.
                                Color4F c = color(k, "color");
                                v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                            },
                            duration, what))
                        return false;
                } else {
                    unsupported(prefix + "slot timeline \"" + type + "\"");
                }
            }
        }
        if (item.contains("events")) {
            const json& events = item["events"];
            if (!events.is_array()) return fail(prefix + "events is not a list");
            for (const json& key : events) {
                if (!key.is_object()) return fail(prefix + "has an event key that is not an object");
                std::string eventName = text(key, "name");
                const EventData* eventData = data_.findEvent(eventName);
                // Needs readEvents to have run before, because the key stores a pointer to the
                // definition.
                if (!eventData) return fail(prefix + "names unknown event \"" + eventName + "\"");
                SkeletonEvent event;
                event.data = eventData;
                event.time = number(key, "time", 0);
                // Each value the key leaves out comes from the definition: with a defined int of
                // 5, a key without "int" carries 5.
                event.intValue =
                    static_cast<int>(number(key, "int", static_cast<float>(eventData->intValue)));
                event.floatValue = number(key, "float", eventData->floatValue);
                event.stringValue = text(key, "string", eventData->stringValue);
                duration = std::max(duration, event.time);
                animation.events().addEvent(std::move(event));
            }
        }
        // Two spellings of the key are accepted.
        for (const char* drawOrderKey : {"drawOrder", "draworder"}) {
            if (!item.contains(drawOrderKey)) continue;
            if (!readDrawOrder(animation, prefix, item[drawOrderKey], duration)) return false;
        }
        return true;
    }

    // Turns each key's offsets into a complete list of slot indices. With slots 0 to 3 and slot 0
    // moved by 2, order[2] becomes 0, the unchanged slots are 1, 2, 3, and filling the gaps gives
    // 1, 2, 0, 3. A key without offsets stores an empty list.
    bool readDrawOrder(Animation& animation, const std::string& prefix, const json& keys, float& duration) {
        if (!keys.is_array()) return fail(prefix + "draw order is not a list");
        const int slotCount = static_cast<int>(data_.slots_.size());
        auto timeline = std::make_unique<DrawOrderTimeline>();
        for (const json& key : keys) {
            if (!key.is_object()) return fail(prefix + "has a draw order key that is not an object");
            float time = number(key, "time", 0);
            duration = std::max(duration, time);
            std::vector<int> order;
            const json offsets = key.value("offsets", json::array());
            if (!offsets.empty()) {
                // Listed slots move by their offset; the others keep their relative order around them.
                order.assign(slotCount, -1);
                std::vector<int> unchanged;
                // Counts through the slots in index order. Each slot it passes goes either to
                // unchanged or to its target, never to both.
                int original = 0;
                for (const json& offset : offsets) {
                    int slot = data_.findSlotIndex(text(offset, "slot"));
                    if (slot < 0) return fail(prefix + "draw order names an unknown slot");
                    // This also rejects a slot listed twice: after slot 1 has been placed,
                    // original is 2, and 1 is below that.
                    if (slot < original) return fail(prefix + "draw order offsets are not in slot order");
                    while (original != slot) unchanged.push_back(original++);
                    int target = original + static_cast<int>(number(offset, "offset", 0));
                    // The target must lie inside the list and be free; the range tests come first
                    // because they guard the access to order.
                    if (target < 0 || target >= slotCount || order[target] != -1)
                        return fail(prefix + "draw order offset out of range");
                    order[target] = original++;
                }
                while (original < slotCount) unchanged.push_back(original++);
                // Fills the gaps from the back with the last unchanged slot each time, which keeps
                // those slots in their relative order. The counts match: four slots with one moved
                // leave three unchanged slots and three gaps.
                for (int i = slotCount - 1; i >= 0; --i)
                    if (order[i] == -1) {
                        if (unchanged.empty()) return fail(prefix + "draw order offsets overlap");
                        order[i] = unchanged.back();
                        unchanged.pop_back();
                    }
            }
            timeline->addKey(time, std::move(order));
        }
        animation.addTimeline(std::move(timeline));
        return true;
    }

    SkeletonData& data_;
    // Not owned and may be null; data_ holds the counted reference once read has started.
    Atlas* atlas_;
    float scale_;
    std::string source_;
};

// Parses without exceptions, so malformed text comes back as a discarded value and is reported in
// the same way as other errors.
SkeletonData* SkeletonData::createFromJson(const std::string& jsonText, Atlas* atlas, float scale,
                                           const std::string& sourceName) {
    json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        WW_ASSERT_FAIL("skeleton %s: not valid JSON", sourceName.c_str());
        return nullptr;
    }
    auto* data = new SkeletonData();
    bool ok = false;
    // Type mismatches that the reader does not test for, such as a string among a curve's numbers,
    // surface as JSON exceptions. ok is still false then, so they end in the same cleanup as an
    // ordinary failure.
    try {
        ok = SkeletonJsonReader(*data, atlas, scale, sourceName).read(root);
    } catch (const json::exception& error) {
        WW_ASSERT_FAIL("skeleton %s: %s", sourceName.c_str(), error.what());
    }
    if (!ok) {
        // Gives up the creating reference, which frees the partly filled data along with its hold
        // on the atlas.
        data->release();
        return nullptr;
    }
    // Hands the creating reference to the autorelease pool, so a caller that wants to keep the
    // data has to retain it.
    data->autorelease();
    return data;
}

SkeletonData* SkeletonData::create(const std::string& jsonPath, Atlas* atlas, float scale) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(jsonPath);
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        WW_ASSERT_FAIL("skeleton file %s not found", jsonPath.c_str());
        return nullptr;
    }
    // Messages name the path as the caller wrote it, not the resolved one. An empty file is not
    // valid JSON, so it fails in the parse and also gives nullptr.
    return createFromJson(files.getStringFromFile(fullPath), atlas, scale, jsonPath);
}

}  // namespace engine
