#pragma once
// The interface kit's gallery (valtoris --gallery [--variant V]): one scene that lays out every
// button size, colour and effect, the icons, the widgets and the entrance animations in one
// publisher variant. Without --variant it shows the four variants in turn, a page every few
// seconds, so a window or a series of screenshots covers them all.
#include <string>

#include "game/shell/StandardAssets.h"

namespace engine {
class Scene;
}  // namespace engine

using engine::Scene;

class Gallery {
public:
    /// Registers the gallery as scene 0 in place of the game's scenes. variant is "" (cycle)
    /// or one of drovik, selmar, quinto, pavrel; anything else fails with a message.
    static bool Register(const std::string& variant, std::string& error);
    /// Builds one page in the current Config::DesignSettings::version.
    static void Build(Scene& scene);
    /// The variant named, if it is one.
    static bool ParseVariant(const std::string& name, StandardAssets::Version& out);
    static const char* VariantName(StandardAssets::Version v);
};
