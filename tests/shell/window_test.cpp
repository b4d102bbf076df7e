// The window's life as the desktop drives it: create, the first paint, resizes, the end of
// every pointer and button event, the cursors, the keyboard standing in for the mouse, and
// the end of the program.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;
using testing::kClientHeight;
using testing::kClientWidth;
using testing::SamePicture;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Leaves out the one-pixel border. The right and bottom edges need no adjustment because
// CountColour stops before them: with left 100 and right 200, columns 101 to 199 are counted.
PixelRect AreaInside() {
    const ElementRect a = ar[kDrawingArea];
    return {a.left + 1, a.top + 1, a.right, a.bottom};
}

// Uses the same half-open bounds as CountColour, so equality of the two means that the whole
// rectangle has one colour.
int32_t Pixels(PixelRect r) { return (r.right - r.left) * (r.bottom - r.top); }

using FirstPaint = testing::WindowTest;

TEST_F(FirstPaint, MakesBothLayersAtTheClientSizeAndShowsTheWholeInterface) {
    EXPECT_EQ(hbm1.Width(), kClientWidth);
    EXPECT_EQ(hbm1.Height(), kClientHeight);
    EXPECT_EQ(hbm2.Width(), kClientWidth);
    EXPECT_EQ(hbm2.Height(), kClientHeight);
    EXPECT_EQ(ar[0], (PixelRect{0, 0, kClientWidth, kClientHeight}));
    EXPECT_EQ(textmetric, kHeadlessInterfaceMetrics);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    // The four menus are there.
    for (const int32_t panel : {1, 50, 110, 220})
        EXPECT_EQ(host.lastPicture.GetPixel(ar[panel].left + 2, ar[panel].bottom - 2), cb) << panel;
    EXPECT_GT(CountColour(host.lastPicture, ar[5], 0), 0); // "File"
    // The drawing area is drawn at once: a white ground with the dots of the grid every 200 mm
    // (20 pixels) and the x axis through the view centre.
    const Bitmap &shown = host.lastPicture;
    EXPECT_GT(CountColour(shown, AreaInside(), kWhite), Pixels(AreaInside()) * 9 / 10);
    EXPECT_EQ(shown.GetPixel(voxd + 20, voyd - 20), 0u);
    EXPECT_EQ(shown.GetPixel(voxd + 30, voyd - 20), kWhite);
    EXPECT_NE(shown.GetPixel(voxd + 100, voyd), kWhite);
    EXPECT_EQ(dv1, 0);
    EXPECT_EQ(dv2, 0);
}

TEST_F(FirstPaint, PointerMoveShowsGridAndAxesInTheDrawingArea) {
    const PixelPoint p = CentreOf(kDrawingArea);
    MoveTo(p.x + 50, p.y + 50);
    const Bitmap &shown = host.lastPicture;
    EXPECT_TRUE(SamePicture(shown, hbm2));
    // A white ground with the dots of the grid every 200 mm (20 pixels) and the x axis
    // through the view centre.
    EXPECT_GT(CountColour(shown, AreaInside(), kWhite), Pixels(AreaInside()) * 9 / 10);
    EXPECT_EQ(shown.GetPixel(voxd + 20, voyd - 20), 0u);
    EXPECT_EQ(shown.GetPixel(voxd + 30, voyd - 20), kWhite);
    EXPECT_NE(shown.GetPixel(voxd + 100, voyd), kWhite);
    EXPECT_EQ(dv1, 0);
    EXPECT_EQ(dv2, 0);
    EXPECT_EQ(blt, 0);
}

TEST_F(FirstPaint, LaterPaintWithoutResizeOnlyCopiesTheDynamicLayer) {
    // The mark is set straight into the layer. It can reach the window only if paint copies the
    // layer without drawing over that pixel.
    hbm2.SetPixel(3, 3, Rgb(1, 2, 3));
    const int32_t presents = host.presentCount;
    window.OnPaint();
    EXPECT_EQ(host.presentCount, presents + 1);
    EXPECT_EQ(host.lastPicture.GetPixel(3, 3), Rgb(1, 2, 3));
}

TEST_F(FirstPaint, ResizeLaysOutAgainButTheLayersKeepTheirFirstSize) {
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{1900, 1000}, Case{1100, 700}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        host.clientRect = {0, 0, c.width, c.height};
        window.OnSize(c.width, c.height);
        EXPECT_EQ(wmsize, 1);
        window.OnPaint();
        EXPECT_EQ(wmsize, 0);
        EXPECT_EQ(ar[0], host.clientRect);
        EXPECT_EQ(ar[1].right, c.width);
        EXPECT_EQ(ar[220].right, c.width - 2);
        EXPECT_EQ(hbm1.Width(), kClientWidth);
        EXPECT_EQ(hbm2.Height(), kClientHeight);
        EXPECT_EQ(host.lastPicture.Width(), kClientWidth);
        // The view centre follows the drawing area, which is drawn again at once: the x axis
        // runs through the new centre.
        const ElementRect a = ar[kDrawingArea];
        EXPECT_NEAR(voxd, (a.left + a.right) / 2, 1);
        EXPECT_EQ(dv1, 0);
        EXPECT_EQ(dv2, 0);
        EXPECT_NE(hbm2.GetPixel(voxd + 100, voyd), kWhite);
        EXPECT_EQ(hbm2.GetPixel(voxd + 100, voyd - 7), kWhite);
        if (c.width < kClientWidth) {
            // The Coordinate Menu is drawn at its new place.
            EXPECT_EQ(hbm2.GetPixel(ar[220].left, ar[220].top + 3), cbc);
            EXPECT_EQ(hbm2.GetPixel(ar[220].left + 2, ar[220].bottom - 2), cb);
        }
    }
}

