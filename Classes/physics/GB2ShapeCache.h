#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Types.h"
#include "base/Variant.h"

namespace ww {

// Body shapes traced in the polygon tool, read from its plist format ("GamePhysics.plist"):
//
//   metadata: { format: int (not checked), ptm_ratio: float, pixels per metre of this file }
//   bodies:   { <name>: { anchorpoint: "{x,y}" (fraction of the node's size),
//                         fixtures: [ { density, friction, restitution: float,
//                                       isSensor: bool,
//                                       filter_categoryBits, filter_maskBits: int (kept, unused),
//                                       filter_groupIndex: int (picks fixtures for custom filters),
//                                       id: int (ignored),
//                                       fixture_type: "POLYGON" | "CIRCLE",
//                                       polygons: [ [ "{x,y}", ... ], ... ]  (file pixels),
//                                       circle: { radius: float, position: "{x,y}" } } ] } }
//
// Each polygon becomes convex fixtures of at most 8 vertices (Box2D's limit): larger ones are
// split into a fan. A body name seen again replaces the earlier one.
class GB2ShapeCache {
public:
    static GB2ShapeCache& getInstance();

    // Adds every body of the file. A file without "metadata", "ptm_ratio" or "bodies" is a data
    // error and adds nothing.
    void addShapesWithFile(const std::string& path);
    void addShapesWithDictionary(const engine::VariantMap& file);

    // One fixture per stored definition; false (with the data error) for an unknown name.
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    // (0, 0) for an unknown name.
    engine::Vec2 anchorPointForShape(const std::string& name) const;
    bool hasShape(const std::string& name) const;
    void reset();

private:
    struct FixtureDefinition {
        b2FixtureDef definition;  // material, sensor flag and filter bits; the shape is set per use
        std::unique_ptr<b2Shape> shape;
    };
    struct BodyDefinition {
        engine::Vec2 anchorPoint;
        std::vector<FixtureDefinition> fixtures;
    };

    static BodyDefinition readBody(const engine::VariantMap& body, float ptmRatio);
    static void readFixture(const engine::VariantMap& fixture, float ptmRatio,
                            std::vector<FixtureDefinition>& into);

    std::unordered_map<std::string, BodyDefinition> bodies_;
};

}  // namespace ww
