/*
 * Builds small networks of dots and lines, selects some of them, and checks the surface that
 * forming makes of them, or the refusal that leaves the design alone. Form in mode 0 either makes
 * the surface at once or opens the corner dialog. From there a test fills pcorner itself and calls
 * Form in mode 1, or goes through ClickCorner and ConfirmCorners. The records, odfm, nway, pcorner
 * and the host's message log are shared state, so a loop over cases calls InitState before it
 * builds each network, and messages are taken out before new ones are counted.
 */
#include "formation_fixture.h"
#include "state/elements.h"
#include "state/modes.h"

namespace orvex::testing {
namespace {

// The open ends of the chain are dots 0 and 3, so one added line between them brings the three
// lines to the four sides a surface has.
TEST_F(FormationTest, ThreeLineChainGetsClosingLineAndFourSides) {
    MakeChain(3);
    SelectLines(0, 3);
    // The second argument comes back as the surface's Type; 2 differs from Form's default of 1, so
    // a value that was not passed on would show.
    ASSERT_EQ(Form(0, 2), Formation::kFormed);
    const auto surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    const uint32_t s = surfaces[0];
    // The handles in l follow their records when the added line shifts them, so comparing them
    // with the present offsets still tells old lines from the new one.
    const uint32_t closing = NewLineOtherThan(l, 3);
    ASSERT_NE(closing, 0u);
    EXPECT_EQ(Linecurve{closing}.EndA(), d[0]);
    EXPECT_EQ(Linecurve{closing}.EndB(), d[3]);
    EXPECT_EQ(Linecurve{closing}.Mode(), kModeStraight);
    EXPECT_EQ(Margin(s), (std::vector<uint32_t>{l[0], l[1], l[2], closing}));
    EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Counts(s), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Surface{s}.Type(), 2);
    EXPECT_EQ(Surface{s}.Sel(), 1);
    // The added line must carry the same marks as the three selected ones: selection state 2 and a
    // link back to the surface.
    for (const uint32_t m : Margin(s)) {
        EXPECT_EQ(Linecurve{m}.Sel(), 2);
        EXPECT_EQ(Linecurve{m}.Surface(0), s);
    }
    EXPECT_EQ(odfm, 0);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FormationTest, TwoLineChainGetsPointShapedSideAtFreeEndOfFirstLine) {
    MakeChain(2);
    SelectLines(0, 2);
    ASSERT_EQ(Form(), Formation::kFormed);
    const uint32_t s = RecordsOf(kTagSurface).at(0);
    const uint32_t closing = NewLineOtherThan(l, 2);
    // Two lines and the closing line fill three sides, so the fourth entry is a dot instead of a
    // line. Its flag is 0 while its count is still 1, which means that a reader of the margin must
    // look at the flag before taking an entry for a line.
    EXPECT_EQ(Margin(s), (std::vector<uint32_t>{l[0], l[1], closing, d[0]}));
    EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(Counts(s), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Surface{s}.Type(), 1);
}

// A circuit of two lines gives two point-shaped sides at its two different dots, whichever
// way the second line runs.
TEST_F(FormationTest, TwoLineCircuitGetsTwoPointShapedSides) {
    for (const bool sameWay : {false, true}) {
        SCOPED_TRACE(sameWay);
        InitState();
        MakeDot(0, {0, 0, 0});
        MakeDot(1, {50, 0, 0});
        MakeLine(0, 0, 1);
        // With sameWay false the second line runs from dot 1 back to dot 0; with true both lines
        // run from dot 0 to dot 1, and the circuit has to be found although their directions
        // disagree.
        MakeLine(1, sameWay ? 0 : 1, sameWay ? 1 : 0);
        SelectLines(0, 2);
        ASSERT_EQ(Form(), Formation::kFormed);
        const uint32_t s = RecordsOf(kTagSurface).at(0);
        const auto m = Margin(s);
        ASSERT_EQ(m.size(), 4u);
        EXPECT_EQ(m[0], l[0]);
        EXPECT_EQ(m[2], l[1]);
        // Which dot comes first is left open; the three checks together only require that each of
        // the two dots is used once.
        EXPECT_NE(m[1], m[3]);
        EXPECT_TRUE(m[1] == d[0] || m[1] == d[1]);
        EXPECT_TRUE(m[3] == d[0] || m[3] == d[1]);
        EXPECT_EQ(Flags(s), (std::vector<int>{1, 0, 1, 0}));
        EXPECT_EQ(Counts(s), (std::vector<int>{1, 1, 1, 1}));
    }
}

TEST_F(FormationTest, CircuitsOfThreeAndFourLinesNeedNoClosingLine) {
    struct Case {
        int n;
        std::vector<int> flags;
        size_t entries;
    };
    // Both cases end with four entries: three lines and one dot, or four lines.
    for (const Case &c : {Case{3, {1, 1, 1, 0}, 4}, Case{4, {1, 1, 1, 1}, 4}}) {
        SCOPED_TRACE(c.n);
        InitState();
        MakeCircuit(c.n);
        SelectLines(0, c.n);
        ASSERT_EQ(Form(), Formation::kFormed);
        // The number of lines is unchanged, which shows that a circuit was recognised as closed
        // already.
        EXPECT_EQ(RecordsOf(kTagLinecurve).size(), static_cast<size_t>(c.n));
        const uint32_t s = RecordsOf(kTagSurface).at(0);
        EXPECT_EQ(Flags(s), c.flags);
        EXPECT_EQ(Margin(s).size(), c.entries);
    }
}

TEST_F(FormationTest, FiveLineCircuitOpensCornerDialogWithCandidates) {
    MakeCircuit(5);
    SelectLines(0, 5);
    ASSERT_EQ(Form(), Formation::kCornerDialog);
    EXPECT_EQ(odfm, kCornerDialogFrame);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    // nway[0] holds the number of lines round the circuit, a closing line included, as the
    // four-line chain below shows.
    EXPECT_EQ(nway[0], 5);
    // Each dot of the circuit is offered as a corner by Disp 2 while its kind stays the same. The
    // remainder keeps the index inside the four slots: i = 4 reads slot 0 again.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Dot{d[i]}.Kind(), kKindEndPoint);
        EXPECT_EQ(Dot{d[i]}.Disp(), 2);
        EXPECT_EQ(pcorner[i % 4], 0u);
    }
}

