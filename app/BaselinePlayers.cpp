#include "BaselinePlayers.h"

#include <random>

namespace {
using json = nlohmann::json;

// Where a thumb goes down: the middle of the screen, a little below the centre, where no part
// of the interface lies (y from the bottom).
constexpr float kX = BaselinePlayers::kWidth * 0.5f, kY = BaselinePlayers::kHeight * 0.3f;
// The start tap comes once the level is up; the finger goes down again a little later.
constexpr long kStartFrame = 120, kHoldFrame = 150;

json Event(long frame, const char* kind, float x, float y) {
    return {{"frame", frame}, {"kind", kind}, {"x", x}, {"y", y}};
}

json StartTap() { return json::array({Event(kStartFrame, "tap", kX, kY)}); }
}  // namespace

BaselinePlayers::Player BaselinePlayers::TapOnly() { return {"tap", 0, StartTap()}; }

BaselinePlayers::Player BaselinePlayers::HeldStill() {
    json s = StartTap();
    s.push_back(Event(kHoldFrame, "down", kX, kY));
    return {"hold", 0, s};
}

BaselinePlayers::Player BaselinePlayers::DragAndHold(int side) {
    json s = StartTap();
    s.push_back(Event(kHoldFrame, "down", kX, kY));
    // About a tenth of the screen's width over a tenth of a second, then still.
    float x = kX;
    for (long f = 1; f <= 6; ++f) {
        x += static_cast<float>(side) * 12.0f;
        s.push_back(Event(kHoldFrame + f, "move", x, kY));
    }
    return {side < 0 ? "drag_left" : "drag_right", 0, s};
}

BaselinePlayers::Player BaselinePlayers::RandomDrags(unsigned long long seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto frames = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(random); };
    json s = StartTap();
    long f = kHoldFrame;
    while (f < kFrames) {
        float x = uniform(kWidth * 0.25f, kWidth * 0.75f), y = uniform(kHeight * 0.2f, kHeight * 0.45f);
        s.push_back(Event(f, "down", x, y));
        const float step = uniform(-14.0f, 14.0f);
        for (long k = frames(3, 30); k > 0 && f < kFrames; --k) {
            x = std::min(std::max(x + step, 10.0f), kWidth - 10.0f);
            s.push_back(Event(++f, "move", x, y));
        }
        f += frames(0, 45);
        s.push_back(Event(++f, "up", x, y));
        f += frames(5, 60);
    }
    return {"random", seed, s};
}

std::vector<BaselinePlayers::Player> BaselinePlayers::All(int randomSeeds) {
    std::vector<Player> all{TapOnly(), HeldStill(), DragAndHold(-1), DragAndHold(1)};
    for (int k = 1; k <= randomSeeds; ++k) all.push_back(RandomDrags(static_cast<unsigned long long>(k)));
    return all;
}
