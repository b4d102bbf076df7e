// The colour dialog as the user meets it: opened by the Color button over the picture, its
// buttons and typed digits changing the colour, OK writing it into the selection as one undo
// step, Cancel leaving everything as it was.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "colour_fixture.h"
#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "state/modes.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::Colour;
using testing::ColourOf;
using testing::CountColour;
using testing::Field;
using testing::SameInside;
using testing::SamePicture;
using testing::SetColourOf;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kPureBlue = Rgb(0, 0, 255);
constexpr uint32_t kPureGreen = Rgb(0, 255, 0);
constexpr uint32_t kPureRed = Rgb(255, 0, 0);

// Leaves out the one-pixel border. An ElementRect includes its right and bottom pixels, while a
// PixelRect ends before them: an element from 10 to 20 gives 11 to 20, which is the nine pixels 11
// to 19.
PixelRect InsideOf(int32_t element) {
    const ElementRect &r = ar[element];
    return {r.left + 1, r.top + 1, r.right, r.bottom};
}

// Whether the inside of an element shows `text` in `colour` over `fill`, drawn as the
// interface draws a label.
bool Shows(const Bitmap &b, int32_t element, const std::string &text, uint32_t colour,
           uint32_t fill, TextAlign align) {
    const ElementRect &r = ar[element];
    // The expected picture has the full size of the real one, so the element's coordinates apply
    // to both without shifting. Only the inside is compared, which keeps the border and the rest
    // of the window out of the result.
    Bitmap expected(b.Width(), b.Height(), fill);
    TextRequest request;
    request.colour = colour;
    request.origin = {r.left, r.top};
    request.clip = {r.left, r.top, r.right, r.bottom};
    request.align = align;
    platform().DrawText(expected, request, text);
    return SameInside(b, expected, InsideOf(element));
}

// Judges the border by two corner pixels: cbd at the top left with cbc at the bottom right is
// sunken, and the reverse is raised. An element with neither pattern fails both checks, so a false
// Sunken does not prove Raised.
bool Sunken(const Bitmap &b, int32_t element) {
    return b.GetPixel(ar[element].left, ar[element].top) == cbd &&
           b.GetPixel(ar[element].right, ar[element].bottom) == cbc;
}
bool Raised(const Bitmap &b, int32_t element) {
    return b.GetPixel(ar[element].left, ar[element].top) == cbc &&
           b.GetPixel(ar[element].right, ar[element].bottom) == cbd;
}

uint32_t SwatchShown(const Bitmap &b) {
    const PixelPoint c = CentreOf(192);
    return b.GetPixel(c.x, c.y);
}

// Gives the first line and the writing colours that can be told apart. The line's channels also
// sit at or next to the limits: red 0 cannot go down, and blue 254 reaches 255 with one press.
class ColourDialog : public testing::ColourTest {
  protected:
    void SetUp() override {
        ColourTest::SetUp();
        SetColourOf(l[0], {0, 100, 254});
        SetColourOf(t, {7, 8, 9});
    }
    // Selects the first line, and opens the dialog with its colour.
    void OpenOnLine() {
        Select({&l[0]});
        // Opening on a line leaves oct as it is, because a line brings no colour type, so a known
        // type is set first. A selected surface replaces it with its own type.
        oct = 1;
        PressColor();
        ASSERT_EQ(odfm, kCmdColor);
    }
    const Bitmap &Shown() const { return host.lastPicture; }
    // The fields run blue, green, red from top to bottom, the reverse of the order in Colour. The
    // chosen field's text ends in the caret ">", which is part of the stored characters.
    std::array<std::string, 3> Fields() const { return {Field(0), Field(1), Field(2)}; }
};