TEST_F(FormationTest, FourLineChainOpensDialogAndKeepsItsClosingLine) {
    MakeChain(4);
    SelectLines(0, 4);
    ASSERT_EQ(Form(), Formation::kCornerDialog);
    // Four lines and the closing line make five, so this chain meets the same choice as a
    // five-line circuit. The closing line is already a record while the dialog is open, though no
    // surface exists yet.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 5u);
    EXPECT_EQ(nway[0], 5);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
}

// The clicks of the corner dialog, as dot numbers of a five-line circuit, and the side flags
// and margin they give.
TEST_F(FormationTest, CornersClickedInDialogSplitTheCircuit) {
    struct Case {
        std::vector<int> clicks;
        std::vector<int> flags;
        std::vector<int> counts;
        size_t entries;
    };
    const Case cases[] = {
        {{3, 1, 0, 2}, {1, 1, 1, 1}, {1, 1, 1, 2}, 5},
        // one dot twice: a point-shaped side at the last corner in circuit order
        {{1, 1, 3, 4}, {1, 1, 0, 1}, {2, 1, 1, 2}, 6},
    };
    for (const Case &c : cases) {
        InitState();
        MakeCircuit(5);
        SelectLines(0, 5);
        ASSERT_EQ(Form(), Formation::kCornerDialog);
        for (int i = 0; i < 4; ++i)
            pcorner[i] = d[c.clicks[i]];
        // The slots and the frame are set by hand here, so this exercises forming from given
        // corners without the dialog's own functions.
        odfm = 0;
        ASSERT_EQ(Form(1, 1), Formation::kFormed);
        const uint32_t s = RecordsOf(kTagSurface).at(0);
        EXPECT_EQ(Flags(s), c.flags);
        EXPECT_EQ(Counts(s), c.counts);
        EXPECT_EQ(Margin(s).size(), c.entries);
        // Once the surface exists the candidates are hidden again, those that became corners as
        // well as the one that did not.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Dot{d[i]}.Kind(), kKindEndPoint);
            EXPECT_EQ(Dot{d[i]}.Disp(), 0);
        }
    }
}

