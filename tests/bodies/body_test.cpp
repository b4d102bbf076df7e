// The Body command: a closed set of selected surfaces becomes a body, a selected body is
// emptied, and a set that does not close a region is refused; the cut face where the drawing
// plane passes through a body; bodies under Delete, the clipboard and undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "state/raster.h"
#include "store/clipboard.h"
#include "store/delete.h"
#include "store/groups.h"
#include "surfaces/body.h"
#include "tests/bodies/body_fixture.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

using testing::BodyTest;
using testing::Box;
using testing::RecordBytes;
using testing::Said;
using testing::SelectLine;
using testing::SelectSurface;

const std::string kMade =
    Said("Seçili yüzeylerin oluşturduğu kapalı bölgenin tanımladığı bir cisim oluşturuldu.",
         "orvex - işlem");
const std::string kEmptied =
    Said("Seçili yüzeylerin oluşturduğu kapalı bölge boşaltıldı.", "orvex - işlem");
const std::string kTooFew =
    Said("Cisim oluşturmak için,kapalı bir bölge oluşturan en az 2 yüzey seçili olmalıdır!",
         "orvex - hata");
const std::string kNotClosed =
    Said("Seçili yüzeyler,kapalı bir bölge oluşturmuyor!", "orvex - hata");
const std::string kTooMany = Said("Çok fazla seçili yüzey var!", "orvex - hata");

class Bodies : public BodyTest {
  protected:
    void SetUp() override {
        BodyTest::SetUp();
        // Taller than wide on the screen, off the view centre: a cut drawn upside down or
        // sideways misses it.
        MakeBox(box, {-1500, -1500, -1000}, {1000, 800, 1000});
        host.ClearLog();
    }
    void SelectFaces(std::initializer_list<int> faces) {
        for (const int f : faces)
            SelectSurface(box.face[f]);
    }
    void SelectAllFaces() { SelectFaces({0, 1, 2, 3, 4, 5}); }

    // The Body button, expecting one message.
    void PressBody(const std::string &expected) {
        Press(kCmdBody);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
    }

    Box box;
};

