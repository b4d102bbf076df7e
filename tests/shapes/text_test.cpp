// Writings entered through the window as the user enters them: the Writing button, a press in
// the drawing area, the font chooser's answer, typed characters and keys, handle drags, and
// the press that ends the writing; then the finished raster drawn, moved, rotated and undone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/picture.h"
#include "platform/headless/font.h"
#include "platform/headless/headless.h"
#include "shapes/text.h"
#include "shell/colour.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/writing.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/move.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/shell/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "view/frame.h"
#include "view/layers.h"
#include "view/textdraw.h"

namespace orvex {
namespace {

using testing::CentreOf;

const FontSpec kFont{"Headless", 13};

class WritingTest : public testing::WindowTest {
  protected:
    static void Check() { ASSERT_EQ(CheckInvariants(), ""); }
    // The records; the header takes the view of the first writing of an empty design.
    static std::vector<uint8_t> Bytes() { return {mem + pf, mem + pw}; }

    void Press(int32_t element) {
        Click(CentreOf(element));
        Check();
    }
    void ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        Click({x, y});
        Check();
    }
    // A writing started at window pixel (x, y) in the headless font.
    void Start(int32_t x, int32_t y) {
        host.QueueFont(kFont);
        ClickAt(x, y);
        ASSERT_NE(uint32_t{ptt}, 0u);
    }
    void Type(const std::string &text) {
        for (const char c : text) {
            window.OnChar(static_cast<uint8_t>(c));
            Check();
        }
    }
    void Key(int32_t key) {
        window.OnKeyDown(key);
        window.OnChar(static_cast<uint8_t>(key));
        window.OnKeyUp(key);
        Check();
    }
    void DragFromTo(PixelPoint from, PixelPoint to) {
        MoveTo(from.x, from.y);
        window.OnLeftDown(from.x, from.y);
        MoveTo(to.x, to.y);
        window.OnLeftUp(to.x, to.y);
        Check();
    }
    // The last writing record of the arena.
    static uint32_t LastText() {
        uint32_t last = 0;
        WalkRecords([&](uint32_t r) {
            if (Record{r}.Tag() == kTagText)
                last = r;
        });
        return last;
    }
    static std::vector<int32_t> PixelsOf(uint32_t text) {
        std::vector<int32_t> list;
        for (int32_t i = 0; i < Text{text}.Count(); ++i)
            list.push_back(Text{text}.Pixel(i));
        return list;
    }
    static Vec3 CornerOf(uint32_t t) {
        return {Text{t}.Corner(0), Text{t}.Corner(1), Text{t}.Corner(2)};
    }
    static Vec3 RowOf(uint32_t t) {
        return {Text{t}.RowDir(0), Text{t}.RowDir(1), Text{t}.RowDir(2)};
    }
    // The ink the headless font gives `text` in the quadrangle at its corner, as the capture
    // lists it.
    static std::vector<int32_t> ExpectedInk(const std::string &text) {
        Bitmap white(txrt.right + 10, txrt.bottom + 10, 0xFFFFFF);
        TextRequest request;
        request.origin = {txrt.left, txrt.top};
        request.clip = {txrt.left, txrt.top, txrt.right + 1, txrt.bottom + 1};
        DrawGlyphText(white, StyleOf(kFont), request, text);
        std::vector<int32_t> ink;
        for (int32_t i = txrt.left; i <= txrt.right; ++i)
            for (int32_t r = txrt.top; r <= txrt.bottom; ++r)
                if (white.GetPixel(i, r) != 0xFFFFFF) {
                    ink.push_back(i - txrt.left - 1);
                    ink.push_back(r - txrt.top - 1);
                }
        return ink;
    }
};

TEST_F(WritingTest, OrvexStoresTheFontsInkAndTheTopViewDrawsItBack) {
    Press(kCmdWriting);
    Start(500, 400);
    EXPECT_EQ(host.fonts.size(), 1u);
    const Vec3 clicked = ViewToWorld({(500 - voxd) * mmpsd, (voyd - 400) * mmpsd, 0});
    EXPECT_LT(Norm(CornerOf(ptt) - clicked), 1e-9);
    EXPECT_EQ(txrt, (WritingBox{500, 400, 500 + 8 * 5, 400 + 13 + 2}));
    Type("Orvex");
    const std::vector<int32_t> expected = ExpectedInk("Orvex");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PixelsOf(ptt), expected);
    const WritingBox box = txrt;

