#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <set>

#include "base/Log.h"
#include "physics/GB2ShapeCache.h"
#include "platform/FileUtils.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

VariantMap fileWith(const VariantMap& bodies, float ptm = 100) {
    return {{"metadata", VariantMap{{"format", 1}, {"ptm_ratio", ptm}}}, {"bodies", bodies}};
}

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
    ASSERT_GE(fixtures.size(), 3u);
    float area = 0;
    for (b2Fixture* fixture : fixtures) {
        auto* polygon = static_cast<b2PolygonShape*>(fixture->GetShape());
        EXPECT_LE(polygon->m_count, b2_maxPolygonVertices);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 2);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, 2);
        b2MassData mass;
        polygon->ComputeMass(&mass, 1);
        area += mass.mass;
    }
    const float expected = 0.5f * 20 * std::sin(6.2831853f / 20);  // 20-gon of radius 1 m
    EXPECT_NEAR(area, expected, 1e-3);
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
    cache.addShapesWithDictionary(fileWith(
        {{"Odd",
          VariantMap{{"fixtures", VariantList{VariantMap{{"fixture_type", "CHAIN"}},
                                              VariantMap{{"fixture_type", "POLYGON"},
                                                         {"polygons", VariantList{VariantList{
                                                                          "{0,0}", "{1,1}", "{2,2}"}}}},
                                              VariantMap{{"fixture_type", "CIRCLE"},
                                                         {"circle", VariantMap{{"radius", 0.0f}}}}}}}}}));
    EXPECT_EQ(log.assertionCount(), 3u);
    EXPECT_TRUE(fixturesOf("Odd").empty());
    EXPECT_FALSE(cache.addFixturesToBody(body, "Missing"));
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
    ASSERT_EQ(fixtures.size(), 1u);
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
