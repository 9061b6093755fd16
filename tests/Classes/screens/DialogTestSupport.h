#pragma once

#include <memory>

#include "Classes/battle/BattleTestSupport.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "layout/LayoutAnimationManager.h"
#include "screens/Dialog.h"
#include "support/PlayedSounds.h"

namespace dialogtest {

inline constexpr float TIMELINE_SECONDS = 1.0f;

// Lays out a dialog as its layout would: a full-screen root with a 200 x 100 content panel in the
// middle, and (when asked) one-second "Appear" and "Disappear" timelines.
inline void layOut(ww::Dialog* dialog, bool timelines) {
    dialog->setContentSize({1024, 768});
    engine::Node* content = engine::Node::create();
    content->setContentSize({200, 100});
    content->setPosition({412, 334});
    dialog->addChild(content);
    dialog->onAssignLayoutMember(ww::Dialog::CONTENT_MEMBER, content);
    if (!timelines) return;
    engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::create();
    for (const char* name : {ww::Dialog::APPEAR_TIMELINE, ww::Dialog::DISAPPEAR_TIMELINE})
        animations->addTimeline(engine::LayoutTimeline{name, TIMELINE_SECONDS, "", {}, {}, {}});
    dialog->addComponent(animations);
}

// A running scene with the recording audio backend, so tests can count the dialog sound.
class DialogFixture : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::AudioEngine::set(nullptr);
    }
    int soundsPlayed(const char* file) const { return testsupport::soundsPlayed(*audio, file); }

    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace dialogtest
