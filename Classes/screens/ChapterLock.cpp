/*
 * Sells one chapter for either of two currencies and takes itself off the page afterwards.
 * setChapterNumber must come first, because the unlock methods do nothing until it has created the
 * costs. A button then leads to the question or to a place to get more currency; accepting runs
 * buyChapter and, only if that succeeds, unlockChapter. dialog_ and unlocking_ together keep a
 * second question from opening during a purchase or the fade.
 */
#include "screens/ChapterLock.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/CurrencyScreen.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "progression/Cost.h"
#include "progression/Profile.h"
#include "screens/CampaignScene.h"
#include "screens/UnlockChapterDialog.h"

namespace ww {

namespace {

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

}  // namespace

// Chapter 2 costs 6 keys or 18 gems. Chapters 2 to 4 ask three gems for each key; any other number
// gets 10 of either.
ChapterLock::Prices ChapterLock::getPrices(int chapter) {
    switch (chapter) {
        case 2:
            return {6, 18};
        case 3:
            return {15, 45};
        case 4:
            return {30, 90};
        default:
            return {10, 10};
    }
}

ChapterLock* ChapterLock::create() {
    return engine::makeAutoreleased<ChapterLock>();
}

ChapterLock* ChapterLock::createFromLayout(const engine::Size& size) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<ChapterLock>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* lock = dynamic_cast<ChapterLock*>(reader.read(LAYOUT, {}, size));
    WW_CHECK(lock, "\"%s\" gives no chapter lock", LAYOUT);
    return lock;
}

// Calling it again replaces both costs. The labels are refreshed last because they read the
// amounts from the new costs.
void ChapterLock::setChapterNumber(int chapter) {
    chapter_ = chapter;
    const Prices prices = getPrices(chapter);
    keysCost_ = Cost::create(KEYS, prices.keys);
    gemsCost_ = Cost::create(GEMS, prices.gems);
    updateCostLabels();
}

// Each label is filled only when both it and its cost exist, so a layout lacking one price label
// still shows the other.
void ChapterLock::updateCostLabels() {
    if (costKeys_ && keysCost_) costKeys_->setMoney(keysCost_->getMoney(), false);
    if (costGems_ && gemsCost_) costGems_->setMoney(gemsCost_->getMoney(), false);
}

// The balance test here only chooses between the question and the shop; the payment itself is
// decided by spend() in buyChapter, after the player accepts.
void ChapterLock::unlockWithKeys() {
    if (unlocking_ || !keysCost_) return;
    if (keysCost_->hasEnoughMoney())
        showConfirmationDialog(true);
    else
        CampaignScene::pushShop();  // the keys are sold on the shop's "Misc" page
}

void ChapterLock::unlockWithGems() {
    if (unlocking_ || !gemsCost_) return;
    if (gemsCost_->hasEnoughMoney())
        showConfirmationDialog(false);
    else
        CurrencyScreen::open();
}

void ChapterLock::showConfirmationDialog(bool useKeys) {
    if (dialog_ || unlocking_) return;
    UnlockChapterDialog* dialog = UnlockChapterDialog::createFromLayout();
    if (!dialog) return;
    dialog_ = dialog;
    dialog->setCost(useKeys ? keysCost_.get() : gemsCost_.get());
    // The question's text key is the same word as the chapter-unlock event's name.
    dialog->setTitle(text(GameEvents::UNLOCK_CHAPTER.name()));
    dialog->setDeclineButtonTitle(text("Cancel"));
    dialog->setAcceptButtonTitle(text("Unlock"));
    // The dialog may outlive the lock (it sits on the scene): it holds the lock until it has gone.
    engine::RefPtr<ChapterLock> self(this);
    // If the payment fails, the lock stays up with its buttons on and can be tried again.
    dialog->setAcceptedCallback([self, useKeys](ConfirmationDialog*) {
        if (self->buyChapter(useKeys)) self->unlockChapter();
    });
    // Clearing dialog_ allows the next question. It also ends the mutual hold, in which the lock
    // keeps the dialog and the dialog's callbacks keep the lock.
    dialog->setOnDisappear([self] { self->dialog_ = nullptr; });
    dialog->show();
}

// The result is read right after saveTogether, so this relies on the function being run before
// that call returns. The chapter is marked only when spend() succeeds, and a failed payment
// returns false.
bool ChapterLock::buyChapter(bool useKeys) {
    Profile* profile = Profile::getInstance();
    if (profile->isChapterUnlocked(chapter_)) return true;
    const Cost* cost = useKeys ? keysCost_.get() : gemsCost_.get();
    if (!cost) return false;
    bool paid = false;
    profile->saveTogether([&] {
        paid = cost->spend();
        if (paid) profile->unlockChapter(chapter_);
    });
    return paid;
}

// Takes no payment, so a caller that wants one has to go through buyChapter first. The flag is set
// before anything else, so a repeated call does not start a second fade.
void ChapterLock::unlockChapter() {
    if (unlocking_) return;
    unlocking_ = true;
    // After buyChapter this mark is already set; it matters when the method is called directly.
    Profile::getInstance()->unlockChapter(chapter_);
    if (buttonKeys_) buttonKeys_->setEnabled(false);
    if (buttonGems_) buttonGems_->setEnabled(false);
    // Opacity has to cascade, or the fade would change the lock itself and leave its children
    // fully visible.
    NodeExtension::enableCascadeOpacityRecursively(this, true);
    runAction(
        engine::Sequence::create(engine::FadeTo::create(FADE_SECONDS, 0), engine::RemoveSelf::create()));
}

// A title or price node of an unexpected class is still claimed and simply goes unused, whereas a
// button of an unexpected class is refused.
bool ChapterLock::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == COST_KEYS_MEMBER || name == COST_GEMS_MEMBER) {
        (name == COST_KEYS_MEMBER ? costKeys_ : costGems_) = dynamic_cast<MoneyNode*>(node);
        return true;
    }
    const std::pair<const char*, const char*> titles[] = {{LOCKED_TITLE_MEMBER, "ChapterLockedTitle"},
                                                          {BUY_TITLE_MEMBER, "BuyChapterTitle"},
                                                          {OR_TITLE_MEMBER, "Or"}};
    for (const auto& [member, key] : titles) {
        if (name != member) continue;
        if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text(key));
        return true;
    }
    if (name == BUTTON_KEYS_MEMBER || name == BUTTON_GEMS_MEMBER) {
        auto* button = dynamic_cast<MenuButton*>(node);
        if (!button) return false;
        const bool keys = name == BUTTON_KEYS_MEMBER;
        (keys ? buttonKeys_ : buttonGems_) = button;
        button->setCallback([this, keys] { keys ? unlockWithKeys() : unlockWithGems(); });
        return true;
    }
    return false;
}

// These checks only report: a lock without a price label keeps working, since updateCostLabels
// skips it.
void ChapterLock::onLayoutNodeLoaded(engine::Node*) {
    WW_CHECK(costKeys_, "\"%s\" has no \"%s\"", LAYOUT, COST_KEYS_MEMBER);
    WW_CHECK(costGems_, "\"%s\" has no \"%s\"", LAYOUT, COST_GEMS_MEMBER);
}

}  // namespace ww
