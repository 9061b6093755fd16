/*
 * Plays animations on the owner's skeleton tracks and hands the skeleton's state events to the
 * listeners registered here. onAdd takes the owner as the skeleton, onEnter and onExit start and
 * stop listening to it, and onRemove lets it go. Without a skeleton the animation calls do
 * nothing, so the skin, additional animations and mixes read by setupWithDictionary take effect
 * only if the component was added first. Calls that name a track pass it through convertTrack, and
 * a state event goes through dispatch, which rechecks each listener before calling it.
 */
#include "units/AnimationComponent.h"

#include <algorithm>

#include "app/Collections.h"
#include "skeleton/SkeletonAnimation.h"

namespace ww {

using engine::VariantMap;

namespace {

// An absent list is empty; a present one must be a list (reported otherwise).
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const std::string& key) {
    // Static because a reference to it is returned and must outlive the call.
    static const engine::VariantList empty;
    return dictionary.count(key) ? dictionaryGetVector(dictionary, key) : empty;
}

}  // namespace

AnimationComponent* AnimationComponent::create() {
    auto* component = engine::makeAutoreleased<AnimationComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

AnimationComponent::~AnimationComponent() {
    detachFromSkeleton();
}

void AnimationComponent::onAdd() {
    skeleton_ = dynamic_cast<engine::SkeletonAnimation*>(getOwner());
    if (!WW_CHECK(skeleton_, "the animation component needs a skeleton node")) return;
    // The entity builder leaves node updates to components: this one drives the skeleton.
    skeleton_->scheduleUpdate();
}

void AnimationComponent::onRemove() {
    // Has to come before the pointer is cleared: without the skeleton the state listener could no
    // longer be removed.
    detachFromSkeleton();
    skeleton_ = nullptr;
}

void AnimationComponent::onEnter() {
    attachToSkeleton();
}

void AnimationComponent::onExit() {
    detachFromSkeleton();
}

void AnimationComponent::attachToSkeleton() {
    // A non-zero id means the callback is already registered; a second registration would deliver
    // events twice. The callback holds a plain pointer to this component, so it must be removed
    // before the component goes.
    if (!skeleton_ || stateListenerId_) return;
    stateListenerId_ = skeleton_->getState().addListener(
        [this](const engine::AnimationStateEvent& event) { dispatch(event); });
}

void AnimationComponent::detachFromSkeleton() {
    if (!skeleton_ || !stateListenerId_) return;
    skeleton_->getState().removeListener(stateListenerId_);
    // Back to zero, so that onRemove after onExit finds nothing to do and a later onEnter can
    // attach again.
    stateListenerId_ = 0;
}

void AnimationComponent::setupWithDictionary(const VariantMap& dictionary) {
    singleTrack_ = dictionaryGetBool(dictionary, "SingleTrack", false);
    const std::string skin = dictionaryGetString(dictionary, "Skin", "");
    if (!skin.empty()) setSkin(skin);
    for (const engine::Variant& name : optionalList(dictionary, "Additional"))
        addAdditionalAnimation(name.asString());
    const engine::VariantList& mix = optionalList(dictionary, "Mix");
    // The names A, B and C give six mixes: A to B, A to C, B to A, B to C, C to A and C to B. A
    // name listed twice only sets the same pairs again.
    for (const engine::Variant& from : mix) {
        for (const engine::Variant& to : mix) {
            if (from.asString() != to.asString()) setMix(from.asString(), to.asString(), MIX_SECONDS);
        }
    }
}

// With a single track, stopping the weapon track (2) clears track 0 and so stops the movement
// animation as well. Skin change, rotation and the additional tracks keep their own numbers in
// both modes.
int AnimationComponent::convertTrack(int track) const {
    if (!singleTrack_) return track;
    switch (track) {
        case APPEAR_TRACK:
        case WEAPON_TRACK:
        case CASTING_TRACK:
        case TELEPORT_TRACK:
            return MOVEMENT_TRACK;
        default:
            return track;
    }
}

engine::TrackEntry* AnimationComponent::runAnimation(const std::string& name, bool loop, int track) {
    if (!skeleton_) return nullptr;
    return skeleton_->setAnimation(convertTrack(track), name, loop);
}

void AnimationComponent::stopAnimations(int track) {
    if (skeleton_) skeleton_->clearTrack(convertTrack(track));
}

void AnimationComponent::stopAllAnimations() {
    if (skeleton_) skeleton_->clearTracks();
}

void AnimationComponent::stopAllAnimationsExceptDefault() {
    if (!skeleton_) return;
    // Uses raw track numbers, not convertTrack, so track 0 keeps playing in both modes. The
    // counter is the next free track: after two additional animations it is 9, and tracks 1 to 9
    // are cleared. It is not set back, so the next additional animation goes on track 9, not 7.
    for (int track = 1; track <= trackCounter_; ++track) skeleton_->clearTrack(track);
}

void AnimationComponent::addAdditionalAnimation(const std::string& name) {
    if (!skeleton_) return;
    // The first call plays on track 7 and leaves the counter at 8. The counter moves on even if
    // the skeleton does not know the name.
    skeleton_->setAnimation(trackCounter_++, name, true);
}

std::string AnimationComponent::getCurrentAnimation(int track) const {
    if (!skeleton_) return {};
    const engine::TrackEntry* entry = skeleton_->getCurrent(convertTrack(track));
    return entry ? entry->getAnimationName() : std::string();
}

bool AnimationComponent::hasAnimation(const std::string& name) const {
    // A known animation of zero length counts as present; only the negative result means unknown.
    return getAnimationDuration(name) >= 0;
}

float AnimationComponent::getAnimationDuration(const std::string& name) const {
    return skeleton_ ? skeleton_->getAnimationDuration(name) : -1;
}

void AnimationComponent::setTimeScale(float scale, int track) {
    if (!skeleton_) return;
    // Changes only the entry playing now, so it must follow runAnimation, not precede it.
    if (engine::TrackEntry* entry = skeleton_->getCurrent(convertTrack(track))) entry->setTimeScale(scale);
}

void AnimationComponent::setTotalTimeScale(float scale) {
    if (skeleton_) skeleton_->setTimeScale(scale);
}

void AnimationComponent::setMix(const std::string& from, const std::string& to, float seconds) {
    if (skeleton_) skeleton_->setMix(from, to, seconds);
}

void AnimationComponent::setSkin(const std::string& name) {
    // When the skeleton refuses the skin, the attachments are left as they are.
    if (!skeleton_ || !skeleton_->setSkin(name)) return;
    updateAttachments();
}

void AnimationComponent::setAttachment(const std::string& slot, const std::string& attachment) {
    if (!skeleton_) return;
    if (!skeleton_->setAttachment(slot, attachment))
        ENGINE_LOG("Can't set attachment: %s to slot: %s", attachment.c_str(), slot.c_str());
    // Remembered even when the skeleton has just refused it, so that it is tried again after the
    // next skin change. The flag keeps updateAttachments from writing to the map it is walking
    // through.
    if (!reapplying_) attachments_[slot] = attachment;
}

void AnimationComponent::updateAttachments() {
    reapplying_ = true;
    for (const auto& [slot, attachment] : attachments_) setAttachment(slot, attachment);
    reapplying_ = false;
}

engine::Vec2 AnimationComponent::getBoneWorldPosition(const std::string& bone) const {
    return skeleton_ ? skeleton_->getBoneWorldPosition(bone) : engine::Vec2();
}

void AnimationComponent::addAnimationListener(AnimationListener* listener, const std::string& name) {
    if (name.empty() || !listener) return;
    listeners_[name] = listener;
}

AnimationListener* AnimationComponent::getAnimationListener(const std::string& name) const {
    auto found = listeners_.find(name);
    return found == listeners_.end() ? nullptr : found->second;
}

void AnimationComponent::removeAnimationListener(AnimationListener* listener, const std::string& name) {
    if (!name.empty()) {
        auto found = listeners_.find(name);
        // The holder is compared because addAnimationListener replaces entries: a listener that
        // removes itself late must not take its successor's entry away.
        if (found != listeners_.end() && found->second == listener) listeners_.erase(found);
        return;
    }
    std::erase_if(listeners_, [listener](const auto& entry) { return entry.second == listener; });
    std::erase(defaultListeners_, listener);
}

void AnimationComponent::addDefaultAnimationListener(AnimationListener* listener) {
    if (listener &&
        std::find(defaultListeners_.begin(), defaultListeners_.end(), listener) == defaultListeners_.end())
        defaultListeners_.push_back(listener);
}

bool AnimationComponent::isListening(AnimationListener* listener, const std::string& name) const {
    if (getAnimationListener(name) == listener) return true;
    return std::find(defaultListeners_.begin(), defaultListeners_.end(), listener) != defaultListeners_.end();
}

// Calls the listener of the animation's name first, then the default ones in the order they were
// added. A listener registered both ways is in the snapshot twice and is called twice.
void AnimationComponent::dispatch(const engine::AnimationStateEvent& event) {
    if (!event.entry) return;
    // The entry's own animation: events are delivered after the change that caused them, when
    // the track may already show another one.
    const std::string name = event.entry->getAnimationName();
    std::vector<AnimationListener*> snapshot;
    snapshot.reserve(defaultListeners_.size() + 1);
    if (AnimationListener* named = getAnimationListener(name)) snapshot.push_back(named);
    snapshot.insert(snapshot.end(), defaultListeners_.begin(), defaultListeners_.end());
    // A listener may remove this component from its node; the reference keeps the lists valid
    // until the loop ends.
    engine::RefPtr<AnimationComponent> keepAlive(this);
    for (AnimationListener* listener : snapshot) {
        // The check compares pointers only, so a listener that was removed and deleted by an
        // earlier call is not touched.
        if (isListening(listener, name)) listener->onAnimationStateChanged(event.type, name, event.event);
    }
}

}  // namespace ww
