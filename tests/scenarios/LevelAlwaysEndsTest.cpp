// Every shipped level, played headless by players no one would call skilled - one who taps
// to start and never again, one who taps all the time, one who drags at random, one who pokes
// the lower screen anywhere - ends as won or lost, and ends once.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::SceneManager;
using engine::Time;

namespace {
// What the hand does after the opening tap, which Play sends at (360, 640) for all of them.
// TapOnce therefore adds no touch of its own.
enum class Player { TapOnce, TapAllTheTime, RandomDrags, PokeAnywhere };

const char* Name(Player p) {
    switch (p) {
        case Player::TapOnce:
            return "TapOnce";
        case Player::TapAllTheTime:
            return "TapAllTheTime";
        case Player::RandomDrags:
            return "RandomDrags";
        case Player::PokeAnywhere:
            return "PokeAnywhere";
    }
    // The switch has no default, so a compiler's switch warning can point out an enumerator that
    // was added without a name. This return serves values outside the enum.
    return "?";
}
}  // namespace

// One case of the suite. The seed changes only the two random hands, since the other two never
// draw a number.
struct Hand {
    int level;
    Player player;
    unsigned seed;
};

class LevelAlwaysEnds : public SceneFixture, public ::testing::WithParamInterface<Hand> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The reset comes before the flag and the content are set, because afterwards it could
        // undo them.
        ResetGameProcessState();
        Values::privacyPolicyAccepted = true;
        RegisterContent(ContentOptions{});
    }
    void TearDown() override {
        ResetGameProcessState();
        SceneFixture::TearDown();
    }

    /// Plays the level with the player until it ends (at most 240 s of game clock), then two
    /// more seconds of the same hand; returns the levels recorded.
    size_t Play(int level, Player player, unsigned seed) {
        // The stored index counts from zero while the level files and names count from one, so
        // level 12 is index 11.
        Values::currentLevel = level - 1;
        SceneManager::LoadSceneImmediate(0);
        // Waits for the game scene, its manager, the level and the character together, because
        // they need not all appear in the same step. It gives up after 600 steps.
        for (int i = 0; i < 600 && !(SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr &&
                                     GameManager::scr->lvl && PlayerScript::scr);
             ++i)
            Step();
        EXPECT_EQ(GameManager::scr ? GameManager::scr->lvl->gameObject()->name : "", "Level" + std::to_string(level));
        StepSeconds(2.0);  // the fade into the game scene
        Tap(360, 640);
        EXPECT_TRUE(SA::Hide::isGame);

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        bool down = false;
        int left = 0;
        float x = 360, y = 500;
        long frame = 0;
        // Runs once before each Step and sends at most one touch event. Its state is captured by
        // reference, so a touch still down when the level ends carries on into the two seconds
        // after it.
        auto hand = [&] {
            ++frame;
            switch (player) {
                case Player::TapOnce:
                    break;
                case Player::TapAllTheTime:
                    // The frame count is raised first, so frame 1 presses, frame 2 lifts, and each
                    // tap takes two frames.
                    if (frame % 2)
                        TouchDown(360, 640);
                    else
                        TouchUp(360, 640);
                    break;
                case Player::RandomDrags:
                case Player::PokeAnywhere: {
                    bool poke = player == Player::PokeAnywhere;
                    if (!down) {
                        // A poke goes down again on the first call after lifting. A drag starts
                        // with a chance of one in twenty per frame, so the finger is up for about
                        // 20 frames on average.
                        if (poke || unit(rng) < 0.05f) {
                            x = unit(rng) * 720.0f;
                            // The lower three quarters: the in-game restart button sits at the top.
                            y = poke ? unit(rng) * 960.0f : 500.0f;
                            TouchDown(x, y);
                            down = true;
                            // Frames until the finger lifts: 1 to 10 for a poke, 1 to 60 for a
                            // drag.
                            left = 1 + static_cast<int>(unit(rng) * (poke ? 10.0f : 60.0f));
                        }
                    } else if (--left <= 0) {
                        TouchUp(x, y);
                        down = false;
                    } else if (unit(rng) < 0.7f) {
                        // A move shifts the finger by up to 40 px either way for a drag and 100 px
                        // for a poke, held to the 720 px width. In the other three frames of ten
                        // the finger rests.
                        x = std::clamp(x + (unit(rng) - 0.5f) * (poke ? 200.0f : 80.0f), 0.0f, 720.0f);
                        TouchMove(x, y);
                    }
                    break;
                }
            }
        };
        const double limit = Time::unscaledTimeAsDouble + 240.0;
        while (RunRecord::levels.empty() && Time::unscaledTimeAsDouble < limit) {
            hand();
            Step();
        }
        // The hand keeps touching after the result is in. If that made the level end a second
        // time, the size returned would be 2 and the test would fail.
        for (int i = 0; i < 120; ++i) {
            hand();
            Step();
        }
        return RunRecord::levels.size();
    }
};

TEST_P(LevelAlwaysEnds, WhateverTheHand) {
    const Hand h = GetParam();
    // A fatal check, because front() below needs at least one recorded level.
    ASSERT_EQ(Play(h.level, h.player, h.seed), 1u) << "the level did not end, or ended more than once";
    const LevelResult& r = RunRecord::levels.front();
    EXPECT_EQ(r.number, h.level);
    EXPECT_TRUE(r.outcome == "win" || r.outcome == "lose") << r.outcome;
}

namespace {
// Six hands on each of twelve levels make 72 cases. The random hands get two seeds each, the fixed
// ones a single seed.
std::vector<Hand> EveryLevelAndHand() {
    std::vector<Hand> hands;
    for (int level = 1; level <= 12; ++level) {
        hands.push_back({level, Player::TapOnce, 1});
        hands.push_back({level, Player::TapAllTheTime, 1});
        for (unsigned seed : {1u, 2u}) {
            hands.push_back({level, Player::RandomDrags, seed});
            hands.push_back({level, Player::PokeAnywhere, seed});
        }
    }
    return hands;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelAlwaysEnds, ::testing::ValuesIn(EveryLevelAndHand()),
                         [](const ::testing::TestParamInfo<Hand>& info) {
                             return "Level" + std::to_string(info.param.level) + "_" + Name(info.param.player) + "_" +
                                    std::to_string(info.param.seed);
                         });