TEST_F(ColourDialog, ColorWithNothingSelectedSaysSoAndOpensNoDialog) {
    // Cleared so that a snapshot would show: the fixture's design is not empty, so taking one
    // would leave a size above 0 here.
    tempbytes = 0;
    PressColor();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, cp("Seçili nesne yok!"));
    EXPECT_EQ(host.Messages()[0].caption, cp("orv - uyarı"));
    EXPECT_EQ(host.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(odfm, 0);
    // No snapshot was taken.
    EXPECT_EQ(tempbytes, 0u);
    EXPECT_NE(Shown().GetPixel(ar[191].left + 3, ar[191].top + 3), cb);
}

TEST_F(ColourDialog, ColorOpensTheDialogOverThePictureWithTheSelectionsColour) {
    Select({&l[0]});
    oct = 3;
    // The layers are copied before the dialog opens, so that the comparison at the end can tell
    // whether drawing the dialog, in either language, wrote into them.
    const Bitmap staticBefore = hbm1;
    const Bitmap dynamicBefore = hbm2;
    PressColor();
    ASSERT_EQ(odfm, kCmdColor);
    // The undo snapshot of the design as it was before the dialog.
    EXPECT_EQ(tempbytes, pw - pf);
    EXPECT_EQ(std::memcmp(memtemp, mem + pf, tempbytes), 0);

    // The expected labels are the same in both passes, so the texts of the dialog must not depend
    // on lang.
    for (const uint8_t language : {kEnglish, kTurkish}) {
        SCOPED_TRACE(int{language});
        lang = language;
        ShowODFM();
        const Bitmap &b = Shown();
        EXPECT_TRUE(Raised(b, 191));
        EXPECT_EQ(b.GetPixel(ar[191].left + 3, ar[191].top + 3), cb);
        EXPECT_TRUE(Shows(b, 208, cp("Seçili nesne rengi"), kBlack, cb, TextAlign::Left));
        EXPECT_TRUE(Sunken(b, 192));
        EXPECT_EQ(SwatchShown(b), Rgb(0, 100, 254));
        struct RowLook {
            int32_t plus, field, minus;
            uint32_t fill, text;
            std::string value;
        };
        // The line's colour {0, 100, 254} read from blue to red. The first field holds the caret
        // on opening, hence "254>". Green takes black signs where blue and red take white ones.
        const RowLook rows[] = {
            {193, 194, 195, kPureBlue, kWhite, "254>"},
            {196, 197, 198, kPureGreen, kBlack, "100"},
            {199, 200, 201, kPureRed, kWhite, "0"},
        };
        for (const RowLook &r : rows) {
            SCOPED_TRACE(r.field);
            EXPECT_TRUE(Raised(b, r.plus));
            EXPECT_TRUE(Raised(b, r.minus));
            EXPECT_TRUE(Shows(b, r.plus, "+", r.text, r.fill, TextAlign::Centre));
            EXPECT_TRUE(Shows(b, r.minus, "-", r.text, r.fill, TextAlign::Centre));
            EXPECT_TRUE(Sunken(b, r.field));
            EXPECT_TRUE(Shows(b, r.field, r.value, kBlack, kWhite, TextAlign::Centre));
            // Guards the comparison above: if no text were drawn at all, two blank fields would
            // match, so some black pixels must be present.
            EXPECT_GT(CountColour(b, InsideOf(r.field), kBlack), 0);
        }
        // The type buttons show their icons; the chosen type is sunken.
        for (const int32_t type : {202, 203, 204}) {
            SCOPED_TRACE(type);
            // Type n is element 201 + n, so the oct of 3 set before opening makes 204 the sunken
            // one.
            EXPECT_EQ(Sunken(b, type), type == 204);
            EXPECT_EQ(Raised(b, type), type != 204);
            const PixelRect inside = InsideOf(type);
            const int32_t area = (inside.right - inside.left) * (inside.bottom - inside.top);
            // An icon is recognised only by covering some of the background: fewer pixels of cb
            // than the whole inside.
            EXPECT_LT(CountColour(b, inside, cb), area);
        }
        EXPECT_TRUE(Raised(b, 206));
        EXPECT_TRUE(Raised(b, 207));
        EXPECT_TRUE(Shows(b, 206, cp("TAMAM"), kBlack, cb, TextAlign::Centre));
        EXPECT_TRUE(Shows(b, 207, cp("İPTAL"), kBlack, cb, TextAlign::Centre));
    }
    // Neither layer holds the dialog.
    EXPECT_TRUE(SamePicture(hbm1, staticBefore));
    EXPECT_TRUE(SamePicture(hbm2, dynamicBefore));
}

