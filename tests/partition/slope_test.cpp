// A split line keeps the slope-continuity joints at its ends; the split point has none.

#include <gtest/gtest.h>

#include "curves/integrate.h"
#include "curves/partition.h"
#include "tests/integrate/integrate_fixture.h"

namespace orvex::testing {
namespace {

class PartitionSlopeTest : public TopologyTest {
  protected:
    // Clears both globals so that nothing from an earlier join carries over, then makes one
    // PCpartner call per line. Each call is its own operation, with the invariants checked after
    // it.
    static void Join(uint32_t a, uint32_t b) {
        pl1 = pl2 = 0;
        for (const uint32_t line : {a, b}) {
            const auto [t, u] = Show(line);
            EXPECT_TRUE(WithRollback([&] { PCpartner(t, u); }));
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
    static bool Lists(uint32_t partner, uint32_t line) {
        for (int32_t i = 0; i < Partner{partner}.N(); ++i)
            if (Partner{partner}.Line(i) == line)
                return true;
        return false;
    }
};

TEST_F(PartitionSlopeTest, SplitLineKeepsContinuityAtBothEndsAndNoneAtTheSplit) {
    const std::vector<uint32_t> lines =
        NewChain({{-100, 50, 0}, {0, 0, 0}, {100, 0, 0}, {200, 50, 0}});
    ASSERT_EQ(lines.size(), 3u);
    Handle first, middle, third;
    first = lines[0];
    middle = lines[1];
    third = lines[2];
    // The middle line takes part in both joins, which gives it a partner at either end; the
    // assertions below make sure of that before the split.
    Join(first, middle);
    Join(middle, third);
    Handle atA, atB;
    atA = Linecurve{middle}.PartnerA();
    atB = Linecurve{middle}.PartnerB();
    ASSERT_NE(atA, 0u);
    ASSERT_NE(atB, 0u);

    bool split = false;
    EXPECT_TRUE(WithRollback([&] { split = SeparateLC(middle, 5, 0); }));
    EXPECT_EQ(CheckInvariants(), "");
    ASSERT_TRUE(split);
    const Linecurve l1{pseplc[0]}, l2{pseplc[1]};
    // The outer ends keep the same partner records, while the two new ends at the split have none.
    EXPECT_EQ(l1.PartnerA(), atA);
    EXPECT_EQ(l2.PartnerB(), atB);
    EXPECT_EQ(l1.PartnerB(), 0u);
    EXPECT_EQ(l2.PartnerA(), 0u);
    EXPECT_TRUE(Lists(atA, l1.off));
    EXPECT_TRUE(Lists(atB, l2.off));
    // Without these two checks, a partner that listed both halves would pass.
    EXPECT_FALSE(Lists(atA, l2.off));
    EXPECT_FALSE(Lists(atB, l1.off));
}

} // namespace
} // namespace orvex::testing
