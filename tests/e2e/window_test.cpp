// The whole window as a person meets it, looked at through the pictures the harness writes:
// the first paint, the first pointer move, the language switch that changes every label, an
// open list drawn over the drawing, the coordinate readouts and a typed side count.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e_fixture.h"
#include "platform/cp1254.h"
#include "shell/layout.h"
#include "state/frame.h"
#include "view/layers.h"

namespace orvex {
namespace {

using e2e::DecodeBmp;
using e2e::ReadBytes;
using e2e::RunLine;
using e2e::SamePixels;
using e2e::ScratchDir;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Inside an element's frame.
PixelRect InsideOf(int32_t element) {
    const ElementRect r = ar[element];
    return {r.left + 1, r.top + 1, r.right, r.bottom};
}

class Window : public ::testing::Test {
  protected:
    // What the window shows now, through a shot file.
    Bitmap Shot() {
        const std::string file = (dir / ("shot" + std::to_string(shots++) + ".bmp")).string();
        RunLine(session, "shot " + file);
        return DecodeBmp(ReadBytes(file));
    }
    static int32_t Count(const Bitmap &b, PixelRect r, uint32_t colour) {
        int32_t n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                n += b.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    ScratchDir dir;
    std::ostringstream out;
    replay::Session session{replay::kDefaultWidth, replay::kDefaultHeight, out};
    int32_t shots = 0;
};

TEST_F(Window, FirstPaintShowsTheInterfaceAndTheDrawingArea) {
    const Bitmap first = Shot();
    const PixelRect area = InsideOf(kDrawingArea);
    const int32_t cells = (area.right - area.left) * (area.bottom - area.top);
    // The menus are drawn, and so is the drawing area: white, with the grid and the axes.
    EXPECT_GT(Count(first, InsideOf(5), 0), 0); // the File button's label
    EXPECT_GT(Count(first, area, kWhite), cells * 9 / 10);
    EXPECT_LT(Count(first, area, kWhite), cells);
    RunLine(session, "move 800 500");
    const Bitmap moved = Shot();
    // The first move draws nothing new there; the menus stay as they were, but for the
    // Coordinate Menu, whose readouts follow the pointer.
    EXPECT_TRUE(SamePixels(first, moved, area));
    for (const int32_t panel : {50, 110})
        EXPECT_TRUE(SamePixels(first, moved, ar[panel])) << panel;
}

TEST_F(Window, TheLanguageButtonChangesTheLabelsAndBackAgain) {
    RunLine(session, "move 800 500");
    const Bitmap english = Shot();
    RunLine(session, "press 20");
    RunLine(session, "move 800 500");
    const Bitmap turkish = Shot();
    RunLine(session, "press 20");
    RunLine(session, "move 800 500");
    const Bitmap again = Shot();
    // "File" becomes "Dosya", the scale label's words change; the icon buttons do not.
    for (const int32_t labelled : {5, 20, 25, 30})
        EXPECT_FALSE(SamePixels(english, turkish, ar[labelled])) << labelled;
    EXPECT_TRUE(SamePixels(english, turkish, ar[36]));
    EXPECT_TRUE(SamePixels(english, again, {0, 0, english.Width(), english.Height()}));
}

TEST_F(Window, ThePresetListIsDrawnOnTheWindowOnlyUntilAViewIsChosen) {
    RunLine(session, "move 800 500");
    RunLine(session, "press 65");
    const Bitmap open = Shot();
    // Its items are framed boxes with their labels over the drawing area, on the window and
    // in neither layer.
    for (int32_t item = 67; item <= 74; ++item)
        EXPECT_GT(Count(open, InsideOf(item), 0), 0) << "the label of item " << item;
    EXPECT_FALSE(SamePixels(open, hbm2, ar[66]));
    EXPECT_FALSE(SamePixels(open, hbm1, ar[66]));
    // It stays up while the pointer moves, the item under the pointer framed in black.
    const auto FrameColour = [](const Bitmap &b, int32_t item) {
        return b.GetPixel(ar[item].left, (ar[item].top + ar[item].bottom) / 2);
    };
    RunLine(session, "move " + std::to_string((ar[70].left + ar[70].right) / 2) + " " +
                         std::to_string((ar[70].top + ar[70].bottom) / 2));
    const Bitmap hovered = Shot();
    EXPECT_EQ(FrameColour(hovered, 70), 0u);
    EXPECT_NE(FrameColour(hovered, 69), 0u);
    RunLine(session, "move 800 500");
    const Bitmap away = Shot();
    EXPECT_NE(FrameColour(away, 70), 0u);
    EXPECT_EQ(FrameColour(away, 69), FrameColour(hovered, 69));
    for (int32_t item = 67; item <= 74; ++item)
        EXPECT_TRUE(SamePixels(away, open, InsideOf(item))) << item;
    RunLine(session, "press 69");
    RunLine(session, "move 800 500");
    EXPECT_EQ(cv, kViewFront);
    // Gone: the window shows the dynamic layer alone.
    const Bitmap chosen = Shot();
    EXPECT_TRUE(SamePixels(chosen, hbm2, {0, 0, chosen.Width(), chosen.Height()}));
}

// ---- coordinate readouts ----------------------------------------------------------------------

// The ink of a rectangle: where its pixels are black, cut to their bounding box, so that two
// texts compare whatever their place.
struct Ink {
    int32_t width = 0, height = 0;
    std::vector<bool> black;
    bool operator==(const Ink &) const = default;
};

Ink InkOf(const Bitmap &b, PixelRect r) {
    int32_t left = r.right, top = r.bottom, right = r.left, bottom = r.top;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (b.GetPixel(x, y) == 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    Ink ink;
    if (right <= left)
        return ink;
    ink.width = right - left;
    ink.height = bottom - top;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            ink.black.push_back(b.GetPixel(x, y) == 0);
    return ink;
}

// A text as the headless interface font draws it.
Ink InkOfText(std::string_view utf8) {
    HeadlessPlatform font;
    Bitmap b(200, 30, kWhite);
    TextRequest request;
    request.origin = {5, 5};
    request.clip = {0, 0, 200, 30};
    font.DrawText(b, request, cp(utf8));
    return InkOf(b, {0, 0, 200, 30});
}

struct Readout {
    const char *name;
    std::vector<const char *> setUp; // commands before the pointer is moved
    int32_t T, U;                    // the pointer, in pixels from the view centre, U upward
    // Fields 226, 227, 228; 236, 237, 238; 246, 247, 248.
    std::array<const char *, 9> shown;
};

TEST(Readouts, ShowThePointerOnTheDrawingPlaneTheObjectAndTheXyPlane) {
    const Readout cases[] = {
        // 1 pixel = 10 cm: metres, the decimal point kept.
        {"metres",
         {"press 101", "press 101", "press 101"},
         50,
         10,
         {"5.m", "1.m", "0.m", "", "", "", "5.m", "1.m", "0"}},
        {"centimetres",
         {"press 101"},
         50,
         -10,
         {"100.cm", "-20.cm", "0.cm", "", "", "", "100.cm", "-20.cm", "0"}},
        {"millimetres",
         {"press 103", "press 103", "press 103"},
         12,
         30,
         {"12.mm", "30.mm", "0.mm", "", "", "", "12.mm", "30.mm", "0"}},
        // Four significant digits.
        {"rounded",
         {"press 103", "press 103", "press 103", "press 103", "press 103"},
         617,
         -100,
         {"123.4mm", "-20.mm", "0.mm", "", "", "", "123.4mm", "-20.mm", "0"}},
        // In perspective the object and the xy-plane groups stay empty.
        {"perspective", {"press 91"}, 50, 10, {"500.mm", "100.mm", "0.mm", "", "", "", "", "", ""}},
        // Looking along the xy plane leaves the xy-plane group empty.
        {"front",
         {"press 65", "press 69"},
         50,
         10,
         {"500.mm", "0.mm", "100.mm", "", "", "", "", "", ""}},
    };
    constexpr int32_t kFields[] = {226, 227, 228, 236, 237, 238, 246, 247, 248};
    ScratchDir dir;
    for (const Readout &c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        replay::Session fresh(replay::kDefaultWidth, replay::kDefaultHeight, out);
        for (const char *line : c.setUp)
            RunLine(fresh, line);
        RunLine(fresh, "move " + std::to_string(voxd + c.T) + " " + std::to_string(voyd - c.U));
        const std::string file = (dir / (std::string(c.name) + ".bmp")).string();
        RunLine(fresh, "shot " + file);
        const Bitmap shot = DecodeBmp(ReadBytes(file));
        for (size_t i = 0; i < std::size(kFields); ++i)
            EXPECT_TRUE(InkOf(shot, InsideOf(kFields[i])) == InkOfText(c.shown[i]))
                << "field " << kFields[i] << " should read \"" << c.shown[i] << "\"";
    }
}

TEST(Readouts, ViewReadoutsShowTheCornersAndCentreWhateverThePointerAndFollowTheView) {
    ScratchDir dir;
    std::ostringstream out;
    replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    int32_t shots = 0;
    const auto Shot = [&] {
        // Appended rather than concatenated: GCC 12 at -O3 takes "v" + string for an
        // overlapping copy and stops the build.
        std::string name(1, 'v');
        name += std::to_string(shots++) + ".bmp";
        const std::string file = (dir / name).string();
        RunLine(session, "shot " + file);
        return DecodeBmp(ReadBytes(file));
    };
    struct Field {
        int32_t field;
        const char *shown;
    };
    // The Top view at 10 mm per pixel over a drawing area from -7270 to 7270 and from -4730
    // to 4720 mm: the long format keeps five characters, the decimal point among them.
    const std::vector<Field> top = {
        {342, "-7270"}, {343, "4720."}, {344, "0."},    {347, "7270."}, {348, "4720."},
        {349, "0."},    {352, "-7270"}, {353, "-4730"}, {354, "0."},    {357, "7270."},
        {358, "-4730"}, {359, "0."},    {362, "0."},    {363, "-5."},   {364, "0."},
    };
    const auto Expect = [&](const Bitmap &shot, const std::vector<Field> &fields) {
        for (const Field &f : fields)
            EXPECT_TRUE(InkOf(shot, InsideOf(f.field)) == InkOfText(f.shown))
                << "field " << f.field << " should read \"" << f.shown << "\"";
    };
    RunLine(session, "press 55");
    Expect(Shot(), top);
    RunLine(session, "move 300 300");
    Expect(Shot(), top);
    RunLine(session, "move 1200 900");
    Expect(Shot(), top);
    // Dragging the drawing plane 20 pixels down moves it, and every corner, to z = 200.
    RunLine(session, "drag 700 500 700 520 4");
    std::vector<Field> moved = top;
    for (Field &f : moved)
        if (f.field % 5 == 4)
            f.shown = "200.";
    Expect(Shot(), moved);
}

// ---- typing ------------------------------------------------------------------------------------

TEST(Typing, ThePolygonSideCountIsTypedAsOneDigitFromThreeToNine) {
    struct Case {
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        {"", ">6"}, {"5", ">5"}, {"52", ">5"}, {"9", ">9"}, {"10", ">6"}, {"ş 7", ">7"},
    };
    ScratchDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        std::ostringstream out;
        replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
        RunLine(session, "press 160");
        RunLine(session, "press 165");
        if (*c.typed != '\0')
            RunLine(session, std::string("type ") + c.typed);
        const std::string file = (dir / "polygon.bmp").string();
        RunLine(session, "shot " + file);
        EXPECT_TRUE(InkOf(DecodeBmp(ReadBytes(file)), InsideOf(312)) == InkOfText(c.shown))
            << "field 312 should read \"" << c.shown << "\"";
    }
}

} // namespace
} // namespace orvex
