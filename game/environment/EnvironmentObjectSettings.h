#pragma once
// What a level file's "settings" say about each environment object, as typed records: read once,
// when the file is loaded, by the kind's descriptor (content/environment/EnvironmentKinds), and
// shared by the level's builder, the start check and the level check. The initial values are the
// defaults a file may leave out; assets/levels/README.md documents the fields.
#include <string>

/// "water": a pool the character drowns in.
struct WaterSettings {
    float width = 8.0f;
    float length = 10.0f;
};

/// "decoration": a tree, a rock or another of the decoration looks, placed along the road.
struct DecorationSettings {
    std::string look = "tree";
    float scale = 1.0f;
    float turn = 0.0f;
};
