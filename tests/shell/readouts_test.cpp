// The Coordinate Menu's readouts: the nine numbers under the pointer and the fifteen corner
// and centre positions of a view function, read at the fields' pixels.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/numfmt.h"
#include "shell/operate.h"
#include "shell/readouts.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/records.h"
#include "view/frame.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CountColour;
using testing::SameInside;
using testing::SamePicture;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// ElementRect counts its right and bottom edge as part of the element, while PixelRect stops
// before them. Adding 1 only at the left and top therefore drops the frame on all four sides:
// edges 10 and 20 give the pixels 11 to 19.
PixelRect InsideFrame(int32_t field) {
    const ElementRect &r = ar[field];
    return {r.left + 1, r.top + 1, r.right, r.bottom};
}

// Whether the field shows exactly `text`, centred in black on white inside its frame.
bool FieldShows(const Bitmap &b, int32_t field, std::string_view text) {
    // The expected picture is drawn with the same platform text call and compared pixel by pixel,
    // so the check does not depend on a font. It has the size of `b`, which keeps the field at the
    // same coordinates in both pictures.
    const PixelRect inside = InsideFrame(field);
    Bitmap expected(b.Width(), b.Height(), kWhite);
    TextRequest request;
    request.origin = {inside.left, inside.top};
    request.clip = inside;
    request.align = TextAlign::Centre;
    platform().DrawText(expected, request, text);
    return SameInside(b, expected, inside);
}

// Whether the field shows exactly `text` from its left: a number too wide for the field shows
// its leading characters.
bool FieldShowsFromLeft(const Bitmap &b, int32_t field, std::string_view text) {
    const PixelRect inside = InsideFrame(field);
    Bitmap expected(b.Width(), b.Height(), kWhite);
    TextRequest request;
    request.origin = {inside.left, inside.top};
    request.clip = inside;
    platform().DrawText(expected, request, text);
    return SameInside(b, expected, inside);
}

// A field counts as empty when the white pixels fill the whole inside. Its right and bottom are
// exclusive, so width times height needs no added 1, and a single leftover pixel of an old text
// fails the check.
bool FieldEmpty(const Bitmap &b, int32_t field) {
    const PixelRect r = InsideFrame(field);
    return CountColour(b, r, kWhite) == (r.right - r.left) * (r.bottom - r.top);
}

// The three fields of a group have consecutive numbers, so `first` = 226 checks x in 226, y in 227
// and z in 228.
void ExpectGroup(const Bitmap &b, int32_t first, const std::string &x, const std::string &y,
                 const std::string &z) {
    EXPECT_TRUE(FieldShows(b, first, x)) << first << " should read " << x;
    EXPECT_TRUE(FieldShows(b, first + 1, y)) << first + 1 << " should read " << y;
    EXPECT_TRUE(FieldShows(b, first + 2, z)) << first + 2 << " should read " << z;
}

void ExpectGroupEmpty(const Bitmap &b, int32_t first) {
    for (int32_t field = first; field < first + 3; ++field)
        EXPECT_TRUE(FieldEmpty(b, field)) << field << " should be empty";
}

class PointerReadouts : public testing::WindowTest {
  protected:
    // A dot whose marker lies under the pointer 10 pixels right of and 5 above the view centre
    // of the Top view at 10 mm per pixel, 30 mm behind the drawing plane.
    uint32_t DotUnderPointer() {
        const Dot d = NewDot(kKindEndPoint, 100, 50, -30);
        d.SetDisp(2);
        DrawV(2);
        // The record offset is returned because a test can put it in `drag` to make this dot the
        // dragged one.
        return d.off;
    }
    void SetScale(double scale) {
        mmpsd = scale;
        ComputeViewBounds();
    }
};

TEST_F(PointerReadouts, AtTenCentimetresPerPixelFiftyPixelsRightReadsFiveMetres) {
    // 50 pixels at 100 mm each are 5000 mm, which the coarsest scale writes as 5 m. Field 248
    // reads a bare "0" without point or unit, unlike the computed coordinates, since z on the xy
    // plane is zero by definition.
    SetScale(100);
    // Cleared first, so that the 1 expected below can only come from WriteCCD asking for the
    // window to be updated.
    blt = 0;
    WriteCCD(50, 0);
    ExpectGroup(hbm2, 226, "5.m", "0.m", "0.m");
    ExpectGroupEmpty(hbm2, 236);
    EXPECT_TRUE(FieldShows(hbm2, 246, "5.m"));
    EXPECT_TRUE(FieldShows(hbm2, 247, "0.m"));
    EXPECT_TRUE(FieldShows(hbm2, 248, "0"));
    EXPECT_EQ(blt, 1);
    // The static layer is not written.
    ExpectGroupEmpty(hbm1, 226);
    ExpectGroupEmpty(hbm1, 246);
}

