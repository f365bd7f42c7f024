#pragma once
// A desk tool for test runs: "p" pauses and resumes the game (time scale 0 <-> 1) and "s"
// saves a numbered PNG of the screen into <data folder>/SA/Screenshots/, never overwriting an
// earlier one. One instance per process: the first survives scene loads, later ones remove
// themselves. The pause is on "p", not "f": in a development run "f" starts the level
// (DeveloperOnly), and one key doing both started the level frozen.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

using engine::Component;

class SA_Screenshots : public Component {
public:
    /// The values below, as a fresh process has them; Reset puts them back with `= {}`.
    struct State {
        int32_t s = 0;
        bool bl_exists = false;
    };
    static State state;
    /// The number tried for the next screenshot; moves past files that already exist.
    static constexpr int32_t& s = state.s;
    /// True while the first instance lives.
    static constexpr bool& bl_exists = state.bl_exists;
    static void Reset() { state = {}; }

    /// The screenshot path for number n: data folder + "/SA/Screenshots/" + product name +
    /// "_" + n + ".png".
    static std::string PathFor(int32_t n);

    /// The first instance marks itself to survive loads; a later one removes itself.
    void Awake() override;
    /// Reads the two keys of this frame.
    void Update() override;
    void OnDestroy() override;

private:
    void TakeScreenshot();
    bool duplicate_ = false;
};

inline SA_Screenshots::State SA_Screenshots::state;