    ClickAt(900, 700); // outside: the writing ends
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_TRUE(host.fonts.empty());
    const uint32_t text = LastText();
    ASSERT_NE(text, 0u);
    EXPECT_EQ(PixelsOf(text), expected);
    EXPECT_EQ(Text{text}.Sel(), 1);
    EXPECT_DOUBLE_EQ(Text{text}.PixelSize(), mmpsd);
    EXPECT_EQ(RecordsOf(kTagDot).size(), 0u);

    // Seen as it was entered, each ink pixel shows once, a column left of and a row above
    // where it stood in the quadrangle, in the blue of a selected writing.
    const uint32_t blue = hbm2.GetPixel(box.left + expected[0], box.top + expected[1]);
    EXPECT_NE(blue, 0xFFFFFFu);
    for (size_t i = 0; i < expected.size(); i += 2)
        EXPECT_EQ(hbm2.GetPixel(box.left + expected[i], box.top + expected[i + 1]), blue);
    EXPECT_EQ(testing::CountColour(hbm2, {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2},
                                   blue),
              static_cast<int32_t>(expected.size() / 2));
}

TEST_F(WritingTest, ATurnedViewDrawsThePixelsOnThePlaneOfTheWriting) {
    Press(kCmdWriting);
    Start(600, 450);
    Type("Orvex");
    ClickAt(1000, 700);
    const uint32_t text = LastText();
    const std::vector<int32_t> pixels = PixelsOf(text);
    // The view turned 60 degrees about the screen's horizontal axis.
    ViewFrame f = CurrentViewFrame();
    const double a = 60 * 3.141592653589793 / 180;
    const Vec3 u = f.u * std::cos(a) + f.v * std::sin(a);
    const Vec3 v = f.v * std::cos(a) - f.u * std::sin(a);
    f.u = u;
    f.v = v;
    SetViewFrame(f);
    DrawV(1);
    DrawV(2);
    Check();
    EXPECT_EQ(PixelsOf(text), pixels);
    const Vec3 corner = CornerOf(text);
    const Vec3 normal =
        Cross(RowOf(text), Vec3{Text{text}.ColDir(0), Text{text}.ColDir(1), Text{text}.ColDir(2)});
    int32_t cells = 0;
    for (int32_t c = 0; c < rasterColumns; ++c) {
        for (int32_t r = 0; r < rasterRows; ++r) {
            const size_t i = CellIndex(c, r);
            if (dvoo[i] != static_cast<int32_t>(text))
                continue;
            ++cells;
            const Vec3 w = ViewToWorld({(c - voxm) * mmpsd, (voym - r) * mmpsd, dvov[i]});
            // A cell is a whole pixel: the plane's depth varies by less than two across it.
            EXPECT_LT(std::fabs(DotProduct(w - corner, normal)), 2 * mmpsd);
        }
    }
    EXPECT_GT(cells, 0);
    // Half as high on the screen, as wide as before.
    EXPECT_LE(cells, static_cast<int32_t>(pixels.size() / 2));
}

TEST_F(WritingTest, MovedAndRotatedItKeepsItsPixelList) {
    Press(kCmdWriting);
    Start(500, 400);
    Type("Orvex");
    ClickAt(900, 700);
    const uint32_t text = LastText();
    const std::vector<int32_t> pixels = PixelsOf(text);
    const Vec3 corner = CornerOf(text);

    PrepareOM(kMoveShift);
    ASSERT_NE(pmh[0], 0u);
    const Vec3 handle = DotPoint(pmh[0]);
    const Vec3 view = WorldToView(handle);
    ASSERT_EQ(MoveO(pmh[0], view.x + 100, view.y - 50), MoveStep::Moved);
    PrepareOM(kMoveEnd);
    Check();
    EXPECT_LT(Norm(CornerOf(text) - (corner + Vec3{100, -50, 0})), 1e-9);
    EXPECT_EQ(PixelsOf(text), pixels);

    // A quarter turn about z turns the row direction from x to y.
    PrepareOM(kMoveRotate);
    const Vec3 centre = DotPoint(pmh[0]);
    const Vec3 zHandle = DotPoint(pmh[3]);
    const Vec3 to = WorldToView(centre + Vec3{0, Norm(zHandle - centre), 0});
    ASSERT_EQ(MoveO(pmh[3], to.x, to.y), MoveStep::Rotated);
    PrepareOM(kMoveEnd);
    Check();
    EXPECT_LT(Norm(RowOf(text) - Vec3{0, 1, 0}), 1e-9);
    EXPECT_EQ(PixelsOf(text), pixels);
}

