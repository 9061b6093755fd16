/*
 * Offers are read once in init, before the layout hands over its members; onLayoutNodeLoaded then
 * matches pads and offers by index and fills each pad from the profile's flags. A press on a pad
 * goes to takeGift or takeOffer, which check the flag, mark the pad as taken and write flag and
 * payment inside one saveTogether call. The flags in the profile decide what can be taken; the
 * pads only mirror them. The Back key, the back button and the layout selector meet in close.
 */
#include "screens/CurrencyScene.h"

#include "app/Collections.h"
#include "app/DescriptionPad.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "platform/FileUtils.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "progression/Reward.h"
#include "scene/Director.h"

namespace ww {

namespace {

std::string text(const char* key) {
    return Localization::getInstance()->getString(key);
}

// The RefPtr holds the reward until makeReward returns. When no reward can be created, nothing is
// paid and nothing is reported here.
void pay(const std::string& currency, float amount) {
    if (engine::RefPtr<Reward> reward = Reward::create(Money::create(currency, amount))) reward->makeReward();
}

}  // namespace

CurrencyScene* CurrencyScene::create() {
    return engine::makeAutoreleased<CurrencyScene>();
}

CurrencyScene* CurrencyScene::createFromLayout() {
    // The class must be registered before the read, or the reader could not build this type from
    // its name in the layout.
    engine::NodeClassLibrary::getShared().registerClass<CurrencyScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    // A cast of null gives null, so a failed read and a root of another class both end in the
    // check below.
    auto* screen = dynamic_cast<CurrencyScene*>(reader.read(LAYOUT));
    WW_CHECK(screen, "\"%s\" gives no currency screen", LAYOUT);
    return screen;
}

engine::Scene* CurrencyScene::createScene() {
    return NodeExtension::wrapInScene(createFromLayout());
}

// Looks at the direct children of the running scene only; a screen nested deeper is not found.
// Without a running scene the answer is false.
bool CurrencyScene::isRunningScreen() {
    const engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return false;
    for (const engine::Node* child : running->getChildren())
        if (dynamic_cast<const CurrencyScene*>(child)) return true;
    return false;
}

bool CurrencyScene::init() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event& event) {
        // Other keys leave before stopPropagation and stay available to other listeners.
        if (key != engine::KeyCode::BACK) return;
        event.stopPropagation();
        close();
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    // Must come before onLayoutNodeLoaded, which sizes the visible pads by offers_.
    loadOffers();
    return true;
}

// Broken entries are reported and skipped, so indices count valid offers, not file entries: if the
// second of three is broken, the third becomes offer 1 and lands on pad 1. Names should be unique,
// because the taken flag is stored under the name.
void CurrencyScene::loadOffers() {
    const engine::VariantMap file = engine::FileUtils::getInstance().getValueMapFromFile(OFFERS_FILE);
    for (const engine::Variant& entry : dictionaryGetVector(file, OFFERS_KEY)) {
        if (!WW_CHECK(entry.isMap(), "%s: an offer is not a dictionary", OFFERS_FILE)) continue;
        const engine::VariantMap& offer = entry.asValueMap();
        const std::string name = dictionaryGetString(offer, OFFER_NAME_KEY, "");
        Money* reward = Money::create(dictionaryGetDictionary(offer, OFFER_REWARD_KEY));
        if (!WW_CHECK(!name.empty() && reward, "%s: an offer needs a \"Name\" and a money \"Reward\"",
                      OFFERS_FILE))
            continue;
        // An offer without a title shows its name, and a missing text stays empty. The RefPtr in
        // Offer keeps the money object alive for as long as the offer is listed.
        offers_.push_back({name, dictionaryGetString(offer, OFFER_TITLE_KEY, name),
                           dictionaryGetString(offer, OFFER_TEXT_KEY, ""), reward});
    }
}

void CurrencyScene::close() {
    engine::Director& director = engine::Director::getInstance();
    // The scene is compared with the running one so that a call made while another scene is on top
    // cannot pop that scene instead.
    if (getScene() && getScene() == director.getRunningScene()) director.popScene();
}

void CurrencyScene::showTaken(DescriptionPad* pad) {
    pad->setActionEnabled(false);
    pad->setActionTitle(text(TAKEN_TEXT_KEY));
}

void CurrencyScene::showGift() {
    if (!giftPad_) return;
    giftPad_->setBody(text(GIFT_TITLE_KEY), text(GIFT_TEXT_KEY));
    engine::RefPtr<Money> coins = Money::create(Profile::CURRENCY_COINS, CURRENCY_COINS_REWARD);
    giftPad_->setMoney(coins.get());
    giftPad_->setActionCallback([this] { takeGift(); });
    // The default is true, so a profile that never stored the flag still gets the gift.
    if (Profile::getInstance()->getUserSetting(FIRST_VISIT_KEY, true).asBool()) {
        giftPad_->setActionTitle(text(TAKE_TEXT_KEY));
        giftPad_->setActionEnabled(true);
    } else {
        showTaken(giftPad_);
    }
}