// ---- the end of events -----------------------------------------------------------------------

using EventEnd = testing::WindowTest;

TEST_F(EventEnd, PointerMoveCarriesOutTheRequestsInOrderThenAlwaysCopies) {
    // Uses up the requests left by the first paint and makes (5, 5) the position that the next
    // move must report as previous.
    MoveTo(5, 5);
    // Only the static layer is asked for: the window still shows the dynamic layer, which
    // was composed from the static one before.
    const ElementRect a = ar[kDrawingArea];
    // The grey goes into the static layer only. If the dynamic layer were composed before the
    // static one was redrawn, it would pick up this grey instead of white.
    hbm1.FillRect({a.left + 1, a.top + 1, a.right, a.bottom}, Rgb(50, 50, 50));
    dv1 = 1;
    dv2 = 1;
    const int32_t presents = host.presentCount;
    MoveTo(6, 6);
    EXPECT_GE(host.presentCount, presents + 1);
    EXPECT_EQ(hbm1.GetPixel(a.left + 3, a.top + 3), kWhite);
    EXPECT_EQ(hbm2.GetPixel(a.left + 3, a.top + 3), kWhite);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    // The combined value is zero only when none of the four requests is left.
    EXPECT_EQ(dv1 | dv2 | dv3 | dv4, 0);
    EXPECT_EQ(blt, 0);
    EXPECT_EQ(mprevx, 5);
    EXPECT_EQ(mprevy, 5);
    EXPECT_EQ(mx, 6);
    EXPECT_EQ(my, 6);
}

TEST_F(EventEnd, PointerMoveClearsTheCoordinateIndicationsInsideTheirFrames) {
    MoveTo(5, 5);
    // Each rectangle is blackened including its right and bottom frame lines. The move must turn
    // the inside white and leave the frame black.
    for (const int32_t i : {226, 237, 248})
        hbm2.FillRect({ar[i].left, ar[i].top, ar[i].right + 1, ar[i].bottom + 1}, 0);
    MoveTo(5, 5);
    for (const int32_t i : {226, 237, 248}) {
        const PixelRect inside{ar[i].left + 1, ar[i].top + 1, ar[i].right, ar[i].bottom};
        EXPECT_EQ(CountColour(hbm2, inside, kWhite), Pixels(inside)) << i;
        EXPECT_EQ(hbm2.GetPixel(ar[i].left, ar[i].top), 0u) << i;
    }
}

TEST_F(EventEnd, ButtonEventsCopyOnlyWhenAskedTo) {
    MoveTo(5, 5);
    hbm2.SetPixel(3, 3, Rgb(1, 2, 3));
    // The move above has used up the pending requests, so a copy after this point can only come
    // from the button event itself.
    int32_t presents = host.presentCount;
    window.OnLeftUp(5, 5);
    EXPECT_EQ(host.presentCount, presents);
    blt = 1;
    window.OnLeftUp(5, 5);
    EXPECT_EQ(host.presentCount, presents + 1);
    EXPECT_EQ(host.lastPicture.GetPixel(3, 3), Rgb(1, 2, 3));
    EXPECT_EQ(blt, 0);

    // A press on nothing changes nothing and copies nothing.
    presents = host.presentCount;
    window.OnLeftDown(ar[41].left + 5, ar[41].top + 5);
    EXPECT_EQ(host.presentCount, presents);
}

TEST_F(EventEnd, PressInTheDrawingAreaWithNoFunctionOnlyRefreshesTheInterface) {
    const PixelPoint p = CentreOf(kDrawingArea);
    MoveTo(p.x, p.y);
    // Every refresh clears the pointer readouts the move wrote.
    OperateI(0);
    const Bitmap before = hbm2;
    // Damages part of the interface after the reference copy was taken, so the pictures match
    // again only if the press repaints it.
    hbm2.FillRect(ar[110], Rgb(3, 3, 3));
    window.OnLeftDown(p.x, p.y);
    EXPECT_EQ(af, 0);
    EXPECT_TRUE(SamePicture(hbm2, before));
    EXPECT_TRUE(SamePicture(host.lastPicture, before));
}

