// The overlay mechanism and its two drop-down lists: the File list and the view presets, drawn
// on the window only, framing the item under the pointer, and closed by a press.

#include <gtest/gtest.h>

#include <string>

#include "curves/linecurve.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/numfmt.h"
#include "shell/operate.h"
#include "shell/overlay.h"
#include "shell/readouts.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/frame.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;
using testing::SameInside;
using testing::SamePicture;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kGrey = Rgb(170, 170, 170);

// The element's rectangle with its right and bottom edge, as frames take it.
PixelRect WithEdges(int32_t element) {
    const ElementRect &r = ar[element];
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

// Whether the item's whole frame has one colour.
bool FramedIn(const Bitmap &b, int32_t item, uint32_t colour) {
    const ElementRect &r = ar[item];
    for (int32_t x = r.left; x <= r.right; ++x)
        if (b.GetPixel(x, r.top) != colour || b.GetPixel(x, r.bottom) != colour)
            return false;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        if (b.GetPixel(r.left, y) != colour || b.GetPixel(r.right, y) != colour)
            return false;
    return true;
}

// Whether the inside of an item shows its label centred `drop` pixels below its top.
bool ItemShowsLabel(const Bitmap &b, int32_t item, int32_t drop) {
    const ElementRect &r = ar[item];
    const PixelRect inside{r.left + 1, r.top + 1, r.right, r.bottom};
    Bitmap expected(b.Width(), b.Height(), kWhite);
    TextRequest request;
    request.origin = {r.left, r.top + drop};
    request.clip = {r.left, r.top + drop, r.right, r.bottom};
    request.align = TextAlign::Centre;
    platform().DrawText(expected, request, LabelText(item, lang));
    return CountColour(b, inside, kBlack) > 0 && SameInside(b, expected, inside);
}

class Overlay : public testing::WindowTest {
  protected:
    // The window picture as the end of an event leaves it: the dynamic layer, then the dialog.
    void ShowOpen(int32_t dialog) {
        odfm = dialog;
        CopyToWindow();
        ShowODFM();
    }
};

TEST_F(Overlay, FileListIsDrawnOnTheWindowOnlyWithItsLabelsAndTheItemUnderThePointerFramedBlack) {
    const Bitmap staticBefore = hbm1;
    const Bitmap dynamicBefore = hbm2;
    const PixelPoint over = CentreOf(9);
    mx = over.x;
    my = over.y;
    for (const uint8_t language : {kEnglish, kTurkish}) {
        SCOPED_TRACE(int{language});
        lang = language;
        ShowOpen(5);
        const Bitmap &shown = host.lastPicture;
        EXPECT_TRUE(FramedIn(shown, 6, kBlack));
        for (int32_t item = 7; item <= 16; ++item) {
            SCOPED_TRACE(item);
            EXPECT_TRUE(FramedIn(shown, item, item == 9 ? kBlack : kGrey));
            EXPECT_TRUE(ItemShowsLabel(shown, item, 2));
        }
        // White between the items.
        EXPECT_EQ(shown.GetPixel(ar[7].left + 5, ar[7].bottom + 2), kWhite);
    }
    // Neither layer holds the list.
    EXPECT_TRUE(SamePicture(hbm1, staticBefore));
    EXPECT_TRUE(SamePicture(hbm2, dynamicBefore));
}

TEST_F(Overlay, PresetListIsDrawnOverThePresetFieldWithItsLabelsOnePixelLow) {
    const PixelPoint over = CentreOf(65);
    mx = over.x;
    my = over.y;
    ShowOpen(65);
    const Bitmap &shown = host.lastPicture;
    EXPECT_TRUE(FramedIn(shown, 66, kBlack));
    for (int32_t item = 67; item <= 74; ++item) {
        SCOPED_TRACE(item);
        // The first item covers the preset field, where the press that opened the list was.
        EXPECT_TRUE(FramedIn(shown, item, item == 67 ? kBlack : kGrey));
        EXPECT_TRUE(ItemShowsLabel(shown, item, 1));
    }
    EXPECT_FALSE(SamePicture(shown, hbm2));
}

TEST_F(Overlay, PointerMovesReframeTheItemsOnTheWindowOnly) {
    struct Case {
        int32_t dialog, first, last, hovered;
    };
    for (const Case c : {Case{5, 7, 16, 13}, Case{65, 67, 74, 71}}) {
        SCOPED_TRACE(c.dialog);
        const Bitmap dynamicBefore = hbm2;
        const PixelPoint start = CentreOf(c.first);
        mx = start.x;
        my = start.y;
        ShowOpen(c.dialog);
        const PixelPoint p = CentreOf(c.hovered);
        const int32_t presentsBefore = host.presentCount;
        HoverODFM(p.x, p.y);
        EXPECT_GT(host.presentCount, presentsBefore);
        for (int32_t item = c.first; item <= c.last; ++item)
            EXPECT_TRUE(FramedIn(host.lastPicture, item, item == c.hovered ? kBlack : kGrey))
                << item;
        // On a frame between two items nothing is under the pointer.
        HoverODFM(ar[c.first].left + 4, ar[c.first].bottom);
        for (int32_t item = c.first; item <= c.last; ++item)
            EXPECT_TRUE(FramedIn(host.lastPicture, item, kGrey)) << item;
        EXPECT_TRUE(SamePicture(hbm2, dynamicBefore));
    }
}

TEST_F(Overlay, FileListClosesOnAnyPressInsideOrOutsideAndTheWindowShowsThePictureAgain) {
    const PixelPoint presses[] = {
        CentreOf(8),                        // an item
        {ar[6].left + 1, ar[6].bottom - 1}, // the list's margin
        CentreOf(5),                        // the File button under the list
        CentreOf(kDrawingArea),             // far outside
        CentreOf(190),                      // another button
    };
    for (const PixelPoint p : presses) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        ShowOpen(5);
        ASSERT_FALSE(SamePicture(host.lastPicture, hbm2));
        const int32_t functionBefore = af;
        PCODFM(p.x, p.y);
        EXPECT_EQ(odfm, 0);
        EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
        EXPECT_EQ(af, functionBefore);
        EXPECT_EQ(cv, kViewTop);
        // Closed, it is not drawn again.
        ShowODFM();
        EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    }
}