// The index counts pads and must be below offerPads_.size(); it may exceed the offers. With three
// pads and two offers, pad 2 is hidden and gets no callback.
void CurrencyScene::showOffer(std::size_t index) {
    DescriptionPad* pad = offerPads_[index];
    if (index >= offers_.size()) {
        pad->setVisible(false);
        return;
    }
    const Offer& offer = offers_[index];
    pad->setBody(Localization::getInstance()->getString(offer.title),
                 Localization::getInstance()->getString(offer.text));
    pad->setMoney(offer.reward.get());
    // Capturing the index is enough because offers_ does not change after init, so it still names
    // the same offer at the press.
    pad->setActionCallback([this, index] { takeOffer(index); });
    if (Profile::getInstance()->getUserSetting(OFFER_TAKEN_PREFIX + offer.name, false).asBool()) {
        showTaken(pad);
    } else {
        pad->setActionTitle(text(TAKE_TEXT_KEY));
        pad->setActionEnabled(true);
    }
}

bool CurrencyScene::takeGift() {
    Profile* profile = Profile::getInstance();
    // Read again at the press, since the pad may have been filled before the gift was taken. The
    // default must match the one in showGift, or the button and the payment would disagree.
    if (!profile->getUserSetting(FIRST_VISIT_KEY, true).asBool()) return false;
    // Closed before paying: a second tap in the same frame finds the gift taken.
    if (giftPad_) showTaken(giftPad_);
    // Flag, 1000 coins and 3 gems belong to one group; moving a payment out of it would let the
    // flag and the currency be saved apart.
    profile->saveTogether([profile] {
        profile->setUserSetting(FIRST_VISIT_KEY, false);
        pay(Profile::CURRENCY_COINS, CURRENCY_COINS_REWARD);
        pay(Profile::CURRENCY_GEMS, GIFT_GEMS);
    });
    return true;
}

// The pad is optional here: an offer beyond the last pad can still be taken by index. False means
// a bad index or a flag already set, and in both cases nothing is paid.
bool CurrencyScene::takeOffer(std::size_t index) {
    if (index >= offers_.size()) return false;
    const Offer& offer = offers_[index];
    Profile* profile = Profile::getInstance();
    // An offer named "Daily" is remembered under "FreeOfferDaily", so renaming an offer in the
    // file makes it available again.
    const std::string key = OFFER_TAKEN_PREFIX + offer.name;
    if (profile->getUserSetting(key, false).asBool()) return false;
    if (index < offerPads_.size()) showTaken(offerPads_[index]);
    // The lambda gets its own reference to the money and its own copy of the key, so it does not
    // depend on the entry in offers_.
    engine::RefPtr<Money> reward = offer.reward;
    profile->saveTogether([profile, key, reward] {
        profile->setUserSetting(key, true);
        pay(reward->getCurrencyName(), reward->getAmount());
    });
    return true;
}

// True means the name belongs to this screen, even when the node has the wrong type and was only
// reported; false leaves the name unclaimed.
bool CurrencyScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == GIFT_MEMBER || name == OFFER_MEMBER) {
        auto* pad = dynamic_cast<DescriptionPad*>(node);
        if (!WW_CHECK(pad, "\"%s\" of the currency screen must be a description pad", name.c_str()))
            return true;
        if (name == GIFT_MEMBER) {
            giftPad_ = pad;
        } else {
            // Pads share one member name, so the order in which they are assigned decides which
            // offer each one shows.
            offerPads_.push_back(pad);
        }
    } else if (name == Profile::CURRENCY_COINS || name == Profile::CURRENCY_GEMS ||
               name == Profile::CURRENCY_KEYS) {
        // The balances follow the profile themselves.
    } else if (name == BACK_MEMBER) {
        backButton_ = dynamic_cast<MenuButton*>(node);
        if (!WW_CHECK(backButton_, "\"%s\" of the currency screen must be a MenuButton", BACK_MEMBER))
            return true;
        backButton_->setTitle(text(BACK_TEXT_KEY));
        backButton_->setCallback([this] { close(); });
    } else if (name == NOTE_MEMBER || name == TITLE_MEMBER) {
        engine::Label* label = engine::Label::asLabel(node);
        if (!WW_CHECK(label, "\"%s\" of the currency screen must be a text label", name.c_str())) return true;
        label->setString(text(name == NOTE_MEMBER ? NOTE_TEXT_KEY : TITLE_TEXT_KEY));
        if (name == NOTE_MEMBER) note_ = label;
    } else {
        return false;
    }
    return true;
}

CurrencyScene::Callback CurrencyScene::onResolveLayoutSelector(const std::string& name, engine::Node*) {
    if (name == BACK_SELECTOR) return [this](engine::Node*) { close(); };
    return {};
}

void CurrencyScene::onLayoutNodeLoaded(engine::Node* node) {
    // Loads of other nodes are ignored: the pads may be filled only once this node's own members
    // are assigned.
    if (node != this) return;
    showGift();
    for (std::size_t i = 0; i < offerPads_.size(); ++i) showOffer(i);
    // Surplus offers are reported, not shown: with two pads and three offers the last one has no
    // button.
    WW_CHECK(offerPads_.size() >= offers_.size(), "the currency screen shows %zu of %zu free offers",
             offerPads_.size(), offers_.size());
}

}  // namespace ww