TEST_F(Bodies, SixFacesOfABoxCloseOneBodyAsOneStepOfUndo) {
    const std::vector<uint8_t> before = RecordBytes();
    SelectAllFaces();
    // Lines are not surfaces: selecting them too changes nothing.
    SelectLine(box.edge[0]);
    PressBody(kMade);
    const std::vector<uint32_t> bodies = RecordsOf(kTagBody);
    ASSERT_EQ(bodies.size(), 1u);
    const Body b{bodies[0]};
    EXPECT_EQ(b.Sel(), 1);
    ASSERT_EQ(b.N(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.Surface(i), box.face[i]);
        EXPECT_EQ(Surface{box.face[i]}.Body(), b.off);
        EXPECT_EQ(Surface{box.face[i]}.Sel(), 2);
    }
    // The box was one group of its six faces: the body takes their place and stands alone.
    EXPECT_EQ(b.Group(), 0u);
    EXPECT_TRUE(RecordsOf(kTagGroup).empty());
    EXPECT_EQ(undoable, 1);
    Press(kCmdUndo);
    // Undo brings back the records as they were (selection apart) before the step.
    EXPECT_TRUE(RecordsOf(kTagBody).empty());
    EXPECT_EQ(pw - pf, before.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Surface{box.face[i]}.Body(), 0u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Bodies, RefusalsLeaveTheDesignAsItWas) {
    struct Case {
        const char *what;
        std::vector<int> faces;
        int transparent; // a face made transparent, or -1
        const std::string *message;
    };
    const Case cases[] = {
        {"nothing selected", {}, -1, &kTooFew},
        {"one face", {2}, -1, &kTooFew},
        {"five faces", {0, 1, 2, 3, 4}, -1, &kNotClosed},
        {"a transparent sixth face", {0, 1, 2, 3, 4, 5}, 5, &kNotClosed},
        {"two faces of one side", {4, 5}, -1, &kNotClosed},
    };
    for (const Case &c : cases) {
        UnselectAll();
        for (int i = 0; i < 6; ++i)
            Surface{box.face[i]}.SetColourType(i == c.transparent ? kColourTransparent
                                                                  : kColourOpaque);
        for (const int f : c.faces)
            SelectSurface(box.face[f]);
        Redraw();
        const uint32_t steps = recordedSteps;
        const std::vector<uint8_t> before = RecordBytes();
        PressBody(*c.message);
        EXPECT_EQ(RecordBytes(), before) << c.what;
        EXPECT_EQ(recordedSteps, steps) << c.what;
        EXPECT_EQ(CheckInvariants(), "") << c.what;
    }
}

TEST_F(Bodies, TheSixtyFifthSurfaceIsTooMany) {
    // 59 more surfaces: flat squares of four lines each, side by side.
    ASSERT_TRUE(WithRollback([&] {
        for (int k = 0; k < 59; ++k) {
            const double x = 2000 + 100.0 * k;
            Handle c[4], l[4];
            for (int i = 0; i < 4; ++i)
                c[i] =
                    NewDot(kKindEndPoint, x + (i == 1 || i == 2 ? 50 : 0), i >= 2 ? 50 : 0, 0).off;
            for (int i = 0; i < 4; ++i)
                l[i] = NewLineBetween(c[i], c[(i + 1) % 4]);
            FormOn({l[0], l[1], l[2], l[3]});
        }
    }));
    FIV();
    WalkRecords([](uint32_t r) {
        if (Record{r}.Tag() == kTagSurface)
            SelectSurface(r);
    });
    Redraw();
    const std::vector<uint8_t> before = RecordBytes();
    PressBody(kTooMany);
    EXPECT_EQ(RecordBytes(), before);
    // Sixty-four are not: the set is refused only because it is open.
    Surface{box.face[0]}.SetSel(0);
    PressBody(kNotClosed);
    EXPECT_EQ(RecordBytes().size(), before.size());
}

TEST_F(Bodies, TwoSurfacesOnTheSameMarginsCloseABody) {
    // A second surface on the lines of the top face: the two share all their margins.
    uint32_t second = 0;
    ASSERT_TRUE(WithRollback([&] {
        std::vector<uint32_t> lines;
        for (int i = 0; i < Surface{box.face[5]}.N(); ++i)
            lines.push_back(Surface{box.face[5]}.Margin(i));
        second = FormOn(lines);
    }));
    Handle top;
    top = box.face[5];
    Handle other;
    other = second;
    SelectSurface(top);
    SelectSurface(other);
    PressBody(kMade);
    const std::vector<uint32_t> bodies = RecordsOf(kTagBody);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Body{bodies[0]}.N(), 2);
    EXPECT_EQ(Surface{top}.Body(), bodies[0]);
    EXPECT_EQ(Surface{other}.Body(), bodies[0]);
}