TEST_F(Overlay, PresetItemSetsItsPresetRedrawsThePresetFieldAndRequestsBothLayers) {
    struct Case {
        int32_t item, preset;
        double zv;
    };
    const Case cases[] = {
        {67, kViewTop, 1},
        {68, kViewBottom, -1},
        {69, kViewFront, 0},
        {70, kViewBack, 0},
        {71, kViewRight, 0},
        {72, kViewLeft, 0},
        {73, kViewMinusMinusPlus, 0},
        {74, kViewPlusMinusPlus, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Start from a dragged view so that every item changes the frame and the field.
        SetViewPreset(c.preset == kViewTop ? kViewFront : kViewTop);
        cv = kViewRandom;
        ApplyStateRules();
        RefreshInterface();
        dv1 = dv2 = blt = 0;
        ShowOpen(65);
        const PixelPoint p = CentreOf(c.item);
        PCODFM(p.x, p.y);
        EXPECT_EQ(odfm, 0);
        EXPECT_EQ(cv, c.preset);
        EXPECT_EQ(zv, c.zv);
        EXPECT_EQ(dv1, 1);
        EXPECT_EQ(dv2, 1);
        EXPECT_EQ(blt, 1);
        // Both layers show the field as the interface refresh draws it for the new preset.
        const Bitmap staticAfter = hbm1;
        const Bitmap dynamicAfter = hbm2;
        RefreshInterface();
        EXPECT_TRUE(SameInside(staticAfter, hbm1, WithEdges(65)));
        EXPECT_TRUE(SameInside(dynamicAfter, hbm2, WithEdges(65)));
    }
}

TEST_F(Overlay, PresetBringsTheLinesItPutsInViewIntoView) {
    // In front of the drawing plane of the Top view, on it in the Front view.
    pd1 = NewDot(kKindEndPoint, -300, 0, 500).off;
    pd2 = NewDot(kKindEndPoint, 300, 0, 500).off;
    // Listing the line in its dots moves it: only the handle follows.
    pl1 = NewLinecurve().off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    CompleteLC(pl1, 1);
    FIV();
    ASSERT_EQ(Linecurve{pl1}.InView(), 0);
    ShowOpen(65);
    const PixelPoint p = CentreOf(69);
    PCODFM(p.x, p.y);
    EXPECT_EQ(Linecurve{pl1}.InView(), 1);
}

TEST_F(Overlay, PresetListPressOutsideItsItemsClosesItAndKeepsTheView) {
    SetViewPreset(kViewRight);
    const PixelPoint presses[] = {
        {ar[66].left + 1, ar[66].bottom - 1}, // the list's margin
        {ar[67].left + 4, ar[67].bottom},     // the frame line of an item
        CentreOf(kDrawingArea),
    };
    for (const PixelPoint p : presses) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        dv1 = dv2 = blt = 0;
        ShowOpen(65);
        PCODFM(p.x, p.y);
        EXPECT_EQ(odfm, 0);
        EXPECT_EQ(cv, kViewRight);
        EXPECT_EQ(xv, 1);
        EXPECT_EQ(dv1, 0);
        EXPECT_EQ(blt, 1);
    }
}