// One press and the whole state expected after it. The steps share one open dialog, so colour,
// type, chosen field and beep count carry over from row to row, and a step added in the middle
// changes the rows below it.
struct PressStep {
    const char *what;
    PixelPoint at;
    Colour colour; // red, green, blue afterwards
    int32_t type;
    int32_t chosen;
    std::array<std::string, 3> fields;
    int32_t beeps; // so far
};

TEST_F(ColourDialog, PressesStepTheChannelsWithinTheirRangeChooseTheFieldAndTheType) {
    OpenOnLine();
    const int32_t nsoBefore = nso;
    // On the leftmost column of the blue plus button, one pixel outside its inside. The press must
    // change no channel and beep like a press beside the buttons.
    const PixelPoint onPlusBorder{ar[193].left, CentreOf(193).y};
    // A press that meets a limit changes nothing and makes no beep. The plus and minus buttons
    // leave the chosen field alone: red goes from 0 to 1 while the caret stays in blue, and only
    // the press on field 197 moves it.
    const std::vector<PressStep> steps = {
        {"blue +", CentreOf(193), {0, 100, 255}, 1, 0, {"255>", "100", "0"}, 0},
        {"blue + at 255 keeps 255", CentreOf(193), {0, 100, 255}, 1, 0, {"255>", "100", "0"}, 0},
        {"red - at 0 keeps 0", CentreOf(201), {0, 100, 255}, 1, 0, {"255>", "100", "0"}, 0},
        {"red +", CentreOf(199), {1, 100, 255}, 1, 0, {"255>", "100", "1"}, 0},
        {"the green field takes the caret",
         CentreOf(197),
         {1, 100, 255},
         1,
         1,
         {"255", "100>", "1"},
         0},
        {"green -", CentreOf(198), {1, 99, 255}, 1, 1, {"255", "99>", "1"}, 0},
        {"transparent", CentreOf(204), {1, 99, 255}, 3, 1, {"255", "99>", "1"}, 0},
        {"vivid", CentreOf(203), {1, 99, 255}, 2, 1, {"255", "99>", "1"}, 0},
        {"the border of a button is outside it",
         onPlusBorder,
         {1, 99, 255},
         2,
         1,
         {"255", "99>", "1"},
         1},
        {"the title", CentreOf(208), {1, 99, 255}, 2, 1, {"255", "99>", "1"}, 2},
        {"the fourth type place is not used",
         CentreOf(205),
         {1, 99, 255},
         2,
         1,
         {"255", "99>", "1"},
         3},
        {"the drawing area outside the dialog",
         {ar[210].left + 20, ar[210].bottom - 20},
         {1, 99, 255},
         2,
         1,
         {"255", "99>", "1"},
         4},
    };
    for (const PressStep &step : steps) {
        SCOPED_TRACE(step.what);
        Click(step.at);
        EXPECT_EQ(odfm, kCmdColor);
        EXPECT_EQ((Colour{ocr, ocg, ocb}), step.colour);
        EXPECT_EQ(oct, step.type);
        EXPECT_EQ(inputrect, step.chosen);
        EXPECT_EQ(Fields(), step.fields);
        EXPECT_EQ(host.BeepCount(), step.beeps);
        EXPECT_EQ(SwatchShown(Shown()), Rgb(static_cast<uint32_t>(ocr), static_cast<uint32_t>(ocg),
                                            static_cast<uint32_t>(ocb)));
        EXPECT_TRUE(Sunken(Shown(), 201 + oct));
        // Fields are three elements apart, one row each: chosen field 0 is element 194, 1 is 197
        // and 2 is 200.
        EXPECT_TRUE(Shows(Shown(), 194 + 3 * inputrect, Field(inputrect), kBlack, kWhite,
                          TextAlign::Centre));
    }
    // Nothing reached the design or the selection.
    EXPECT_EQ(nso, nsoBefore);
    EXPECT_EQ(ColourOf(l[0]), (Colour{0, 100, 254}));
    EXPECT_EQ(CheckInvariants(), "");
}

