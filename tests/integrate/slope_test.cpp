/*
 * Checks slope continuity between lines that meet in a dot, and the cycling of a three-sided
 * surface's point-shaped side. The fixture builds two lines meeting at a right angle in j;
 * ClickLine feeds them to PCpartner one at a time, so two clicks make a pair held in pl1 and pl2.
 * A joint is stored as two partner records linked by Twin, one for each side, and the lines refer
 * to them through PartnerA or PartnerB. Later tests change such a joint through KeepJointSlope and
 * PCPC.
 */
#include <cmath>

#include "curves/integrate.h"
#include "platform/cp1254.h"
#include "tests/integrate/integrate_fixture.h"

namespace orvex::testing {
namespace {

class SlopeTest : public TopologyTest {
  protected:
    void SetUp() override {
        // The base setup comes first because it starts the arena and rasters that the dots and
        // clicks below need.
        TopologyTest::SetUp();
        // Two lines meeting at J = (100, 0, 0): the first arrives along x, the second leaves
        // upward.
        j = NewEndDot({100, 0, 0});
        first = NewLineBetween(NewEndDot({0, 0, 0}), j);
        second = NewLineBetween(j, NewEndDot({100, 90, 0}));
        CCG();
    }

    static void ClickLine(uint32_t line) {
        const auto [t, u] = Show(line);
        EXPECT_TRUE(WithRollback([&] { PCpartner(t, u); }));
        EXPECT_EQ(CheckInvariants(), "");
    }
    // Acts as a toggle: a second run on the same pair removes the joint again.
    void MakeContinuous() {
        ClickLine(first);
        ClickLine(second);
    }

