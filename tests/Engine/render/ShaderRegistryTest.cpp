/*
 * Looks programs up by name in the single shared registry: stock names are found, an unknown name
 * gives null, and registering a program makes it findable and raises the revision.
 */
#include <gtest/gtest.h>

#include "render/ShaderRegistry.h"

namespace engine {
namespace {

TEST(ShaderRegistryTest, KnowsTheBuiltInsAndWhatTheGameRegisters) {
    ShaderRegistry& registry = ShaderRegistry::getInstance();
    ASSERT_NE(registry.getProgram("PositionTextureColor"), nullptr);
    ASSERT_NE(registry.getProgram("PositionColor"), nullptr);
    EXPECT_FALSE(registry.getProgram("PositionColor")->usesTexture);
    EXPECT_EQ(registry.getProgram("NoSuchShader"), nullptr);

    // The registry is a process-wide instance, so the test compares with a revision read just
    // beforehand and assumes no starting number.
    const unsigned revision = registry.getRevision();
    registry.registerProgram(ShaderRegistry::GRAYSCALE, ShaderRegistry::grayscaleSource());
    EXPECT_GT(registry.getRevision(), revision);
    const ShaderProgramSource* grey = registry.getProgram("GrayscaleShader");
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey->fragment.find("0.299, 0.587, 0.114"), std::string::npos);
    EXPECT_NE(grey->fragment.find("color.a"), std::string::npos);
}

}  // namespace
}  // namespace engine
