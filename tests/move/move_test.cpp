// Shifting and rotation of selections drawn through polyline entry, in the Top view at 10 mm
// per pixel (x to the right, y up, the drawing plane z = 0).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "curves/linecurve.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/move.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"
#include "tests/polyline/polyline_fixture.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex::testing {
namespace {

class MoveTest : public PolylineTest {
  public:
    // Ends the move function after each test while the fixture is still up, so each test also
    // checks that mftb returns to 0.
    void TearDown() override {
        Prepare(kMoveEnd);
        EXPECT_EQ(mftb, 0u);
        PolylineTest::TearDown();
    }
    // Sets up the handles in pmh for the given mode. Calling it again in the same mode, as a
    // release of the button does, starts the next drag from a fresh base.
    static void Prepare(int32_t mode) {
        EXPECT_TRUE(WithRollback([mode] { PrepareOM(mode); }));
        Check();
    }
    // Only x and y of the target reach MoveO; its z is ignored. The step starts as Ended, so an
    // operation that fails before MoveO returns is not taken for a move.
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
// A quarter turn anticlockwise seen from +z: an offset of (1, 0, 0) from the centre becomes (0, 1,
// 0), and z is kept.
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
    // The neighbour has to be unselected, or it would be shifted along instead of being bent.
    ASSERT_LT(Linecurve{other}.Sel(), 1);
    adm = kWayDrawingPlane;
    Prepare(kMoveShift);
    ASSERT_NE(pmh[0], 0u);
    EXPECT_EQ(Dot{pmh[0]}.Kind(), kKindMoveHandle);
    // The shifting handle sits in the middle of the line from (0, 0, 0) to (100, 0, 0), so the
    // drag to (50, 30, 0) below is a translation by (0, 30, 0).
    EXPECT_TRUE(Close(DotPoint(pmh[0]), {50, 0, 0}));

    EXPECT_EQ(Drag(pmh[0], {50, 30, 0}), MoveStep::Moved);
    EXPECT_TRUE(Close(EndA(moved), {0, 30, 0}));
    EXPECT_TRUE(Close(EndB(moved), {100, 30, 0}));
    EXPECT_TRUE(Close(EndB(other), {100, 100, 0}));
    // Its shared end went up with the moved line while its far end stayed, so the line changed
    // shape: it becomes a curve and its arc length is reset to 0.
    EXPECT_EQ(Linecurve{other}.Mode(), kModeCurve);
    EXPECT_EQ(Linecurve{other}.ArcLength(), 0);
}

// A shift step and a rotation step, each followed in its operation by a refused growth: the
// arena comes back byte for byte, the tables behind the records too.
TEST_F(MoveTest, AStepRefusedAfterItLeavesTheArenaAsItWas) {
    DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 3u);
    SelectAlone(lines[1]);
    adm = kWayDrawingPlane;
    for (const int32_t mode : {kMoveShift, kMoveRotate}) {
        SCOPED_TRACE(mode);
        Prepare(mode);
        const uint32_t handle = mode == kMoveShift ? pmh[0] : pmh[3];
        ASSERT_NE(handle, 0u);
        const std::vector<uint8_t> before(mem, mem + kArenaSize);
        EXPECT_FALSE(WithRollback([&] {
            EXPECT_NE(MoveO(handle, 80, 40), MoveStep::Ended);
            ShiftData(pf, static_cast<int32_t>(kShiftLimit)); // refused
        }));
        EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
        Check();
        Prepare(kMoveEnd);
    }
}