TEST_F(WritingTest, AClickOnItsInkSelectsItAndItTakesItsColourInBlueGreenRedOrder) {
    Press(kCmdWriting);
    Start(500, 400);
    Type("Orvex");
    const WritingBox box = txrt;
    ClickAt(900, 700);
    const uint32_t text = LastText();
    const std::vector<int32_t> ink = PixelsOf(text);
    Press(kCmdMonoSelection);
    ClickAt(1000, 100); // nothing there: nothing selected
    EXPECT_EQ(Text{text}.Sel(), 0);
    ClickAt(box.left + ink[0], box.top + ink[1]);
    EXPECT_EQ(Text{text}.Sel(), 1);
    EXPECT_EQ(uint32_t{pt1}, text);

    ocr = 10;
    ocg = 20;
    ocb = 30;
    ColorOp(kColourApply);
    EXPECT_EQ(ReadAt<int32_t>(text + 91), 30);
    EXPECT_EQ(ReadAt<int32_t>(text + 95), 20);
    EXPECT_EQ(ReadAt<int32_t>(text + 99), 10);
    UnselectAll();
    DrawV(1);
    const uint32_t drawn = hbm1.GetPixel(box.left + ink[0], box.top + ink[1]);
    // Lit against the light of the Top view, a little darker than its own colour.
    EXPECT_GT(RedOf(drawn), 0u);
    EXPECT_LE(RedOf(drawn), 10u);
    EXPECT_LT(RedOf(drawn), GreenOf(drawn));
    EXPECT_LT(GreenOf(drawn), BlueOf(drawn));
    Check();
}

TEST_F(WritingTest, WritingsThatInkNothingLeaveTheRecordsAsTheyWere) {
    Press(kCmdWriting);
    const std::vector<uint8_t> before = Bytes();
    for (const std::string typed : {"", "     "}) {
        Start(500, 400);
        Type(typed);
        EXPECT_EQ(Text{ptt}.N(), 0u);
        ClickAt(900, 700);
        EXPECT_EQ(Bytes(), before) << "typed '" << typed << "'";
        EXPECT_TRUE(host.fonts.empty());
    }
    EXPECT_EQ(undoable, 0);
}

TEST_F(WritingTest, CancelInTheFontChooserMakesNothingAndTheNextPressAsksAgain) {
    Press(kCmdWriting);
    const std::vector<uint8_t> before = Bytes();
    host.QueueFontCancel();
    ClickAt(500, 400);
    EXPECT_EQ(host.fontChooserCalls, 1);
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(host.fonts.empty());
    Start(500, 400);
    EXPECT_EQ(host.fontChooserCalls, 2);
}

TEST_F(WritingTest, TypingNeverGoesPastTheBuffer) {
    Press(kCmdWriting);
    Start(300, 300);
    Type(std::string(300, 'x'));
    EXPECT_EQ(txn, kMostWritingCharacters);
    for (int32_t i = 0; i < kMostWritingCharacters; ++i)
        ASSERT_EQ(txb[i], 'x');
    // Enter has no room either.
    Key(kKeyEnter);
    EXPECT_EQ(txn, kMostWritingCharacters);
    EXPECT_EQ(txb[254], 0);
    EXPECT_EQ(txb[255], 0);
    // Backspace still takes the last one back.
    Key(kKeyBackspace);
    EXPECT_EQ(txn, kMostWritingCharacters - 1);
    EXPECT_EQ(txb[kMostWritingCharacters - 1], 0);
}

TEST_F(WritingTest, EnterBreaksTheLineAndBackspaceTakesTheBreakBack) {
    Press(kCmdWriting);
    Start(500, 400);
    const WritingBox one = txrt;
    Key(kKeyEnter);
    Type("abc");
    EXPECT_EQ(txn, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(txb), 4), "\rabc");
    EXPECT_EQ(txrt.bottom, one.bottom + 15);
    // The ink of the second line lies below the first line's height.
    const std::vector<int32_t> ink = PixelsOf(ptt);
    ASSERT_FALSE(ink.empty());
    for (size_t i = 1; i < ink.size(); i += 2)
        EXPECT_GE(ink[i], 14);
    for (int i = 0; i < 3; ++i)
        Key(kKeyBackspace);
    Key(kKeyBackspace);
    EXPECT_EQ(txn, 0);
    EXPECT_EQ(txb[0], 0);
    EXPECT_EQ(txrt.bottom, one.bottom + 15); // the quadrangle keeps its added line
}

