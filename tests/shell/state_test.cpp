// The state a new window starts from, whatever the window before it left behind, and the rules
// that decide from the mode state which elements are shown and which look pressed.

#include <gtest/gtest.h>

#include <vector>

#include "curves/sampling.h"
#include "shell/draw.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/selection.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using StateTest = testing::WindowTest;

// A global that InitState left out would keep the used value given to it here and fail its check
// further down. A new piece of start state therefore needs a line in both halves, one that moves
// it away and one that checks it.
TEST_F(StateTest, InitStateGivesEveryGlobalItsStartValue) {
    // A window that was used: everything moved away from where it starts.
    lang = kTurkish;
    wmsize = 1;
    hlpscr = 1;
    hpg = 5;
    hsc = 3;
    odfm = 65;
    af = 137;
    afg = 135;
    adm = 256;
    acm = 272;
    acsm = 326;
    lcst = 163;
    undoable = 2;
    changed = 1;
    hf = 4;
    drag = 1;
    onview = 1;
    mx = my = mprevx = mprevy = 7;
    arrowpressed = 3;
    enterpressed = 1;
    ngon = 9;
    nso = 2;
    mmpsd = 1;
    cv = -3;
    prsp = 1;
    grid = 0;
    axises = 0;
    dv1 = dv2 = dv3 = dv4 = blt = 1;
    seracount = 5;
    ppl = 300u;
    pw = pf + 41;

    InitState();

    // The sentinel in ar[0].top stands for a window that has no layout yet, and both layers are
    // empty to match it. The next test shows the first paint filling them in.
    EXPECT_EQ(ar[0].top, kFirstPaintSentinel);
    EXPECT_EQ(hbm1.Width(), 0);
    EXPECT_EQ(hbm2.Width(), 0);
    EXPECT_EQ(lang, kEnglish);
    EXPECT_EQ(wmsize, 0);
    EXPECT_EQ(cb, kHeadlessBorderColour);
    EXPECT_EQ(hlpscr, 0);
    EXPECT_EQ(hpg | hsc, 0);
    // An OR of integers is 0 only when every operand is 0, so one check covers the whole group. On
    // failure it gives the combined bits, not which variable was left over.
    EXPECT_EQ(odfm | af | afg | adm | acm | acsm | lcst, 0);
    EXPECT_EQ(undoable, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(hf, 0);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(onview, 0);
    EXPECT_EQ(mx | my | mprevx | mprevy, 0);
    EXPECT_EQ(arrowpressed, 0);
    EXPECT_EQ(enterpressed, 0);
    EXPECT_EQ(ngon, 6);
    EXPECT_EQ(nso, 0);
    EXPECT_EQ(mmpsd, 10);
    EXPECT_EQ(cv, kViewTop);
    EXPECT_EQ(prsp, 0);
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(axises, 1);
    EXPECT_EQ(dv1 | dv2 | dv3 | dv4 | blt, 0);
    EXPECT_EQ(seracount, 0);
    EXPECT_EQ(static_cast<uint32_t>(ppl), 0u);
    EXPECT_EQ(pw, pf);
    // The Top view has zv 1, so the view direction agrees with the cv checked above.
    EXPECT_EQ(zv, 1);
}

TEST_F(StateTest, CreateStartsANewWindowThatIsLaidOutAgainAtItsFirstPaint) {
    lang = kTurkish;
    window.OnCreate();
    // The client rectangle changes only after OnCreate, so the sizes checked below must come from
    // the paint.
    host.clientRect = {0, 0, 1300, 800};
    window.OnPaint();
    // The window's own rectangle keeps right and bottom one past the last pixel: right is 1300 for
    // a layer 1300 wide. The other elements include their right and bottom pixels.
    EXPECT_EQ(ar[0], host.clientRect);
    EXPECT_EQ(hbm1.Width(), 1300);
    EXPECT_EQ(hbm2.Height(), 800);
    EXPECT_EQ(host.lastPicture.Width(), 1300);
}

// One mode state and the elements it must show, press or hide. Elements in none of the three lists
// are not checked.
struct Rule {
    const char *what;
    int32_t af, afg, adm, acm, acsm;
    uint8_t undoable;
    std::vector<int32_t> shown, pressed, hidden;
};

TEST_F(StateTest, StateRulesShowAndPressByTheModeState) {
    // Five groups of four, starting at every fifth number from 341. The last three of each group,
    // such as 342 to 344, are the number fields that WriteVPD fills.
    const std::vector<int32_t> readouts = {341, 342, 343, 344, 346, 347, 348, 349, 351, 352,
                                           353, 354, 356, 357, 358, 359, 361, 362, 363, 364};
    // Some rows rely on choices that ApplyStateRules fills in. "line" passes acm 0 yet expects 270
    // pressed, and the rotation row passes adm 259 yet expects 255 pressed and 259 hidden.
    // Elements 85, 86 and 90 in the first row follow axises, grid and prsp, which no row sets, so
    // they rest on the start state.
    std::vector<Rule> rules = {
        {"a new window",
         0,
         0,
         0,
         0,
         0,
         0,
         {1,   5,   20,  25,  30,  40,  41,  50,  51,  55,  62,  65,  91,  100, 101, 102,
          103, 110, 115, 121, 125, 135, 147, 148, 160, 180, 190, 210, 220, 226, 248},
         {85, 86, 90},
         {6,   7,   14,  36,  37,  66,  67,  74,  127, 128, 137, 142, 143, 146,
          149, 152, 156, 162, 176, 191, 255, 260, 261, 270, 274, 276, 296, 297,
          301, 302, 306, 307, 266, 267, 281, 282, 286, 291, 311, 312, 316, 317,
          321, 322, 325, 326, 331, 332, 341, 364, 380, 385, 410, 430}},
        {"line",
         137,
         135,
         0,
         0,
         0,
         1,
         {36, 138, 139, 140, 141, 142, 271, 272, 273, 274, 276},
         {135, 137, 270},
         {37, 127, 143, 255, 296}},
        {"curve setting",
         139,
         135,
         0,
         0,
         0,
         2,
         {37, 256, 257, 258, 259, 261},
         {139, 255},
         {36, 260, 270}},
        {"surface curve setting",
         140,
         135,
         0,
         0,
         0,
         0,
         {137},
         {140},
         {255, 256, 257, 258, 259, 260, 261}},
        {"sliding surface",
         144,
         148,
         258,
         0,
         0,
         0,
         {143, 145, 146, 149, 150, 151, 152, 156, 255, 259, 260, 261},
         {144, 148, 258},
         {127, 137}},
        {"rounding surface",
         145,
         148,
         0,
         0,
         0,
         0,
         {256, 296, 297, 430},
         {145, 255},
         {259, 260, 325}},
        {"rotation, motion way outside its four",
         128,
         125,
         259,
         0,
         0,
         0,
         {127, 256, 296, 297},
         {125, 128, 255},
         {259, 137}},
        {"polygon",
         165,
         160,
         0,
         0,
         0,
         0,
         {162, 163, 176, 281, 282, 311, 312, 326},
         {160, 165, 325},
         {286, 287, 291, 296, 430}},
        {"cylindrical shape",
         169,
         160,
         0,
         0,
         326,
         0,
         {291, 292, 301, 302},
         {169},
         {321, 325, 326, 281}},
        {"view turn", 58, 0, 0, 0, 0, 0, readouts, {58}, {255, 270, 296, 127}},
        {"depth of click kept while it is not shown", 115, 0, 0, 272, 0, 0, {}, {115}, {270, 272}},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.what);
        // The rows share one window, and ApplyStateRules can write adm, acm and acsm itself. All
        // six inputs are set again so that no default from the row before leaks into this one.
        af = r.af;
        afg = r.afg;
        adm = r.adm;
        acm = r.acm;
        acsm = r.acsm;
        undoable = r.undoable;
        ApplyStateRules();
        // kShown means visible but not pressed, so a pressed element fails in this list: for
        // "line", 270 is pressed while 271 to 274 are merely shown.
        for (const int32_t i : r.shown)
            EXPECT_EQ(as[i], kShown) << "element " << i;
        for (const int32_t i : r.pressed)
            EXPECT_EQ(as[i], kPressed) << "element " << i;
        for (const int32_t i : r.hidden)
            EXPECT_EQ(as[i], kHidden) << "element " << i;
    }
}