// A drag step writes the moving points in place where their bytes need no saving, as when no
// rollback runs, and through the saving writes where they do. Random steps along every way, in
// the Top and Front views and an oblique one, of a line selected alone (its neighbours bend) with a
// writing: the step outside a rollback leaves the arena byte for byte as the same step inside one,
// every moving dot and the writing's corner move by the shifting point's own step exactly, and a
// step whose operation is refused afterwards leaves every byte as it was.
TEST_F(MoveTest, ShiftStepsWriteTheSameBytesWithAndWithoutARollback) {
    DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    SelectAlone(FixedLines()[1]);
    Handle text;
    ASSERT_TRUE(WithRollback([&] {
        const Text t = NewText();
        for (int i = 0; i < 3; ++i) {
            t.SetCorner(i, -0.0);
            t.SetRowDir(i, i == 0 ? 30 : 0);
            t.SetColDir(i, i == 1 ? 15 : 0);
        }
        t.SetSel(1);
        text = t.off;
    }));
    Check();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> along(-400, 400);
    // An oblique view, along none of the axes.
    const ViewFrame oblique{{0.6, 0.8, 0}, {-0.48, 0.36, 0.8}, {0.64, -0.48, 0.6}, {}};
    const struct {
        const char *name;
        ViewPreset view; // kViewRandom: the oblique one
        int32_t way;
    } cases[] = {{"top, drawing plane", kViewTop, kWayDrawingPlane},
                 {"top, x", kViewTop, kWayX},
                 {"top, y", kViewTop, kWayY},
                 {"front, z", kViewFront, kWayZ},
                 {"oblique, drawing plane", kViewRandom, kWayDrawingPlane},
                 {"oblique, y", kViewRandom, kWayY}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.view == kViewRandom)
            SetViewFrame(oblique);
        else
            ASSERT_TRUE(SetViewPreset(c.view));
        adm = c.way;
        Prepare(kMoveShift);
        const uint32_t handle = pmh[0];
        ASSERT_NE(handle, 0u);
        std::vector<uint32_t> moving;
        WalkRecords([&](uint32_t r) {
            if (Record{r}.Tag() == kTagDot && Dot{r}.Sel() > 0 && r != handle)
                moving.push_back(r);
        });
        ASSERT_GT(moving.size(), 16u);
        for (int i = 0; i < 20; ++i) {
            const double t = along(random), u = along(random);
            const std::vector<uint8_t> before(mem, mem + kArenaSize);
            const Vec3 from = DotPoint(handle);
            std::vector<Vec3> points;
            for (const uint32_t dot : moving)
                points.push_back(DotPoint(dot));
            const Vec3 corner{Text{text}.Corner(0), Text{text}.Corner(1), Text{text}.Corner(2)};

            EXPECT_FALSE(WithRollback([&] {
                EXPECT_EQ(MoveO(handle, t, u), MoveStep::Moved);
                ShiftData(pf, static_cast<int32_t>(kShiftLimit)); // refused
            }));
            EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
            MoveStep step = MoveStep::Ended;
            EXPECT_TRUE(WithRollback([&] { step = MoveO(handle, t, u); }));
            EXPECT_EQ(step, MoveStep::Moved);
            const std::vector<uint8_t> saved(mem, mem + kArenaSize);
            std::memcpy(mem, before.data(), kArenaSize);
            ASSERT_FALSE(InRollback());
            EXPECT_EQ(MoveO(handle, t, u), MoveStep::Moved);
            EXPECT_EQ(0, std::memcmp(saved.data(), mem, kArenaSize));

            const Vec3 d = DotPoint(handle) - from;
            for (size_t k = 0; k < moving.size(); ++k) {
                const Vec3 want = points[k] + d, got = DotPoint(moving[k]);
                EXPECT_EQ(0, std::memcmp(&want, &got, sizeof(Vec3))) << moving[k];
            }
            const Vec3 want = corner + d;
            EXPECT_EQ(want.x, Text{text}.Corner(0));
            EXPECT_EQ(want.y, Text{text}.Corner(1));
            EXPECT_EQ(want.z, Text{text}.Corner(2));
        }
        Check();
        Prepare(kMoveEnd);
    }
}

