// The commands of the Surface submenu used the way a person uses them: lines drawn with the Line
// function, the submenu's selection, Form Surface and its corner dialog, Change Type and Move
// Point-Shaped Side, each one step of undo.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"
#include "view/layers.h"
#include "window_fixture.h"
#include "wiring_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::ColourNear;
using testing::CountColour;
using testing::kClientHeight;
using testing::kClientWidth;
using testing::kSelectedBlue;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMagenta = 0xFF00FF;

const std::string kFourCorners = cp("Tıklamayla,4 tane köşe belirlenmelidir.");
const std::string kToDeviated =
    cp("Bombesi paralel olmayan yüzey türünden,bombesi paralel yüzey türüne geçildi.");
const std::string kToRegular =
    cp("Bombesi paralel yüzey türünden,bombesi paralel olmayan yüzey türüne geçildi.");
const std::string kSideMoved = cp("Noktasal kenarın konumu değiştirildi.");

// The window pixel of a world point of the drawing plane in the view of the test.
PixelPoint PixelOf(const Vec3 &p) {
    const Vec3 v = WorldToView(p);
    return {voxd + static_cast<int32_t>(v.x / mmpsd), voyd - static_cast<int32_t>(v.y / mmpsd)};
}

// The middle of a surface's margin: the mean of its lines' ends.
PixelPoint MiddleOf(uint32_t surface) {
    const Surface s{surface};
    Vec3 sum{0, 0, 0};
    int32_t ends = 0;
    for (int32_t i = 0; i < s.N(); ++i) {
        if (Record{s.Margin(i)}.Tag() != kTagLinecurve)
            continue;
        const Linecurve line{s.Margin(i)};
        sum += DotPoint(line.EndA()) + DotPoint(line.EndB());
        ends += 2;
    }
    return PixelOf(sum / ends);
}

// Surfaces stand in as a block of 7 x 7 pixels at the middle of their margin, written into the
// opaque raster of the layer drawn, so that a click finds them there whatever surface rendering
// makes of their shape.
void DrawSurfaceBlock(uint32_t surface, uint8_t, Bitmap &target) {
    const bool dynamic = &target == &hbm2;
    const PixelPoint middle = MiddleOf(surface);
    for (int32_t x = middle.x - 3; x <= middle.x + 3; ++x) {
        for (int32_t y = middle.y - 3; y <= middle.y + 3; ++y) {
            const size_t cell = CellOfWindowPixel(x, y);
            if (cell == kNoCell)
                continue;
            (dynamic ? dvoo : svoo)[cell] = static_cast<int32_t>(surface);
            (dynamic ? dvov : svov)[cell] = 0;
            target.SetPixel(x, y, 0x808080);
        }
    }
}

std::vector<int> Flags(uint32_t s) {
    const Surface f{s};
    return {f.SideOfLines(0), f.SideOfLines(1), f.SideOfLines(2), f.SideOfLines(3)};
}