    Handle j, first, second;
};

TEST_F(SlopeTest, ContinuityPutsTheSecondSectionEndOppositeTheFirstAtItsDistance) {
    // Measured before the clicks, because continuity changes the direction of this section end but
    // has to keep its distance from j.
    const double r = Norm(DotPoint(Linecurve{second}.SectionA()) - DotPoint(j));
    MakeContinuous();

    const Vec3 s = DotPoint(Linecurve{second}.SectionA());
    // The first line arrives along +x, so the opposite side of j = (100, 0, 0) is (100 + r, 0, 0).
    EXPECT_NEAR(s.x, 100 + r, 1e-4);
    EXPECT_NEAR(s.y, 0, 1e-4);
    EXPECT_NEAR(s.z, 0, 1e-4);
    // j is the first line's end B and the second line's end A, which decides which partner field
    // of each is filled.
    const uint32_t a = Linecurve{first}.PartnerB(), b = Linecurve{second}.PartnerA();
    ASSERT_NE(a, 0u);
    EXPECT_EQ(Partner{a}.Twin(), b);
    EXPECT_EQ(Partner{a}.Joint(), j);
    EXPECT_EQ(RecordsOf(kTagPartner).size(), 2u);
    // A successful pair stays in pl1 and pl2, while a refusal or a removal leaves pl1 at 0.
    EXPECT_EQ(pl1, first);
    EXPECT_EQ(pl2, second);
}

TEST_F(SlopeTest, ClickingTheSamePairAgainTakesTheJointAway) {
    MakeContinuous();
    MakeContinuous();
    EXPECT_TRUE(RecordsOf(kTagPartner).empty());
    EXPECT_EQ(Linecurve{first}.PartnerB(), 0u);
    EXPECT_EQ(Linecurve{second}.PartnerA(), 0u);
    EXPECT_EQ(pl1, 0u);
}

TEST_F(SlopeTest, LinesWithoutACommonPointAreRefused) {
    Handle apart;
    apart = NewLine({500, 500, 0}, {600, 500, 0});
    ClickLine(first);
    ClickLine(apart);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{cp("Tıklanan çizgilerin ortak noktaları yok!")});
    EXPECT_TRUE(RecordsOf(kTagPartner).empty());
    EXPECT_EQ(pl1, 0u);
}

TEST_F(SlopeTest, AThirdLineOnTheSameSideBeepsAndChangesNothing) {
    MakeContinuous();
    Handle third;
    third = NewLineBetween(j, NewEndDot({200, -50, 0}));
    CCG();
    // The previous pair is complete, so this click starts a new one. Joining the third line to the
    // first puts it opposite the first, and the number of partner records stays at two.
    ClickLine(third);
    ClickLine(first);
    ASSERT_EQ(RecordsOf(kTagPartner).size(), 2u);
    const auto before = RecordBytes();
    // The third line took the second's side when it was made continuous with the first.
    ClickLine(second);
    ClickLine(third);
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(host.BeepCount(), 1);
}

TEST_F(SlopeTest, KeepingTheSlopeAfterASectionEndMovesFollowsTheOtherSide) {
    MakeContinuous();
    const double r = Norm(DotPoint(Linecurve{second}.SectionA()) - DotPoint(j));
    ASSERT_TRUE(WithRollback([&] {
        // The first line's section end now lies straight below j, so the second line's must go
        // straight up, to (100, r, 0). KeepJointSlope takes the first line as the reference and
        // turns the other side.
        SetDotPoint(Linecurve{first}.SectionB(), {100, -40, 0});
        KeepJointSlope(first, j);
    }));
    EXPECT_EQ(CheckInvariants(), "");
    const Vec3 s = DotPoint(Linecurve{second}.SectionA());
    EXPECT_NEAR(s.x, 100, 1e-4);
    EXPECT_NEAR(s.y, r, 1e-4);
}

// A joint whose dot is integrated away moves to the dot that stays; separating a line from it
// takes that line out of the joint.
TEST_F(SlopeTest, JointsFollowIntegrationAndLoseASeparatedLine) {
    MakeContinuous();
    Handle other;
    other = NewLine({300, 300, 0}, {400, 300, 0});
    // The dot clicked first is the one that stays, so j is the dot that goes. Both offsets are
    // read before the loop, which relies on the first click shifting no records.
    for (const uint32_t clicked : {Linecurve{other}.EndA(), static_cast<uint32_t>(j)}) {
        const auto [t, u] = Show(clicked);
        EXPECT_TRUE(WithRollback([&] { PCPC(t, u); }));
        EXPECT_EQ(CheckInvariants(), "");
    }
    const uint32_t kept = Linecurve{other}.EndA();
    ASSERT_EQ(Linecurve{first}.EndB(), kept);
    ASSERT_EQ(RecordsOf(kTagPartner).size(), 2u);
    EXPECT_EQ(Partner{Linecurve{first}.PartnerB()}.Joint(), kept);

    for (const uint32_t clicked : {kept, static_cast<uint32_t>(second)}) {
        const auto [t, u] = Show(clicked);
        EXPECT_TRUE(WithRollback([&] { PCPC(t, u); }));
        EXPECT_EQ(CheckInvariants(), "");
    }
    // With the second line gone, one side of the joint is empty, so both partner records go and
    // the first line's link is cleared.
    EXPECT_TRUE(RecordsOf(kTagPartner).empty());
    EXPECT_EQ(Linecurve{first}.PartnerB(), 0u);
}

TEST_F(SlopeTest, LinesSharingBothEndsJoinAtTheFirstLinesEndB) {
    Handle twin;
    twin = NewLineBetween(Linecurve{first}.EndA(), j);
    CCG();
    ClickLine(first);
    ClickLine(twin);
    // Both ends are common points here; the joint goes to the first line's end B, which is j, and
    // its end A stays free.
    ASSERT_NE(Linecurve{first}.PartnerB(), 0u);
    EXPECT_EQ(Linecurve{first}.PartnerA(), 0u);
    EXPECT_EQ(Partner{Linecurve{first}.PartnerB()}.Joint(), Linecurve{first}.EndB());
    EXPECT_EQ(Linecurve{twin}.PartnerB(), Partner{Linecurve{first}.PartnerB()}.Twin());
}

TEST_F(SlopeTest, ChangePEStepsThePointShapedSideFromThreeToOneToTwoAndBack) {
    // A triangle P, Q, R with lines a = PQ, b = QR, c = RP; its point-shaped side 3 is P.
    Handle p, q, r, a, b, c, s;
    p = Linecurve{first}.EndA();
    q = j;
    r = Linecurve{second}.EndB();
    a = first;
    b = second;
    c = NewLineBetween(r, p);
    s = NewSurface().off;
    // Every list entry added shifts the records behind it: read the handles afresh each time.
    for (const Handle *entry : {&a, &b, &c, &p})
        AddListEntry(s, *entry);
    // The lines list the surface in return, while the dot p gets no such entry.
    for (const Handle *line : {&a, &b, &c})
        AddListEntry(*line, s);
    // Each of the four sides has one margin; the 0 for side 3 marks it as a point instead of
    // lines.
    for (int k = 0; k < 4; ++k) {
        Surface{s}.SetSideCount(k, 1);
        Surface{s}.SetSideOfLines(k, k == 3 ? 0 : 1);
    }
    CCG();
    ASSERT_EQ(CheckInvariants(), "");

    struct Step {
        int pointSide;
        std::vector<uint32_t> margins;
    };
    // The point is the corner between its neighbouring margins: q lies between a and b, r between
    // b and c, and p between c and a. The last row returns to the starting order.
    const Step steps[] = {
        {1, {a, q, b, c}},
        {2, {a, b, r, c}},
        {3, {a, b, c, p}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.pointSide);
        ASSERT_TRUE(WithRollback([&] { ChangePE(s); }));
        EXPECT_EQ(CheckInvariants(), "");
        std::vector<uint32_t> margins;
        for (int32_t i = 0; i < Surface{s}.N(); ++i)
            margins.push_back(Surface{s}.Margin(i));
        EXPECT_EQ(margins, step.margins);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Surface{s}.SideOfLines(k), k == step.pointSide ? 0 : 1);
            EXPECT_EQ(Surface{s}.SideCount(k), 1);
        }
    }
}

} // namespace
} // namespace orvex::testing