TEST_F(MoveTest, DraggingTheCentreMovesNothingElse) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    SelectAlone(FixedLines()[0]);
    adm = kWayDrawingPlane;
    Prepare(kMoveRotate);
    const uint32_t handles = pmh[0];
    // The handles are stored behind the drawing's records, so the bytes from pf up to the first
    // handle hold the drawing alone.
    const std::vector<uint8_t> before(mem + pf, mem + handles);
    EXPECT_EQ(Drag(pmh[0], {200, 300, 0}), MoveStep::Moved);
    EXPECT_EQ(std::vector<uint8_t>(mem + pf, mem + handles), before);
    const Vec3 centre{200, 300, 0};
    const double r = 40 * mmpsd;
    // Handle 0 is the centre; handles 1, 2 and 3 stand at distance r from it along +y, +z and +x
    // and must follow it.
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
        // The pixels are appended to the last record, so no other record may be made between
        // NewText and these calls.
        AppendEntryToLast(t.off, 7);
        AppendEntryToLast(t.off, 9);
        text = t.off;
    }));
    // The text was marked as selected directly, so the count of selected objects is set by hand to
    // match.
    nso = 1;
    Check();
    Prepare(kMoveRotate);
    const Vec3 k = DotPoint(pmh[0]);
    // The centre is the mean of the corner, the corner plus the row direction and the corner plus
    // the column direction: (10, 20), (40, 20) and (10, 35) give (20, 25).
    EXPECT_TRUE(Close(k, {(10 + 40 + 10) / 3.0, (20 + 20 + 35) / 3.0, 0}));

    // Handle 3 starts on the +x side of the centre, so pulling it to the +y side is a turn of 90
    // degrees.
    EXPECT_EQ(Drag(pmh[3], k + Vec3{0, 400, 0}), MoveStep::Rotated);
    EXPECT_NEAR(rotationAngle, 90, 1e-3);
    const Text t{text};
    // The corner turns about the centre, from (10, 20, 0) to (25, 15, 0). The two directions below
    // are not positions, so they turn without the centre being taken into account.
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
    // The handle is back on the +x side although the line keeps its turn.
    EXPECT_TRUE(Close(DotPoint(pmh[3]), k + Vec3{r, 0, 0}));
    // Dragging to the handle's own place is still a rotation, by 0 degrees, and leaves the line
    // where the first turn put it.
    EXPECT_EQ(Drag(pmh[3], k + Vec3{r, 0, 0}), MoveStep::Rotated);
    EXPECT_NEAR(rotationAngle, 0, 1e-9);
    EXPECT_TRUE(Close(EndA(line), {50, -50, 0}));
    EXPECT_EQ(Drag(pmh[3], k + Vec3{0, r, 0}), MoveStep::Rotated);
    // The angle counts from the last preparation, so it reads 90 and not 180, although end A has
    // now made a half turn from (0, 0, 0) to (100, 0, 0).
    EXPECT_NEAR(rotationAngle, 90, 1e-3);
    EXPECT_TRUE(Close(EndA(line), {100, 0, 0}));
    EXPECT_TRUE(Close(EndB(line), {0, 0, 0}));
}

TEST_F(MoveTest, ShiftAlongTheViewDirectionBeepsAndEndsTheDrag) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    SelectAlone(FixedLines()[0]);
    ASSERT_TRUE(SetViewPreset(kViewFront));
    // With xv and zv at 0 the view runs along y, the one direction the shift is limited to, so
    // pointer movement on the screen cannot give a distance.
    ASSERT_EQ(xv, 0);
    ASSERT_EQ(zv, 0);
    adm = kWayY;
    Prepare(kMoveShift);
    const std::vector<uint8_t> before = RecordBytes();
    host.ClearLog();
    EXPECT_EQ(Drag(pmh[0], {10, 10, 0}), MoveStep::Ended);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(RecordBytes(), before);
}

// A drag step rewrites coordinates in place and refuses before it writes anything, so the shell
// runs it without a rollback: each impossible step, outside any rollback, beeps and leaves the
// whole arena (the tables behind the records too), the handles and the frame as they were.
TEST_F(MoveTest, AnImpossibleStepOutsideARollbackChangesNothing) {
    struct Case {
        const char *name;
        int32_t mode;
        ViewPreset view;
        int32_t way;
        int handle;
        bool onCentre; // the pointer right over the centre handle
    };
    const Case cases[] = {
        {"shift along y seen from the front", kMoveShift, kViewFront, kWayY, 0, false},
        {"centre along y seen from the front", kMoveRotate, kViewFront, kWayY, 0, false},
        {"turn about x seen from the top", kMoveRotate, kViewTop, kWayDrawingPlane, 1, false},
        {"turn about z with the pointer on the centre", kMoveRotate, kViewTop, kWayDrawingPlane, 3,
         true},
    };
    DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    SelectAlone(FixedLines()[0]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetViewPreset(c.view));
        adm = c.way;
        Prepare(c.mode);
        const uint32_t handle = pmh[c.handle];
        ASSERT_NE(handle, 0u);
        const Vec3 k = DotPoint(pmh[0]);
        const Vec3 to = c.onCentre ? WorldToView(k) : Vec3{10, 10, 0};
        const std::vector<uint8_t> before(mem, mem + kArenaSize);
        const double frameBefore[] = {TP, UP, VP, TQ, UQ, VQ, TR, UR, VR, TS, US, VS, PS, QS, RS};
        const uint32_t pwBefore = pw, handles[] = {pmh[0], pmh[1], pmh[2], pmh[3]};
        host.ClearLog();
        ASSERT_FALSE(InRollback());
        EXPECT_EQ(MoveO(handle, to.x, to.y), MoveStep::Ended);
        EXPECT_EQ(host.BeepCount(), 1);
        EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
        const double frameAfter[] = {TP, UP, VP, TQ, UQ, VQ, TR, UR, VR, TS, US, VS, PS, QS, RS};
        EXPECT_EQ(0, std::memcmp(frameBefore, frameAfter, sizeof frameBefore));
        EXPECT_EQ(pw, pwBefore);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pmh[i], handles[i]);
        Check();
        Prepare(kMoveEnd);
    }
}

