#include "state/elements.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/drag.h"
#include "view/frame.h"
#include "view_fixture.h"

namespace orvex::testing {
namespace {

// Top view at 10 mm per pixel over kArea: the drawing plane shows -6190 <= x <= 6200 and
// -4700 <= y <= 4690.

// A linecurve given by its four shape dots: end A, the two section ends, end B.
Linecurve Line(const Vec3 &a, const Vec3 &p1, const Vec3 &p2, const Vec3 &b) {
    const Dot da = NewDot(kKindEndPoint, a.x, a.y, a.z);
    const Dot d1 = NewDot(kKindSectionEndA, p1.x, p1.y, p1.z);
    const Dot d2 = NewDot(kKindSectionEndB, p2.x, p2.y, p2.z);
    const Dot db = NewDot(kKindEndPoint, b.x, b.y, b.z);
    const Linecurve line = NewLinecurve();
    line.SetEndA(da.off);
    line.SetSectionA(d1.off);
    line.SetSectionB(d2.off);
    line.SetEndB(db.off);
    return line;
}

Linecurve LineAt(const Vec3 &p) { return Line(p, p, p, p); }

constexpr Vec3 kFar{9000, 0, -5};

struct LineCase {
    const char *what;
    Vec3 a, p1, p2, b;
    int8_t flag;
};

using InViewTest = ViewTest;

TEST_F(InViewTest, ALineShowsIfOneOfItsShapeDotsCanBeSeen) {
    const LineCase cases[] = {
        {"all inside, behind the plane", {0, 0, -5}, {10, 0, -5}, {20, 0, -5}, {30, 0, -5}, 1},
        {"all beyond the right edge", {7000, 0, -5}, kFar, kFar, {8000, 0, -5}, 0},
        {"only end A", {0, 0, -5}, kFar, kFar, kFar, 1},
        {"only the first section end", kFar, {0, 0, -5}, kFar, kFar, 1},
        {"only the second section end", kFar, kFar, {0, 0, -5}, kFar, 1},
        {"only end B, on the plane", kFar, kFar, kFar, {0, 0, 0}, 1},
        {"all inside but in front of the plane", {0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}, 0},
        {"on the right and top edges", kFar, {6200, 4690, -5}, kFar, kFar, 1},
        {"just past the right edge", kFar, {6200.5, 0, -5}, kFar, kFar, 0},
        {"just past the bottom edge", kFar, {0, -4700.5, -5}, kFar, kFar, 0},
        {"spanning the view, no dot in it", {-7000, 0, -5}, kFar, kFar, {7000, 0, -5}, 0},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        const Linecurve line = Line(c.a, c.p1, c.p2, c.b);
        line.SetInView(static_cast<int8_t>(1 - c.flag));
        FIV();
        EXPECT_EQ(line.InView(), c.flag);
    }
}

TEST_F(InViewTest, SurfacesFollowTheirMarginLinesAndBodiesTheirSurfaces) {
    const Linecurve out1 = LineAt(kFar);
    const Linecurve out2 = LineAt({0, 9000, -5});
    const Linecurve in = LineAt({100, 100, -5});
    const Dot corner = NewDot(kKindEndPoint, 0, 0, -5); // visible, but a point-shaped side
    const Surface seen = NewSurface();
    AppendEntryToLast(seen.off, out1.off);
    AppendEntryToLast(seen.off, in.off);
    const Surface unseen = NewSurface();
    AppendEntryToLast(unseen.off, out1.off);
    AppendEntryToLast(unseen.off, corner.off);
    AppendEntryToLast(unseen.off, out2.off);
    const Body hidden = NewBody();
    AppendEntryToLast(hidden.off, unseen.off);
    const Body shown = NewBody();
    AppendEntryToLast(shown.off, unseen.off);
    AppendEntryToLast(shown.off, seen.off);
    seen.SetInView(0);
    shown.SetInView(0);
    FIV();
    EXPECT_EQ(seen.InView(), 1);
    EXPECT_EQ(unseen.InView(), 0);
    EXPECT_EQ(hidden.InView(), 0);
    EXPECT_EQ(shown.InView(), 1);
}

TEST_F(InViewTest, ViewChangesRecomputeTheFlags) {
    const Linecurve right = LineAt({7000, 0, -5});
    const Linecurve high = LineAt({0, 100, 50}); // in front of the Top view's plane
    FIV();
    ASSERT_EQ(right.InView(), 0);
    ASSERT_EQ(high.InView(), 0);

    ScaleCoarser(); // 20 mm per pixel shows x up to 12400
    EXPECT_EQ(right.InView(), 1);
    SetDrawingArea({0, 0, 600, 400}); // x up to 6000 again
    EXPECT_EQ(right.InView(), 0);

    SetViewPreset(kViewFront); // y = 100 lies behind the Front view's plane
    EXPECT_EQ(high.InView(), 1);

    SetViewPreset(kViewTop);
    EXPECT_EQ(high.InView(), 0);
    // Raising the drawing plane by 100 mm (five pixels down at 20 mm per pixel) puts the dot
    // behind it; the flags follow when the drag ends.
    StartViewDrag();
    DragView(kCmdMoveDrawingPlane, {300, 200}, {300, 205});
    ASSERT_EQ(zs, 100);
    EXPECT_EQ(high.InView(), 0);
    EndViewDrag();
    EXPECT_EQ(high.InView(), 1);
}

} // namespace
} // namespace orvex::testing