class SurfaceCommands : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        layerRenderers.surface = &DrawSurfaceBlock;
        const PixelPoint p = CentreOf(kDrawingArea);
        MoveTo(p.x, p.y);
    }
    void TearDown() override {
        layerRenderers = kProgramRenderers;
        WindowTest::TearDown();
    }

    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        ClickAt(CentreOf(element));
    }
    // A button of the open dialog: the dialogs' elements are no part of the state rules.
    void PressInDialog(int32_t button) { ClickAt(CentreOf(button)); }
    // The pointer goes there and clicks, as a hand does; the arena stays sound.
    void ClickAt(PixelPoint p) {
        MoveTo(p.x, p.y);
        Click(p);
        EXPECT_EQ(CheckInvariants(), "");
    }

    // A chain of lines through the pixels with the Line function, finished; `closed` catches
    // the first point again at the end, so that the chain is a circuit. The lines are left
    // selected, as line entry leaves them.
    void DrawLines(const std::vector<PixelPoint> &points, bool closed) {
        if (af != kCmdLine)
            Press(kCmdLines);
        for (const PixelPoint &p : points)
            ClickAt(p);
        if (closed) {
            Press(273);
            ClickAt(points.front());
        }
        Press(kCmdFinishLine);
        if (closed)
            Press(270);
    }
    // The lines drawn, then Form Surface from the Surface submenu.
    void Form(const std::vector<PixelPoint> &points, bool closed) {
        DrawLines(points, closed);
        Press(kCmdSurfaceMenu);
        before = pw;
        host.ClearLog();
        Press(kCmdFormSurface);
    }

    // The end dot whose marker is centred on pixel p.
    static uint32_t DotAt(PixelPoint p) {
        for (const uint32_t d : RecordsOf(kTagDot))
            if (Dot{d}.Kind() == kKindEndPoint && PixelOf(DotPoint(d)).x == p.x &&
                PixelOf(DotPoint(d)).y == p.y)
                return d;
        return 0;
    }
    static uint32_t OnlySurface() {
        const std::vector<uint32_t> s = RecordsOf(kTagSurface);
        EXPECT_EQ(s.size(), 1u);
        return s.empty() ? 0 : s[0];
    }

    std::vector<HeadlessEvent> TakeLog() {
        std::vector<HeadlessEvent> log = host.events;
        host.ClearLog();
        return log;
    }
    static HeadlessEvent Message(const std::string &text, const char *caption) {
        HeadlessEvent e;
        e.kind = HeadlessEvent::Kind::Message;
        e.text = text;
        e.caption = cp(caption);
        return e;
    }
    static HeadlessEvent Beep() { return {}; }

    // A pentagon round the middle of the drawing area, and a chain of four lines (which gets a
    // fifth, closing line) below it: both need their corners clicked.
    const std::vector<PixelPoint> pentagon{
        {800, 300}, {950, 410}, {890, 580}, {710, 580}, {650, 410}};
    const std::vector<PixelPoint> fourLines{
        {600, 700}, {700, 650}, {800, 700}, {900, 650}, {1000, 700}};
    // The used arena when Form Surface was pressed.
    uint32_t before = 0;
};

// ---- Form Surface ------------------------------------------------------------------------------

TEST_F(SurfaceCommands, SurfaceSubmenuStartsItsSelectionWhichAddsEveryClickedLine) {
    DrawLines({{600, 300}, {800, 300}}, false);
    DrawLines({{600, 500}, {800, 500}}, false);
    Press(kCmdSurfaceMenu);
    EXPECT_EQ(af, 149);
    EXPECT_EQ(afg, kCmdSurfaceMenu);
    ClickAt({1100, 700});
    EXPECT_EQ(nso, 0);
    const std::vector<uint32_t> lines = RecordsOf(kTagLinecurve);
    ASSERT_EQ(lines.size(), 2u);
    ClickAt({700, 300});
    ClickAt({700, 500});
    EXPECT_EQ(af, 149);
    EXPECT_GT(Linecurve{lines[0]}.Sel(), 0);
    EXPECT_GT(Linecurve{lines[1]}.Sel(), 0);
    // The two lines make a four-sided surface with two closing lines.
    Press(kCmdFormSurface);
    EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
}

TEST_F(SurfaceCommands, FormSurfaceOnAChainOfThreeLinesIsOneStepThatUndoTakesBack) {
    Form({{600, 300}, {800, 300}, {800, 500}, {600, 500}}, false);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(odfm, 0);
    const uint32_t s = OnlySurface();
    EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    EXPECT_EQ(undoable, 1);
    EXPECT_NE(as[kCmdUndo], kHidden);
    // Both layers were drawn with the surface.
    EXPECT_EQ(dvoo[CellOfWindowPixel(MiddleOf(s).x, MiddleOf(s).y)], static_cast<int32_t>(s));

    Press(kCmdUndo);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 3u);
    EXPECT_EQ(pw, before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfaceCommands, FormSurfaceFinishesAnOpenChainWhichUndoTakesBackWithTheSurface) {
    Press(kCmdLines);
    for (const PixelPoint p : {PixelPoint{600, 300}, PixelPoint{800, 300}, PixelPoint{800, 500}})
        ClickAt(p);
    ASSERT_NE(uint32_t{ppl}, 0u);
    Press(kCmdSurfaceMenu);
    Press(kCmdFormSurface);
    EXPECT_EQ(uint32_t{ppl}, 0u);
    EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 1, 1, 0}));
    Press(kCmdUndo);
    EXPECT_EQ(pw, pf);
}

