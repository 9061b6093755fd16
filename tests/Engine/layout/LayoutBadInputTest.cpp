/*
 * Feeds the layout reader damaged, incomplete or wrong documents and checks what it reports and
 * what it still builds. A document that cannot be used as a whole gives null, while a bad part
 * inside a usable one is reported and the rest is read. Problems are seen through two channels:
 * the issue sink, which collects kinds into `issues`, and the log capture, which counts
 * assertions. Their totals need not match, so tests check them separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Engine/platform/TempDir.h"
#include "LayoutTestSupport.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "media/Sprite.h"

namespace layouttest {
namespace {

using engine::LayoutIssue;

class LayoutBadInputTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Keeps the kind alone; tests that care about the wording read it from the log capture.
        reader.setIssueSink([this](const LayoutIssue& issue) { issues.push_back(issue.kind); });
    }
    int count(LayoutIssue::Kind kind) const {
        return static_cast<int>(std::count(issues.begin(), issues.end(), kind));
    }
    std::vector<LayoutIssue::Kind> issues;
};

TEST_F(LayoutBadInputTest, AFileThatCannotBeReadGivesNothing) {
    // One capture per name, so each read must raise an assertion of its own.
    for (const char* name : {"Broken", "NoSuchLayout"}) {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(reader.read(name, &owner), nullptr) << name;
        EXPECT_GE(capture.assertionCount(), 1u) << name;
    }
    // Counted before the inline documents below, which also fail, are read.
    EXPECT_EQ(count(LayoutIssue::Kind::Unreadable), 2);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(reader.readFromString("<plist><array/></plist>", "inline"), nullptr);
    EXPECT_TRUE(capture.contains("the root is not a dictionary"));
    EXPECT_EQ(reader.readFromString("<plist version=\"1.0\"><dict/></plist>", "inline"), nullptr);
    EXPECT_TRUE(capture.contains("the layout has no \"Root\" dictionary"));
    EXPECT_EQ(capture.assertionCount(), 2u);
}

TEST_F(LayoutBadInputTest, ADamagedDocumentIsReportedAtEveryRead) {
    // The inner dictionaries are never closed, so the text is not well-formed XML.
    const std::string damaged = "<plist version=\"1.0\"><dict><key>Root</key><dict></plist>";
    engine::ScopedLogCapture capture;
    // The same text and name are read three times. A reader that remembered the failure and kept
    // quiet would report fewer than three issues.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.readFromString(damaged, "inline"), nullptr);
    EXPECT_EQ(count(LayoutIssue::Kind::Unreadable), 3);
    EXPECT_GE(capture.assertionCount(), 3u);
}

TEST_F(LayoutBadInputTest, ATagOrZThatDoesNotFitAnIntIsReportedAndIgnored) {
    // The magnitude 1e20 is far beyond an int, so converting it without a range check would be
    // undefined behaviour. The child's valid tag 7 shows that reading goes on after its bad Z.
    const std::string layout =
        "<plist version=\"1.0\"><dict><key>Root</key><dict><key>Tag</key><real>1e20</real>"
        "<key>Children</key><array><dict><key>Z</key><real>-1e20</real><key>Tag</key><integer>7</integer>"
        "</dict></array></dict></dict></plist>";
    engine::ScopedLogCapture capture;
    Node* root = reader.readFromString(layout, "inline");
    EXPECT_TRUE(capture.contains("\"Tag\" 1e+20 is out of range"));
    EXPECT_TRUE(capture.contains("\"Z\" -1e+20 is out of range"));
    EXPECT_EQ(capture.assertionCount(), 2u);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), Node::INVALID_TAG);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getTag(), 7);
    // The rejected Z leaves the default of 0.
    EXPECT_EQ(root->getChildren()[0]->getLocalZOrder(), 0);
    EXPECT_EQ(count(LayoutIssue::Kind::BadValue), 2);
}

TEST_F(LayoutBadInputTest, BrokenPartsAreReportedAndTheRestIsRead) {
    engine::ScopedLogCapture capture;
    Node* root = reader.read("BadParts", &owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 5u);
    EXPECT_EQ(count(LayoutIssue::Kind::UnknownClass), 1);
    EXPECT_EQ(count(LayoutIssue::Kind::UnknownKind), 1);
    EXPECT_EQ(count(LayoutIssue::Kind::MissingSubFile), 1);
    EXPECT_EQ(count(LayoutIssue::Kind::MissingFrame), 1);
    EXPECT_EQ(count(LayoutIssue::Kind::UnknownKey), 1);
    EXPECT_EQ(count(LayoutIssue::Kind::UnknownTimelineNode), 1);
    // Six issues are counted above but five assertions, so not every issue raises one.
    EXPECT_EQ(capture.assertionCount(), 5u);

    // Copied into a map for lookup by name. A name that was never assigned gives a null pointer,
    // which the checks below turn into a failure.
    std::map<std::string, Node*> members(owner.members.begin(), owner.members.end());
    // An unknown class still gives a node of its kind; a missing sub-file an empty node that keeps
    // the outer properties.
    EXPECT_NE(dynamic_cast<engine::Sprite*>(members["Unknown"]), nullptr);
    ASSERT_NE(members["Missing"], nullptr);
    EXPECT_EQ(members["Missing"]->getPosition(), engine::Vec2(4, 5));
    EXPECT_NE(members["Gizmo"], nullptr);
    // The timeline is kept under its name although its node is unknown and reported.
    EXPECT_TRUE(engine::LayoutAnimationManager::getFor(root)->hasTimeline("Ghost"));
}

TEST_F(LayoutBadInputTest, ASubFileThatIncludesItselfStops) {
    const char* xml = R"(<plist version="1.0"><dict><key>Root</key><dict><key>Children</key><array>
        <dict><key>Kind</key><string>SubFile</string><key>File</key><string>Loop</string></dict>
        </array></dict></dict></plist>)";
    engine::testing::TempDir dir;
    dir.write("Loop.layout", xml);
    // Lets the reader find the file by the bare name "Loop", both for the first read and for the
    // inclusion inside it.
    engine::FileUtils::getInstance().addSearchPath(dir.path());
    engine::ScopedLogCapture capture;
    Node* root = reader.read("Loop");
    ASSERT_NE(root, nullptr);
    // A single issue means the chain is cut once and not reported again at each level.
    EXPECT_EQ(count(LayoutIssue::Kind::MissingSubFile), 1);
}

TEST_F(LayoutBadInputTest, WrongValuesAreReportedAndSkipped) {
    const char* xml = R"(<plist version="1.0"><dict><key>Root</key><dict>
        <key>Position</key><string>{1, two}</string><key>Visible</key><string>yes</string>
        <key>Opacity</key><integer>40</integer><key>Children</key><string>none</string>
        </dict></dict></plist>)";
    engine::ScopedLogCapture capture;
    Node* root = reader.readFromString(xml, "inline");
    ASSERT_NE(root, nullptr);
    // Position, Visible and Children each have a wrong value. Opacity stands between them and must
    // still be applied.
    EXPECT_EQ(count(LayoutIssue::Kind::BadValue), 3);
    EXPECT_EQ(root->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getOpacity(), 40);
}

}  // namespace
}  // namespace layouttest
