#pragma once
// Counts a number on a label up from a start value to the one the label was given, on real
// time, each time the label is shown: "5.6X" runs 1.0X, 1.1X ... 5.6X. Whatever was written
// around the number (a prefix, a suffix such as "X") stays as it is; a label without a number
// is left alone. The count starts on the first frame after it was shown, so a component that
// fills the label when it is enabled has done so.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace ui_kit {
using engine::Component;
using engine::Ref;
using engine::Text;
}  // namespace ui_kit

namespace ui_kit {

class CountUpText : public Component {
public:
    /// (editor) The label counted on.
    Ref<Text> text;
    /// (editor) Where the count starts and how long it runs, seconds of real time.
    float from = 1.0f;
    float seconds = 0.8f;

    /// The label at `shown` (0..1) of the way from `from` to the number in `target`, with the
    /// target's decimals; the target itself at 1 and when it holds no number.
    static std::string Frame(const std::string& target, float from, float shown);

    bool counting() const { return running_; }

    void OnEnable() override;
    void Update() override;

private:
    std::string target_;
    float elapsed_ = 0.0f;
    bool pending_ = false;
    bool running_ = false;
};

}  // namespace ui_kit