TEST_F(SurfaceCommands, FormSurfaceWithNothingSelectedIsRefusedAndRecordsNoStep) {
    DrawLines({{600, 300}, {800, 300}}, false);
    Press(kCmdSurfaceMenu);
    ClickAt({1100, 700});
    const uint8_t undoBefore = undoable;
    before = pw;
    host.ClearLog();
    Press(kCmdFormSurface);
    EXPECT_EQ(TakeLog(),
              (std::vector<HeadlessEvent>{Message(
                  cp("Yüzey oluşturmak için,en az 2 çizgi seçili olmalıdır!"), "orvx - hata")}));
    EXPECT_EQ(pw, before);
    EXPECT_EQ(undoable, undoBefore);
    EXPECT_EQ(odfm, 0);
}

// ---- the corner dialog -------------------------------------------------------------------------

TEST_F(SurfaceCommands, CornerDialogIsDrawnOverThePictureWithItsTextsInTheLanguage) {
    Form(pentagon, true);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    const Bitmap &shown = host.lastPicture;
    const ElementRect &frame = ar[kCornerDialogFrame];
    // Filled with the interface colour, framed raised: light on the top and left.
    EXPECT_EQ(shown.GetPixel(frame.left + 2, frame.bottom - 2), hbrbor);
    EXPECT_EQ(shown.GetPixel(frame.left + 5, frame.top), cbc);
    EXPECT_EQ(shown.GetPixel(frame.left, frame.top + 5), cbc);
    EXPECT_EQ(shown.GetPixel(frame.right, frame.top + 5), cbd);
    for (const int32_t button : {kCornerOk, kCornerCancel}) {
        EXPECT_EQ(shown.GetPixel(ar[button].left + 2, ar[button].top), cbc) << button;
        EXPECT_EQ(shown.GetPixel(ar[button].left + 2, ar[button].bottom), cbd) << button;
    }
    // Never drawn into either layer.
    for (const Bitmap *layer : {&hbm1, &hbm2})
        EXPECT_NE(layer->GetPixel(frame.left + 2, frame.bottom - 2), hbrbor);

    // The texts: black on the dialog, and other ones in the other language.
    std::vector<Bitmap> pictures;
    for (const uint8_t language : {kEnglish, kTurkish}) {
        lang = language;
        Bitmap b(kClientWidth, kClientHeight, kWhite);
        DrawODFM(b);
        for (const int32_t element : {381, kCornerOk, kCornerCancel})
            EXPECT_GT(CountColour(b, ar[element], kBlack), 0) << element;
        pictures.push_back(b);
    }
    for (const int32_t element : {381, kCornerOk, kCornerCancel})
        EXPECT_FALSE(testing::SameInside(pictures[0], pictures[1], ar[element])) << element;
}

