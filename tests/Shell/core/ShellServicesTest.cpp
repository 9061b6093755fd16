/*
 * Checks three helpers that share no state: the bridge that answers the game's metadata questions,
 * the frame time statistics and the shader translation. They are plain calls whose returned text
 * is compared, with no window or GL context. The shader tests therefore look for pieces of the
 * translated source and do not compile it.
 */
#include <gtest/gtest.h>

#include "core/FrameStats.h"
#include "core/GlslDialect.h"
#include "core/ScreenSizeBridge.h"

namespace {

TEST(ScreenSizeBridgeTest, PicksTheResourceSetFromTheWindowHeightUnlessOverridden) {
    // Both limits are tested from each side: 1100 and up is xlarge, 601 to 1099 is large, and 600
    // or less is medium.
    EXPECT_EQ(shell::resourcesWordForHeight(1100), "xlarge");
    EXPECT_EQ(shell::resourcesWordForHeight(1099), "large");
    EXPECT_EQ(shell::resourcesWordForHeight(601), "large");
    EXPECT_EQ(shell::resourcesWordForHeight(600), "medium");
    EXPECT_EQ(shell::resourcesWordForHeight(0), "medium");

    int height = 1440;
    // The height comes from a callback that is asked again for each query, so a later resize
    // changes the answer.
    shell::ScreenSizeBridge bridge("", "42", [&] { return height; });
    EXPECT_EQ(bridge.getMetaDataValue("resources_screen_size"), "xlarge");
    height = 480;  // the window was resized
    EXPECT_EQ(bridge.getMetaDataValue("resources_screen_size"), "medium");
    EXPECT_EQ(bridge.getMetaDataValue("random_seed"), "42");
    EXPECT_EQ(bridge.getMetaDataValue("anything else"), "");

    // A height of 2000 alone would give xlarge; the word passed in wins.
    shell::ScreenSizeBridge forced("large", "", [] { return 2000; });
    EXPECT_EQ(forced.getMetaDataValue("resources_screen_size"), "large");

    EXPECT_EQ(bridge.getMetaDataValue("units_scene"), "");
    bridge.setUnitsScene(true);  // --units-scene
    EXPECT_EQ(bridge.getMetaDataValue("units_scene"), "1");
}

TEST(FrameStatsTest, ReportsMeanAndWorstOfUpdateAndDrawPerWindow) {
    // The window is five seconds long. addFrame() takes the update and draw times and the current
    // time, all in seconds, and returns text only when a window closes.
    shell::FrameStats stats(5.0);
    EXPECT_EQ(stats.addFrame(0.001, 0.004, 100.0), "");
    EXPECT_EQ(stats.addFrame(0.003, 0.002, 102.0), "");
    // 105 - 100 reaches the five seconds, and this frame still belongs to the window. Update is (1
    // + 3 + 2) / 3 = 2 ms and draw is (4 + 2 + 9) / 3 = 5 ms.
    const std::string line = stats.addFrame(0.002, 0.009, 105.0);
    EXPECT_EQ(
        line,
        "frame stats: 3 frames (3 in all), update mean 2.000 ms worst 3.000 ms, draw mean 5.000 ms worst "
        "9.000 ms");
    // A new window starts at the frame that closed the last one.
    EXPECT_EQ(stats.addFrame(0.010, 0.001, 106.0), "");
    // flush() reports a window that is not yet full. The frame count starts over with each window,
    // while the total goes on to 4.
    EXPECT_EQ(
        stats.flush(),
        "frame stats: 1 frames (4 in all), update mean 10.000 ms worst 10.000 ms, draw mean 1.000 ms worst "
        "1.000 ms");
    // Nothing has been added since the last report, so there is no line.
    EXPECT_EQ(stats.flush(), "");
}

TEST(GlslDialectTest, CoreProfileSourcesDeclareTheirInputsAndOutput) {
    const std::string vertex = "attribute vec2 a_position;\nvarying vec4 v_color;\nvoid main() {}\n";
    const std::string fragment =
        "varying vec4 v_color;\nuniform sampler2D u_texture;\nvoid main() {\n"
        "    gl_FragColor = v_color * texture2D(u_texture, vec2(0.0));\n}\n";

    // GLSL 3.30 core uses in and out where the old sources say attribute and varying. The defines
    // map the words, so the shader body can stay as it is.
    const std::string v330 = shell::translateVertexShader(vertex, shell::GlslDialect::Glsl330);
    // GLSL wants the version directive before anything else but comments and blanks, so it must
    // open the text.
    EXPECT_EQ(v330.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(v330.find("#define attribute in"), std::string::npos);
    EXPECT_NE(v330.find("#define varying out"), std::string::npos);

    // The core profile has no gl_FragColor, so the translation has to declare an output of its
    // own.
    const std::string f330 = shell::translateFragmentShader(fragment, shell::GlslDialect::Glsl330, false);
    EXPECT_NE(f330.find("out vec4 ww_fragColor;"), std::string::npos);
    EXPECT_NE(f330.find("#define texture2D texture"), std::string::npos);
    EXPECT_EQ(f330.find("discard"), std::string::npos);

    // GLSL ES 1.00 gives fragment shaders no default precision for floats, so one has to be set
    // before the first float is declared.
    const std::string es = shell::translateFragmentShader(fragment, shell::GlslDialect::GlslEs100, false);
    EXPECT_EQ(es.rfind("#version 100\nprecision mediump float;\n", 0), 0u);
}

TEST(GlslDialectTest, TheStencilVariantDiscardsFragmentsAtOrBelowTheThreshold) {
    const std::string fragment = "varying vec4 v_color;\nvoid main() {\n    gl_FragColor = v_color;\n}\n";
    // The last argument asks for the stencil variant; with false, the fragment shader above has no
    // discard.
    const std::string f = shell::translateFragmentShader(fragment, shell::GlslDialect::Glsl120, true);
    EXPECT_EQ(f.rfind("#version 120\n", 0), 0u);
    EXPECT_NE(f.find("uniform float u_alphaThreshold;"), std::string::npos);
    // Exactly one entry point, which runs the original shading first and then tests its alpha.
    const std::size_t main = f.find("void main()");
    ASSERT_NE(main, std::string::npos);
    // A shader may have only one main(), so the source's own entry point has to go under another
    // name.
    EXPECT_EQ(f.find("void main()", main + 1), std::string::npos);
    EXPECT_NE(f.find("void ww_shadedMain()"), std::string::npos);
    // The colour is not written until the shading has run, so the alpha test has to come second.
    // With <=, an alpha equal to the threshold is discarded too.
    EXPECT_LT(f.find("ww_shadedMain();", main),
              f.find("if (gl_FragColor.a <= u_alphaThreshold) discard;", main));
}

}  // namespace
