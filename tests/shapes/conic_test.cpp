// Conic and cylindrical shapes raised over a selected base through PrepareConic and PrepareCS,
// and dragged through AdjustCS, as the shell calls them, in a new window's state: the Top view
// at 10 mm per pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shapes/conic.h"
#include "shapes/regular.h"
#include "shapes/sweep.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/store/store_fixture.h"
#include "view/frame.h"

namespace orvex {
namespace {

constexpr int kApex = 128;
constexpr int kSizing = 129;
constexpr int kCutting = 130;
constexpr int kShift = 131;

class ConicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitState();
    }
    void TearDown() override { SetPlatform(nullptr); }

    static void Check() { ASSERT_EQ(CheckInvariants(), ""); }

    // The square of side 200 about the origin in z = 0, its four lines integrated and
    // selected.
    static void Square() {
        Handle first, previous;
        for (const Vec3 p :
             {Vec3{-100, -100, 0}, Vec3{100, -100, 0}, Vec3{100, 100, 0}, Vec3{-100, 100, 0}}) {
            Handle d;
            d = NewDot(kKindEndPoint, p.x, p.y, p.z).off;
            if (first == 0)
                first = d;
            else
                NewLineBetween(previous, d);
            previous = d;
        }
        NewLineBetween(previous, first);
        CCG();
        SelectAll();
    }

    // The button's work: the base checked, then the shape raised on it.
    void Raise(int32_t shape) {
        af = shape;
        host.ClearLog();
        if (PrepareConic() == kBaseUsable)
            PrepareCS(kShapeStart, 0, 0);
        Check();
    }
    void DragDot(int role, int32_t t, int32_t u) {
        drag = static_cast<int32_t>(uint32_t{pcsdt[role]});
        AdjustCS(t, u);
        Check();
    }

    static Vec3 P(int role) { return DotPoint(pcsdt[role]); }
    static std::vector<uint8_t> Bytes() { return {mem, mem + pw}; }
    static size_t Lines() { return RecordsOf(kTagLinecurve).size(); }

    HeadlessPlatform host;
};

bool Near(Vec3 a, Vec3 b, double tol = 1e-6) { return Norm(a - b) < tol; }

TEST_F(ConicTest, PyramidOverASquareRisesToItsApexAndFinalizesIntoEightLines) {
    Square();
    Raise(kCmdConic);
    ASSERT_EQ(lcst, kCmdConic);
    EXPECT_EQ(conicstate, 1);
    EXPECT_TRUE(Near(P(kShift), {0, 0, 0}));
    EXPECT_TRUE(Near(P(kSizing), {0, 0, 50 * mmpsd}));
    EXPECT_TRUE(Near(P(kApex), P(kSizing)));
    EXPECT_EQ(Dot{pcsdt[kSizing]}.Kind(), kKindSizing);
    EXPECT_EQ(Dot{pcsdt[kCutting]}.Kind(), kKindYellow);
    EXPECT_EQ(Lines(), 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Linecurve{pcslc[64 + i]}.EndB(), uint32_t{pcsdt[kApex]});
    // Seen from the front the sizing point follows the pointer up the normal.
    ASSERT_TRUE(SetViewPreset(kViewFront));
    const Vec3 s = WorldToView({0, 0, 0});
    DragDot(kSizing, static_cast<int32_t>(s.x) + 40, static_cast<int32_t>(s.y) + 300);
    EXPECT_NEAR(hCON, 300, 1e-6);
    EXPECT_TRUE(Near(P(kApex), {0, 0, 300}));
    EXPECT_NEAR(CurrentShapeReadouts().height, 300, 1e-6);
    // Degrees of the system's pi: the readout shows "90.0".
    EXPECT_NEAR(CurrentShapeReadouts().elevation, 90, 1e-4);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Lines(), 8u);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_LT(Dot{d}.Kind(), kKindSizing);
}

TEST_F(ConicTest, CuttingMakesAFrustumAndCuttingAtTheApexMakesTheConeWholeAgain) {
    Square();
    Raise(kCmdConic);
    ASSERT_TRUE(SetViewPreset(kViewFront));
    const Vec3 s = WorldToView({0, 0, 0});
    const int32_t t = static_cast<int32_t>(s.x), u = static_cast<int32_t>(s.y);
    DragDot(kSizing, t, u + 300);
    DragDot(kCutting, t, u + 100);
    ASSERT_EQ(conicstate, 2);
    EXPECT_NEAR(hCUT, 100, 1e-6);
    EXPECT_NEAR(CurrentShapeReadouts().cut, 100, 1e-6);
    EXPECT_EQ(Lines(), 12u);
    // Each top dot lies a third of the way up its lateral line.
    for (int i = 0; i < 4; ++i) {
        const Vec3 base = P(i);
        EXPECT_TRUE(Near(P(64 + i), base + (Vec3{0, 0, 300} - base) / 3)) << i;
        EXPECT_EQ(Linecurve{pcslc[64 + i]}.EndB(), uint32_t{pcsdt[64 + i]});
    }
    EXPECT_EQ(Dot{pcsdt[kApex]}.Count(), 0);
    // Up at the apex, within a pixel: the cone is whole again, its top lines gone.
    DragDot(kCutting, t, u + 295);
    EXPECT_EQ(conicstate, 1);
    EXPECT_NE(drag, 0);
    EXPECT_EQ(Lines(), 8u);
    EXPECT_NEAR(hCUT, hCON, 1e-12);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Linecurve{pcslc[64 + i]}.EndB(), uint32_t{pcsdt[kApex]});
    // Cut again and finalized: the frustum keeps its top and loses the apex.
    DragDot(kCutting, t, u + 150);
    ASSERT_EQ(conicstate, 2);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(Lines(), 12u);
    for (const uint32_t d : RecordsOf(kTagDot)) {
        if (Dot{d}.Kind() == kKindEndPoint) {
            EXPECT_GT(Dot{d}.Count(), 0);
        }
    }
}

