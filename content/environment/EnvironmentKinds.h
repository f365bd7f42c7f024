#pragma once
// The level-file kinds of the environment ("water", "decoration"), registered with
// LevelObjectKinds. Their settings are documented in assets/levels/README.md.
class EnvironmentKinds {
public:
    /// Registers both kinds; the templates must be registered too (EnvironmentTemplates).
    static void Register();
};
