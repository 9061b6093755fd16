#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
}

namespace ww {

class DescriptionPad;
class MenuButton;
class Money;

// The in-game currency screen (layout LAYOUT): the three balances, the first-visit gift while
// FIRST_VISIT_KEY holds, the free offers of OFFERS_FILE and a note that this build sells nothing.
// Each gift or offer pays once: its flag is checked and its button disabled before anything is
// paid, and the flag and the currency are written in one grouped save, so a crash keeps both or
// neither. Back / Escape, or the layout's "Back" selector, pops the screen.
//
// Re-entrancy: takeGift / takeOffer run from the pads' buttons and may run twice in one frame (the
// second finds the flag set). close() may run from a button callback: the button holds itself,
// and the popped scene goes after the callback returns. Opened only through CurrencyScreen.
class CurrencyScene : public engine::Node,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "CurrencyScene";
    static constexpr const char* LAYOUT = "Currency/CurrencyScene";
    static constexpr const char* OFFERS_FILE = "Currency/FreeOffers.plist";
    static constexpr const char* OFFERS_KEY = "Offers";
    static constexpr const char* OFFER_NAME_KEY = "Name";
    static constexpr const char* OFFER_TITLE_KEY = "Title";
    static constexpr const char* OFFER_TEXT_KEY = "Text";
    static constexpr const char* OFFER_REWARD_KEY = "Reward";
    static constexpr const char* FIRST_VISIT_KEY = "isFirstTimeInShop";
    static constexpr const char* OFFER_TAKEN_PREFIX = "FreeOffer";
    static constexpr float CURRENCY_COINS_REWARD = 1000;
    static constexpr float GIFT_GEMS = 3;
    static constexpr const char* GIFT_MEMBER = "GiftPad";
    static constexpr const char* OFFER_MEMBER = "OfferPad";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* NOTE_MEMBER = "Note";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* TITLE_TEXT_KEY = "CurrencyTitle";
    static constexpr const char* BACK_SELECTOR = "Back";
    static constexpr const char* TAKE_TEXT_KEY = "Take";
    static constexpr const char* TAKEN_TEXT_KEY = "Taken";
    static constexpr const char* GIFT_TITLE_KEY = "WelcomeGift";
    static constexpr const char* GIFT_TEXT_KEY = "WelcomeGiftText";
    static constexpr const char* NOTE_TEXT_KEY = "CurrencyNoStore";
    static constexpr const char* BACK_TEXT_KEY = "Back";

    // Reads the layout (registering this class); nullptr (reported) when it gives no screen.
    static CurrencyScene* createFromLayout();
    // The screen in a scene of its own, or nullptr.
    static engine::Scene* createScene();
    // Whether the running scene shows this screen.
    static bool isRunningScreen();

    static CurrencyScene* create();
    bool init() override;

    // Pays the gift / the offer of that index once; false when it was taken already.
    bool takeGift();
    bool takeOffer(std::size_t index);
    // Pops the screen when it is the running one.
    void close();

    DescriptionPad* getGiftPad() const { return giftPad_; }
    const std::vector<DescriptionPad*>& getOfferPads() const { return offerPads_; }
    std::size_t getOffersCount() const { return offers_.size(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    Callback onResolveLayoutSelector(const std::string& name, engine::Node* sender) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    struct Offer {
        std::string name;
        std::string title;
        std::string text;
        engine::RefPtr<Money> reward;
    };
    void loadOffers();
    void showGift();
    void showOffer(std::size_t index);
    static void showTaken(DescriptionPad* pad);

    std::vector<Offer> offers_;
    DescriptionPad* giftPad_ = nullptr;  // all in this node's subtree
    std::vector<DescriptionPad*> offerPads_;
    MenuButton* backButton_ = nullptr;
    engine::Node* note_ = nullptr;
};

}  // namespace ww
