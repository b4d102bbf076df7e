// Picking an object with a click and spreading its selection over its parts and its group.

#include <cstring>
#include <vector>

#include "select_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/pick.h"

namespace orvex::testing {
namespace {

// Clicks are imitated by painting object offsets and depths into the raster cells and calling PCOS
// with the same pixel offsets. The states checked are 1 for an object selected itself, 2 for one
// selected through its whole or as part of a selected object, -1 for a whole that is partly
// selected and for its parts outside the selection, and 0 for unselected.
class SelectionTest : public SelectTest {
  protected:
    // Two lines l0 (d0-d1) and l1 (d1-d2) joined at d1, grouped, in cells at T = 10 and
    // T = -10 of the row U = 0.
    void MakeJoinedPair() {
        // CCG must run after the lines are joined, since it is what makes the group. The two cells
        // are 20 pixels apart, so a click on one line cannot reach the other.
        MakeChain(2);
        CCG();
        // A failing ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
        Paint(svoo, svov, 10, 0, l[0], -30);
        Paint(svoo, svov, -10, 0, l[1], -30);
    }

    // Gives 0 unless there is exactly one group, so tests that need its states check the result or
    // the number of groups first.
    uint32_t OnlyGroup() const {
        const auto groups = RecordsOf(kTagGroup);
        return groups.size() == 1 ? groups[0] : 0;
    }
};

TEST_F(SelectionTest, FirstClickSelectsTheGroupAndASecondClickTheLineAlone) {
    MakeJoinedPair();
    af = kCmdMonoSelection;
    // The line belongs to a group that is not selected yet, so the click takes the whole group:
    // the group gets 1, and its lines with all their dots get 2.
    ASSERT_EQ(PCOS(10, 0), 1);
    EXPECT_EQ(StateOf(OnlyGroup()), 1);
    for (const int i : {0, 1}) {
        EXPECT_EQ(StateOf(l[i]), 2);
        EXPECT_EQ(Linecurve{l[i]}.Disp(), 2);
        EXPECT_EQ(SettingDotsState(l[i]), 2);
    }
    for (const int i : {0, 1, 2})
        EXPECT_EQ(StateOf(d[i]), 2);
    EXPECT_EQ(nso, 1);
    EXPECT_EQ(CheckInvariants(), "");

    // The same click again finds the group selected and goes one level down, to the line itself.
    // The group and its other line fall to -1.
    ASSERT_EQ(PCOS(10, 0), 1);
    EXPECT_EQ(StateOf(l[0]), 1);
    EXPECT_EQ(SettingDotsState(l[0]), 2);
    EXPECT_EQ(StateOf(l[1]), -1);
    EXPECT_EQ(SettingDotsState(l[1]), -1);
    EXPECT_EQ(StateOf(OnlyGroup()), -1);
    // The shared end-point belongs to the selected line; the far end of the other does not.
    EXPECT_EQ(StateOf(d[1]), 2);
    EXPECT_EQ(StateOf(d[0]), 2);
    EXPECT_EQ(StateOf(d[2]), -1);
    EXPECT_EQ(Linecurve{l[1]}.Disp(), 2); // partly selected wholes show in the dynamic layer
    EXPECT_EQ(nso, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, MultiModeKeepsLinesSelectedByThemselvesAndMonoReplacesThem) {
    MakeChain(3);
    CCG();
    const uint32_t g = OnlyGroup();
    ASSERT_NE(g, 0u);
    // Two calls are needed to get past the group and down to the line, as with two clicks.
    SelectLC(l[0], kSelectMono);
    SelectLC(l[0], kSelectMono);
    ASSERT_EQ(StateOf(l[0]), 1);

    // The group is already partly selected, so one call is enough to pick l2 itself, and multi
    // mode leaves l0 as it was.
    SelectLC(l[2], kSelectMulti);
    EXPECT_EQ(StateOf(l[0]), 1);
    EXPECT_EQ(StateOf(l[2]), 1);
    EXPECT_EQ(StateOf(l[1]), -1);
    EXPECT_EQ(SettingDotsState(l[1]), -1);
    EXPECT_EQ(StateOf(g), -1);
    // d1 is shared by the selected l0 and by l1, marked after it: it stays selected.
    for (const int i : {0, 1, 2, 3})
        EXPECT_EQ(StateOf(d[i]), 2) << i;
    EXPECT_EQ(CheckInvariants(), "");

    // Mono mode drops l0 and l2, but they fall to -1 and not to 0, because their group still holds
    // a selected line. The dots d1 and d2 are ends of l1 and stay at 2; d0 and d3 belong to
    // unselected lines alone.
    SelectLC(l[1], kSelectMono);
    EXPECT_EQ(StateOf(l[0]), -1);
    EXPECT_EQ(StateOf(l[1]), 1);
    EXPECT_EQ(StateOf(l[2]), -1);
    EXPECT_EQ(StateOf(d[0]), -1);
    EXPECT_EQ(StateOf(d[1]), 2);
    EXPECT_EQ(StateOf(d[2]), 2);
    EXPECT_EQ(StateOf(d[3]), -1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, MultiModeAddsAWholeGroupToTheSelection) {
    // Two separate pairs: l0-l1 and l2-l3.
    for (int i = 0; i < 6; ++i)
        MakeDot(i, {100.0 * i, 0, -10});
    // l1 ends at d2 and l2 starts at d3, so the pairs share no dot and CCG makes two groups.
    MakeLine(0, 0, 1);
    MakeLine(1, 1, 2);
    MakeLine(2, 3, 4);
    MakeLine(3, 4, 5);
    CCG();
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 2u);
    // The first call selects the group of l0. Adding l2 then selects the second group too; multi
    // mode keeps the first at 1 with its lines at 2, and mono mode resets them to 0, not -1, since
    // nothing in that group is selected any more.
    for (const auto &[mode, firstKept] : {std::pair{kSelectMulti, true}, {kSelectMono, false}}) {
        UnselectAll();
        SelectLC(l[0], kSelectMono);
        SelectLC(l[2], mode);
        EXPECT_EQ(StateOf(l[0]), firstKept ? 2 : 0);
        EXPECT_EQ(StateOf(Linecurve{l[0]}.Group()), firstKept ? 1 : 0);
        EXPECT_EQ(StateOf(l[3]), 2);
        EXPECT_EQ(StateOf(Linecurve{l[2]}.Group()), 1);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

// Unlike a free line of a group, a margin is taken itself at the first click. Whatever it is part
// of, the surface and then its group or body, becomes partly selected, down to the parts that were
// not clicked.
TEST_F(SelectionTest, AMarginLineIsSelectedAloneAndItsWholesBecomePartlySelected) {
    enum class Context { LoneSurface, SurfaceInGroup, SurfaceInBody };
    for (const Context context :
         {Context::LoneSurface, Context::SurfaceInGroup, Context::SurfaceInBody}) {
        SCOPED_TRACE(static_cast<int>(context));
        InitArena();
        // Set back with each new arena, so that the value checked at the end comes from the click
        // of this round.
        nso = 0;
        MakeSquare();
        MakeQuad(0, 0, 1, 2, 3);
        if (context == Context::SurfaceInGroup) {
            // The free line ends at the corner d0, which puts it in one group with the surface.
            MakeDot(4, {-500, -500, -50});
            MakeLine(4, 4, 0);
        }
        if (context == Context::SurfaceInBody) {
            // The second surface lies on the same four margins, so a click on l1 leaves both
            // surfaces and the body partly selected.
            MakeQuad(1, 0, 1, 2, 3);
            MakeBody(0, {0, 1});
        }
        CCG();
        ASSERT_EQ(CheckInvariants(), "");
        Paint(svoo, svov, 5, 5, l[1], -50);
        af = kCmdMonoSelection;
        ASSERT_EQ(PCOS(5, 5), 1);

        EXPECT_EQ(StateOf(l[1]), 1);
        EXPECT_EQ(Linecurve{l[1]}.Disp(), 2);
        EXPECT_EQ(SettingDotsState(l[1]), 2);
        // l1 runs from d1 to d2, so these two are selected with it. The corner d0 joins l3 and l0,
        // neither of which is selected, and gets -1.
        EXPECT_EQ(StateOf(d[1]), 2);
        EXPECT_EQ(StateOf(d[2]), 2);
        EXPECT_EQ(StateOf(d[0]), -1);
        EXPECT_EQ(StateOf(s[0]), -1);
        for (const int other : {0, 2, 3}) {
            EXPECT_EQ(StateOf(l[other]), -1);
            EXPECT_EQ(Linecurve{l[other]}.Disp(), 2);
        }
        if (context == Context::SurfaceInGroup) {
            EXPECT_EQ(StateOf(Linecurve{l[4]}.Group()), -1);
            EXPECT_EQ(StateOf(l[4]), -1);
        }
        if (context == Context::SurfaceInBody) {
            EXPECT_EQ(StateOf(b[0]), -1);
            EXPECT_EQ(StateOf(s[1]), -1);
        }
        EXPECT_EQ(nso, 1);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(SelectionTest, SurfaceClicksSelectTheirWholeFirstAndThenTheSurface) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeDot(4, {-500, -500, -50});
    MakeLine(4, 4, 0);
    CCG();
    // Read through the surface, which is a member of the group together with l4.
    const uint32_t g = Surface{s[0]}.Group();
    ASSERT_NE(g, 0u);
    Paint(svoo, svov, 0, 0, s[0], -50);
    af = kCmdMonoSelection;

    // The first click takes the group, so the surface, its margins and the free line all get 2.
    ASSERT_EQ(PCOS(0, 0), 1);
    EXPECT_EQ(StateOf(g), 1);
    EXPECT_EQ(StateOf(s[0]), 2);
    EXPECT_EQ(StateOf(l[4]), 2);
    EXPECT_EQ(StateOf(l[2]), 2);

    // The second click narrows the selection to the surface. Its margins and corners stay at 2
    // because they are parts of it, while l4 and its far end d4 are outside it and fall to -1.
    ASSERT_EQ(PCOS(0, 0), 1);
    EXPECT_EQ(StateOf(s[0]), 1);
    EXPECT_EQ(Surface{s[0]}.Disp(), 2);
    EXPECT_EQ(StateOf(l[2]), 2);
    EXPECT_EQ(StateOf(d[3]), 2);
    EXPECT_EQ(StateOf(g), -1);
    EXPECT_EQ(StateOf(l[4]), -1);
    EXPECT_EQ(StateOf(d[4]), -1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, ALoneSurfaceOrABodyIsSelectedAtTheFirstClick) {
    for (const bool inBody : {false, true}) {
        SCOPED_TRACE(inBody);
        InitArena();
        MakeSquare();
        MakeQuad(0, 0, 1, 2, 3);
        if (inBody) {
            MakeQuad(1, 0, 1, 2, 3);
            MakeBody(0, {0, 1});
        }
        CCG();
        ASSERT_TRUE(RecordsOf(kTagGroup).empty());
        // Something selected before: the mono click replaces it.
        MakeDot(5, {3000, 0, 0});
        MakeDot(6, {3000, 500, 0});
        MakeLine(5, 5, 6);
        // This line is in no group, so a single call selects it at state 1.
        SelectLC(l[5], kSelectMono);
        SelectS(s[0], kSelectMono);

        EXPECT_EQ(StateOf(l[5]), 0);
        // A body is a whole that a click takes first: it gets 1 and both its surfaces get 2. A
        // surface in no group and no body has nothing above it and gets 1 at once.
        EXPECT_EQ(StateOf(s[0]), inBody ? 2 : 1);
        EXPECT_EQ(Surface{s[0]}.Disp(), 2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(StateOf(l[i]), 2);
            EXPECT_EQ(Linecurve{l[i]}.Disp(), 2);
            EXPECT_EQ(StateOf(d[i]), 2);
        }
        if (inBody) {
            EXPECT_EQ(StateOf(b[0]), 1);
            EXPECT_EQ(StateOf(s[1]), 2);
        }
        EXPECT_EQ(nso, 1);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(SelectionTest, AClickOnNothingClearsASelectionAndOtherwiseChangesNothing) {
    MakeJoinedPair();
    af = kCmdMultiSelection;
    // The snapshot is taken with nothing selected: a click that hits nothing must then return 0
    // and leave the records byte for byte the same.
    const std::vector<uint8_t> before(mem, mem + pw);
    EXPECT_EQ(PCOS(200, 200), 0);
    EXPECT_EQ(0, std::memcmp(before.data(), mem, before.size()));

    SelectAll();
    // This is no count of records: the larger design in the test of SelectAll further down gives
    // the same 5.
    ASSERT_EQ(nso, 5);
    // The same miss now returns 1, because this time it changed something: it cleared the
    // selection.
    EXPECT_EQ(PCOS(200, 200), 1);
    EXPECT_EQ(nso, 0);
    WalkRecords([](uint32_t r) {
        if (Record{r}.Tag() != kTagText) {
            EXPECT_EQ(StateOf(r), 0) << r;
        }
    });
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, ALineWithinTwoPixelsBeatsWhatLiesExactlyUnderThePointer) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeDot(4, {3000, 0, -10});
    MakeDot(5, {3000, 500, -10});
    // This line touches neither the square nor a group, so a pick shows as state 1 after one click
    // and the surface does likewise.
    MakeLine(4, 4, 5);
    struct Case {
        // Offsets of the line's cell from the pointer in columns and rows. Rows count downwards
        // and U upwards, hence the -c.dr when painting.
        int32_t dc, dr;
        bool dynamicLine; // the line in the dynamic layer, the static layer empty there
        bool staticSurfaceOverIt;
        bool lineWins;
    };
    // The reach is a square of two cells to each side: (-2, -2) is still inside, (3, 0) is not. In
    // the last case the cell at (1, 1) holds the line in the dynamic layer and the surface in the
    // static one, so the line is not seen and the surface wins.
    const Case cases[] = {
        {1, 0, false, false, true},
        {0, 2, false, false, true},
        {-2, -2, false, false, true},
        {2, -1, true, false, true},
        {3, 0, false, false, false},
        {0, -3, false, false, false},
        {-3, 3, true, false, false},
        // Where both layers hold an object, the static one is looked at.
        {1, 1, true, true, false},
    };
    af = kCmdMonoSelection;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dc << "," << c.dr);
        UnselectAll();
        // New rasters remove what the previous case painted; UnselectAll resets states but the old
        // cells would still be found.
        CreateRasters(rasterColumns, rasterRows);
        // The surface exactly under the pointer, nearer than the line.
        Paint(svoo, svov, 0, 0, s[0], -5);
        if (c.dynamicLine)
            Paint(dvoo, dvov, c.dc, -c.dr, l[4], -10);
        else
            Paint(svoo, svov, c.dc, -c.dr, l[4], -10);
        if (c.staticSurfaceOverIt)
            Paint(svoo, svov, c.dc, -c.dr, s[0], -5);
        // By depth alone the surface at -5 would beat the line at -10, so a win of the line shows
        // that lines near the pointer are looked for first.
        ASSERT_EQ(PCOS(0, 0), 1);
        EXPECT_EQ(StateOf(l[4]), c.lineWins ? 1 : 0);
        EXPECT_EQ(StateOf(s[0]), c.lineWins ? 0 : 1);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, TheNearestOfTheFourRastersIsPickedAndATieGoesToTheEarlierOne) {
    // Four lone two-sided surfaces, one per raster: dynamic opaque, dynamic transparent,
    // static opaque, static transparent.
    for (int i = 0; i < 4; ++i) {
        // Each surface is bounded by two lines between the same two dots, with point-shaped sides
        // at both ends. They lie 2000 apart and share no dot, so each is selected itself by one
        // click.
        MakeDot(2 * i, {0, 2000.0 * i, -10});
        MakeDot(2 * i + 1, {500, 2000.0 * i, -10});
        MakeLine(2 * i, 2 * i, 2 * i + 1);
        MakeLine(2 * i + 1, 2 * i + 1, 2 * i);
        MakeSurface(i, {{{&l[2 * i]}}, {{}, &d[2 * i + 1]}, {{&l[2 * i + 1]}}, {{}, &d[2 * i]}});
    }
    ASSERT_EQ(CheckInvariants(), "");
    struct Case {
        double depth[4]; // 1 = empty cell
        int picked;
    };
    // The larger depth is the nearer one: with -50 in the first raster and -20 in the third, the
    // third is picked. With -20 in both, the first wins, and with -70 in the last three, the
    // second does.
    const Case cases[] = {
        {{1, 1, 1, -40}, 3},      {{-50, 1, -20, 1}, 2},     {{-20, 1, -20, 1}, 0},
        {{-20, -5, -20, -30}, 1}, {{-60, -70, -60, -61}, 0}, {{1, -70, -70, -70}, 1},
    };
    af = kCmdMonoSelection;
    for (const Case &c : cases) {
        UnselectAll();
        CreateRasters(rasterColumns, rasterRows);
        // Both lists must keep the order of the surfaces s[0] to s[3], which is also the order in
        // which a tie is decided.
        std::vector<int32_t> *const identities[] = {&dvoo, &dvto, &svoo, &svto};
        std::vector<double> *const depths[] = {&dvov, &dvtv, &svov, &svtv};
        for (int i = 0; i < 4; ++i)
            if (c.depth[i] <= 0)
                Paint(*identities[i], *depths[i], 7, -3, s[i], c.depth[i]);
        ASSERT_EQ(PCOS(7, -3), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(StateOf(s[i]), i == c.picked ? 1 : 0) << c.picked << " " << i;
    }
}

TEST_F(SelectionTest, OnlyTheSelectionFunctionsSelectAndPointMarkersAreNotPicked) {
    MakeJoinedPair();
    // A dot's offset in the dynamic raster, as a drawn marker would leave it. The cell is far from
    // both lines, so the click there meets the dot and nothing else.
    Paint(dvoo, dvov, 100, 100, d[0], -30);
    struct Case {
        int32_t function;
        int32_t T;
        int32_t result;
    };
    const Case cases[] = {{kCmdLine, 10, 0},
                          {0, 10, 0},
                          {kCmdMonoSelection, 100, 0},
                          {kCmdSurfaceSelection, 10, 1},
                          {kCmdMultiSelection, 10, 1}};
    for (const Case &c : cases) {
        UnselectAll();
        af = c.function;
        // Taken after UnselectAll, so that the comparison shows the effect of the click alone.
        const std::vector<uint8_t> before(mem, mem + pw);
        // The marker was painted at U = 100 and the lines at U = 0, so the row follows from the
        // column of the case.
        EXPECT_EQ(PCOS(c.T, c.T == 100 ? 100 : 0), c.result) << c.function;
        if (c.result == 0) {
            EXPECT_EQ(0, std::memcmp(before.data(), mem, before.size())) << c.function;
        } else {
            // The pair is grouped, so the first click gives the line state 2 through its group.
            EXPECT_EQ(StateOf(l[0]), 2);
        }
    }
}

TEST_F(SelectionTest, ClickingAWritingSelectsItAndMonoModeClearsTheRest) {
    MakeJoinedPair();
    const uint32_t text = NewText().off;
    Text{text}.SetSel(0);
    Paint(svoo, svov, 50, 50, text, -1);
    for (const int32_t function : {kCmdMonoSelection, kCmdMultiSelection}) {
        SelectLC(l[0], kSelectMono);
        // Cleared in each round, since the round before left the writing in pt1 and the check
        // below would pass without a pick.
        pt1 = 0u;
        Text{text}.SetSel(0);
        af = function;
        ASSERT_EQ(PCOS(50, 50), 1);
        EXPECT_EQ(uint32_t{pt1}, text);
        EXPECT_EQ(Text{text}.Sel(), 1);
        // Still 1 in multi mode, where the group of l0 stays selected beside the writing, so nso
        // must not be read as the number of selected objects.
        EXPECT_EQ(nso, 1);
        EXPECT_EQ(StateOf(l[0]), function == kCmdMonoSelection ? 0 : 2);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, SelectAllHidesMarkersAndUnselectAllPutsObjectsBackInTheStaticLayer) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeDot(4, {2000, 0, 0});
    MakeDot(5, {2500, 0, 0});
    MakeDot(6, {2500, 500, 0});
    MakeLine(4, 4, 5);
    MakeLine(5, 5, 6);
    CCG();
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
    // The starting values differ on purpose: one marker shown with 2, one with 1, the other dots
    // at 0, and a line with 0 that must not become visible through selection.
    Dot{d[0]}.SetDisp(2);
    Dot{Linecurve{l[1]}.GreenPoint()}.SetDisp(1);
    Linecurve{l[4]}.SetDisp(0); // a line not drawn
    const uint32_t text = NewText().off;
    Text{text}.SetSel(0);

    SelectAll();
    EXPECT_EQ(nso, 5);
    WalkRecords([](uint32_t r) {
        switch (Record{r}.Tag()) {
        case kTagDot:
            EXPECT_EQ(Dot{r}.Sel(), 2);
            EXPECT_LE(Dot{r}.Disp(), 0); // no marker shows
            break;
        case kTagLinecurve:
            // Everything is selected in its own right here, so even the margins of the surface get
            // 1, where a click on the surface would give them 2.
            EXPECT_EQ(Linecurve{r}.Sel(), 1);
            break;
        case kTagText:
            EXPECT_EQ(Text{r}.Sel(), 1);
            break;
        default:
            EXPECT_EQ(StateOf(r), 1);
            break;
        }
    });
    // A marker that was showing is put to -1 and one that was not stays at 0, so the two cases can
    // still be told apart.
    EXPECT_EQ(Dot{d[0]}.Disp(), -1);
    EXPECT_EQ(Dot{d[1]}.Disp(), 0);
    EXPECT_EQ(Linecurve{l[5]}.Disp(), 2);
    // Moving to the dynamic layer applies to lines that are drawn; this one keeps 0 here and after
    // UnselectAll as well.
    EXPECT_EQ(Linecurve{l[4]}.Disp(), 0);
    EXPECT_EQ(Surface{s[0]}.Disp(), 2);
    EXPECT_EQ(CheckInvariants(), "");

    // Shows one marker again while all is selected, to check that UnselectAll hides it too.
    Dot{d[1]}.SetDisp(2);
    UnselectAll();
    EXPECT_EQ(nso, 0);
    WalkRecords([](uint32_t r) {
        // StateOf does not know writings and would return 100 for them, so their state is read
        // directly.
        if (Record{r}.Tag() == kTagText) {
            EXPECT_EQ(Text{r}.Sel(), 0);
        } else {
            EXPECT_EQ(StateOf(r), 0);
        }
    });
    EXPECT_EQ(Dot{d[1]}.Disp(), -1);
    EXPECT_EQ(Dot{d[2]}.Disp(), 0);
    EXPECT_EQ(Linecurve{l[5]}.Disp(), 1);
    EXPECT_EQ(Linecurve{l[4]}.Disp(), 0);
    EXPECT_EQ(Surface{s[0]}.Disp(), 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SelectionTest, UnselectAllKeepsEndPointMarkersWhileLinesAreEnteredOntoObjectPoints) {
    MakeChain(2);
    const uint32_t green = Linecurve{l[0]}.GreenPoint();
    struct Case {
        int32_t function, depthOfClick;
        bool endMarkersStay;
    };
    // Both conditions must hold together: the line function active and clicks taken on object
    // points. Each of the other two cases breaks one of them, and the end markers are hidden.
    const Case cases[] = {{kCmdLine, kClickObjectPoint, true},
                          {kCmdLine, kClickDrawingPlane, false},
                          {kCmdMonoSelection, kClickObjectPoint, false}};
    for (const Case &c : cases) {
        af = c.function;
        acm = c.depthOfClick;
        // Repeated in each round, because the round before may have hidden the markers.
        AAEP(2);
        Dot{green}.SetDisp(2);
        UnselectAll();
        for (const int i : {0, 1, 2})
            EXPECT_EQ(Dot{d[i]}.Disp(), c.endMarkersStay ? 2 : -1);
        // The green point is a setting dot and not an end, so its marker goes even in the case
        // that keeps the end markers.
        EXPECT_EQ(Dot{green}.Disp(), -1);
    }
}

TEST_F(SelectionTest, AClickBesideADrawnLineSelectsIt) {
    MakeDot(0, {-3000, 0, -20});
    MakeDot(1, {3000, 0, -20});
    MakeLine(0, 0, 1);
    // Here the cells are filled by the real drawing and not by Paint, so the test joins line
    // rendering and picking. At 10 mm per pixel the line reaches 300 pixels to each side, well
    // past the click at T = 40.
    DrawV(1);
    DrawV(2);
    af = kCmdMonoSelection;
    // Two pixels above the line, and two below it.
    for (const int32_t U : {2, -2}) {
        UnselectAll();
        ASSERT_EQ(PCOS(40, U), 1);
        EXPECT_EQ(StateOf(l[0]), 1);
        EXPECT_EQ(nso, 1);
    }
    UnselectAll();
    // Four pixels away is out of reach, and since nothing is selected at this point the miss
    // returns 0.
    EXPECT_EQ(PCOS(40, 4), 0);
    EXPECT_EQ(StateOf(l[0]), 0);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing
