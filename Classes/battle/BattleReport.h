#pragma once

#include <cstdint>
#include <string>

#include "app/EventSubscription.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace ww {

class GameScene;

// Watches one battle for replays and unattended runs: it keeps the battle clock (the sum of the
// battle's own steps, so the speed button changes nothing), logs the battle digest once a battle
// second, counts the monsters killed and, when the battle ends, prints the result line and may end
// the run.
//
// Life: a child of the battle scene (it holds the scene weakly through its parent); its
// subscriptions end with it. Added before the battle's first step so the clock starts with it.
class BattleReport : public engine::Node {
public:
    static constexpr float DIGEST_INTERVAL = 1;
    // Positions and health are hashed in sixteenths of a point.
    static constexpr float DIGEST_GRID = 16;
    static constexpr const char* RESULT_PREFIX = "battle:";
    static constexpr const char* DIGEST_PREFIX = "digest:";

    struct Settings {
        bool logDigest = false;
        bool printResult = false;
        bool endRunAtTheEnd = false;
        std::string seedText;
    };
    struct Result {
        std::string level;
        std::string hero;
        std::string seed;
        bool victory = false;
        float seconds = 0;
        int kills = 0;
        int wall = 0;
        int wallMax = 0;
        int heroHealth = 0;
        int heroMax = 0;
    };

    static BattleReport* create(const Settings& settings);

    // FNV-1a over the objects' positions and health, the wall parts' health and the random state.
    static std::uint64_t computeDigest(const GameScene& scene);
    // "battle: level=1-1 hero=Witcher seed=3 result=victory time=74.2 kills=31 wall=812/1000 hero=100/100".
    static std::string formatResult(const Result& result);
    Result collectResult(bool victory) const;

    float getBattleSeconds() const { return seconds_; }
    int getKills() const { return kills_; }
    const std::string& getLastResultLine() const { return lastLine_; }

    void update(float dt) override;
    void onEnter() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    BattleReport() = default;
    bool init(const Settings& settings);
    GameScene* scene() const;
    void battleEnded();

    Settings settings_;
    EventSubscription deaths_;
    EventSubscription victory_;
    EventSubscription gameOver_;
    float seconds_ = 0;
    float nextDigest_ = DIGEST_INTERVAL;
    int kills_ = 0;
    float heroMaxHealth_ = 0;  // as shown while the battle ran (a dead hero may show none)
    bool victorious_ = false;
    bool reported_ = false;
    std::string lastLine_;
};

}  // namespace ww