TEST_F(StateTest, FunctionsGetTheDefaultModeChoicesTheyNeedAndKeepChosenOnes) {
    struct Case {
        int32_t af, adm, acm, acsm;
        int32_t wantAdm, wantAcm, wantAcsm;
    };
    // Whether a choice is kept depends on the function: adm 260 becomes 255 for function 128 but
    // stays for 144. Functions 140 and 168 need no choice, so their zeros stay 0.
    const Case cases[] = {
        {137, 0, 0, 0, 0, 270, 0},   {137, 0, 273, 0, 0, 273, 0}, {127, 0, 0, 0, 255, 0, 0},
        {128, 260, 0, 0, 255, 0, 0}, {128, 257, 0, 0, 257, 0, 0}, {139, 0, 0, 0, 255, 0, 0},
        {144, 260, 0, 0, 260, 0, 0}, {145, 0, 0, 0, 255, 0, 0},   {140, 0, 0, 0, 0, 0, 0},
        {162, 0, 0, 0, 0, 0, 325},   {167, 0, 0, 326, 0, 0, 326}, {168, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "function " << c.af);
        af = c.af;
        adm = c.adm;
        acm = c.acm;
        acsm = c.acsm;
        ApplyStateRules();
        EXPECT_EQ(adm, c.wantAdm);
        EXPECT_EQ(acm, c.wantAcm);
        EXPECT_EQ(acsm, c.wantAcsm);
    }
}

