/*
 * Supplies a skeleton as JSON text and a function that loads it at a chosen scale. Tests work out
 * their expected numbers from this text, so a changed key, size or offset changes what they must
 * expect. Walk turns the root 100° in one second, which makes an angle read as hundredths of a
 * second, and Zero and Ninety hold still so that a blend between them shows the mix weight alone.
 * The Red skin redefines only the body, so weapon attachments have to come from the default skin.
 */
#pragma once

#include <string>

#include "skeleton/SkeletonData.h"

namespace skeleton_test {

// Two bones ("root", "arm" at x 10 on root), a body slot with skins and a weapon slot, and
// small animations whose poses are easy to compute by hand.
inline const char* const kTwoBoneJson = R"({
  "skeleton": {"width": 40, "height": 60},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "weapon", "bone": "arm", "attachment": "weapon/Sword"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"width": 20, "height": 40}},
      "weapon": {"weapon/Sword": {"x": 5, "width": 10, "height": 2},
                 "weapon/Axe": {"x": 5, "width": 8, "height": 6}}
    },
    "Red": {"body": {"body": {"width": 24, "height": 44}}}
  },
  "events": {"Fire": {"int": 7}, "Step": {}},
  "animations": {
    "SwingLinear": {"bones": {
      "root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
      "arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}]}}},
    "SwingStepped": {"bones": {
      "root": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]},
      "arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": 0}]}}},
    "Walk": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}},
             "events": [{"time": 0.5, "name": "Fire"}]},
    "Attack": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}]}},
               "events": [{"time": 0.25, "name": "Fire", "int": 3}]},
    "Reload": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -30}, {"time": 1, "angle": -30}]}}},
    "Cast": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 10}]}},
             "events": [{"time": 0.5, "name": "Step"}]},
    "Zero": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Ninety": {"bones": {"root": {"rotate": [{"time": 0, "angle": 90}, {"time": 1, "angle": 90}]}}},
    "Hide": {"slots": {"weapon": {"attachment": [{"time": 0, "name": null}]}}}
  }
})";

// The scale multiplies lengths such as bone offsets, attachment sizes and translate keys, and
// leaves angles alone: 0.25 puts the arm at x 2.5 instead of 10.
inline engine::SkeletonData* twoBoneData(float scale = 1) {
    return engine::SkeletonData::createFromJson(kTwoBoneJson, nullptr, scale, "two-bone");
}

}  // namespace skeleton_test
