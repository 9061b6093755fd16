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
//                                       filter_categoryBits, filter_maskBits: int (replaced by team bits),
//                                       filter_groupIndex: int (picks fixtures for custom filters),
//                                       id: int (ignored),
//                                       fixture_type: "POLYGON" | "CIRCLE",
//                                       polygons: [ [ "{x,y}", ... ], ... ]  (file pixels),
//                                       circle: { radius: float, position: "{x,y}" } } ] } }
//
// Each polygon becomes convex fixtures of at most 8 vertices (Box2D's limit): larger ones are
// split into a fan. A body name seen again replaces the earlier one.
//
// Box2D asserts (and so aborts) on numbers it cannot use, so nothing reaches it unchecked: every
// number must be finite and inside the ranges below, every polygon piece must pass Box2D's own
// hull and area tests, and the body's mass must stay valid after each fixture is added. A fixture
// that fails is reported (file, shape, fixture index) and left out; a shape left without any of
// the fixtures it lists is not stored, so bodies naming it fall back as for an unknown shape.
class GB2ShapeCache {
public:
    static constexpr float MAX_DENSITY = 1e4f;  // kg/m²
    static constexpr float MAX_FRICTION = 100.0f;
    static constexpr float MAX_RESTITUTION = 100.0f;
    static constexpr float MAX_COORDINATE = 1e3f;  // m, for vertices, circle centres and radii

    static GB2ShapeCache& getInstance();

    // Adds every body of the file. A file without "metadata", "ptm_ratio" or "bodies" is a data
    // error and adds nothing. `sourceName` names the file in the data-error lines.
    void addShapesWithFile(const std::string& path);
    void addShapesWithDictionary(const engine::VariantMap& file, const std::string& sourceName = "<memory>");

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

    // Names the fixture in data-error lines.
    struct Where {
        const std::string& file;
        const std::string& shape;
        std::size_t fixture;
    };

    // False when the shape had fixtures and none of them could be used.
    static bool readBody(const engine::VariantMap& body, float ptmRatio, const Where& where,
                         BodyDefinition& into);
    // The fixture's definitions (a polygon may give several), or none after its data-error line.
    static std::vector<FixtureDefinition> readFixture(const engine::VariantMap& fixture, float ptmRatio,
                                                      const Where& where);
    // False when adding `added` after `kept` would hand Box2D a mass it asserts on.
    static bool keepsMassValid(const std::vector<FixtureDefinition>& kept,
                               const std::vector<FixtureDefinition>& added);

    std::unordered_map<std::string, BodyDefinition> bodies_;
};

}  // namespace ww
