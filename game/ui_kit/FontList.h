#pragma once
// Reads the list of the kit's five font files: one line per UIFont name, "Name path", with
// '#' comments. The fonts themselves come from Debian packages (scripts/setup.sh).
#include <array>
#include <memory>
#include <string>

namespace engine {
class Font;
}  // namespace engine

namespace ui_kit {
using engine::Font;
}  // namespace ui_kit

namespace ui_kit {

class FontList {
public:
    /// The fonts named in the list, indexed by UIFont. A bad line or a missing file logs one
    /// line naming the list and the font and leaves that slot null.
    static std::array<std::shared_ptr<Font>, 5> Load(const std::string& listFile);
    /// The UIFont index of a name ("Heavitas" .. "Sans"), or -1.
    static int IndexOf(const std::string& name);
};

}  // namespace ui_kit