TEST_F(WritingTest, HandlesMoveAndResizeTheQuadrangleNoSmallerThanOneLine) {
    Press(kCmdWriting);
    Start(500, 400);
    Type("Orvex");
    const WritingBox start = txrt;
    // The bottom-right handle dragged far to the top left: eight characters, one line.
    DragFromTo({start.right + 3, start.bottom + 3}, {100, 100});
    EXPECT_EQ(txrt, start);
    DragFromTo({start.right + 3, start.bottom + 3}, {start.right + 103, start.bottom + 33});
    EXPECT_EQ(txrt, (WritingBox{start.left, start.top, start.right + 100, start.bottom + 30}));
    // The top-left handle moves it whole; the ink moves along in the world, not in the list.
    const std::vector<int32_t> ink = PixelsOf(ptt);
    DragFromTo({start.left - 3, start.top - 3}, {start.left + 47, start.top - 23});
    EXPECT_EQ(txrt,
              (WritingBox{start.left + 50, start.top - 20, start.right + 150, start.bottom + 10}));
    EXPECT_EQ(PixelsOf(ptt), ink);
    EXPECT_LT(Norm(DotPoint(ptd1) -
                   ViewToWorld({(txrt.left - 3 - voxd) * mmpsd, (voyd - txrt.top + 3) * mmpsd, 0})),
              1e-9);
    // A press inside keeps the writing.
    ClickAt(txrt.left + 5, txrt.top + 5);
    EXPECT_NE(uint32_t{ptt}, 0u);
}

TEST_F(WritingTest, AWritingIsOneStepOfUndo) {
    Press(kCmdWriting);
    const std::vector<uint8_t> before = Bytes();
    Start(500, 400);
    Type("Orvex");
    ClickAt(900, 700);
    const std::vector<uint8_t> written = Bytes();
    EXPECT_EQ(undoable, 1);
    Press(kCmdUndo);
    EXPECT_EQ(Bytes(), before);
    Press(kCmdRedo);
    EXPECT_EQ(LastText() != 0, true);
    // Undo in the middle of a writing finishes it first and takes it back.
    Press(kCmdWriting);
    Start(300, 300);
    Type("ab");
    const uint32_t used = pw;
    Press(kCmdUndo);
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_TRUE(host.fonts.empty());
    EXPECT_LT(pw, used);
    EXPECT_EQ(RecordsOf(kTagDot).size(), 0u);
}

TEST_F(WritingTest, LeavingTheFunctionEndsTheWritingAndDeletingItReleasesTheFont) {
    Press(kCmdWriting);
    Start(500, 400);
    Type("Or");
    Press(kCmdMonoSelection);
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_TRUE(host.fonts.empty());
    EXPECT_EQ(RecordsOf(kTagText).size(), 1u);
    EXPECT_EQ(RecordsOf(kTagDot).size(), 0u);

    Press(kCmdWriting);
    Start(300, 300);
    Type("ve");
    Press(kCmdDelete);
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_TRUE(host.fonts.empty());
    EXPECT_EQ(RecordsOf(kTagDot).size(), 0u);
}

TEST_F(WritingTest, APictureOfTheDrawingAreaShowsTheWritingBeingEnteredAsItsRaster) {
    Press(kCmdWriting);
    Start(500, 400);
    Type("Orvex");
    const std::vector<uint8_t> before = Bytes();
    const std::vector<int32_t> ink = PixelsOf(ptt);
    const Bitmap picture = DrawingAreaPicture(PictureScope::All);
    EXPECT_EQ(Bytes(), before);
    // Its ink pixels, a column left of and a row above where they stand in the quadrangle.
    const PixelRect area = DrawingAreaPixels();
    const int32_t x = txrt.left - area.left + ink[0], y = txrt.top - area.top + ink[1];
    EXPECT_NE(picture.GetPixel(x, y), 0xFFFFFFu);
    Check();
}

