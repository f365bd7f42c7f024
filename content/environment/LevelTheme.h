#pragma once
// A level's environment: the colours of its sky, fog, haze, ground (the cloud banks and the
// cloud ring), road, kerbs, buildings and props, read from assets/themes/<name>.json, which a
// level names with its top-level "theme" key. A level without one plays in the default look
// ("meadow"). The world's materials are shared, so applying a theme recolours everything at
// once; the element zones blend from the theme's colours and back to them.
#include <string>

#include "engine/math/Rgba.h"

using engine::Rgba;

class LevelTheme {
public:
    std::string name = "meadow";
    Rgba skyTop{0.36f, 0.62f, 0.95f, 1}, skyHorizon{0.78f, 0.90f, 1.00f, 1}, skyBottom{0.92f, 0.96f, 1.00f, 1};
    Rgba fog{0.78f, 0.88f, 0.98f, 1};
    /// The haze in the valley below the road (its alpha is how thick it is).
    Rgba haze{0.85f, 0.93f, 1.0f, 0.6f};
    /// The cloud banks under the track and the ring of clouds.
    Rgba ground{1, 1, 1, 1};
    Rgba road{0.36f, 0.38f, 0.44f, 1}, kerb{0.95f, 0.95f, 0.97f, 1}, endRoad{0.30f, 0.32f, 0.40f, 1};
    Rgba building{0.93f, 0.82f, 0.66f, 1};
    /// Multiplies the props' own colours (trees, rocks, islands).
    Rgba props{1, 1, 1, 1};

    /// Whether a level may name `name`: a plain lower-case name (letters, digits, '-', '_'),
    /// never a path.
    static bool ValidName(const std::string& name);
    /// Parses a theme file's text; on failure false with "<file>: <field>: <why>".
    static bool Parse(const std::string& text, const std::string& fileName, LevelTheme& out, std::string& error);
    /// The theme called `name` from the assets' themes folder, read once per process and kept.
    static bool Find(const std::string& name, LevelTheme& out, std::string& error);
    /// Recolours the shared materials and the zone changer's normal zone.
    void Apply() const;
};