TEST_F(ConicTest, ShiftedConeMovesOnlyItsApexAndSlantedPrismKeepsItsTopCongruent) {
    for (const int32_t shape : {kCmdConic, kCmdCylindrical}) {
        InitState();
        Square();
        Raise(shape);
        ASSERT_EQ(lcst, shape);
        std::vector<Vec3> base;
        for (int i = 0; i < 4; ++i)
            base.push_back(P(i));
        // From the top the shift point goes where the pointer meets the base plane.
        DragDot(kShift, 150, 50);
        EXPECT_TRUE(Near(P(kShift), {150, 50, 0}));
        EXPECT_TRUE(Near(P(kSizing), {150, 50, 50 * mmpsd}));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(P(i), base[i]));
        const double rise = 50 * mmpsd;
        EXPECT_NEAR(CurrentShapeReadouts().elevation,
                    std::acos(std::hypot(150, 50) / std::hypot(std::hypot(150, 50), rise)) * 180 /
                        3.141592,
                    1e-6);
        if (shape == kCmdConic) {
            EXPECT_TRUE(Near(P(kApex), P(kSizing)));
            continue;
        }
        // The prism's top: the base carried by one offset, its lines straight between them.
        EXPECT_EQ(Lines(), 12u);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(P(64 + i), base[i] + Vec3{150, 50, rise})) << i;
        PrepareCS(kShapeFinalize, 0, 0);
        Check();
        EXPECT_EQ(Lines(), 12u);
    }
}

// R points at the viewer from the top: the height cannot be dragged. Seen from the front the
// base plane is edge-on: the shift point cannot be placed on it.
TEST_F(ConicTest, DragsThatCannotFollowThePointerBeepAndChangeNothing) {
    struct Case {
        int32_t view;
        int role;
    };
    for (const Case c :
         {Case{kViewTop, kSizing}, Case{kViewTop, kCutting}, Case{kViewFront, kShift}}) {
        InitState();
        Square();
        Raise(kCmdConic);
        ASSERT_TRUE(SetViewPreset(c.view));
        const std::vector<uint8_t> before = Bytes();
        const double height = hCON;
        DragDot(c.role, 300, 300);
        EXPECT_EQ(host.BeepCount(), 1) << c.role;
        EXPECT_EQ(drag, 0);
        EXPECT_EQ(Bytes(), before) << c.role;
        EXPECT_EQ(hCON, height);
    }
}

TEST_F(ConicTest, BaseOnOneStraightLineIsRefusedWithTheShapesMessage) {
    for (const int32_t shape : {kCmdConic, kCmdCylindrical}) {
        InitState();
        Handle a, b, c;
        a = NewDot(kKindEndPoint, 0, 0, 0).off;
        b = NewDot(kKindEndPoint, 100, 0, 0).off;
        c = NewDot(kKindEndPoint, 300, 0, 0).off;
        NewLineBetween(a, b);
        NewLineBetween(b, c);
        CCG();
        SelectAll();
        const std::vector<uint8_t> before = Bytes();
        Raise(shape);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].caption, cp("orvex - hata"));
        EXPECT_EQ(host.Messages()[0].text,
                  cp(shape == kCmdConic ? "Seçili çizgilerin konumları konik veya piramidik "
                                          "oluşturmak için uygun değil."
                                        : "Seçili çizgilerin konumları silindirik nesne "
                                          "oluşturmak için uygun değil."));
        EXPECT_EQ(lcst, 0);
        EXPECT_EQ(Bytes(), before);
    }
}

// A single closed curve has its two end dots on one line through their mean: its samples give
// the plane.
TEST_F(ConicTest, EllipseBaseTakesItsPlaneFromTheSamples) {
    acsm = kCmdShapesInXyPlane;
    af = kCmdEllipse;
    PrepareCS(kShapeStart, 0, 0);
    drag = static_cast<int32_t>(uint32_t{pcsdt[5]});
    AdjustCS(400, 200);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    SelectAll();
    Raise(kCmdCylindrical);
    ASSERT_EQ(lcst, kCmdCylindrical);
    EXPECT_TRUE(Near(csR, {0, 0, 1}));
    EXPECT_TRUE(std::isfinite(csQ.x + csQ.y + csQ.z));
    // The tops of the curved halves copy them at the height.
    for (int j = 0; j < 2; ++j) {
        const Linecurve b{pcslc[j]}, top{pcslc[32 + j]};
        EXPECT_EQ(top.Mode(), b.Mode());
        EXPECT_TRUE(Near(DotPoint(top.SectionA()), DotPoint(b.SectionA()) + Vec3{0, 0, hCON}));
    }
}

TEST_F(ConicTest, RefusalAtTheArenaLimitLeavesTheDesignAsItWas) {
    for (const int32_t shape : {kCmdConic, kCmdCylindrical}) {
        InitState();
        WithRollback([] { FillTo(kShiftLimit - 5000); });
        Square();
        const std::vector<uint8_t> before = Bytes();
        Raise(shape);
        EXPECT_EQ(lcst, 0);
        EXPECT_EQ(Bytes(), before) << shape;
    }
}

} // namespace
} // namespace orvex
