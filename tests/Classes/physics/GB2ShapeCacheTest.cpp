/*
 * Feeds GB2ShapeCache shape dictionaries in pixels and inspects the Box2D fixtures that come out
 * in metres. A test loads a dictionary or file into the cache, which checks and scales it;
 * fixturesOf then creates a body in a real b2World and asks the cache to fill it by shape name.
 * Bad input is judged from two sides: a ScopedLogCapture counts the reports, while hasShape and
 * the body's fixture list show what was kept. The cache is a singleton, so it is reset before and
 * after a test, and in some loops between cases.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/Log.h"
#include "physics/GB2ShapeCache.h"
#include "platform/FileUtils.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Wraps bodies in the smallest file the cache accepts. ptm is the number of pixels per metre, so
// with the default of 100 a length of 50 becomes 0.5 m.
VariantMap fileWith(const VariantMap& bodies, float ptm = 100) {
    return {{"metadata", VariantMap{{"format", 1}, {"ptm_ratio", ptm}}}, {"bodies", bodies}};
}

// Gives the corners counter-clockwise as "{x,y}" strings, the form shape files use. The first lies
// at angle 0, that is at (radius, 0), so four sides make a diamond and not an axis-aligned square.
VariantList regularPolygon(int sides, float radius) {
    VariantList points;
    for (int i = 0; i < sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back(engine::Vec2(radius * std::cos(angle), radius * std::sin(angle)).toString());
    }
    return points;
}

class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache.reset(); }
    void TearDown() override { cache.reset(); }

    // The fixtures the cache puts on a fresh body.
    std::vector<b2Fixture*> fixturesOf(const std::string& name) {
        // Uses definition as it stands at the call, so a test that needs a dynamic body sets the
        // type first. body keeps pointing to the latest one for checks after the call; earlier
        // bodies stay in the world.
        body = world.CreateBody(&definition);
        cache.addFixturesToBody(body, name);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        return fixtures;
    }

    GB2ShapeCache& cache = GB2ShapeCache::getInstance();
    b2World world{b2Vec2(0, 0)};
    b2BodyDef definition;
    b2Body* body = nullptr;
};

}  // namespace

TEST_F(ShapeCacheTest, LargePolygonIsSplitIntoBox2DSizedPieces) {
    cache.addShapesWithDictionary(fileWith(
        {{"Ring", VariantMap{{"anchorpoint", "{0.5,0.1}"},
                             {"fixtures", VariantList{VariantMap{
                                              {"fixture_type", "POLYGON"},
                                              {"density", 2.0f},
                                              {"filter_groupIndex", 2},
                                              {"polygons", VariantList{regularPolygon(20, 100)}}}}}}}}));
    auto fixtures = fixturesOf("Ring");
    // Splitting a 20-gon into convex pieces on its own corners has to cover 18 triangles, and a
    // piece of 8 vertices, Box2D's default limit, covers 6. So 18 / 6 = 3 pieces is the least
    // possible.
    ASSERT_GE(fixtures.size(), 3u);
    float area = 0;
    for (b2Fixture* fixture : fixtures) {
        auto* polygon = static_cast<b2PolygonShape*>(fixture->GetShape());
        EXPECT_LE(polygon->m_count, b2_maxPolygonVertices);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 2);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, 2);
        b2MassData mass;
        // With density 1 the mass equals the area. Summing it over the pieces catches gaps and
        // overlaps that the vertex counts would miss.
        polygon->ComputeMass(&mass, 1);
        area += mass.mass;
    }
    // Twenty triangles with two sides of 1 m and an angle of 18 degrees between them: 10 *
    // sin(18°), about 3.09 square metres.
    const float expected = 0.5f * 20 * std::sin(6.2831853f / 20);  // 20-gon of radius 1 m
    EXPECT_NEAR(area, expected, 1e-3);
    // The anchor is a fraction of the image size, so it must come through without the pixel
    // scaling.
    EXPECT_EQ(cache.anchorPointForShape("Ring"), engine::Vec2(0.5f, 0.1f));
}

TEST_F(ShapeCacheTest, CircleIsScaledToMetres) {
    cache.addShapesWithDictionary(fileWith(
        {{"Ball", VariantMap{{"fixtures", VariantList{VariantMap{
                                              {"fixture_type", "CIRCLE"},
                                              {"isSensor", true},
                                              {"circle", VariantMap{{"radius", 50.0f},
                                                                    {"position", "{100,-20}"}}}}}}}}}));
    auto fixtures = fixturesOf("Ball");
    ASSERT_EQ(fixtures.size(), 1u);
    auto* circle = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
    // At 100 pixels per metre the radius 50 becomes 0.5, and the centre (100, -20) becomes (1,
    // -0.2).
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -0.2f);
    EXPECT_TRUE(fixtures[0]->IsSensor());
    EXPECT_EQ(fixtures[0]->GetUserData().pointer, 0u);
}

TEST_F(ShapeCacheTest, BadDataIsReportedAndSkipped) {
    struct Case {
        const char* name;
        VariantMap file;
        std::size_t assertions;
    };
    const VariantMap fine{{"fixtures", VariantList{}}};
    // Each file is refused as a whole with a single report: a section is absent, or the ratio is
    // missing or zero and pixels cannot be divided by it.
    const std::vector<Case> cases{
        {"NoMetadata", {{"bodies", VariantMap{{"A", fine}}}}, 1},
        {"NoBodies", {{"metadata", VariantMap{{"ptm_ratio", 1.0f}}}}, 1},
        {"NoRatio", {{"metadata", VariantMap{{"format", 1}}}, {"bodies", VariantMap{{"A", fine}}}}, 1},
        {"ZeroRatio", fileWith({{"A", fine}}, 0), 1},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        cache.addShapesWithDictionary(c.file);
        EXPECT_EQ(log.assertionCount(), c.assertions) << c.name;
        EXPECT_FALSE(cache.hasShape("A")) << c.name;
    }

    engine::ScopedLogCapture log;
    // Three fixtures fail for different reasons: an unsupported type, three points on one line
    // that enclose no area, and a circle of zero radius. Each gets its own report.
    cache.addShapesWithDictionary(fileWith(
        {{"Odd",
          VariantMap{{"fixtures", VariantList{VariantMap{{"fixture_type", "CHAIN"}},
                                              VariantMap{{"fixture_type", "POLYGON"},
                                                         {"polygons", VariantList{VariantList{
                                                                          "{0,0}", "{1,1}", "{2,2}"}}}},
                                              VariantMap{{"fixture_type", "CIRCLE"},
                                                         {"circle", VariantMap{{"radius", 0.0f}}}}}}}}}));
    EXPECT_EQ(log.assertionCount(), 3u);
    // None of its fixtures was usable: the shape is unknown, as if the file never named it.
    EXPECT_FALSE(cache.hasShape("Odd"));
    EXPECT_TRUE(fixturesOf("Odd").empty());
    // The fourth report comes from fixturesOf asking for a shape the cache does not have.
    EXPECT_EQ(log.assertionCount(), 4u);
}

TEST_F(ShapeCacheTest, NameSeenAgainReplacesTheBody) {
    auto square = [](float half) {
        return VariantMap{
            {"anchorpoint", "{0.5,0.5}"},
            {"fixtures", VariantList{VariantMap{{"fixture_type", "POLYGON"},
                                                {"polygons", VariantList{regularPolygon(4, half)}}}}}};
    };
    cache.addShapesWithDictionary(fileWith({{"S", square(10)}}));
    cache.addShapesWithDictionary(fileWith({{"S", square(20)}}));
    auto fixtures = fixturesOf("S");
    // Two fixtures here would mean the second load was merged into the first instead of replacing
    // it.
    ASSERT_EQ(fixtures.size(), 1u);
    // The diamond's right-hand corner is vertex 0, at 20 / 100 = 0.2 m; the replaced shape would
    // give 0.1.
    EXPECT_NEAR(static_cast<b2PolygonShape*>(fixtures[0]->GetShape())->m_vertices[0].x, 0.2f, 1e-5);
}

TEST_F(ShapeCacheTest, ShippedShapeFileLoadsCleanly) {
    engine::ScopedLogCapture log;
    cache.addShapesWithFile(std::string(WW_SOURCE_DIR) + "/GameResources/GamePhysics.plist");
    EXPECT_EQ(log.assertionCount(), 0u);
    // The wall's two halves are told apart by group index.
    std::set<int> groups;
    for (b2Fixture* fixture : fixturesOf("WallPart")) groups.insert(fixture->GetFilterData().groupIndex);
    EXPECT_EQ(groups, (std::set<int>{1, 2}));
    for (const char* name : {"Witcher", "Zombie", "Troll", "Arrow", "Fireball", "StaticArea"}) {
        EXPECT_FALSE(fixturesOf(name).empty()) << name;
    }
}

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The numbers are taken as Variant, not float, so that a double such as 1e39, above the largest
// float of about 3.4e38, reaches the cache without being narrowed by the call.
VariantMap polygonFixture(VariantList polygons, Variant density = 1.0f, Variant friction = 0.2f,
                          Variant restitution = 0.0f) {
    return {{"fixture_type", "POLYGON"},
            {"density", density},
            {"friction", friction},
            {"restitution", restitution},
            {"polygons", polygons}};
}

VariantMap circleFixture(Variant radius, const char* position) {
    return {{"fixture_type", "CIRCLE"},
            {"density", 1.0f},
            {"circle", VariantMap{{"radius", radius}, {"position", position}}}};
}

VariantList triangle(const char* a, const char* b, const char* c) {
    // Nested twice because "polygons" is a list of polygons, each of them a list of points.
    return VariantList{VariantList{a, b, c}};
}

// Finite, but 5.8 m from the origin the inertia of a 1 cm triangle about its centre of mass is
// lost in rounding (it comes out 0): alone on a body that may rotate, Box2D asserts.
VariantMap smallPieceFarFromTheOrigin() {
    // At density 1 the triangle has a mass of 5e-5. Its inertia about the origin is near 2.5e-3,
    // but the share about its own centre is only about 5.6e-10, roughly two steps of a float at
    // that size, so subtracting the rest can leave nothing.
    return polygonFixture(triangle("{580,406}", "{581,406}", "{580,407}"));
}

}  // namespace

// Numbers Box2D would assert on (and so abort the game) never reach it: the fixture is reported
// by file, shape and index and left out; the good fixture beside it stays.
TEST_F(ShapeCacheTest, FixtureWithUnusableNumbersIsLeftOut) {
    struct Case {
        const char* name;
        VariantMap fixture;
    };
    const VariantList square{regularPolygon(4, 10)};
    // Each case spoils one number and leaves the others usable, so the report can only come from
    // that number. For the welded points, 0.2 px is 0.002 m, below the 0.0025 m within which Box2D
    // by default merges points; two corners remain, which is no polygon.
    const std::vector<Case> cases{
        {"InfiniteDensity", polygonFixture(square, kInf)},
        {"DensityOverflowingAFloat", polygonFixture(square, 1e39)},
        {"NaNDensity", polygonFixture(square, kNaN)},
        {"NegativeDensity", polygonFixture(square, -1.0f)},
        {"InfiniteFriction", polygonFixture(square, 1.0f, kInf)},
        {"NegativeFriction", polygonFixture(square, 1.0f, -0.5f)},
        {"HugeRestitution", polygonFixture(square, 1.0f, 0.2f, 1e30f)},
        {"InfiniteVertex", polygonFixture(triangle("{0,0}", "{inf,0}", "{0,10}"))},
        {"NaNVertex", polygonFixture(triangle("{0,0}", "{nan,0}", "{0,10}"))},
        {"VertexBeyondRange", polygonFixture(triangle("{0,0}", "{1e9,0}", "{0,10}"))},
        // Our hull keeps all three points; Box2D welds the two 0.2 px apart and asserts.
        {"PointsBox2DWelds", polygonFixture(triangle("{0,0}", "{0.1,500}", "{0.2,0}"))},
        {"InfiniteRadius", circleFixture(kInf, "{0,0}")},
        {"NaNRadius", circleFixture(kNaN, "{0,0}")},
        {"RadiusBeyondRange", circleFixture(1e12f, "{0,0}")},
        {"InfiniteCentre", circleFixture(5.0f, "{inf,0}")},
    };
    // Static bodies get no mass or inertia in Box2D, so the inertia check below needs a dynamic
    // one.
    definition.type = b2_dynamicBody;
    for (const Case& c : cases) {
        cache.reset();
        engine::ScopedLogCapture log;
        // The good square is fixture 0 and the spoilt one fixture 1, which is the index the report
        // must name. Passing a file name makes it part of the report too.
        cache.addShapesWithDictionary(
            fileWith({{"B", VariantMap{{"fixtures", VariantList{polygonFixture(square), c.fixture}}}}}),
            "Shapes.plist");
        EXPECT_EQ(log.assertionCount(), 1u) << c.name;
        EXPECT_TRUE(log.contains("Shapes.plist: shape \"B\", fixture 1")) << c.name;
        auto fixtures = fixturesOf("B");
        ASSERT_EQ(fixtures.size(), 1u) << c.name;
        body->SetFixedRotation(false);  // Box2D recomputes mass and inertia: it would assert here
        // The remaining square alone gives the body a positive inertia.
        EXPECT_GT(body->GetInertia(), 0) << c.name;
    }
}

// A shape whose every fixture was left out is not kept: bodies naming it get the unknown-shape
// report and no fixtures, as for a name the file never had. The files are the smallest that
// aborted the game before.
TEST_F(ShapeCacheTest, ShapeWithoutUsableFixturesFallsBackAsUnknown) {
    const std::string folder = std::string(WW_SOURCE_DIR) + "/tests/fuzz/regressions/physics_shapes/";
    for (const char* file : {"infinite-density.plist", "infinite-vertex.plist"}) {
        cache.reset();
        engine::ScopedLogCapture log;
        cache.addShapesWithFile(folder + file);
        // Only the load has been reported so far. Box has one fixture, so losing it drops the
        // shape, and the lookup below adds the second report.
        EXPECT_EQ(log.assertionCount(), 1u) << file;
        EXPECT_TRUE(log.contains(std::string(file) + ": shape \"Box\", fixture 0")) << file;
        EXPECT_FALSE(cache.hasShape("Box")) << file;
        EXPECT_TRUE(fixturesOf("Box").empty()) << file;
        EXPECT_EQ(log.assertionCount(), 2u) << file;  // the unknown shape
        // An unknown shape still yields an anchor, the zero vector, so callers get a usable value.
        EXPECT_EQ(cache.anchorPointForShape("Box"), engine::Vec2()) << file;
    }

    engine::ScopedLogCapture log;
    cache.addShapesWithDictionary(
        fileWith({{"Far", VariantMap{{"anchorpoint", "{0.5,0.5}"},
                                     {"fixtures", VariantList{smallPieceFarFromTheOrigin()}}}}}),
        "Far.plist");
    // The single numbers are all within range here. It is the mass computed from them that is
    // refused, hence a report that names the body's mass.
    EXPECT_TRUE(log.contains("Far.plist: shape \"Far\", fixture 0: the body's mass")) << log.records().size();
    EXPECT_FALSE(cache.hasShape("Far"));
}
