#pragma once
// The win panel's line under the landed multiplier: the level's best landing ("BEST 7.8X"),
// marked when this landing just set it ("NEW BEST 7.8X"). Hidden while the level has no record.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

using engine::Component;
using engine::Ref;
using engine::Text;

class WinBestText : public Component {
public:
    /// (editor) The line's text; hidden when there is no record to show.
    Ref<Text> text;
    /// The mark in front of the line when this landing set the record.
    static constexpr const char* kBeatenPrefix = "NEW ";

    /// The line for a best multiplier (0: none, "") and whether it was just beaten.
    static std::string Line(double best, bool beaten);

    void OnEnable() override;
};
