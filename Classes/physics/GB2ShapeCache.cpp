/*
 * Turns dictionaries of traced outlines into Box2D fixture definitions stored by body name, and
 * later copies them onto bodies. Data goes from addShapesWithDictionary to readBody, which calls
 * readFixture for one fixture at a time and keeps its pieces only if keepsMassValid agrees.
 * Polygons are reduced to a convex hull, fanned into pieces small enough for Box2D and tested in
 * advance, because Box2D asserts instead of reporting an error. The stored definitions live in one
 * shared instance, so a file has to be added before a body asks for its shapes. Stored lengths are
 * in metres, converted with the ratio of the file they came from.
 */
#include "physics/GB2ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace ww {

namespace {

// Box2D welds vertices closer than half a linear slop and rejects slivers; so do we, before it asserts.
constexpr float kWeldDistanceSquared = 0.25f * b2_linearSlop * b2_linearSlop;
constexpr float kMinimumArea = 1e-6f;  // m², about 0.04 px² at 200 px/m
// The body's rotational inertia about its centre of mass is its inertia about the origin minus
// m·c²; below this fraction of the former the difference is rounding noise, and may be negative.
constexpr float kMinimumInertiaFraction = 1e-3f;

// Twice the signed area of the triangle o, a, b: positive when the path o to a to b turns left,
// zero when the three are in line, negative when it turns right.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull without collinear or welded points (monotone chain).
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
    // The chain below needs the points from left to right, ties going upwards. Sorting also brings
    // equal points together, which std::unique relies on.
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Compares a point only with the last one kept in sorted order. Close points with another
    // between them can survive here; box2DAcceptsPolygon compares them pairwise later.
    points.erase(std::unique(points.begin(), points.end(),
                             [](const b2Vec2& a, const b2Vec2& b) {
                                 return b2DistanceSquared(a, b) < kWeldDistanceSquared;
                             }),
                 points.end());
    if (points.size() < 3) return {};
    // The lower pass writes at most n points and the upper pass at most n - 1, so 2n slots are
    // enough.
    std::vector<b2Vec2> hull(2 * points.size());
    std::size_t k = 0;
    // Lower edge, left to right. A point that does not make a strict left turn is dropped: for
    // (0,0), (1,0), (2,0) the cross product is 0, so (1,0) goes.
    for (const b2Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // Upper edge, right to left, starting at the second last point because the last is already on
    // the hull. `lower` stops the inner loop from popping the finished lower edge.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Points that all lie on one line end with k = 3 and so give a hull of 2, which readFixture
    // refuses.
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

// Sums the triangles fanned from vertex 0; the result is positive for counter-clockwise order. A
// unit square gives two triangles with cross product 1 each, so 0.5 * 2 = 1. Fewer than three
// vertices give 0.
float area(const std::vector<b2Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        twice += cross(polygon[0], polygon[i], polygon[i + 1]);
    return 0.5f * twice;
}

// Whether b2PolygonShape::Set takes these vertices without asserting: the same pairwise welding,
// gift-wrapping hull and area (measured from the first hull vertex) as Box2D 2.4, in floats.
// Our hull and Box2D's may disagree on nearly collinear or nearly welded points; this decides.
bool box2DAcceptsPolygon(const std::vector<b2Vec2>& vertices) {
    // The upper limit also keeps the fixed-size arrays below within bounds.
    if (vertices.size() < 3 || vertices.size() > b2_maxPolygonVertices) return false;
    b2Vec2 welded[b2_maxPolygonVertices];
    int count = 0;
    for (const b2Vec2& v : vertices) {
        // Unlike the pass in convexHull, this compares the vertex with each one kept so far, not
        // just with its neighbour.
        bool unique = true;
        for (int j = 0; j < count && unique; ++j)
            unique = b2DistanceSquared(v, welded[j]) >= kWeldDistanceSquared;
        if (unique) welded[count++] = v;
    }
    if (count < 3) return false;
    // The rightmost vertex, the lower one on a tie, is certain to be a hull corner, so the wrap
    // can start there and is complete when it comes back.
    int rightmost = 0;
    for (int i = 1; i < count; ++i) {
        if (welded[i].x > welded[rightmost].x ||
            (welded[i].x == welded[rightmost].x && welded[i].y < welded[rightmost].y))
            rightmost = i;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int hullCount = 0;
    for (int current = rightmost;;) {
        // Tested before the write, so the hull can never hold more than `count` entries.
        if (hullCount == count) return false;  // rounding made the wrap loop: Box2D would assert
        hull[hullCount++] = welded[current];
        int next = 0;
        for (int j = 1; j < count; ++j) {
            // A vertex cannot be its own successor, so when the first guess is the current vertex,
            // the next candidate takes its place.
            if (next == current) {
                next = j;
                continue;
            }
            const b2Vec2 r = welded[next] - welded[current];
            const b2Vec2 v = welded[j] - welded[current];
            const float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the line from current to next, so j
            // lies further out and becomes the better successor. On an exact tie the farther
            // vertex wins, which leaves out points in the middle of an edge.
            if (c < 0.0f) next = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) next = j;
        }
        current = next;
        if (current == rightmost) break;
    }
    if (hullCount < 3) return false;
    float twiceArea = 0;
    for (int i = 0; i < hullCount; ++i) {
        const b2Vec2 e1 = hull[i] - hull[0];
        const b2Vec2 e2 = (i + 1 < hullCount ? hull[i + 1] : hull[0]) - hull[0];
        twiceArea += b2Cross(e1, e2);
    }
    // This limit is larger than the epsilon Box2D asserts on, so a piece that passes has some
    // margin.
    return 0.5f * twiceArea > kMinimumArea;
}

// Fans a convex polygon into pieces of at most b2_maxPolygonVertices vertices sharing vertex 0.
std::vector<std::vector<b2Vec2>> splitForBox2D(const std::vector<b2Vec2>& hull) {
    if (hull.size() <= b2_maxPolygonVertices) return {hull};
    std::vector<std::vector<b2Vec2>> pieces;
    // With 12 vertices and a limit of 8, the first piece is 0 and 1..7 and the second is 0 and
    // 7..11. The next piece starts at the vertex where the last one ended, so the two share an
    // edge and leave no gap. `end` is at least start + 1, so a piece has three vertices or more.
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

// 400 px at a ptm_ratio of 200 become 2 m. The caller has already checked that the ratio is finite
// and positive; a quotient that overflows is caught by isUsablePoint.
b2Vec2 toMetres(const engine::Vec2& pixels, float ptmRatio) {
    return {pixels.x / ptmRatio, pixels.y / ptmRatio};
}

bool inRange(float value, float low, float high) {
    return value >= low && value <= high;  // NaN fails both
}

bool isUsablePoint(const b2Vec2& p) {
    return inRange(p.x, -GB2ShapeCache::MAX_COORDINATE, GB2ShapeCache::MAX_COORDINATE) &&
           inRange(p.y, -GB2ShapeCache::MAX_COORDINATE, GB2ShapeCache::MAX_COORDINATE);
}

}  // namespace

GB2ShapeCache& GB2ShapeCache::getInstance() {
    static GB2ShapeCache instance;
    return instance;
}

// The path doubles as the source name in data-error lines. If reading yields an empty map, the
// check for "metadata" reports it.
void GB2ShapeCache::addShapesWithFile(const std::string& path) {
    addShapesWithDictionary(engine::FileUtils::getInstance().getValueMapFromFile(path), path);
}

void GB2ShapeCache::addShapesWithDictionary(const engine::VariantMap& file, const std::string& sourceName) {
    auto metadata = file.find("metadata");
    auto bodies = file.find("bodies");
    if (!WW_CHECK(metadata != file.end() && metadata->second.isMap() && bodies != file.end() &&
                      bodies->second.isMap(),
                  "%s: shape file without \"metadata\" or \"bodies\"", sourceName.c_str()))
        return;
    const engine::VariantMap& meta = metadata->second.asValueMap();
    // Presence is tested apart from the value, so that a missing ratio and a bad one give
    // different messages.
    if (!WW_CHECK(meta.count("ptm_ratio"), "%s: shape file without \"ptm_ratio\"", sourceName.c_str()))
        return;
    const float ptmRatio = dictionaryGetFloat(meta, "ptm_ratio", 0);
    // The ratio divides every length in the file, so zero, negative, infinite and NaN values are
    // refused before a body is read.
    if (!WW_CHECK(std::isfinite(ptmRatio) && ptmRatio > 0, "%s: shape file ptm_ratio %g", sourceName.c_str(),
                  ptmRatio))
        return;

    // Bodies are independent of each other: a bad one is skipped and the rest of the file is still
    // read.
    for (const auto& [name, body] : bodies->second.asValueMap()) {
        if (!WW_CHECK(body.isMap(), "%s: shape \"%s\" is not a dictionary", sourceName.c_str(), name.c_str()))
            continue;
        // Filled as a local and moved in only on success, so bodies_ never holds a half-read
        // shape.
        BodyDefinition definition;
        if (readBody(body.asValueMap(), ptmRatio, Where{sourceName, name, 0}, definition)) {
            bodies_[name] = std::move(definition);
        } else {
            bodies_.erase(name);  // as if never defined: no fixtures, no anchor point
        }
    }
}

bool GB2ShapeCache::readBody(const engine::VariantMap& body, float ptmRatio, const Where& where,
                             BodyDefinition& into) {
    into.anchorPoint = engine::Vec2::fromString(dictionaryGetString(body, "anchorpoint", "{0,0}"));
    // A bad anchor point does not cost the shape its fixtures; it falls back to the default point.
    if (!WW_CHECK(std::isfinite(into.anchorPoint.x) && std::isfinite(into.anchorPoint.y),
                  "%s: shape \"%s\": anchorpoint is not finite", where.file.c_str(), where.shape.c_str()))
        into.anchorPoint = engine::Vec2();
    auto fixtures = body.find("fixtures");
    // A body without a fixture list is valid: it is stored for its anchor point alone.
    if (fixtures == body.end() || !fixtures->second.isList()) return true;
    const engine::VariantList& list = fixtures->second.asValueList();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Where fixtureWhere{where.file, where.shape, index};
        if (!WW_CHECK(list[index].isMap(), "%s: shape \"%s\", fixture %zu: not a dictionary",
                      where.file.c_str(), where.shape.c_str(), index))
            continue;
        std::vector<FixtureDefinition> pieces = readFixture(list[index].asValueMap(), ptmRatio, fixtureWhere);
        if (pieces.empty()) continue;
        // The pieces of one fixture stand or fall together. Fixtures kept earlier stay, and later
        // ones are judged as if the refused one had not been there.
        if (!WW_CHECK(keepsMassValid(into.fixtures, pieces),
                      "%s: shape \"%s\", fixture %zu: the body's mass or rotational inertia is out of range",
                      where.file.c_str(), where.shape.c_str(), index))
            continue;
        // The order matters: addFixturesToBody creates the fixtures in this order, and
        // keepsMassValid has checked the running mass in the same order.
        for (FixtureDefinition& piece : pieces) into.fixtures.push_back(std::move(piece));
    }
    return list.empty() || !into.fixtures.empty();
}

std::vector<GB2ShapeCache::FixtureDefinition> GB2ShapeCache::readFixture(const engine::VariantMap& fixture,
                                                                         float ptmRatio, const Where& where) {
    // Every data error names the fixture; the fixture is then left out whole.
    auto refuse = [&where](const std::string& why) {
        WW_ASSERT_FAIL("%s: shape \"%s\", fixture %zu: %s", where.file.c_str(), where.shape.c_str(),
                       where.fixture, why.c_str());
        // Returning the empty list also discards pieces already built from earlier polygons of the
        // fixture.
        return std::vector<FixtureDefinition>{};
    };

    b2FixtureDef material;
    material.density = dictionaryGetFloat(fixture, "density", 0);
    material.friction = dictionaryGetFloat(fixture, "friction", 0);
    material.restitution = dictionaryGetFloat(fixture, "restitution", 0);
    material.isSensor = dictionaryGetBool(fixture, "isSensor", false);
    // The casts keep the low 16 bits, so a mask written as 65535 or as -1 becomes 0xFFFF either
    // way.
    material.filter.categoryBits = static_cast<uint16>(dictionaryGetInt(fixture, "filter_categoryBits", 1));
    material.filter.maskBits = static_cast<uint16>(dictionaryGetInt(fixture, "filter_maskBits", 0xFFFF));
    material.filter.groupIndex = static_cast<int16>(dictionaryGetInt(fixture, "filter_groupIndex", 0));
    // "id" is not read: the fixture's user data is reserved for the custom collision filter.
    if (!inRange(material.density, 0, MAX_DENSITY))
        return refuse(engine::format("density %g is not in [0, %g]", material.density, MAX_DENSITY));
    if (!inRange(material.friction, 0, MAX_FRICTION))
        return refuse(engine::format("friction %g is not in [0, %g]", material.friction, MAX_FRICTION));
    if (!inRange(material.restitution, 0, MAX_RESTITUTION))
        return refuse(
            engine::format("restitution %g is not in [0, %g]", material.restitution, MAX_RESTITUTION));

    std::vector<FixtureDefinition> pieces;
    const std::string type = dictionaryGetString(fixture, "fixture_type", "");
    if (type == "POLYGON") {
        auto polygons = fixture.find("polygons");
        if (polygons == fixture.end() || !polygons->second.isList())
            return refuse("POLYGON fixture without polygons");
        for (const engine::Variant& polygon : polygons->second.asValueList()) {
            // One bad polygon refuses the whole fixture, not just itself.
            if (!polygon.isList()) return refuse("polygon is not a list");
            std::vector<b2Vec2> points;
            for (const engine::Variant& point : polygon.asValueList()) {
                const b2Vec2 vertex = toMetres(engine::Vec2::fromString(point.asString()), ptmRatio);
                if (!isUsablePoint(vertex))
                    return refuse(engine::format("vertex %s is not finite or beyond %g m",
                                                 point.asString().c_str(), MAX_COORDINATE));
                points.push_back(vertex);
            }
            // The order of the points in the file does not matter, and a concave outline is filled
            // out to its hull. Notches have to be traced as several polygons.
            std::vector<b2Vec2> hull = convexHull(std::move(points));
            if (hull.size() < 3 || area(hull) <= kMinimumArea) return refuse("degenerate polygon");
            // Remembered so that single slivers can be skipped while a polygon that contributed no
            // piece at all is still refused.
            const std::size_t before = pieces.size();
            for (const std::vector<b2Vec2>& piece : splitForBox2D(hull)) {
                if (!box2DAcceptsPolygon(piece)) continue;  // a sliver left by the fan
                auto shape = std::make_unique<b2PolygonShape>();
                // Set copies the vertices into the shape, so `piece` may go away afterwards.
                shape->Set(piece.data(), static_cast<int32>(piece.size()));
                pieces.push_back({material, std::move(shape)});
            }
            if (pieces.size() == before) return refuse("degenerate polygon");
        }
    } else if (type == "CIRCLE") {
        auto circle = fixture.find("circle");
        if (circle == fixture.end() || !circle->second.isMap())
            return refuse("CIRCLE fixture without circle");
        const engine::VariantMap& description = circle->second.asValueMap();
        const float radius = dictionaryGetFloat(description, "radius", 0) / ptmRatio;
        // Written as a negated range so that a NaN radius is refused too.
        if (!(radius > 0 && radius <= MAX_COORDINATE))
            return refuse(engine::format("circle radius %g m is not in (0, %g]", radius, MAX_COORDINATE));
        const b2Vec2 centre = toMetres(
            engine::Vec2::fromString(dictionaryGetString(description, "position", "{0,0}")), ptmRatio);
        if (!isUsablePoint(centre)) return refuse("circle position is not finite or out of range");
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_radius = radius;
        shape->m_p = centre;
        pieces.push_back({material, std::move(shape)});
    } else {
        return refuse(engine::format("unknown fixture_type \"%s\"", type.c_str()));
    }
    return pieces;
}

bool GB2ShapeCache::keepsMassValid(const std::vector<FixtureDefinition>& kept,
                                   const std::vector<FixtureDefinition>& added) {
    // b2Body::ResetMassData runs after every fixture with density is created (and after each is
    // destroyed, newest first): every prefix of the list must give a positive mass and inertia.
    float mass = 0;
    // ComputeMass gives the inertia about the body's origin, not about the shape's centre, so the
    // values of several shapes can simply be added.
    float inertia = 0;
    b2Vec2 weightedCentre(0, 0);
    // Carries the running totals from one fixture to the next, so it has to be called once per
    // fixture and in creation order.
    auto accepts = [&](const FixtureDefinition& fixture) {
        // Box2D leaves fixtures without density out of the mass sum, so they cannot spoil it.
        if (fixture.definition.density == 0) return true;
        b2MassData data;
        fixture.shape->ComputeMass(&data, fixture.definition.density);
        mass += data.mass;
        weightedCentre += data.mass * data.center;
        inertia += data.I;
        if (!(std::isfinite(mass) && std::isfinite(inertia) && mass > 0 && inertia > 0)) return false;
        // A disc of mass 1 and radius 0.1 m, 10 m from the origin, has inertia 100.005, of which
        // 0.005 remains about its centre: below the limit of about 0.1, so it is refused. At 1 m
        // the inertia is 1.005 and the same 0.005 passes the limit of about 0.001.
        const b2Vec2 centre = (1.0f / mass) * weightedCentre;
        const float aboutCentre = inertia - mass * b2Dot(centre, centre);
        return aboutCentre > kMinimumInertiaFraction * inertia;
    };
    // The totals start from zero on each call, so fixtures accepted earlier are summed again
    // before the new ones.
    for (const FixtureDefinition& fixture : kept)
        if (!accepts(fixture)) return false;
    for (const FixtureDefinition& fixture : added)
        if (!accepts(fixture)) return false;
    return true;
}

// Box2D does not allow fixtures to be created while the world is stepping, so call this outside
// the step. A known shape that has no fixtures still returns true.
bool GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    auto found = bodies_.find(name);
    if (!WW_CHECK(found != bodies_.end(), "unknown shape \"%s\"", name.c_str())) return false;
    if (!body) return false;
    for (const FixtureDefinition& fixture : found->second.fixtures) {
        // Works on a copy so that the stored definition keeps no shape pointer. CreateFixture
        // clones the shape, so the cache still owns its own and bodies do not depend on it
        // afterwards.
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

// Unlike addFixturesToBody this reports nothing, so callers can use it to tell an unknown shape
// from one whose anchor point is (0, 0).
bool GB2ShapeCache::hasShape(const std::string& name) const {
    return bodies_.count(name) != 0;
}

// Bodies already built keep their fixtures, which are clones. Names are unknown until their files
// are added again.
void GB2ShapeCache::reset() {
    bodies_.clear();
}

}  // namespace ww