// The moving table takes 28 bytes an entry beyond the records: a selection whose table would end
// one byte past the arena makes no handle and beeps; one byte more room and it starts.
TEST_F(MoveTest, TheMovingTableStartsOnlyWhenAllItsEntriesFitBeyondTheRecords) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    SelectAlone(FixedLines()[0]);
    uint32_t entries = 0;
    WalkRecords([&](uint32_t r) { entries += Record{r}.Tag() == kTagDot && Dot{r}.Sel() > 0; });
    ASSERT_GT(entries, 0u);
    const std::vector<uint8_t> design(mem, mem + pw);
    for (const uint32_t shortBy : {1u, 0u}) {
        SCOPED_TRACE(shortBy);
        LoadArena(design);
        // An unselected writing with a long list, then dots, fill the arena so that the table
        // behind the shifting point ends `shortBy` bytes past its end.
        const uint32_t wanted = kArenaSize + shortBy - kMovingEntrySize * entries - kDotFixed;
        ASSERT_TRUE(WithRollback([&] {
            const Text text = NewText();
            text.SetSel(0);
            const uint32_t dots = (wanted - pw) % 4;
            while (pw + kDotFixed * dots + 4 <= wanted)
                AppendEntryToLast(text.off, 0);
            for (uint32_t i = 0; i < dots; ++i)
                NewDot(kKindEndPoint, 0, 0, 0);
        }));
        ASSERT_EQ(pw, wanted);
        Check();
        const std::vector<uint8_t> before = RecordBytes();
        host.ClearLog();
        adm = kWayDrawingPlane;
        Prepare(kMoveShift);
        if (shortBy == 1) {
            EXPECT_EQ(pmh[0], 0u);
            EXPECT_EQ(mftb, 0u);
            EXPECT_EQ(host.BeepCount(), 1);
            EXPECT_EQ(RecordBytes(), before);
        } else {
            ASSERT_NE(pmh[0], 0u);
            EXPECT_EQ(mltb, kArenaSize - 1);
            EXPECT_EQ(host.BeepCount(), 0);
            EXPECT_EQ(Drag(pmh[0], DotPoint(pmh[0]) + Vec3{0, 30, 0}), MoveStep::Moved);
            EXPECT_TRUE(Close(EndA(FixedLines()[0]), {0, 30, 0}));
            Prepare(kMoveEnd);
        }
    }
}