TEST_F(SurfaceCommands, FourClickedCandidatesAndOkFormTheSurfaceAsOneStepOfUndo) {
    Form(pentagon, true);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    // Every end dot is a candidate, white until it is clicked, then magenta.
    for (const PixelPoint p : pentagon) {
        ASSERT_NE(DotAt(p), 0u);
        EXPECT_EQ(Dot{DotAt(p)}.Disp(), 2);
        EXPECT_EQ(Dot{DotAt(p)}.Kind(), kKindEndPoint);
        EXPECT_EQ(hbm2.GetPixel(p.x, p.y), kWhite);
        EXPECT_EQ(hbm2.GetPixel(p.x + 2, p.y), kBlack);
    }
    for (int i = 0; i < 4; ++i) {
        ClickAt(pentagon[i]);
        EXPECT_EQ(pcorner[i], DotAt(pentagon[i]));
        EXPECT_EQ(pd1, DotAt(pentagon[i]));
        EXPECT_EQ(hbm2.GetPixel(pentagon[i].x, pentagon[i].y), kMagenta);
    }
    EXPECT_EQ(hbm2.GetPixel(pentagon[4].x, pentagon[4].y), kWhite);
    EXPECT_EQ(odfm, kCornerDialogFrame);

    PressInDialog(kCornerOk);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(odfm, 0);
    const uint32_t s = OnlySurface();
    EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Surface{s}.N(), 5);
    for (const PixelPoint p : pentagon)
        EXPECT_EQ(Dot{DotAt(p)}.Disp(), 0);
    EXPECT_EQ(dvoo[CellOfWindowPixel(MiddleOf(s).x, MiddleOf(s).y)], static_cast<int32_t>(s));
    EXPECT_EQ(undoable, 1);

    // Undo goes back to before Form Surface, not to the open dialog.
    Press(kCmdUndo);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    EXPECT_EQ(pw, before);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfaceCommands, ADialogAfterAClosingLineIsStillOneStepOfUndo) {
    Form(fourLines, false);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    ASSERT_EQ(RecordsOf(kTagLinecurve).size(), 5u);
    for (const int i : {0, 1, 3, 4})
        ClickAt(fourLines[i]);
    PressInDialog(kCornerOk);
    EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 1, 1, 1}));
    Press(kCmdUndo);
    // The closing line goes back with the surface.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    EXPECT_EQ(pw, before);
}

TEST_F(SurfaceCommands, OkWithTooFewCornersWarnsAndKeepsTheDialogOpen) {
    Form(pentagon, true);
    for (int i = 0; i < 3; ++i)
        ClickAt(pentagon[i]);
    PressInDialog(kCornerOk);
    EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{Message(kFourCorners, "Orvx - Uyarı")}));
    EXPECT_EQ(odfm, kCornerDialogFrame);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    EXPECT_EQ(Dot{DotAt(pentagon[0])}.Disp(), 2);
    // The clicks so far stay; the fourth completes them.
    ClickAt(pentagon[3]);
    PressInDialog(kCornerOk);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(SurfaceCommands, AFifthCornerClickIsIgnored) {
    Form(pentagon, true);
    for (int i = 0; i < 4; ++i)
        ClickAt(pentagon[i]);
    ClickAt(pentagon[4]);
    EXPECT_TRUE(TakeLog().empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pcorner[i], DotAt(pentagon[i]));
    EXPECT_EQ(hbm2.GetPixel(pentagon[4].x, pentagon[4].y), kWhite);
    EXPECT_EQ(odfm, kCornerDialogFrame);
}

TEST_F(SurfaceCommands, CancelClosesTheDialogAndHidesTheCandidates) {
    Form(pentagon, true);
    ClickAt(pentagon[0]);
    PressInDialog(kCornerCancel);
    EXPECT_EQ(odfm, 0);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    EXPECT_EQ(pw, before);
    for (const PixelPoint p : pentagon) {
        EXPECT_EQ(Dot{DotAt(p)}.Disp(), 0);
        EXPECT_NE(dvoo[CellOfWindowPixel(p.x, p.y)], static_cast<int32_t>(DotAt(p)));
    }
    // The picture on the window is the dynamic layer again.
    EXPECT_TRUE(testing::SamePicture(host.lastPicture, hbm2));
}

TEST_F(SurfaceCommands, CancelKeepsTheClosingLineAsAStepOfItsOwn) {
    Form(fourLines, false);
    const uint32_t made = pw;
    PressInDialog(kCornerCancel);
    EXPECT_EQ(pw, made);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 5u);
    EXPECT_EQ(undoable, 1);
    Press(kCmdUndo);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    EXPECT_EQ(pw, before);
}

