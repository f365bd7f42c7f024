// The lose panel's words for how far a run got.
#include <gtest/gtest.h>

#include "content/shell/LoseReadout.h"

TEST(LoseReadoutTest, ShowsWholePercentsRoundedDownAndNeverAFullTrack) {
    const struct {
        double percent;
        const char* words;
    } cases[] = {
        {0.0, "0% OF THE WAY"},  {0.155, "15% OF THE WAY"}, {0.999, "99% OF THE WAY"},
        {1.0, "99% OF THE WAY"}, {-0.2, "0% OF THE WAY"},   {1.7, "99% OF THE WAY"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoseReadout::For(c.percent), c.words) << c.percent;
}