// A move that cannot start for want of room for its table leaves the records as they were: the
// surface on the selected line keeps its display.
TEST_F(MoveTest, AMoveWithoutRoomForItsTableLeavesTheSurfacesOfItsLinesAsTheyWere) {
    // Formation closes the open chain with a straight fourth line.
    DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    ASSERT_TRUE(WithRollback([] {
        UnselectAll();
        for (const uint32_t line : FixedLines()) {
            Linecurve{line}.SetSel(1);
            nso = 1;
        }
        ASSERT_EQ(CreateS(0, 1), Formation::kFormed);
        UnselectAll();
    }));
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    SelectAlone(FixedLines()[0]);
    ASSERT_EQ(Linecurve{FixedLines()[0]}.N(), 1);
    ASSERT_NE(Surface{surfaces[0]}.Disp(), 2);
    // An unselected writing's list leaves room for the handle but not for one entry more.
    ASSERT_TRUE(WithRollback([] {
        const Text text = NewText();
        text.SetSel(0);
        while (pw + 4 + kDotFixed + kMovingEntrySize <= kArenaSize)
            AppendEntryToLast(text.off, 0);
    }));
    Check();
    const std::vector<uint8_t> before = RecordBytes();
    host.ClearLog();
    adm = kWayDrawingPlane;
    Prepare(kMoveShift);
    EXPECT_EQ(pmh[0], 0u);
    EXPECT_EQ(mftb, 0u);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(MoveTest, NothingSelectedMakesNoHandle) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    ASSERT_TRUE(WithRollback([] { UnselectAll(); }));
    const std::vector<uint8_t> before = RecordBytes();
    Prepare(kMoveShift);
    // An empty selection leaves pmh[0] at 0, which is why other tests check it before they drag.
    EXPECT_EQ(pmh[0], 0u);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(MoveTest, DraggingTheShiftingPointWithThePointerMovesTheLineAsOneUndoStep) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const uint32_t line = FixedLines()[0];
    SelectAlone(line);
    Press(kCmdMoveObject);
    ASSERT_EQ(af, kCmdShifting);
    ASSERT_NE(pmh[0], 0u);
    const PixelPoint from = PixelAt(50, 0), to = PixelAt(50, 200);
    // The pointer is brought onto the handle before the button goes down, since the press takes
    // hold of what lies under it; drag then holds the handle's offset until the release.
    MoveTo(from.x, from.y);
    window.OnLeftDown(from.x, from.y);
    EXPECT_EQ(drag, static_cast<int32_t>(pmh[0]));
    MoveTo(to.x, to.y);
    Check();
    window.OnLeftUp(to.x, to.y);
    Check();
    EXPECT_EQ(drag, 0);
    EXPECT_TRUE(Close(EndA(line), {0, 200, 0}));
    EXPECT_TRUE(Close(EndB(line), {100, 200, 0}));
    EXPECT_EQ(undoable, 1);
    // Undo ends the function first: the handle goes, and the line is back.
    Press(kCmdUndo);
    EXPECT_EQ(mftb, 0u);
    // The line is looked up again because undo exchanges the records.
    EXPECT_TRUE(Close(EndA(FixedLines()[0]), {0, 0, 0}));
}

// The inner pixels of the angle field in the dynamic layer that are not the display brush.
int32_t AngleFieldInk() {
    const ElementRect &r = ar[297];
    int32_t ink = 0;
    for (int32_t x = r.left + 1; x < r.right; ++x)
        for (int32_t y = r.top + 1; y < r.bottom; ++y)
            ink += hbm2.GetPixel(x, y) != hbrdisp;
    // A field without a number gives 0; the tests only compare the count with 0, so they do not
    // depend on how the digits are drawn.
    return ink;
}

TEST_F(MoveTest, RotationDragShowsTheAngleAndTheReleaseReBasesAndClearsIt) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const uint32_t line = FixedLines()[0];
    SelectAlone(line);
    Press(kCmdMoveObject);
    // Moving an object starts with shifting, so rotation has to be chosen separately to get the
    // handle pmh[3].
    Press(kCmdRotation);
    ASSERT_EQ(af, kCmdRotation);
    ASSERT_NE(pmh[3], 0u);
    const PixelPoint from = PixelAt(50 + 40 * mmpsd, 0), to = PixelAt(50, 40 * mmpsd);
    MoveTo(from.x, from.y);
    window.OnLeftDown(from.x, from.y);
    ASSERT_EQ(drag, static_cast<int32_t>(pmh[3]));
    MoveTo(to.x, to.y);
    Check();
    EXPECT_NEAR(rotationAngle, 90, 1e-3);
    EXPECT_GT(AngleFieldInk(), 0);
    // Read while the button is still down: the geometry follows the drag itself and does not wait
    // for the release.
    EXPECT_TRUE(Close(EndA(line), {50, -50, 0}));
    window.OnLeftUp(to.x, to.y);
    Check();
    EXPECT_EQ(AngleFieldInk(), 0);
    // The release puts the handle back on the +x side, ready for a new turn from 0.
    EXPECT_TRUE(Close(DotPoint(pmh[3]), {50 + 40 * mmpsd, 0, 0}));
    EXPECT_EQ(undoable, 1);
}

} // namespace
} // namespace orvex::testing
