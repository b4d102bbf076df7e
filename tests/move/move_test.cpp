// Shifting and rotation of selections drawn through polyline entry, in the Top view at 10 mm
// per pixel (x to the right, y up, the drawing plane z = 0).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "shell/commands.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/move.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/polyline/polyline_fixture.h"
#include "view/frame.h"

namespace orvex::testing {
namespace {

class MoveTest : public PolylineTest {
  public:
    void TearDown() override {
        Prepare(kMoveEnd);
        EXPECT_EQ(mftb, 0u);
        PolylineTest::TearDown();
    }
    static void Prepare(int32_t mode) {
        EXPECT_TRUE(WithRollback([mode] { PrepareOM(mode); }));
        Check();
    }
    static MoveStep Drag(uint32_t handle, Vec3 to) {
        MoveStep step = MoveStep::Ended;
        EXPECT_TRUE(WithRollback([&] { step = MoveO(handle, to.x, to.y); }));
        Check();
        return step;
    }
    // The line alone, without the lines integrated with it.
    static void SelectAlone(uint32_t line) {
        EXPECT_TRUE(WithRollback([line] {
            SelectLC(line, kSelectMono);
            SelectLC(line, kSelectMono);
        }));
        Check();
    }
};

bool Close(Vec3 a, Vec3 b) { return Norm(a - b) < 1e-6; }
Vec3 TurnedAboutZ(Vec3 p, Vec3 centre) {
    const Vec3 r = p - centre;
    return centre + Vec3{-r.y, r.x, r.z};
}

TEST_F(MoveTest, ShiftMovesTheSelectedLineAndBendsTheLineSharingItsEnd) {
    DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 2u);
    const uint32_t moved = lines[0], other = lines[1];
    SelectAlone(moved);
    ASSERT_LT(Linecurve{other}.Sel(), 1);
    adm = kCmdFirstMotionWay;
    Prepare(kMoveShift);
    ASSERT_NE(pmh[0], 0u);
    EXPECT_EQ(Dot{pmh[0]}.Kind(), kKindMoveHandle);
    EXPECT_TRUE(Close(DotPoint(pmh[0]), {50, 0, 0}));

    EXPECT_EQ(Drag(pmh[0], {50, 30, 0}), MoveStep::Moved);
    EXPECT_TRUE(Close(EndA(moved), {0, 30, 0}));
    EXPECT_TRUE(Close(EndB(moved), {100, 30, 0}));
    EXPECT_TRUE(Close(EndB(other), {100, 100, 0}));
    EXPECT_EQ(Linecurve{other}.Mode(), kModeCurve);
    EXPECT_EQ(Linecurve{other}.ArcLength(), 0);
}

TEST_F(MoveTest, DraggingTheCentreMovesNothingElse) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    SelectAlone(FixedLines()[0]);
    adm = kCmdFirstMotionWay;
    Prepare(kMoveRotate);
    const uint32_t handles = pmh[0];
    const std::vector<uint8_t> before(mem + pf, mem + handles);
    EXPECT_EQ(Drag(pmh[0], {200, 300, 0}), MoveStep::Moved);
    EXPECT_EQ(std::vector<uint8_t>(mem + pf, mem + handles), before);
    const Vec3 centre{200, 300, 0};
    const double r = 40 * mmpsd;
    EXPECT_TRUE(Close(DotPoint(pmh[0]), centre));
    EXPECT_TRUE(Close(DotPoint(pmh[1]), centre + Vec3{0, r, 0}));
    EXPECT_TRUE(Close(DotPoint(pmh[2]), centre + Vec3{0, 0, r}));
    EXPECT_TRUE(Close(DotPoint(pmh[3]), centre + Vec3{r, 0, 0}));
}

TEST_F(MoveTest, WritingTurnsNinetyDegreesAboutZWithItsDirections) {
    Handle text;
    ASSERT_TRUE(WithRollback([&] {
        const Text t = NewText();
        const double corner[] = {10, 20, 0}, row[] = {30, 0, 0}, col[] = {0, 15, 0};
        for (int i = 0; i < 3; ++i) {
            t.SetCorner(i, corner[i]);
            t.SetRowDir(i, row[i]);
            t.SetColDir(i, col[i]);
        }
        t.SetSel(1);
        AppendEntryToLast(t.off, 7);
        AppendEntryToLast(t.off, 9);
        text = t.off;
    }));
    nso = 1;
    Check();
    Prepare(kMoveRotate);
    const Vec3 k = DotPoint(pmh[0]);
    EXPECT_TRUE(Close(k, {(10 + 40 + 10) / 3.0, (20 + 20 + 35) / 3.0, 0}));

    EXPECT_EQ(Drag(pmh[3], k + Vec3{0, 400, 0}), MoveStep::Rotated);
    EXPECT_NEAR(rotationAngle, 90, 1e-3);
    const Text t{text};
    EXPECT_TRUE(Close({t.Corner(0), t.Corner(1), t.Corner(2)}, TurnedAboutZ({10, 20, 0}, k)));
    EXPECT_TRUE(Close({t.RowDir(0), t.RowDir(1), t.RowDir(2)}, {0, 30, 0}));
    EXPECT_TRUE(Close({t.ColDir(0), t.ColDir(1), t.ColDir(2)}, {-15, 0, 0}));
    ASSERT_EQ(t.N(), 2u);
    EXPECT_EQ(t.Pixel(0), 7);
    EXPECT_EQ(t.Pixel(1), 9);
}

TEST_F(MoveTest, SecondRotationDragStartsFromAngleZero) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const uint32_t line = FixedLines()[0];
    SelectAlone(line);
    Prepare(kMoveRotate);
    const Vec3 k = DotPoint(pmh[0]);
    const double r = 40 * mmpsd;
    EXPECT_EQ(Drag(pmh[3], k + Vec3{0, r, 0}), MoveStep::Rotated);
    // The release re-bases the rotation.
    Prepare(kMoveRotate);
    EXPECT_TRUE(Close(DotPoint(pmh[3]), k + Vec3{r, 0, 0}));
    EXPECT_EQ(Drag(pmh[3], k + Vec3{r, 0, 0}), MoveStep::Rotated);
    EXPECT_NEAR(rotationAngle, 0, 1e-9);
    EXPECT_TRUE(Close(EndA(line), {50, -50, 0}));
    EXPECT_EQ(Drag(pmh[3], k + Vec3{0, r, 0}), MoveStep::Rotated);
    EXPECT_NEAR(rotationAngle, 90, 1e-3);
    EXPECT_TRUE(Close(EndA(line), {100, 0, 0}));
    EXPECT_TRUE(Close(EndB(line), {0, 0, 0}));
}

TEST_F(MoveTest, ShiftAlongTheViewDirectionBeepsAndEndsTheDrag) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    SelectAlone(FixedLines()[0]);
    ASSERT_TRUE(SetViewPreset(kViewFront));
    ASSERT_EQ(xv, 0);
    ASSERT_EQ(zv, 0);
    adm = kCmdFirstMotionWay + 2;
    Prepare(kMoveShift);
    const std::vector<uint8_t> before = RecordBytes();
    host.ClearLog();
    EXPECT_EQ(Drag(pmh[0], {10, 10, 0}), MoveStep::Ended);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(MoveTest, NothingSelectedMakesNoHandle) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    ASSERT_TRUE(WithRollback([] { UnselectAll(); }));
    const std::vector<uint8_t> before = RecordBytes();
    Prepare(kMoveShift);
    EXPECT_EQ(pmh[0], 0u);
    EXPECT_EQ(RecordBytes(), before);
}

} // namespace
} // namespace orvex::testing