// Expected state after one key or one character, cumulative like the presses. A key of 0 sends
// typed as a character instead, which is why the same enter code appears in both columns with
// different results.
struct TypeStep {
    const char *what;
    int32_t key;   // a key pressed, or 0
    uint8_t typed; // else a character typed
    Colour colour; // red, green, blue afterwards
    int32_t chosen;
    std::array<std::string, 3> fields;
    int32_t beeps; // so far
};

TEST_F(ColourDialog, TypedDigitsKeepThreeAtMostAndAboveTheBrightestBecome255) {
    OpenOnLine();
    // A digit is appended, the first of four is dropped, and the value is then limited. "254" and
    // 7 give "547", which is rewritten as "255"; "009" and 1 give "091", value 91. Leading zeros
    // stay in the text, also after the caret leaves the field, and an empty field counts as 0.
    const std::vector<TypeStep> steps = {
        {"a fourth digit drops the first: 547 becomes 255",
         0,
         '7',
         {0, 100, 255},
         0,
         {"255>", "100", "0"},
         0},
        {"backspace", 0, kKeyBackspace, {0, 100, 25}, 0, {"25>", "100", "0"}, 0},
        {"backspace", 0, kKeyBackspace, {0, 100, 2}, 0, {"2>", "100", "0"}, 0},
        {"backspace to an empty field reads 0",
         0,
         kKeyBackspace,
         {0, 100, 0},
         0,
         {">", "100", "0"},
         0},
        {"backspace on an empty field", 0, kKeyBackspace, {0, 100, 0}, 0, {">", "100", "0"}, 0},
        {"a letter beeps", 0, 'x', {0, 100, 0}, 0, {">", "100", "0"}, 1},
        {"the line-break character beeps", 0, kKeyEnter, {0, 100, 0}, 0, {">", "100", "0"}, 2},
        {"digit", 0, '0', {0, 100, 0}, 0, {"0>", "100", "0"}, 2},
        {"digit", 0, '0', {0, 100, 0}, 0, {"00>", "100", "0"}, 2},
        {"digit", 0, '9', {0, 100, 9}, 0, {"009>", "100", "0"}, 2},
        {"digit", 0, '1', {0, 100, 91}, 0, {"091>", "100", "0"}, 2},
        {"down: the green field", kKeyDown, 0, {0, 100, 91}, 1, {"091", "100>", "0"}, 2},
        {"a fourth digit drops the first", 0, '5', {0, 5, 91}, 1, {"091", "005>", "0"}, 2},
        {"up", kKeyUp, 0, {0, 5, 91}, 0, {"091>", "005", "0"}, 2},
        {"up from the first: the last", kKeyUp, 0, {0, 5, 91}, 2, {"091", "005", "0>"}, 2},
        {"digit", 0, '3', {3, 5, 91}, 2, {"091", "005", "03>"}, 2},
        {"down from the last: the first", kKeyDown, 0, {3, 5, 91}, 0, {"091>", "005", "03"}, 2},
        {"enter is no press while the dialog is open",
         kKeyEnter,
         0,
         {3, 5, 91},
         0,
         {"091>", "005", "03"},
         2},
    };
    for (const TypeStep &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key != 0) {
            window.OnKeyDown(step.key);
            window.OnKeyUp(step.key);
        } else {
            window.OnChar(step.typed);
        }
        EXPECT_EQ(odfm, kCmdColor);
        EXPECT_EQ((Colour{ocr, ocg, ocb}), step.colour);
        EXPECT_EQ(inputrect, step.chosen);
        EXPECT_EQ(Fields(), step.fields);
        EXPECT_EQ(host.BeepCount(), step.beeps);
        // All three fields are compared because moving the caret changes two of them: the old one
        // loses its ">" and the new one gains it.
        for (int32_t r = 0; r < 3; ++r)
            EXPECT_TRUE(Shows(Shown(), 194 + 3 * r, Field(r), kBlack, kWhite, TextAlign::Centre))
                << "field " << r;
        EXPECT_EQ(SwatchShown(Shown()), Rgb(static_cast<uint32_t>(ocr), static_cast<uint32_t>(ocg),
                                            static_cast<uint32_t>(ocb)));
    }
    // Typing changes only the dialog's own values, so the selected line still has the colour it
    // was opened with.
    EXPECT_EQ(ColourOf(l[0]), (Colour{0, 100, 254}));
}