TEST_F(PointerReadouts, AtOneMillimetrePerPixelTwelveThousandOddReadsInCutExponentForm) {
    SetScale(1);
    xs = 12000;
    ComputeViewOrigin();
    WriteCCD(346, -20);
    // The whole text is wider than the field in the headless font: its sign and leading
    // characters show, from the left.
    const PixelRect inside = InsideFrame(226);
    ASSERT_GT(platform().TextWidth(kInterfaceFont, "1.235e+0mm"), inside.right - inside.left);
    ASSERT_LE(platform().TextWidth(kInterfaceFont, "1.235e+0"), inside.right - inside.left);
    EXPECT_TRUE(FieldShowsFromLeft(hbm2, 226, "1.235e+0"));
    EXPECT_TRUE(FieldShows(hbm2, 227, "-20.mm"));
    EXPECT_TRUE(FieldShows(hbm2, 228, "0.mm"));
}

TEST_F(PointerReadouts, ObjectUnderThePointerReadsAtItsDepthAndClearsWhenThePointerLeavesIt) {
    DotUnderPointer();
    WriteCCD(10, 5);
    ExpectGroup(hbm2, 226, "100.mm", "50.mm", "0.mm");
    ExpectGroup(hbm2, 236, "100.mm", "50.mm", "-30.mm");
    EXPECT_TRUE(FieldShows(hbm2, 246, "100.mm"));
    EXPECT_TRUE(FieldShows(hbm2, 247, "50.mm"));
    EXPECT_TRUE(FieldShows(hbm2, 248, "0"));

    // Beside the marker there is nothing, and the old texts are gone.
    WriteCCD(20, 0);
    // Twenty pixels at 10 mm make 200 mm. The object group was filled by the call before, so
    // finding it empty shows that WriteCCD erases old texts and does not just skip the group.
    ExpectGroup(hbm2, 226, "200.mm", "0.mm", "0.mm");
    ExpectGroupEmpty(hbm2, 236);
    EXPECT_TRUE(FieldShows(hbm2, 246, "200.mm"));
}

TEST_F(PointerReadouts, PerspectiveLeavesTheObjectAndXyPlaneGroupsEmpty) {
    DotUnderPointer();
    // The pointer position is the one that fills all three groups in the parallel projection, so
    // the two empty groups here are due to `prsp` alone.
    prsp = 1;
    WriteCCD(10, 5);
    ExpectGroup(hbm2, 226, "100.mm", "50.mm", "0.mm");
    ExpectGroupEmpty(hbm2, 236);
    ExpectGroupEmpty(hbm2, 246);
}

TEST_F(PointerReadouts, XyPlaneGroupOnlyWhereTheLineOfSightMeetsThePlaneBehindTheDrawingPlane) {
    struct Case {
        const char *name;
        int32_t preset;
        double originZ;
        const char *x; // nullptr: the group stays empty
        const char *y;
    };
    // With the drawing plane at z = 100 the Top view looks down onto z = 0, so the plane is met;
    // at z = -100 it lies in front and the group stays empty. Lying exactly on the drawing plane
    // still counts. The Bottom view mirrors x, hence -100, and keeps y.
    const Case cases[] = {
        {"Top view", kViewTop, 0, "100.mm", "50.mm"},
        {"Top view, drawing plane above the xy plane", kViewTop, 100, "100.mm", "50.mm"},
        {"Top view, drawing plane below the xy plane", kViewTop, -100, nullptr, nullptr},
        {"Bottom view", kViewBottom, 0, "-100.mm", "50.mm"},
        {"Front view, looking along the xy plane", kViewFront, 0, nullptr, nullptr},
        {"Right view, looking along the xy plane", kViewRight, 0, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetViewPreset(c.preset);
        // Every case sets `zs`, also to 0, so the origin of the case before cannot carry over.
        zs = c.originZ;
        ComputeViewOrigin();
        WriteCCD(10, 5);
        if (c.x == nullptr) {
            ExpectGroupEmpty(hbm2, 246);
        } else {
            EXPECT_TRUE(FieldShows(hbm2, 246, c.x));
            EXPECT_TRUE(FieldShows(hbm2, 247, c.y));
            EXPECT_TRUE(FieldShows(hbm2, 248, "0"));
        }
    }
}

TEST_F(PointerReadouts, FrontViewStillShowsTheObjectUnderThePointer) {
    SetViewPreset(kViewFront);
    // t = x, u = z, v = -y: the marker lies 10 pixels right of and 5 above the centre.
    const Dot d = NewDot(kKindEndPoint, 100, 30, 50);
    d.SetDisp(2);
    DrawV(2);
    WriteCCD(10, 5);
    // The two groups differ only in y: the drawing plane lies at y = 0, while the dot keeps its
    // own depth of 30. Looking along the xy plane, the line of sight never meets it, so the third
    // group is empty.
    ExpectGroup(hbm2, 226, "100.mm", "0.mm", "50.mm");
    ExpectGroup(hbm2, 236, "100.mm", "30.mm", "50.mm");
    ExpectGroupEmpty(hbm2, 246);
}

TEST_F(PointerReadouts, DraggedDotIsShownWhereverThePointerIs) {
    // `drag` holds the record offset of the dragged dot. The pointer is far from the marker, at
    // -200 * 10 = -2000 mm and 100 * 10 = 1000 mm, yet the object group must show the dot's own
    // position.
    drag = static_cast<int32_t>(DotUnderPointer());
    WriteCCD(-200, 100);
    ExpectGroup(hbm2, 226, "-2000.mm", "1000.mm", "0.mm");
    ExpectGroup(hbm2, 236, "100.mm", "50.mm", "-30.mm");
    ExpectGroupEmpty(hbm2, 246);
}

TEST_F(PointerReadouts, ViewDragWritesOnlyTheDrawingPlaneGroup) {
    DotUnderPointer();
    // The value 1 stands for a drag of the view, not for a record offset. The pointer is on the
    // marker, so without the drag the object group would be filled.
    drag = 1;
    WriteCCD(10, 5);
    ExpectGroup(hbm2, 226, "100.mm", "50.mm", "0.mm");
    ExpectGroupEmpty(hbm2, 236);
    ExpectGroupEmpty(hbm2, 246);
}

TEST_F(PointerReadouts, PointerBeyondTheDrawingAreaLeavesEveryGroupEmpty) {
    DotUnderPointer();
    WriteCCD(10, 5);
    const ElementRect &area = ar[kDrawingArea];
    // WriteCCD takes offsets from the view centre with y upwards, so window positions are
    // converted by x - `voxd` and `voyd` - y. Each pair lies one pixel outside one edge. The
    // groups are filled just before, so the first pair also shows that old texts are erased.
    const int32_t beyond[][2] = {
        {area.right + 1 - voxd, 0},
        {area.left - 1 - voxd, 0},
        {0, voyd - (area.top - 1)},
        {0, voyd - (area.bottom + 1)},
    };
    for (const auto &p : beyond) {
        SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1]);
        WriteCCD(p[0], p[1]);
        for (const int32_t group : {226, 236, 246})
            ExpectGroupEmpty(hbm2, group);
    }
    // Its edge pixels still belong to it.
    WriteCCD(area.right - voxd, 0);
    EXPECT_FALSE(FieldEmpty(hbm2, 226));
}