// Elements 85 and 86 are each pressed while their setting is on. Elements 90 and 91 are a pair for
// prsp: 0 presses 90, as in the first row of the rules, and 1 presses 91.
TEST_F(StateTest, TogglesShowTheAxesGridAndProjection) {
    axises = 0;
    grid = 0;
    prsp = 1;
    ApplyStateRules();
    EXPECT_EQ(as[85], kShown);
    EXPECT_EQ(as[86], kShown);
    EXPECT_EQ(as[90], kShown);
    EXPECT_EQ(as[91], kPressed);
}

TEST_F(StateTest, UndoAndRedoShowOneAtATimeAndTheOtherIsWipedAtOnce) {
    // The order matters: 1 draws element 36, 2 must wipe it and draw 37, and 0 must wipe 37. Each
    // wipe thus meets a button that was really drawn one step earlier.
    for (const uint8_t state : {uint8_t{1}, uint8_t{2}, uint8_t{0}}) {
        SCOPED_TRACE(::testing::Message() << "undoable " << int{state});
        undoable = state;
        ApplyStateRules();
        EXPECT_EQ(as[36], state == 1 ? kShown : kHidden);
        EXPECT_EQ(as[37], state == 2 ? kShown : kHidden);
        for (const int32_t i : {36, 37}) {
            const ElementRect r = ar[i];
            if (as[i] == kShown) {
                // No RefreshInterface runs here, so ApplyStateRules itself must have drawn the
                // button. One corner is read from each layer to show that both were written.
                EXPECT_EQ(hbm1.GetPixel(r.left, r.top), cbc);
                EXPECT_EQ(hbm2.GetPixel(r.right, r.bottom), cbd);
            } else {
                // A wiped element is border colour throughout, its edges included. CountColour
                // takes right and bottom as exclusive, hence the + 1: left 10 and right 19 make 10
                // columns.
                EXPECT_EQ(
                    testing::CountColour(hbm2, {r.left, r.top, r.right + 1, r.bottom + 1}, cb),
                    (r.right - r.left + 1) * (r.bottom - r.top + 1));
            }
        }
    }
}

} // namespace
} // namespace orvex