TEST_F(SurfaceCommands, APressOnNoDotNorButtonBeepsAndKeepsTheDialog) {
    Form(pentagon, true);
    const PixelPoint title = CentreOf(381);
    const PixelPoint places[] = {{1100, 700}, title, CentreOf(115)};
    for (const PixelPoint p : places) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        ClickAt(p);
        EXPECT_EQ(TakeLog(), std::vector<HeadlessEvent>{Beep()});
        EXPECT_EQ(odfm, kCornerDialogFrame);
        EXPECT_EQ(af, 149);
        EXPECT_EQ(pcorner[0], 0u);
    }
}

TEST_F(SurfaceCommands, ADotHiddenUnderTheDialogIsNotTaken) {
    // The pentagon's top corner lies under the dialog's title.
    std::vector<PixelPoint> points = pentagon;
    points[0] = CentreOf(381);
    Form(points, true);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    ASSERT_EQ(dvoo[CellOfWindowPixel(points[0].x, points[0].y)],
              static_cast<int32_t>(DotAt(points[0])));
    ClickAt(points[0]);
    EXPECT_EQ(TakeLog(), std::vector<HeadlessEvent>{Beep()});
    EXPECT_EQ(pcorner[0], 0u);
}

// ---- Change Type and Move Point-Shaped Side ----------------------------------------------------

TEST_F(SurfaceCommands, ChangeTypeTogglesTheClickedSurfaceEachTimeAsAStepOfUndo) {
    Form({{600, 300}, {800, 300}, {800, 500}, {600, 500}}, false);
    const uint32_t s = OnlySurface();
    const PixelPoint middle = MiddleOf(s);
    Press(kCmdChangeSurfaceType);
    EXPECT_EQ(af, kCmdChangeSurfaceType);
    host.ClearLog();
    // A press on nothing does nothing at all.
    ClickAt({1100, 700});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Surface{s}.Type(), 1);

    ClickAt(middle);
    EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{Message(kToDeviated, "orvex - işlem")}));
    EXPECT_EQ(Surface{s}.Type(), 2);
    ClickAt(middle);
    EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{Message(kToRegular, "orvex - işlem")}));
    EXPECT_EQ(Surface{s}.Type(), 1);
    EXPECT_EQ(undoable, 1);
    // Undo takes back the last change only.
    Press(kCmdUndo);
    EXPECT_EQ(Surface{OnlySurface()}.Type(), 2);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfaceCommands, MovePointShapedSideStepsTheOnlyPointShapedSideAndBeepsForOthers) {
    struct Case {
        const char *what;
        std::vector<PixelPoint> points;
        bool closed;
        bool moves;
    };
    const Case cases[] = {
        {"three sides, one point-shaped", {{600, 300}, {800, 300}, {800, 500}}, false, true},
        {"four sides", {{600, 300}, {800, 300}, {800, 500}, {600, 500}}, false, false},
        {"two sides, two point-shaped", {{600, 300}, {800, 500}}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.OnCreate();
        window.OnSize(kClientWidth, kClientHeight);
        window.OnPaint();
        Form(c.points, c.closed);
        const uint32_t s = OnlySurface();
        const std::vector<int> flags = Flags(s);
        Press(kCmdMovePointShapedSide);
        host.ClearLog();
        const uint8_t undoBefore = undoable;
        ClickAt(MiddleOf(s));
        if (!c.moves) {
            EXPECT_EQ(TakeLog(), std::vector<HeadlessEvent>{Beep()});
            EXPECT_EQ(Flags(s), flags);
            EXPECT_EQ(undoable, undoBefore);
            continue;
        }
        EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{Message(kSideMoved, "orvex - işlem")}));
        EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0}));
        EXPECT_EQ(Flags(s), (std::vector<int>{1, 0, 1, 1}));
        ClickAt(MiddleOf(s));
        EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 0, 1}));
        Press(kCmdUndo);
        EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 0, 1, 1}));
    }
}