TEST_F(WritingTest, ARefusedCaptureAtTheArenaLimitLeavesTheDesignAsItWas) {
    Press(kCmdWriting);
    Start(500, 400);
    WithRollback([] { FillTo(kShiftLimit - 8); });
    Check();
    const std::vector<uint8_t> before = Bytes();
    host.ClearLog();
    Type("O");
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(host.Messages().size(), 1u);
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

// A finished writing made by hand, drawn by the layer composition.
class FinishedWritingTest : public testing::WindowTest {
  protected:
    // A writing of `size` x `size` ink pixels of 10 mm at the world origin, its rows along
    // `row` and its columns along `column`, not selected.
    uint32_t Make(Vec3 row, Vec3 column, int32_t size = 1) {
        const Text t = NewText();
        t.SetSel(0);
        for (int k = 0; k < 3; ++k) {
            t.SetRowDir(k, k == 0 ? row.x : k == 1 ? row.y : row.z);
            t.SetColDir(k, k == 0 ? column.x : k == 1 ? column.y : column.z);
        }
        t.SetPixelSize(10);
        t.SetColourRed(200);
        t.SetColourGreen(100);
        t.SetColourBlue(40);
        for (int32_t j = 0; j < size; ++j)
            for (int32_t k = 0; k < size; ++k) {
                AppendEntryToLast(t.off, static_cast<uint32_t>(j));
                AppendEntryToLast(t.off, static_cast<uint32_t>(k));
            }
        EXPECT_EQ(CheckInvariants(), "");
        return t.off;
    }
    // The cells of the static layer naming the writing, as (column, row) pairs.
    static std::vector<PixelPoint> Cells(uint32_t text) {
        std::vector<PixelPoint> cells;
        for (int32_t c = 0; c < rasterColumns; ++c)
            for (int32_t r = 0; r < rasterRows; ++r)
                if (svoo[CellIndex(c, r)] == static_cast<int32_t>(text))
                    cells.push_back({c, r});
        return cells;
    }
};

TEST_F(FinishedWritingTest, AMagnifiedPixelFillsABlockAndAnEdgeOnWritingALine) {
    const uint32_t flat = Make({1, 0, 0}, {0, -1, 0});
    DrawV(1);
    EXPECT_EQ(Cells(flat).size(), 1u);
    ScaleFiner(); // 5 mm per pixel: twice the writing's pixel size
    DrawV(1);
    const std::vector<PixelPoint> block = Cells(flat);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[3].x - block[0].x, 1);
    EXPECT_EQ(block[3].y - block[0].y, 1);

    InitArena();
    const uint32_t edgeOn = Make({1, 0, 0}, {0, 0, -1}, 3);
    DrawV(1);
    const std::vector<PixelPoint> line = Cells(edgeOn);
    ASSERT_FALSE(line.empty());
    for (const PixelPoint &c : line)
        EXPECT_EQ(c.y, line.front().y);
}

TEST_F(FinishedWritingTest, APixelFarLargerThanTheViewIsWalkedOnlyWhereItShows) {
    const uint32_t huge = Make({1, 0, 0}, {0, -1, 0});
    Text{huge}.SetPixelSize(1e200);
    for (const uint8_t perspective : {uint8_t{0}, uint8_t{1}}) {
        prsp = perspective;
        DrawV(1);
        const std::vector<PixelPoint> cells = Cells(huge);
        // The quarter of the view right of and below the world origin, which the view centre
        // shows; in perspective the same quarter.
        const int32_t columns = maxT + 1, rows = -minU + 1;
        EXPECT_GE(static_cast<int64_t>(cells.size()), int64_t{columns - 2} * (rows - 2));
        EXPECT_LE(static_cast<int64_t>(cells.size()), int64_t{columns + 2} * (rows + 2));
    }
}

TEST_F(FinishedWritingTest, ItIsShadedLikeAPlaneByTheLight) {
    const uint32_t text = Make({1, 0, 0}, {0, -1, 0});
    struct Case {
        Vec3 light;
        double c;
    } const cases[] = {
        {{0, 0, 1}, 0.5},  // along the light: half
        {{0, 0, -1}, 1.0}, // against it: full
        {{1, 0, 0}, 0.75}, // across it
    };
    for (const Case &k : cases) {
        Ax = k.light.x;
        Ay = k.light.y;
        Az = k.light.z;
        DrawV(1);
        const std::vector<PixelPoint> cells = Cells(text);
        ASSERT_EQ(cells.size(), 1u);
        const uint32_t colour = hbm1.GetPixel(voxd + cells[0].x - voxm, voyd - (voym - cells[0].y));
        EXPECT_EQ(colour, Rgb(static_cast<uint32_t>(std::lround(200 * k.c)),
                              static_cast<uint32_t>(std::lround(100 * k.c)),
                              static_cast<uint32_t>(std::lround(40 * k.c))))
            << k.c;
    }
}

} // namespace
} // namespace orvex
