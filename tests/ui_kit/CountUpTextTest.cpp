// The win panel's count-up: the frames a label shows on its way to its number.
#include <gtest/gtest.h>

#include "game/ui_kit/CountUpText.h"

using ui_kit::CountUpText;

TEST(CountUpTextTest, FramesRunFromTheStartToTheTargetKeepingItsDecimalsAndWords) {
    const struct {
        const char* target;
        float from, shown;
        const char* frame;
    } cases[] = {
        {"5.6X", 1.0f, 0.0f, "1.0X"},      // starts at the start, with the target's one decimal
        {"5.6X", 1.0f, 1.0f, "5.6X"},      // ends on the target exactly
        {"5.6X", 1.0f, 0.5f, "5.0X"},      // eased out: most of the way at half time
        {"11X", 1.0f, 0.0f, "1X"},         // no decimals in, none out
        {"x12.25", 1.0f, 2.0f, "x12.25"},  // past the end, the target; a prefix stays
        {"BEST", 1.0f, 0.3f, "BEST"},      // no number: left alone
        {"", 1.0f, 0.3f, ""},
        {"0.5X", 1.0f, 0.2f, "0.5X"},  // a target under the start never counts past it
    };
    for (const auto& c : cases) EXPECT_EQ(CountUpText::Frame(c.target, c.from, c.shown), c.frame) << c.target;
}