TEST_F(SurfaceCommands, MovePointShapedSideBeepsOnALineAndIgnoresNothing) {
    Form({{600, 300}, {800, 300}, {800, 500}}, false);
    Press(kCmdMovePointShapedSide);
    host.ClearLog();
    ClickAt({1100, 700});
    EXPECT_TRUE(TakeLog().empty());
    // The selected margin lines are drawn; one is under the pointer.
    ClickAt({700, 300});
    EXPECT_EQ(TakeLog(), std::vector<HeadlessEvent>{Beep()});
    EXPECT_EQ(Flags(OnlySurface()), (std::vector<int>{1, 1, 1, 0}));
}

// ---- Sliding Surface, Rounding Surface and Surface Partition -----------------------------------

TEST_F(SurfaceCommands, ASweepWithNothingSelectedWarnsAndLeavesEverythingAsItWas) {
    const std::string warning =
        cp("Önce,yüzeyi oluşturmakta kullanılacak çizgi grubu seçili duruma getirilmelidir.");
    for (const int32_t sweep : {kCmdSlidingSurface, kCmdRoundingSurface}) {
        SCOPED_TRACE(::testing::Message() << "sweep " << sweep);
        SetUp();
        DrawLines({{600, 300}, {800, 300}}, false);
        Press(kCmdSurfaceMenu);
        ClickAt({1100, 700});
        ASSERT_EQ(nso, 0);
        const std::vector<uint8_t> design(mem, mem + kArenaSize);
        const std::vector<uint8_t> states(as, as + kElementStates);
        // The pointer rests on the button first: the status line then says what it does.
        MoveTo(CentreOf(sweep).x, CentreOf(sweep).y);
        const Bitmap picture = host.lastPicture;
        host.ClearLog();
        Press(sweep);
        EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{Message(warning, "orvex - uyarı")}));
        EXPECT_EQ(af, kCmdSurfaceSelection);
        EXPECT_EQ(afg, kCmdSurfaceMenu);
        EXPECT_TRUE(std::vector<uint8_t>(mem, mem + kArenaSize) == design);
        // Only the interface is drawn again, as it stood.
        EXPECT_TRUE(std::vector<uint8_t>(as, as + kElementStates) == states);
        EXPECT_TRUE(testing::SamePicture(host.lastPicture, picture));
        EXPECT_EQ(CheckInvariants(), "");

        // With a line selected the sweep's function starts.
        ClickAt({700, 300});
        ASSERT_GT(nso, 0);
        Press(sweep);
        // One straight reference line lies on its own axis: the axis is moved aside.
        if (sweep == kCmdRoundingSurface)
            EXPECT_EQ(TakeLog(), (std::vector<HeadlessEvent>{
                                     Message(cp("All end-points of the refferance curve are on "
                                                "theturning axis. Axis will be move a little "
                                                "quantity."),
                                             "Orvex - warning")}));
        else
            EXPECT_TRUE(TakeLog().empty());
        EXPECT_EQ(af, sweep);
        EXPECT_EQ(as[sweep], kPressed);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(SurfaceCommands, SurfacePartitionStartsWithNothingSelected) {
    DrawLines({{600, 300}, {800, 300}}, false);
    DrawLines({{600, 500}, {800, 500}}, false);
    Press(kCmdSurfaceMenu);
    ClickAt({700, 300});
    ClickAt({700, 500});
    ASSERT_GT(nso, 0);
    ASSERT_TRUE(ColourNear(host.lastPicture, {700, 300}, kSelectedBlue));
    Press(kCmdSurfacePartition);
    EXPECT_EQ(af, kCmdSurfacePartition);
    EXPECT_EQ(nso, 0);
    for (const uint32_t line : RecordsOf(kTagLinecurve))
        EXPECT_EQ(Linecurve{line}.Sel(), 0) << "line " << line;
    // Both layers are drawn again: no line shows selected.
    for (const PixelPoint p : {PixelPoint{700, 300}, PixelPoint{700, 500}})
        EXPECT_FALSE(ColourNear(host.lastPicture, p, kSelectedBlue));
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
