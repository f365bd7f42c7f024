/*
 * Animates the first number in a label towards its written value. OnEnable only arms the count;
 * the next Update with a label captures its text in target_, and each later frame rewrites the
 * label from that copy. Text written to the label during a count is therefore overwritten.
 */
#include "CountUpText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using engine::Text;
using engine::Time;

namespace ui_kit {

std::string CountUpText::Frame(const std::string& target, float from, float shown) {
    size_t start = 0;
    while (start < target.size() && !std::isdigit(static_cast<unsigned char>(target[start]))) ++start;
    if (start == target.size() || shown >= 1.0f) return target;
    size_t end = start, point = std::string::npos;
    // Takes a single decimal point, so "5.6X" gives start 0, point 1, end 3 and one decimal.
    while (end < target.size() && (std::isdigit(static_cast<unsigned char>(target[end])) ||
                                   (target[end] == '.' && point == std::string::npos)))
        if (target[end++] == '.') point = end - 1;
    const double goal = std::strtod(target.substr(start, end - start).c_str(), nullptr);
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
    // Eased out: quick at first, settling on the number.
    const double t = std::clamp(static_cast<double>(shown), 0.0, 1.0);
    const double eased = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
    // Halfway from 1.0 to 5.6 the eased share is 0.875, giving 5.025, printed as "5.0". A start
    // above the goal shows the goal at once, as min never lets the value exceed it.
    const double value = std::min(goal, from + (goal - from) * eased);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::max(0.0, value));
    return target.substr(0, start) + buf + target.substr(end);
}

void CountUpText::OnEnable() {
    pending_ = true;
    running_ = false;
}

void CountUpText::Update() {
    Text* t = text.get();
    if (!t) return;
    if (pending_) {
        pending_ = false;
        target_ = t->text;
        elapsed_ = 0.0f;
        running_ = !target_.empty();
    }
    if (!running_) return;
    elapsed_ += Time::unscaledDeltaTime;
    const float shown = seconds > 0 ? elapsed_ / seconds : 1.0f;
    t->text = Frame(target_, from, shown);
    if (shown >= 1.0f) running_ = false;
}

}  // namespace ui_kit
