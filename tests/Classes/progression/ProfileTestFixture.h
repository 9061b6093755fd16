/*
 * Gives each test an isolated profile: a temporary directory, a manual clock, and global services
 * reset before and after. Tests put game data under "res/", use the live profile, then relaunch to
 * see what was really saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Engine/platform/TempDir.h"
#include "app/FileUtilsExtension.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "platform/SafeFile.h"
#include "platform/UserDefault.h"
#include "progression/Profile.h"
#include "progression/ProfileStorage.h"

namespace ww::testing {

// A profile in a fresh writable directory, with game data read from "res/" beside it, a fixed
// clock and no directory index beyond what a test sets.
class ProfileTest : public ::testing::Test {
protected:
    // The paths are set before the steps that depend on them; the directory index, for one, is
    // given the new search paths.
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.resetForTests();
        files.setWritablePath(dir_.path());
        files.setSearchPaths({dir_ / "res/"});
        FileUtilsExtension::getInstance().setDirectoryIndex({}, files.getSearchPaths());
        ValueCache::getInstance().clear();
        engine::UserDefault::getInstance().reload();
        Profile::resetForTests();
    }

    // The profile goes first, while its paths and clock are still in place. Crash switches are
    // cleared here too, so a test that stops early cannot pass them on.
    void TearDown() override {
        Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        engine::UserDefault::getInstance().reload();
        ValueCache::getInstance().clear();
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        engine::FileUtils::getInstance().resetForTests();
    }

    Profile& profile() { return *Profile::getInstance(); }
    // A new process: everything in memory is gone, the files stay.
    Profile& relaunch() {
        // References to the old profile or its objects dangle after this; use the returned one.
        Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::UserDefault::getInstance().reload();
        return profile();
    }

    std::string profilePath(const std::string& file) const { return dir_ / ("Profiles/Default3/" + file); }
    engine::VariantMap readSaved(const std::string& file) const {
        return engine::FileUtils::getInstance().getValueMapFromFile(profilePath(file));
    }
    // Throws if the profile folder does not exist yet.
    std::set<std::string> profileFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(profilePath("")))
            names.insert(entry.path().filename().string());
        return names;
    }
    void writeData(const std::string& relative, const engine::VariantMap& dictionary) {
        engine::FileUtils::getInstance().writeValueMapToFile(dictionary, dir_ / ("res/" + relative));
    }

    engine::testing::TempDir dir_;
    // Declared before scopedClock_, which refers to it and so must be destroyed first.
    engine::ManualClock clock_;
    engine::ScopedClock scopedClock_{clock_};
};

}  // namespace ww::testing