TEST_F(Bodies, EmptyingABodyOfNoGroupMakesItsSurfacesAGroup) {
    SelectAllFaces();
    PressBody(kMade);
    ASSERT_TRUE(RecordsOf(kTagGroup).empty());
    PressBody(kEmptied);
    const std::vector<uint32_t> groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Group{groups[0]}.N(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Surface{box.face[i]}.Group(), groups[0]);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Bodies, EmptyingGivesTheSurfacesBackAndTheGroupsAreMadeAgain) {
    // A free line from a corner joins the box's group: the body takes the faces' place in it.
    Handle line;
    ASSERT_TRUE(WithRollback([&] {
        line = NewLineBetween(box.corner[0], NewDot(kKindEndPoint, -3000, -3000, 0).off);
        CCG();
    }));
    SelectAllFaces();
    PressBody(kMade);
    const uint32_t body = RecordsOf(kTagBody).at(0);
    const uint32_t g = Body{body}.Group();
    ASSERT_NE(g, 0u);
    ASSERT_EQ(Group{g}.N(), 2);
    EXPECT_EQ(Linecurve{line}.Group(), g);
    // Selecting a face reaches the body (with its group at the first click).
    UnselectAll();
    SelectS(box.face[3], kSelectMono);
    EXPECT_GT(Body{body}.Sel(), 0);
    const std::vector<uint8_t> made = RecordBytes();
    PressBody(kEmptied);
    EXPECT_TRUE(RecordsOf(kTagBody).empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Surface{box.face[i]}.Body(), 0u);
    const std::vector<uint32_t> groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Group{groups[0]}.N(), 7);
    EXPECT_EQ(CheckInvariants(), "");
    Press(kCmdUndo);
    EXPECT_EQ(RecordsOf(kTagBody).size(), 1u);
    EXPECT_EQ(RecordBytes().size(), made.size());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Bodies, SurfacesOfTwoGroupsCloseABodyOfOneGroup) {
    // The top face's lines in a group of their own with a free line: the box's faces then
    // belong to two groups, and the body joins both.
    Handle line;
    ASSERT_TRUE(WithRollback([&] {
        line = NewLineBetween(box.corner[7], NewDot(kKindEndPoint, 3000, 3000, 1000).off);
        CCG();
    }));
    SelectAllFaces();
    PressBody(kMade);
    const uint32_t body = RecordsOf(kTagBody).at(0);
    ASSERT_NE(Body{body}.Group(), 0u);
    EXPECT_EQ(Linecurve{line}.Group(), Body{body}.Group());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(BodyTest, ARefusedGrowthLeavesTheDesignAsItWas) {
    // Faces in no group: the body's list grows past the limit after the body record is made.
    Box box;
    MakeBox(box, {-1500, -1500, -1000}, {1500, 1500, 1000}, false);
    for (const Handle &face : box.face)
        SelectSurface(face);
    WithRollback([] { FillTo(kShiftLimit - 20); });
    Redraw();
    host.ClearLog();
    const std::vector<uint8_t> before = RecordBytes();
    const uint32_t steps = recordedSteps;
    Press(kCmdBody);
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(recordedSteps, steps);
    EXPECT_TRUE(RecordsOf(kTagBody).empty());
}

TEST_F(Bodies, AMoveInProgressEndsBeforeTheBodyIsMade) {
    SelectAllFaces();
    Redraw();
    const std::vector<uint8_t> before = RecordBytes();
    Press(kCmdMoveObject);
    if (af != kCmdShifting)
        Press(kCmdShifting);
    ASSERT_EQ(af, kCmdShifting);
    // The move's handles lie at the end of the records, its tables beyond them.
    ASSERT_GT(RecordBytes().size(), before.size());
    PressBody(kMade);
    EXPECT_EQ(af, 0);
    EXPECT_EQ(RecordsOf(kTagBody).size(), 1u);
    EXPECT_EQ(CheckInvariants(), "");
    // Undo takes back the body alone: no handle comes back with it.
    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes().size(), before.size());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Bodies, DeleteLeavesABodyAndItsSurfaces) {
    SelectAllFaces();
    PressBody(kMade);
    const std::vector<uint8_t> before = RecordBytes();
    ASSERT_TRUE(WithRollback([] { DeleteSelected(); }));
    EXPECT_EQ(RecordBytes(), before);
    pdelsf = box.face[2];
    ASSERT_TRUE(WithRollback([] { DeleteSF(); }));
    EXPECT_EQ(uint32_t{pdelsf}, uint32_t{box.face[2]});
    EXPECT_EQ(RecordsOf(kTagSurface).size(), 6u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Bodies, CopyAndPasteCarryTheBody) {
    SelectAllFaces();
    PressBody(kMade);
    Press(kCmdCopy);
    Press(kCmdPaste);
    const std::vector<uint32_t> bodies = RecordsOf(kTagBody);
    ASSERT_EQ(bodies.size(), 2u);
    const Body pasted{bodies[1]};
    ASSERT_EQ(pasted.N(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Surface{pasted.Surface(i)}.Body(), pasted.off);
        EXPECT_NE(pasted.Surface(i), box.face[i]);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// ---- the cut face ----------------------------------------------------------------------------

// The shade of a plane facing the viewer, and a colour times it, as the cut face is painted.
double CutShade() {
    const double b = (xv * Ax + yv * Ay + zv * Az) / std::sqrt(xv * xv + yv * yv + zv * zv);
    return 0.75 - 0.25 * b;
}
uint32_t Shaded(double r, double g, double b) {
    const double f = CutShade();
    return Rgb(static_cast<uint32_t>(std::lround(r * f)), static_cast<uint32_t>(std::lround(g * f)),
               static_cast<uint32_t>(std::lround(b * f)));
}

class CutFace : public Bodies {
  protected:
    void SetUp() override {
        Bodies::SetUp();
        // The first surface of the body gives its colour; the face seen behind the cut, the
        // bottom one, has another.
        SetColour(box.face[0], 200, 40, 40);
        for (int i = 1; i < 6; ++i)
            SetColour(box.face[i], 40, 160, 40);
        SelectAllFaces();
        PressBody(kMade);
        body = RecordsOf(kTagBody).at(0);
        centre = PixelOf({0, 0, 0});
    }
    // The cell under a window pixel.
    static size_t CellAt(PixelPoint p) { return CellOfWindowPixel(p.x, p.y); }

    uint32_t body = 0;
    PixelPoint centre;
};

TEST_F(CutFace, ShowsWhereThePlaneCutsInTheColourOfItsState) {
    const PixelPoint inside = PixelOf({-1300, -1300, 0});
    const PixelPoint outside = PixelOf({1300, 1300, 0});
    // Selected: light blue in the dynamic layer, over the cells the body marks.
    EXPECT_EQ(hbm2.GetPixel(centre.x, centre.y), Shaded(150, 150, 255));
    EXPECT_EQ(hbm2.GetPixel(inside.x, inside.y), Shaded(150, 150, 255));
    EXPECT_EQ(static_cast<uint32_t>(dvoo[CellAt(centre)]), body);
    EXPECT_EQ(hbm2.GetPixel(outside.x, outside.y), kBackground);
    // Nothing selected: the first surface's colour, in the static layer.
    UnselectAll();
    Redraw();
    EXPECT_EQ(hbm1.GetPixel(centre.x, centre.y), Shaded(200, 40, 40));
    EXPECT_EQ(hbm2.GetPixel(inside.x, inside.y), Shaded(200, 40, 40));
    EXPECT_EQ(static_cast<uint32_t>(svoo[CellAt(centre)]), body);
    EXPECT_EQ(hbm1.GetPixel(outside.x, outside.y), kBackground);
    // Something else selected: grey.
    Handle line;
    ASSERT_TRUE(WithRollback([&] {
        line = NewLineBetween(NewDot(kKindEndPoint, 2000, 2000, -10).off,
                              NewDot(kKindEndPoint, 2500, 2000, -10).off);
    }));
    SelectLine(line);
    Redraw();
    EXPECT_EQ(hbm2.GetPixel(centre.x, centre.y), Shaded(204, 204, 204));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(CutFace, ABodyWhollyBehindThePlaneShowsItsSurfacesAndNoCut) {
    UnselectAll();
    // The view moves toward the viewer by 1500 mm: the box lies wholly behind the plane.
    zs = 1500;
    ComputeViewOrigin();
    Redraw();
    const uint32_t seen = hbm1.GetPixel(centre.x, centre.y);
    EXPECT_NE(seen, Shaded(200, 40, 40));
    EXPECT_GT(GreenOf(seen), RedOf(seen));
    EXPECT_NE(static_cast<uint32_t>(svoo[CellAt(centre)]), body);
    // Moved back into the body, the plane cuts it again.
    zs = 0;
    ComputeViewOrigin();
    Redraw();
    EXPECT_EQ(hbm1.GetPixel(centre.x, centre.y), Shaded(200, 40, 40));
}

TEST_F(CutFace, ABodyWhollyInFrontOfThePlaneLeavesItsCellsOnThePlaneUnpainted) {
    UnselectAll();
    zs = -1500;
    ComputeViewOrigin();
    Redraw();
    // The body marks its cells, but nothing of it lies behind the cut.
    EXPECT_EQ(static_cast<uint32_t>(svoo[CellAt(centre)]), body);
    EXPECT_EQ(svov[CellAt(centre)], 0.0);
    EXPECT_EQ(hbm1.GetPixel(centre.x, centre.y), kBackground);
}

TEST_F(CutFace, ABodyNotShownOrOutOfViewIsNotPainted) {
    UnselectAll();
    Body{body}.SetDisp(0);
    Redraw();
    EXPECT_NE(hbm1.GetPixel(centre.x, centre.y), Shaded(200, 40, 40));
    Body{body}.SetDisp(1);
    Redraw();
    EXPECT_EQ(hbm1.GetPixel(centre.x, centre.y), Shaded(200, 40, 40));
}

} // namespace
} // namespace orvex
