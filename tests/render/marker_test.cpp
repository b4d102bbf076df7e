#include <cstdlib>

#include "render_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "surfaces/formation.h"
#include "view/marker.h"

namespace orvex::testing {
namespace {

using MarkerTest = RenderTest;

// A shown dot whose marker centre lands on window pixel (x, y) of the Top view at 10 mm per
// pixel: the centre of the pixel, so that truncation cannot move it.
uint32_t ShownDotAt(int32_t x, int32_t y, uint8_t kind = kKindEndPoint, double z = 0) {
    const Dot d = NewDot(kind, (x - kCentre.x + 0.5) * 10, (kCentre.y - y - 0.5) * 10, z);
    d.SetDisp(2);
    return d.off;
}

TEST_F(MarkerTest, MarkerIsAFiveByFiveBlockWithoutCornersAndIsCaughtAnywhereOnIt) {
    const uint32_t dot = ShownDotAt(850, 500);
    hbm2.Clear(0x123456);
    DrawP(dot, hbm2);
    const MarkerColours colours = MarkerColoursOf(dot);
    int32_t drawn = 0;
    for (int32_t i = -3; i <= 3; ++i) {
        for (int32_t j = -3; j <= 3; ++j) {
            const PixelPoint p{850 + i, 500 + j};
            const size_t cell = CellAt(p);
            const bool corner = std::abs(i) == 2 && std::abs(j) == 2;
            const bool inside = std::abs(i) <= 2 && std::abs(j) <= 2 && !corner;
            if (!inside) {
                EXPECT_EQ(hbm2.GetPixel(p.x, p.y), 0x123456u) << i << "," << j;
                EXPECT_EQ(dvoo[cell], 0);
                continue;
            }
            ++drawn;
            const bool rim = std::abs(i) == 2 || std::abs(j) == 2;
            EXPECT_EQ(hbm2.GetPixel(p.x, p.y), rim ? colours.rim : colours.inside);
            EXPECT_EQ(dvoo[cell], static_cast<int32_t>(dot));
            EXPECT_EQ(dvov[cell], 0);
            EXPECT_EQ(dvp[cell], rim ? kPriorityMarkerRim : kPriorityMarked);
        }
    }
    EXPECT_EQ(drawn, 21);
}

TEST_F(MarkerTest, ColoursFollowTheKindAndTheActiveFunction) {
    struct Case {
        uint8_t kind;
        int32_t function;
        bool chosen; // the dot is the chosen corner or the first clicked point
        MarkerColours expected;
    };
    const Case cases[] = {
        {kKindMoveHandle, kCmdLine, false, {0x0000FF, 0x9999CC, 0}},
        {kKindRotateX, 0, false, {0xFFCCCC, 0xCC9999, 0xFF0000}},
        {kKindRotateY, 0, false, {0xCCFFCC, 0x99CC99, 0x00AA00}},
        {kKindRotateZ, kCmdCurveSetting, false, {0xCCCCFF, 0x9999CC, 0x0000DD}},
        {kKindRoundingCentre, 0, false, {0x00FF00, 0x99CC99, 0}},
        {kKindEndPoint, kCmdLine, false, {0xFF8877, 0xDDAAAA, 0x442222}},
        {kKindGreen, kCmdLine, false, {0xFF8877, 0xDDAAAA, 0x442222}},
        {kKindEndPoint, kCmdCurveSetting, false, {0x0000FF, 0x9999CC, 0}},
        {kKindSectionEndB, kCmdSurfaceCurveSetting, false, {0x0000FF, 0x9999CC, 0}},
        {kKindGreen, kCmdCurveSetting, false, {0x00FF00, 0x99CC99, 0}},
        {kKindSurfaceCurveFirst, kCmdSurfaceCurveSetting, false, {0x00FF00, 0x99CC99, 0}},
        {kKindPartition, 0, false, {0x00FFFF, 0x55DDDD, 0}},
        {kKindCorner, 0, true, {0xFF00FF, 0xDD55DD, 0}},
        {kKindCorner, kCmdPointIntegration, false, {0xFFFFFF, 0xDDDDDD, 0}},
        {kKindEndPoint, kCmdPointIntegration, true, {0xFF00FF, 0xDD55DD, 0}},
        {kKindEndPoint, kCmdPointIntegration, false, {0xBBBBBB, 0x999999, 0}},
        {kKindSizing, 0, false, {0x00FF00, 0x55DD55, 0}},
        {kKindYellow, 0, false, {0x00FFFF, 0x55DDDD, 0}},
        {kKindArc, 0, false, {0x00FFFF, 0x55DDDD, 0}},
        {kKindPlanePoint, 0, false, {0x555599, 0xAAAACC, 0xFFFFFF}},
        // No row of the table: as in curve setting, red for end-points, green for the rest.
        {kKindEndPoint, 0, false, {0x0000FF, 0x9999CC, 0}},
        {kKindSideGreenFirst, 0, false, {0x00FF00, 0x99CC99, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int{c.kind} << " function " << c.function);
        InitArena();
        const uint32_t dot = ShownDotAt(850, 500, c.kind);
        af = c.function;
        if (c.chosen) {
            pcorner[2] = dot;
            pd2 = dot;
        }
        const MarkerColours m = MarkerColoursOf(dot);
        EXPECT_EQ(m.inside, c.expected.inside);
        EXPECT_EQ(m.covered, c.expected.covered);
        EXPECT_EQ(m.rim, c.expected.rim);
    }
}

// While the corner dialog is open, the end dots of the margin waiting for its corners keep
// kind 0 and look like corner points; other dots and other functions are not concerned.
TEST_F(MarkerTest, CornerCandidatesLookLikeCornerPointsWhileTheCornerDialogIsOpen) {
    struct Case {
        const char *what;
        int32_t dialog, function;
        bool ofMargin, chosen;
        MarkerColours expected;
    };
    const Case cases[] = {
        {"candidate", kCornerDialogFrame, 149, true, false, {0xFFFFFF, 0xDDDDDD, 0}},
        {"chosen candidate", kCornerDialogFrame, 149, true, true, {0xFF00FF, 0xDD55DD, 0}},
        {"dialog closed", 0, 149, true, false, {0x0000FF, 0x9999CC, 0}},
        {"dot of no margin line", kCornerDialogFrame, 149, false, false, {0x0000FF, 0x9999CC, 0}},
        {"Line first", kCornerDialogFrame, kCmdLine, true, true, {0xFF8877, 0xDDAAAA, 0x442222}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        const uint32_t line = NewLine({-300, 0, 0}, {300, 0, 0}, 2, 2);
        const uint32_t dot = c.ofMargin ? Linecurve{line}.EndB() : ShownDotAt(850, 500);
        way[0] = line;
        nway[0] = 1;
        odfm = c.dialog;
        af = c.function;
        for (Handle &corner : pcorner)
            corner = 0;
        if (c.chosen)
            pcorner[1] = dot;
        const MarkerColours m = MarkerColoursOf(dot);
        EXPECT_EQ(m.inside, c.expected.inside);
        EXPECT_EQ(m.covered, c.expected.covered);
        EXPECT_EQ(m.rim, c.expected.rim);
    }
    way[0] = 0;
    nway[0] = 0;
    odfm = 0;
}

TEST_F(MarkerTest, InsideTurnsPaleWhereAnObjectLiesInFrontOfTheDot) {
    // A line in front of the dot crosses the marker's middle row.
    SetLineColour(NewLine({-300, 0, -5}, {300, 0, -5}), 0x00AA00);
    const uint32_t dot = NewDot(kKindEndPoint, 105, 5, -50).off;
    Dot{dot}.SetDisp(2);
    DrawV(1);
    DrawV(2);
    const MarkerColours colours = MarkerColoursOf(dot);
    // Marker centre (809, 543): the line runs along row 544 through its inside and its rim.
    EXPECT_EQ(hbm2.GetPixel(809, 544), colours.covered);
    EXPECT_EQ(hbm2.GetPixel(809, 543), colours.inside);
    EXPECT_EQ(hbm2.GetPixel(807, 544), colours.rim);
    // The same dot in front of the line keeps its inside.
    Dot{dot}.SetZ(-1);
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(809, 544), colours.inside);
}

TEST_F(MarkerTest, DotMustLieThreeMillimetresInsideTheVisibleExtent) {
    // The right edge of the visible extent is at maxt = 6200 mm.
    struct Case {
        double x, z;
        bool shown;
    };
    const Case cases[] = {{6200 - 2, 0, false}, {6200 - 3, 0, true}, {-6190 + 2, 0, false},
                          {-6190 + 3, 0, true}, {0, 1, true},        {0, 1.5, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.z);
        InitArena();
        const Dot d = NewDot(kKindEndPoint, c.x, 0, c.z);
        d.SetDisp(2);
        DrawV(2);
        bool found = false;
        for (const int32_t id : dvoo)
            found = found || id == static_cast<int32_t>(d.off);
        EXPECT_EQ(found, c.shown);
    }
    // Near the top edge likewise.
    InitArena();
    const Dot top = NewDot(kKindEndPoint, 0, maxu - 2, 0);
    top.SetDisp(2);
    DrawV(2);
    EXPECT_EQ(dvoo[CellAt({kCentre.x, DrawingAreaPixels().top})], 0);
}

TEST_F(MarkerTest, MarkerAtTheEdgeIsCutToTheDrawingArea) {
    // At 100 mm per pixel a dot 3 mm inside the edge lies on the edge pixel itself.
    mmpsd = 100;
    ComputeViewBounds();
    hbm2.Clear(0x123456);
    const Dot d = NewDot(kKindEndPoint, maxt - 3, minu + 3, 0);
    d.SetDisp(2);
    DrawP(d.off, hbm2);
    const PixelRect area = DrawingAreaPixels();
    int32_t drawn = 0;
    for (int32_t x = area.right - 4; x < area.right + 3; ++x) {
        for (int32_t y = area.bottom - 4; y < area.bottom + 3; ++y) {
            const bool inside = x < area.right && y < area.bottom;
            if (!inside) {
                EXPECT_EQ(hbm2.GetPixel(x, y), 0x123456u) << x << "," << y;
            } else if (hbm2.GetPixel(x, y) != 0x123456u) {
                ++drawn;
            }
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 21);
    EXPECT_EQ(dvoo[CellAt({area.right - 1, area.bottom - 1})], static_cast<int32_t>(d.off));
}

TEST_F(MarkerTest, MovingEndOfTheRubberBandIsDrawnButCannotBeCaught) {
    const uint32_t line = NewLine({-300, 0, 0}, {305, 5, 0}, 2, 1);
    Dot{Linecurve{line}.EndA()}.SetDisp(2);
    Dot{Linecurve{line}.EndB()}.SetDisp(2);
    ppl = line;
    af = kCmdLine;
    DrawV(2);
    // The end's marker is centred on (829, 543); the line itself runs along row 544.
    const PixelPoint end{kCentre.x + 30, kCentre.y - 2};
    EXPECT_EQ(hbm2.GetPixel(end.x, end.y), 0xFF8877u);
    EXPECT_NE(dvoo[CellAt(end)], static_cast<int32_t>(uint32_t{Linecurve{line}.EndB()}));
    EXPECT_EQ(dvoo[CellAt({kCentre.x - 30, kCentre.y})],
              static_cast<int32_t>(uint32_t{Linecurve{line}.EndA()}));
}

} // namespace
} // namespace orvex::testing