class ViewReadouts : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The corner fields exist only during a view function, so `af` is set before the state
        // rules derive what is shown, and the interface is refreshed before a test writes into the
        // fields.
        af = 55;
        ApplyStateRules();
        RefreshInterface();
    }
};

// The order matches `places` in the test below: top left, top right, bottom left, bottom right,
// centre.
constexpr int32_t kViewGroups[] = {342, 347, 352, 357, 362};

TEST_F(ViewReadouts, CornersAndCentreOfTheDrawingAreaOnTheDrawingPlaneInBothLayers) {
    // Front view: x = t + xs, y = ys, z = u + zs.
    SetViewPreset(kViewFront);
    // Three different origins, so that a swapped axis or a missing offset changes a text. The
    // drawing plane lies at y = 250, which is why all five groups read "250." there.
    xs = 1000;
    ys = 250;
    zs = -300;
    ComputeViewOrigin();
    WriteVPD();
    const double places[][2] = {
        {static_cast<double>(mint), static_cast<double>(maxu)},
        {static_cast<double>(maxt), static_cast<double>(maxu)},
        {static_cast<double>(mint), static_cast<double>(minu)},
        {static_cast<double>(maxt), static_cast<double>(minu)},
        {(mint + maxt) / 2.0, (minu + maxu) / 2.0},
    };
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        for (size_t k = 0; k < std::size(kViewGroups); ++k) {
            SCOPED_TRACE(kViewGroups[k]);
            ExpectGroup(*b, kViewGroups[k], LongNumberText(places[k][0] + 1000), "250.",
                        LongNumberText(places[k][1] - 300));
        }
    }
    // The left corners lie left of the view centre, the top ones above it.
    EXPECT_LT(mint, 0);
    EXPECT_GT(maxu, 0);
}

TEST_F(ViewReadouts, RewritingAfterTheViewMovedLeavesOnlyTheNewValues) {
    WriteVPD();
    // Only x changes, to t - 4321; in the Top view y is u and z stays 0. The first WriteVPD left
    // other texts in the same fields, so the exact comparison fails if they are not erased.
    xs = -4321;
    ComputeViewOrigin();
    WriteVPD();
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        ExpectGroup(*b, 342, LongNumberText(mint - 4321.0), LongNumberText(maxu), "0.");
        ExpectGroup(*b, 357, LongNumberText(maxt - 4321.0), LongNumberText(minu), "0.");
    }
}

TEST_F(ViewReadouts, WithoutAViewFunctionTheSharedPlacesAreLeftAlone) {
    af = 137; // the depth-of-click buttons share the place
    ApplyStateRules();
    RefreshInterface();
    // The copies are taken after the refresh, so they hold what function 137 shows in these
    // places, and any pixel WriteVPD touches would differ.
    const Bitmap staticBefore = hbm1;
    const Bitmap dynamicBefore = hbm2;
    WriteVPD();
    EXPECT_TRUE(SamePicture(hbm1, staticBefore));
    EXPECT_TRUE(SamePicture(hbm2, dynamicBefore));
}

} // namespace
} // namespace orvex