TEST_F(FormationTest, PointShapedSideOfClickedCornersIsTheRepeatedDot) {
    MakeCircuit(5);
    SelectLines(0, 5);
    ASSERT_EQ(Form(), Formation::kCornerDialog);
    pcorner[0] = d[3];
    pcorner[1] = d[1];
    pcorner[2] = d[1];
    pcorner[3] = d[4];
    ASSERT_EQ(Form(1, 1), Formation::kFormed);
    // Corners in circuit order: d1 (end of line 0), d3, d4; d4 is repeated.
    const uint32_t s = RecordsOf(kTagSurface).at(0);
    EXPECT_EQ(Margin(s), (std::vector<uint32_t>{l[1], l[2], l[3], d[4], l[4], l[0]}));
}

TEST_F(FormationTest, TooFewClickedCornersOnTheCircuitAreRefused) {
    MakeCircuit(5);
    SelectLines(0, 5);
    ASSERT_EQ(Form(), Formation::kCornerDialog);
    TakeMessages();
    // Three different corners are enough for a surface, as above, but these four slots name only
    // two. Called directly, Form refuses and hides the candidates; ConfirmCorners instead keeps
    // the dialog open for such clicks.
    pcorner[0] = pcorner[1] = d[1];
    pcorner[2] = pcorner[3] = d[2];
    EXPECT_EQ(Form(1, 1), Formation::kRefused);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kUnfit});
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Dot{d[i]}.Disp(), 0);
}

// Two chains are closed by two lines that do not cross, whichever way the second one runs.
TEST_F(FormationTest, TwoChainsArePairedWithoutCrossing) {
    for (const bool opposite : {true, false}) {
        SCOPED_TRACE(opposite);
        InitState();
        MakeDot(0, {0, 0, 0});
        MakeDot(1, {50, 0, 0});
        MakeDot(2, {100, 0, 0});
        // The first chain runs from x = 0 to x = 100. The uncrossed joins are 80 long each, 160
        // together, while crossed ones would be about 128 each, 256 together. Swapping dots 3 and
        // 4 must therefore change which ends are joined, not where the closing lines lie.
        MakeDot(3, opposite ? Vec3{100, 80, 0} : Vec3{0, 80, 0});
        MakeDot(4, opposite ? Vec3{0, 80, 0} : Vec3{100, 80, 0});
        MakeLine(0, 0, 1);
        MakeLine(1, 1, 2);
        MakeLine(2, 3, 4);
        SelectLines(0, 3);
        ASSERT_EQ(Form(), Formation::kFormed);
        const uint32_t s = RecordsOf(kTagSurface).at(0);
        EXPECT_EQ(Flags(s), (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(Counts(s), (std::vector<int>{2, 1, 1, 1}));
        const auto m = Margin(s);
        ASSERT_EQ(m.size(), 5u);
        EXPECT_EQ(m[3], l[2]);
        // The closing lines join the ends at x = 100 and at x = 0.
        const Linecurve first{m[2]}, second{m[4]};
        // The ends are compared by position because the dot at x = 100 on the second chain is dot
        // 3 in one pass and dot 4 in the other.
        EXPECT_EQ(DotPoint(first.EndA()).x, 100);
        EXPECT_EQ(DotPoint(first.EndB()).x, 100);
        EXPECT_EQ(second.EndA(), d[0]);
        EXPECT_EQ(DotPoint(second.EndB()).x, 0);
    }
}

// Equal sums of end distances join start to start and end to end.
TEST_F(FormationTest, TwoChainsOnATiePairStartsAndEnds) {
    // Each end of the first line is the square root of 125, about 11.18, from each end of the
    // second, so both pairings sum to about 22.36 and distance cannot decide between them.
    MakeDot(0, {0, 0, 0});
    MakeDot(1, {10, 0, 0});
    MakeDot(2, {5, 0, 10});
    MakeDot(3, {5, 0, -10});
    MakeLine(0, 0, 1);
    MakeLine(1, 2, 3);
    SelectLines(0, 2);
    ASSERT_EQ(Form(), Formation::kFormed);
    const auto m = Margin(RecordsOf(kTagSurface).at(0));
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(Linecurve{m[1]}.EndA(), d[1]);
    EXPECT_EQ(Linecurve{m[1]}.EndB(), d[3]);
    EXPECT_EQ(Linecurve{m[3]}.EndA(), d[0]);
    EXPECT_EQ(Linecurve{m[3]}.EndB(), d[2]);
}

TEST_F(FormationTest, ChainOf31LinesIsTakenAndOf32Refused) {
    MakeChain(32);
    // The selected 31 lines and their closing line make 32, the most that is taken; selecting all
    // 32 would need a thirty-third. The unselected line on the end of the chain is not counted.
    SelectLines(0, 31);
    EXPECT_EQ(Form(), Formation::kCornerDialog);
    EXPECT_EQ(nway[0], 32);
    EXPECT_TRUE(TakeMessages().empty());

    InitState();
    MakeChain(32);
    SelectLines(0, 32);
    // Taken after selecting, since selecting writes to the records too. Equal bytes afterwards
    // prove that the refusal left no closing line behind.
    const auto before = RecordBytes();
    EXPECT_EQ(Form(), Formation::kRefused);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kTooMany});
    EXPECT_EQ(RecordBytes(), before);
}