TEST_F(Overlay, PresetChosenDuringAViewFunctionRewritesTheCornerReadouts) {
    af = 55;
    ApplyStateRules();
    RefreshInterface();
    WriteVPD();
    // Top view: the top-left corner lies on z = 0.
    ShowOpen(65);
    const PixelPoint p = CentreOf(69);
    PCODFM(p.x, p.y);
    // Front view: the top-left corner lies at the top of the picture, maxu above z = 0.
    Bitmap expected = hbm2;
    const ElementRect &r = ar[344];
    const PixelRect inside{r.left + 1, r.top + 1, r.right, r.bottom};
    expected.FillRect(inside, kWhite);
    TextRequest request;
    request.origin = {inside.left, inside.top};
    request.clip = inside;
    request.align = TextAlign::Centre;
    platform().DrawText(expected, request, LongNumberText(maxu));
    EXPECT_GT(maxu, 0);
    EXPECT_TRUE(SameInside(hbm1, expected, inside));
    EXPECT_TRUE(SameInside(hbm2, expected, inside));
}

// The same, as the user does it: the lists open from their buttons and close with a click.
TEST_F(Overlay, ClickingFileOpensTheListOverThePictureAndTheNextClickAnywhereClosesIt) {
    Click(CentreOf(5));
    ASSERT_EQ(odfm, 5);
    EXPECT_TRUE(FramedIn(host.lastPicture, 6, kBlack));
    const PixelPoint item = CentreOf(12);
    MoveTo(item.x, item.y);
    EXPECT_TRUE(FramedIn(host.lastPicture, 12, kBlack));
    EXPECT_TRUE(FramedIn(host.lastPicture, 11, kGrey));

    const PixelPoint away = CentreOf(kDrawingArea);
    MoveTo(away.x, away.y);
    Click(away);
    EXPECT_EQ(odfm, 0);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    EXPECT_FALSE(FramedIn(host.lastPicture, 6, kBlack));
}

TEST_F(Overlay, ClickingThePresetFieldThenAnItemShowsThatView) {
    Click(CentreOf(65));
    ASSERT_EQ(odfm, 65);
    const PixelPoint item = CentreOf(71);
    MoveTo(item.x, item.y);
    Click(item);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(cv, kViewRight);
    EXPECT_EQ(xv, 1);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    const Bitmap shown = host.lastPicture;
    RefreshInterface();
    EXPECT_TRUE(SameInside(shown, hbm2, WithEdges(65)));
}

} // namespace
} // namespace orvex
