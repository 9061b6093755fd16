#include "physics/GB2ShapeCache.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace ww {

namespace {

// Box2D welds vertices closer than half a linear slop and rejects slivers; so do we, before it asserts.
constexpr float kWeldDistanceSquared = 0.25f * b2_linearSlop * b2_linearSlop;
constexpr float kMinimumArea = 1e-6f;  // m², about 0.04 px² at 200 px/m

float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull without collinear or welded points (monotone chain).
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const b2Vec2& a, const b2Vec2& b) {
                                 return b2DistanceSquared(a, b) < kWeldDistanceSquared;
                             }),
                 points.end());
    if (points.size() < 3) return {};
    std::vector<b2Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (const b2Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

float area(const std::vector<b2Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        twice += cross(polygon[0], polygon[i], polygon[i + 1]);
    return 0.5f * twice;
}

// Fans a convex polygon into pieces of at most b2_maxPolygonVertices vertices sharing vertex 0.
std::vector<std::vector<b2Vec2>> splitForBox2D(const std::vector<b2Vec2>& hull) {
    if (hull.size() <= b2_maxPolygonVertices) return {hull};
    std::vector<std::vector<b2Vec2>> pieces;
    for (std::size_t start = 1; start + 1 < hull.size();) {
        std::size_t end = std::min(start + b2_maxPolygonVertices - 2, hull.size() - 1);
        std::vector<b2Vec2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + static_cast<std::ptrdiff_t>(start),
                     hull.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        pieces.push_back(std::move(piece));
        start = end;
    }
    return pieces;
}

b2Vec2 toMetres(const engine::Vec2& pixels, float ptmRatio) {
    return {pixels.x / ptmRatio, pixels.y / ptmRatio};
}

}  // namespace

GB2ShapeCache& GB2ShapeCache::getInstance() {
    static GB2ShapeCache instance;
    return instance;
}

void GB2ShapeCache::addShapesWithFile(const std::string& path) {
    addShapesWithDictionary(engine::FileUtils::getInstance().getValueMapFromFile(path));
}

void GB2ShapeCache::addShapesWithDictionary(const engine::VariantMap& file) {
    auto metadata = file.find("metadata");
    auto bodies = file.find("bodies");
    if (!WW_CHECK(metadata != file.end() && metadata->second.isMap() && bodies != file.end() &&
                      bodies->second.isMap(),
                  "shape file without \"metadata\" or \"bodies\""))
        return;
    const engine::VariantMap& meta = metadata->second.asValueMap();
    if (!WW_CHECK(meta.count("ptm_ratio"), "shape file without \"ptm_ratio\"")) return;
    const float ptmRatio = dictionaryGetFloat(meta, "ptm_ratio", 0);
    if (!WW_CHECK(ptmRatio > 0, "shape file ptm_ratio %g", ptmRatio)) return;

    for (const auto& [name, body] : bodies->second.asValueMap()) {
        if (!WW_CHECK(body.isMap(), "shape \"%s\" is not a dictionary", name.c_str())) continue;
        bodies_[name] = readBody(body.asValueMap(), ptmRatio);
    }
}

GB2ShapeCache::BodyDefinition GB2ShapeCache::readBody(const engine::VariantMap& body, float ptmRatio) {
    BodyDefinition definition;
    definition.anchorPoint = engine::Vec2::fromString(dictionaryGetString(body, "anchorpoint", "{0,0}"));
    auto fixtures = body.find("fixtures");
    if (fixtures == body.end() || !fixtures->second.isList()) return definition;
    for (const engine::Variant& fixture : fixtures->second.asValueList()) {
        if (!WW_CHECK(fixture.isMap(), "fixture is not a dictionary")) continue;
        readFixture(fixture.asValueMap(), ptmRatio, definition.fixtures);
    }
    return definition;
}

void GB2ShapeCache::readFixture(const engine::VariantMap& fixture, float ptmRatio,
                                std::vector<FixtureDefinition>& into) {
    b2FixtureDef material;
    material.density = dictionaryGetFloat(fixture, "density", 0);
    material.friction = dictionaryGetFloat(fixture, "friction", 0);
    material.restitution = dictionaryGetFloat(fixture, "restitution", 0);
    material.isSensor = dictionaryGetBool(fixture, "isSensor", false);
    material.filter.categoryBits = static_cast<uint16>(dictionaryGetInt(fixture, "filter_categoryBits", 1));
    material.filter.maskBits = static_cast<uint16>(dictionaryGetInt(fixture, "filter_maskBits", 0xFFFF));
    material.filter.groupIndex = static_cast<int16>(dictionaryGetInt(fixture, "filter_groupIndex", 0));
    // "id" is not read: the fixture's user data is reserved for the custom collision filter.

    const std::string type = dictionaryGetString(fixture, "fixture_type", "");
    if (type == "POLYGON") {
        auto polygons = fixture.find("polygons");
        if (!WW_CHECK(polygons != fixture.end() && polygons->second.isList(),
                      "POLYGON fixture without polygons"))
            return;
        for (const engine::Variant& polygon : polygons->second.asValueList()) {
            if (!WW_CHECK(polygon.isList(), "polygon is not a list")) continue;
            std::vector<b2Vec2> points;
            for (const engine::Variant& point : polygon.asValueList()) {
                points.push_back(toMetres(engine::Vec2::fromString(point.asString()), ptmRatio));
            }
            std::vector<b2Vec2> hull = convexHull(std::move(points));
            if (!WW_CHECK(hull.size() >= 3 && area(hull) > kMinimumArea, "degenerate polygon")) continue;
            for (const std::vector<b2Vec2>& piece : splitForBox2D(hull)) {
                if (area(piece) <= kMinimumArea) continue;
                auto shape = std::make_unique<b2PolygonShape>();
                shape->Set(piece.data(), static_cast<int32>(piece.size()));
                into.push_back({material, std::move(shape)});
            }
        }
    } else if (type == "CIRCLE") {
        auto circle = fixture.find("circle");
        if (!WW_CHECK(circle != fixture.end() && circle->second.isMap(), "CIRCLE fixture without circle"))
            return;
        const engine::VariantMap& description = circle->second.asValueMap();
        const float radius = dictionaryGetFloat(description, "radius", 0) / ptmRatio;
        if (!WW_CHECK(radius > 0, "circle radius %g", radius)) return;
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_radius = radius;
        shape->m_p = toMetres(engine::Vec2::fromString(dictionaryGetString(description, "position", "{0,0}")),
                              ptmRatio);
        into.push_back({material, std::move(shape)});
    } else {
        WW_ASSERT_FAIL("unknown fixture_type \"%s\"", type.c_str());
    }
}

bool GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    auto found = bodies_.find(name);
    if (!WW_CHECK(found != bodies_.end(), "unknown shape \"%s\"", name.c_str())) return false;
    if (!body) return false;
    for (const FixtureDefinition& fixture : found->second.fixtures) {
        b2FixtureDef definition = fixture.definition;
        definition.shape = fixture.shape.get();
        body->CreateFixture(&definition);
    }
    return true;
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& name) const {
    auto found = bodies_.find(name);
    return found == bodies_.end() ? engine::Vec2() : found->second.anchorPoint;
}

bool GB2ShapeCache::hasShape(const std::string& name) const {
    return bodies_.count(name) != 0;
}

void GB2ShapeCache::reset() {
    bodies_.clear();
}

}  // namespace ww