// Both chains and their two closing lines make the margin: 15 + 15 + 2 lines fit, one more
// does not.
TEST_F(FormationTest, TwoChainsMustFitTheMarginList) {
    for (const int na : {15, 16}) {
        SCOPED_TRACE(na);
        InitState();
        const int nb = 15;
        for (int i = 0; i <= na; ++i)
            MakeDot(i, {10.0 * i, 0, 0});
        for (int i = 0; i <= nb; ++i)
            MakeDot(na + 1 + i, {10.0 * i, 50, 0});
        for (int i = 0; i < na; ++i)
            MakeLine(i, i, i + 1);
        for (int i = 0; i < nb; ++i)
            MakeLine(na + i, na + 1 + i, na + 2 + i);
        SelectLines(0, na + nb);
        const auto before = RecordBytes();
        if (na + nb + 2 <= 32) {
            // Two chains and two closing lines are four sides already, so even 30 selected lines
            // form without the corner dialog.
            ASSERT_EQ(Form(), Formation::kFormed);
            EXPECT_EQ(Surface{RecordsOf(kTagSurface).at(0)}.N(), 32);
            EXPECT_TRUE(TakeMessages().empty());
        } else {
            EXPECT_EQ(Form(), Formation::kRefused);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{kTooMany});
            EXPECT_EQ(RecordBytes(), before);
        }
    }
}

TEST_F(FormationTest, LinesOfAnotherSurfaceBecomeSharedMargins) {
    MakeChain(3);
    SelectLines(0, 3);
    ASSERT_EQ(Form(), Formation::kFormed);
    l[3] = NewLineOtherThan(l, 3);
    // Forming leaves its margin lines selected, and they would otherwise count among the lines of
    // the second surface.
    UnselectAll();
    ASSERT_EQ(CheckInvariants(), "");
    // A second chain over the closing line: dot 0, a new dot, dot 3.
    MakeDot(4, {15, -40, 0});
    MakeLine(4, 0, 4);
    MakeLine(5, 4, 3);
    Select(3);
    Select(4);
    Select(5);
    ASSERT_EQ(Form(), Formation::kFormed);
    const auto surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    const Linecurve shared{l[3]};
    // N of a line counts the surfaces it bounds, listed here in the order they were formed.
    ASSERT_EQ(shared.N(), 2);
    EXPECT_EQ(shared.Surface(0), surfaces[0]);
    EXPECT_EQ(shared.Surface(1), surfaces[1]);
    // The two surfaces are integrated through their shared ends: one group of the two.
    const auto groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Surface{surfaces[0]}.Group(), groups[0]);
    EXPECT_EQ(Surface{surfaces[1]}.Group(), groups[0]);
}

