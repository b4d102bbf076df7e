// How the sides shape a surface: opposite bulges blended by each type, a point-shaped side,
// and sides made of several lines.

#include <cmath>

#include "surfgeom_fixture.h"

namespace orvex::testing {
namespace {

constexpr uint8_t kTypes[] = {kSurfaceRegular, kSurfaceConstantDeviated};

// A square of side 100 whose side 0 bulges out of its plane and whose side 2 bulges outward
// within it, by the same shape; sides 1 and 3 are straight.
uint32_t OppositeBulges(uint8_t type) {
    Handle a, b, c, d, line[4];
    a = NewEndDot({0, 0, 0});
    b = NewEndDot({100, 0, 0});
    c = NewEndDot({100, 100, 0});
    d = NewEndDot({0, 100, 0});
    line[0] = NewLineBetween(a, b);
    line[1] = NewLineBetween(b, c);
    line[2] = NewLineBetween(c, d);
    line[3] = NewLineBetween(d, a);
    BendLine(line[0], {100.0 / 3, 0, 20}, {200.0 / 3, 0, 20});
    BendLine(line[2], {200.0 / 3, 120, 0}, {100.0 / 3, 120, 0});
    return NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, type);
}

TEST_F(SurfaceGeometryTest, RegularBlendHalvesTurningDeviationsConstantDeviatedKeepsThem) {
    const struct {
        uint8_t type;
        double share; // of the bulge h found at the middle
    } cases[] = {{kSurfaceRegular, 1 / std::sqrt(2.0)}, {kSurfaceConstantDeviated, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int{c.type});
        InitArena();
        const uint32_t s = OppositeBulges(c.type);
        SurfaceWalk walk = PrepareWalk(s);
        const double h = Norm(LinePoint(Surface{s}.Margin(0), 0.5) - WorldToView({50, 0, 0}));
        ASSERT_GT(h, 5);
        ASSERT_NEAR(Norm(LinePoint(Surface{s}.Margin(2), 0.5) - WorldToView({50, 100, 0})), h,
                    1e-9);
        const Vec3 bisector = WorldToViewDirection(Vec3{0, 1, 1} / std::sqrt(2.0));
        EXPECT_TRUE(
            Near(walk.At(0.5, 0.5).s, WorldToView({50, 50, 0}) + c.share * h * bisector, 0.02));
    }
}

TEST_F(SurfaceGeometryTest, PointShapedSideTakesItsWholeParameterLineToItsDot) {
    for (const uint8_t type : kTypes) {
        SCOPED_TRACE(int{type});
        InitArena();
        Handle a, b, c, line[3];
        a = NewEndDot({0, 0, 0});
        b = NewEndDot({100, 0, 0});
        c = NewEndDot({50, 80, 10});
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(c, a);
        BendLine(line[1], {90, 40, 0}, {75, 70, 5});
        BendLine(line[2], {10, 40, 20}, {20, 70, 30});
        SurfaceWalk walk = PrepareWalk(
            NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{c}, false}, {{line[2]}}}, type));
        EXPECT_EQ(walk.SideLength(2), 0);
        EXPECT_TRUE(Near(walk.Corner(2), WorldToView({50, 80, 10}), 1e-9));
        EXPECT_TRUE(Near(walk.Corner(3), WorldToView({50, 80, 10}), 1e-9));
        // The sides' ends are reached through their measured lengths, which a walk from the
        // other end repeats only to a few millionths of a millimetre.
        for (const double rac : {0.0, 0.2, 0.5, 0.77, 1.0})
            EXPECT_TRUE(Near(walk.At(rac, 1).s, WorldToView({50, 80, 10}), 1e-5)) << rac;
        // Off that line the surface is spread out, not collapsed.
        EXPECT_GT(Norm(walk.At(0.5, 0.5).s - WorldToView({50, 80, 10})), 10);
    }
}

// Sides 0 and 3 each made of a line of 30 and a line of 70 that meet at an angle; side 3's
// lines are listed from D, so its walk from A takes them in reverse order, the second of them
// from its end B.
TEST_F(SurfaceGeometryTest, JointOfLinesOfThirtyAndSeventyLiesAtThreeTenths) {
    for (const uint8_t type : kTypes) {
        SCOPED_TRACE(int{type});
        InitArena();
        const Vec3 joint0{0, 0, 30}, joint3{0, 0, -30};
        Handle a, j0, b, c, d, j3, line[6];
        a = NewEndDot({0, 0, 0});
        j0 = NewEndDot(joint0);
        b = NewEndDot({70, 0, 30});
        c = NewEndDot({70, 70, 0});
        d = NewEndDot({0, 70, -30});
        j3 = NewEndDot(joint3);
        line[0] = NewLineBetween(a, j0);
        line[1] = NewLineBetween(b, j0);
        line[2] = NewLineBetween(b, c);
        line[3] = NewLineBetween(c, d);
        line[4] = NewLineBetween(d, j3);
        line[5] = NewLineBetween(j3, a);
        SurfaceWalk walk = PrepareWalk(NewSurfaceOver(
            {{{line[0], line[1]}}, {{line[2]}}, {{line[3]}}, {{line[4], line[5]}}}, type));
        EXPECT_NEAR(walk.SideLength(0), 100, 1e-6);
        EXPECT_NEAR(walk.SideLength(3), 100, 1e-6);
        EXPECT_TRUE(Near(walk.Side(0, 30).e, WorldToView(joint0), 1e-6));
        EXPECT_TRUE(Near(walk.Side(3, 30).e, WorldToView(joint3), 1e-6));
        EXPECT_TRUE(Near(walk.At(0.3, 0).s, WorldToView(joint0), 1e-6));
        EXPECT_TRUE(Near(walk.At(0, 0.3).s, WorldToView(joint3), 1e-6));
        // Either side of the joint the side follows the line it is on.
        EXPECT_TRUE(Near(walk.Side(3, 15).e, WorldToView({0, 0, -15}), 1e-6));
        EXPECT_TRUE(Near(walk.Side(3, 65).e, WorldToView({0, 35, -30}), 1e-6));
    }
}

} // namespace
} // namespace orvex::testing
