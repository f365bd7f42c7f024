// Which world labels are held back so that none is drawn over another.
#include <gtest/gtest.h>

#include "game/ui_kit/WorldLabelSpacing.h"

using ui_kit::WorldLabelSpacing;
using Label = WorldLabelSpacing::Label;

TEST(WorldLabelSpacingTest, TheMoreImportantLabelWinsAndClearOnesAllShow) {
    int a = 0, b = 0, c = 0;
    const struct {
        const char* what;
        std::vector<Label> labels;
        std::vector<bool> held;
    } cases[] = {
        {"apart", {{{0, 0, 50, 20}, 5, &a}, {{60, 0, 50, 20}, 9, &b}}, {false, false}},
        {"touching edges read as one word", {{{0, 0, 50, 20}, 5, &a}, {{50, 0, 50, 20}, 9, &b}}, {false, true}},
        {"a few pixels apart", {{{0, 0, 50, 20}, 5, &a}, {{57, 0, 50, 20}, 9, &b}}, {false, false}},
        {"the farther goes", {{{0, 0, 50, 20}, 9, &a}, {{20, 5, 50, 20}, 5, &b}}, {true, false}},
        {"one group never hides itself", {{{0, 0, 50, 20}, 5, &a}, {{2, 2, 50, 20}, 6, &a}}, {false, false}},
        // The middle one is held back by the first; the third then only meets the held one.
        {"a held label holds nothing back",
         {{{0, 0, 50, 20}, 1, &a}, {{40, 0, 50, 20}, 2, &b}, {{90, 0, 50, 20}, 3, &c}},
         {false, true, false}},
        {"the character's number first", {{{0, 0, 50, 20}, 3, &a}, {{10, 0, 50, 20}, -1, &b}}, {true, false}},
    };
    for (const auto& k : cases) EXPECT_EQ(WorldLabelSpacing::HeldBack(k.labels), k.held) << k.what;
}