// Selections that give no surface leave the design as it was, with their message.
TEST_F(FormationTest, UnfitSelectionsAreRefusedUnchanged) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> lines;
        std::vector<int> selected;
        const std::string &message;
    };
    // Lines are pairs of dot numbers and selected holds indexes into that list. In the branch
    // three lines meet at dot 1; a pair such as 0, 1 and 1, 0 is a circuit of two lines.
    const Case cases[] = {
        {"nothing selected", {{0, 1}, {1, 2}}, {}, kFewLines},
        {"a single line", {{0, 1}, {1, 2}}, {0}, kFewLines},
        {"a branch", {{0, 1}, {1, 2}, {1, 3}}, {0, 1, 2}, kUnfit},
        {"three chains", {{0, 1}, {2, 3}, {4, 5}}, {0, 1, 2}, kUnfit},
        {"two circuits", {{0, 1}, {1, 0}, {2, 3}, {3, 2}}, {0, 1, 2, 3}, kUnfit},
        {"a circuit and a chain", {{0, 1}, {1, 0}, {2, 3}, {3, 4}}, {0, 1, 2, 3}, kUnfit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InitState();
        for (int i = 0; i < 6; ++i)
            MakeDot(i, {10.0 * i, 7.0 * (i % 3), 0});
        for (size_t i = 0; i < c.lines.size(); ++i)
            MakeLine(static_cast<int>(i), c.lines[i].first, c.lines[i].second);
        for (const int i : c.selected)
            Select(i);
        TakeMessages();
        const auto before = RecordBytes();
        EXPECT_EQ(Form(), Formation::kRefused);
        // The count is asserted before the first message is indexed, and the caption is read
        // before TakeMessages, which empties the log.
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].caption, cp("orvx - hata"));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(RecordBytes(), before);
        EXPECT_EQ(odfm, 0);
    }
}

} // namespace
} // namespace orvex::testing

namespace orvex::testing {
namespace {

// Starts each test with the corner dialog open on a five-line circuit, its four slots empty and
// the message log cleared, so that a test sees only the messages its own clicks cause.
class CornerDialogTest : public FormationTest {
  protected:
    void SetUp() override {
        FormationTest::SetUp();
        MakeCircuit(5);
        SelectLines(0, 5);
        ASSERT_EQ(Form(), Formation::kCornerDialog);
        TakeMessages();
    }
    // Runs ConfirmCorners under rollback as Form does for CreateS, and checks the records after it
    // whether or not a surface came of it.
    Formation Confirm() {
        Formation r = Formation::kRefused;
        EXPECT_TRUE(WithRollback([&] { r = ConfirmCorners(1); }));
        EXPECT_EQ(CheckInvariants(), "");
        return r;
    }
};

TEST_F(CornerDialogTest, ClicksFillTheFourSlotsInOrderAndFurtherClicksAreIgnored) {
    // Dot 2 takes two slots, so a repeated click counts as a corner of its own. The fifth click
    // returns false and leaves all four slots as they were.
    for (const int i : {2, 0, 2, 4})
        EXPECT_TRUE(ClickCorner(d[i]));
    EXPECT_FALSE(ClickCorner(d[1]));
    EXPECT_EQ(pcorner[0], d[2]);
    EXPECT_EQ(pcorner[1], d[0]);
    EXPECT_EQ(pcorner[2], d[2]);
    EXPECT_EQ(pcorner[3], d[4]);
}

TEST_F(CornerDialogTest, OkWithAnEmptySlotWarnsAndStaysOpen) {
    // Three clicks leave the last slot at 0, and that alone keeps the dialog open; the candidates
    // must still be visible for the missing click.
    for (const int i : {0, 1, 2})
        ClickCorner(d[i]);
    EXPECT_EQ(Confirm(), Formation::kCornerDialog);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].caption, cp("Orvx - Uyarı"));
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{cp("Tıklamayla,4 tane köşe belirlenmelidir.")});
    EXPECT_EQ(odfm, kCornerDialogFrame);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    EXPECT_EQ(Dot{d[3]}.Disp(), 2);
}

// Two different corners make no surface: the dialog says so, forgets the clicks and stays
// open, and the next four clicks form the surface.
TEST_F(CornerDialogTest, TooFewDifferentCornersAreAskedForAgain) {
    for (const int i : {1, 1, 3, 3})
        ClickCorner(d[i]);
    EXPECT_EQ(Confirm(), Formation::kCornerDialog);
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(odfm, kCornerDialogFrame);
    // With the old clicks still in place the slots would be full and the next four clicks would be
    // ignored.
    for (const Handle &c : pcorner)
        EXPECT_EQ(c, 0u);
    for (const int i : {0, 1, 2, 3})
        ClickCorner(d[i]);
    EXPECT_EQ(Confirm(), Formation::kFormed);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(RecordsOf(kTagSurface).size(), 1u);
    EXPECT_EQ(Dot{d[3]}.Disp(), 0);
}

TEST_F(CornerDialogTest, CancelHidesTheCandidatesAndMakesNothing) {
    CancelCorners();
    EXPECT_EQ(CheckInvariants(), "");
    EXPECT_EQ(odfm, 0);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Dot{d[i]}.Disp(), 0);
}

} // namespace
} // namespace orvex::testing