TEST_F(EventEnd, CursorIsTheCrossOverTheDrawingAreaAndTheArrowElsewhere) {
    const ElementRect a = ar[kDrawingArea];
    MoveTo(a.left + 10, a.top + 10);
    EXPECT_EQ(host.cursor, CursorShape::Cross);
    EXPECT_EQ(onview, 1);
    // The border belongs to the outside.
    MoveTo(a.left, a.top + 10);
    EXPECT_EQ(host.cursor, CursorShape::Arrow);
    EXPECT_EQ(onview, 0);
    // The right and bottom edges are border too, so this is the last pixel that counts as inside.
    MoveTo(a.right - 1, a.bottom - 1);
    EXPECT_EQ(host.cursor, CursorShape::Cross);
    MoveTo(ar[115].left + 3, ar[115].top + 3);
    EXPECT_EQ(host.cursor, CursorShape::Arrow);
    EXPECT_EQ(onview, 0);
}

// ---- the keyboard in place of the mouse -----------------------------------------------------

using Keyboard = testing::WindowTest;

TEST_F(Keyboard, EnterPressesTheElementUnderThePointerOncePerPress) {
    // The pointer is placed without a move event, so the key handler has to get the position from
    // the platform.
    host.pointer = CentreOf(kCmdLanguage);
    window.OnKeyDown(kKeyEnter);
    EXPECT_EQ(lang, kTurkish);
    EXPECT_EQ(enterpressed, 1);
    // While enterpressed is set a repeat is ignored; otherwise the language would switch straight
    // back to English.
    window.OnKeyDown(kKeyEnter); // a key repeat
    EXPECT_EQ(lang, kTurkish);
    window.OnKeyUp(kKeyEnter);
    EXPECT_EQ(enterpressed, 0);
    window.OnKeyDown(kKeyEnter);
    EXPECT_EQ(lang, kEnglish);
}

TEST_F(Keyboard, HeldArrowMovesThePointerOneFourThenFivePixelsAndReleaseStartsAgain) {
    host.pointer = {400, 300};
    int32_t xs[5];
    for (int32_t &x : xs) {
        window.OnKeyDown(kKeyRight);
        x = host.pointer.x;
    }
    // The steps are 1, 4, 5, 5 and 5 pixels: 400 goes to 401, 405, 410, 415 and 420.
    EXPECT_EQ(xs[0], 401);
    EXPECT_EQ(xs[1], 405);
    EXPECT_EQ(xs[2], 410);
    EXPECT_EQ(xs[3], 415);
    EXPECT_EQ(xs[4], 420);
    window.OnKeyUp(kKeyRight);
    EXPECT_EQ(arrowpressed, 0);
    window.OnKeyDown(kKeyLeft);
    EXPECT_EQ(host.pointer, (PixelPoint{419, 300}));
    // Left was not released, so the step sequence carries on across the change of direction: 4
    // pixels up to 296, then 5 down to 301.
    window.OnKeyDown(kKeyUp);
    EXPECT_EQ(host.pointer, (PixelPoint{419, 296}));
    window.OnKeyDown(kKeyDown);
    EXPECT_EQ(host.pointer, (PixelPoint{419, 301}));
}

TEST_F(Keyboard, TypedDigitSetsThePolygonSideCountInItsFieldEverywhere) {
    af = kCmdPolygon;
    afg = 160;
    OperateI(0);
    window.OnChar('2');
    window.OnChar('a');
    // Neither the digit 2 nor a letter is accepted as a side count.
    EXPECT_EQ(ngon, 6);
    const Bitmap six = hbm2;
    window.OnChar('8');
    EXPECT_EQ(ngon, 8);
    const ElementRect f = ar[312];
    // The window and both layers must show the new digit, so all three are compared with one
    // picture built from the field as it stood with six sides.
    for (const Bitmap *b : {&hbm1, &hbm2, &host.lastPicture}) {
        Bitmap expected = six;
        expected.FillRect({f.left + 1, f.top + 1, f.right, f.bottom}, kWhite);
        TextRequest request;
        request.origin = {f.left + 2, f.top};
        request.clip = f;
        platform().DrawText(expected, request, ">8");
        // Only the field is compared, since the static and dynamic layers may differ elsewhere.
        EXPECT_TRUE(testing::SameInside(*b, expected, f));
    }
    // A living polygon keeps its sides.
    lcst = kCmdPolygon;
    window.OnChar('4');
    EXPECT_EQ(ngon, 8);
}

// ---- start and end ---------------------------------------------------------------------------

TEST(StartUp, TitleIsTheProductNameWithTheRestOfItsBufferZero) {
    // Filling the buffer first proves that the zeros checked below were written by WriteStartTitle
    // and were not there already.
    std::memset(ffn, 'x', sizeof ffn);
    WriteStartTitle();
    EXPECT_EQ(StartTitle(), "Orvex");
    // The title's five letters take positions 0 to 4, so the zeros must begin at 5.
    for (size_t i = 5; i < kTitleBufferSize; ++i)
        ASSERT_EQ(ffn[i], '\0') << i;
}

TEST_F(FirstPaint, ClosingTheWindowEndsTheProgramAtOnce) {
    window.OnDestroy();
    EXPECT_TRUE(host.quitRequested);
    // No message means the program ends without asking the user anything.
    EXPECT_TRUE(host.Messages().empty());
    // A width of zero shows that the layers were given up along with the window.
    EXPECT_EQ(hbm1.Width(), 0);
    EXPECT_EQ(hbm2.Width(), 0);
}

} // namespace
} // namespace orvex