TEST_F(ColourDialog, OkColoursTheSelectionAsOneUndoStepAndCloses) {
    Select({&l[0], &t});
    PressColor();
    ASSERT_EQ(odfm, kCmdColor);
    // The writing is later in the arena: its colour is shown.
    ASSERT_EQ((Colour{ocr, ocg, ocb}), (Colour{7, 8, 9}));
    // Raises red from 7 to 8, so the dialog holds {8, 8, 9}. OK writes all three channels to both
    // objects, replacing the line's {0, 100, 254} completely, while the unselected second line
    // keeps its 34s.
    Click(CentreOf(199));
    Click(CentreOf(206));
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(CheckInvariants(), "");
    EXPECT_EQ(ColourOf(l[0]), (Colour{8, 8, 9}));
    EXPECT_EQ(ColourOf(t), (Colour{8, 8, 9}));
    EXPECT_EQ(ColourOf(l[1]), (Colour{34, 34, 34}));
    // The step is recorded, the drawing changed, and the next snapshot holds the new colours.
    EXPECT_EQ(undoable, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tempbytes, pw - pf);
    EXPECT_EQ(std::memcmp(memtemp, mem + pf, tempbytes), 0);
    // The window shows the picture again, without the dialog.
    EXPECT_TRUE(SamePicture(Shown(), hbm2));
    // The undo button is offered at once.
    EXPECT_EQ(as[36], kShown);
    EXPECT_EQ(Shown().GetPixel(ar[36].left, ar[36].top), cbc);

    // One exchange must restore both objects, each to its own earlier colour, which shows that
    // colouring them was a single step. The second exchange redoes it.
    ExchangeUndo();
    EXPECT_EQ(CheckInvariants(), "");
    EXPECT_EQ(ColourOf(l[0]), (Colour{0, 100, 254}));
    EXPECT_EQ(ColourOf(t), (Colour{7, 8, 9}));
    ExchangeUndo();
    EXPECT_EQ(ColourOf(l[0]), (Colour{8, 8, 9}));
}

TEST_F(ColourDialog, OkGivesASelectedSurfaceTheChosenType) {
    Surface{s}.SetColourType(3);
    Select({&s});
    PressColor();
    // The type comes from the surface on opening, so the press on 203 is a real change from 3 to 2
    // that OK has to write back.
    ASSERT_EQ(oct, 3);
    EXPECT_TRUE(Sunken(Shown(), 204));
    Click(CentreOf(203));
    Click(CentreOf(206));
    EXPECT_EQ(Surface{s}.ColourType(), 2);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ColourDialog, CancelLeavesTheDesignAndTheUndoStateAsTheyWere) {
    OpenOnLine();
    // Changes blue to 255 and the type to 3 before cancelling, so there is something to discard.
    // Opening took a snapshot, but without a commit undoable and changed both stay 0.
    Click(CentreOf(193));
    Click(CentreOf(204));
    Click(CentreOf(207));
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(ColourOf(l[0]), (Colour{0, 100, 254}));
    EXPECT_EQ(undoable, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(SamePicture(Shown(), hbm2));
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
