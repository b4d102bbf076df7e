// Copy carries the selected dots, lines, surfaces and bodies byte for byte; paste makes them
// new, independent, selected objects in view, every link naming its pasted counterpart.

#include <algorithm>
#include <cmath>

#include "store/inview.h"
#include "tests/clipboard/clipboard_fixture.h"

namespace orvex::testing {
namespace {

using CopyPaste = ClipboardTest;

// Slope continuity at the dot where `into` ends (end B) and `outOf` starts (end A).
void NewSlopeJoint(uint32_t into, uint32_t outOf) {
    // The joint is read before records are added. AppendEntryToLast works on the newest record, so
    // the first partner gets its line before the second partner is made; the twin links wait until
    // both offsets exist.
    const uint32_t joint = Linecurve{into}.EndB();
    pp1 = NewPartner().off;
    Partner{pp1}.SetJoint(joint);
    AppendEntryToLast(pp1, into);
    pp2 = NewPartner().off;
    Partner{pp2}.SetJoint(joint);
    AppendEntryToLast(pp2, outOf);
    Partner{pp1}.SetTwin(pp2);
    Partner{pp2}.SetTwin(pp1);
    Linecurve{into}.SetPartnerB(pp1);
    Linecurve{outOf}.SetPartnerA(pp2);
}

Vec3 Coordinates(uint32_t dot) { return {Dot{dot}.X(), Dot{dot}.Y(), Dot{dot}.Z()}; }

// Differences of pasted coordinates carry rounding from the shift into view, so they are compared
// within 1e-9 and not exactly.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(CopyPaste, CopyCarriesSelectedDotsLinesSurfacesBodiesAndWritingsByteForByteInArenaOrder) {
    const Quadrangle q = NewQuadrangleLines({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
    NewBodyOf({NewSurfaceOn({q.lines[0], q.lines[1], q.lines[2], q.lines[3]})});
    // The second line adds itself to the list of the shared end dot, which moves the records
    // behind that dot, pl3's line among them. A local copy of the offset would be stale
    // afterwards; pl3 follows the move.
    pl3 = NewLine({-500, 0, 0}, {-400, 0, 0});
    pl4 = NewLineBetween(Linecurve{pl3}.EndB(), NewEndDot({-300, 50, 0}));
    NewSlopeJoint(pl3, pl4);
    NewText();
    CCG();
    SelectAll();
    // The surface, body and partners are written by hand here, so their soundness is established
    // before the copy is judged.
    ASSERT_EQ(CheckInvariants(), "");

    EditOp(kEditCopy);

    std::vector<uint8_t> expected;
    // Everything is selected, so the expected bytes are the whole design filtered by tag, each
    // record with its variable list. Links go into the clipboard as the offsets they have in this
    // arena; turning them into new ones is left to paste.
    for (const uint32_t r : Records())
        if (ReadAt<uint8_t>(r) <= kTagBody || ReadAt<uint8_t>(r) == kTagText)
            expected.insert(expected.end(), mem + r, mem + r + RecordSize(r));
    EXPECT_EQ(Clipboard(), expected);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(CopyPaste, CopyWithNothingSelectedKeepsTheClipboard) {
    NewLine({0, 0, 0}, {100, 0, 0});
    UnselectAll();
    // Three bytes that form no record: if copy wrote anything, even an empty block, they would be
    // gone.
    SetClipboard({1, 2, 3});
    EditOp(kEditCopy);
    EXPECT_EQ(Clipboard(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(CopyPaste, PastedLineIsAnIndependentSelectedCopyAtTheTopLeftOfTheView) {
    // One end in front of the drawing plane (z = 30 is v = 30 in the Top view).
    const uint32_t line = NewLine({100, 200, 30}, {400, -100, -50});
    SelectLC(line, kSelectMono);
    EditOp(kEditCopy);
    UnselectAll();
    // Taken after UnselectAll, because selection marks are part of the record bytes. Pasted
    // records go in at the old pw, so comparing this many bytes from pf covers exactly the
    // original design.
    const std::vector<uint8_t> design(mem + pf, mem + pw);
    const uint32_t start = pw;

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    EXPECT_TRUE(std::equal(design.begin(), design.end(), mem + pf)) << "the copied line changed";
    const auto lines = Pasted(kTagLinecurve);
    const auto dots = Pasted(kTagDot);
    ASSERT_EQ(lines.size(), 1u);
    // A line owns 17 dots: its two ends and fifteen setting dots.
    ASSERT_EQ(dots.size(), 17u);
    const Linecurve pasted{lines[0]};
    std::vector<uint32_t> links;
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        links.push_back(pasted.DotLink(i));
    // DotLink order is not arena order, while Pasted lists dots by ascending offset. Once sorted,
    // equality rules out a link to an original dot, a dot linked twice and a pasted dot without a
    // link.
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, dots) << "the pasted line owns exactly the pasted dots";
    EXPECT_EQ(RecordsOfTag(kTagDot).size(), 2u * 17u)
        << "the copied line's dots are no longer selected";
    EXPECT_EQ(ListOf(Dot{pasted.EndA()}), std::vector<uint32_t>{pasted.off});
    EXPECT_EQ(ListOf(Dot{pasted.EndB()}), std::vector<uint32_t>{pasted.off});
    EXPECT_EQ(pasted.Group(), 0u) << "the copy is integrated with nothing";
    EXPECT_EQ(pasted.Sel(), 1);
    // Dots selected through their line carry 2 where the line carries 1. Pasted accepts any mark
    // above zero, so the exact value needs its own check.
    for (const uint32_t d : dots)
        EXPECT_EQ(Dot{d}.Sel(), 2);
    // The two end dots precede the line in the arena, each a fixed part plus one 4-byte list entry
    // naming the line. The other fifteen dots lie behind it.
    EXPECT_EQ(lines[0], start + 2 * (kDotFixed + 4)) << "appended after the design";
    EXPECT_NE(nso, 0);
    ExpectNear(Coordinates(pasted.EndB()) - Coordinates(pasted.EndA()),
               Coordinates(Linecurve{line}.EndB()) - Coordinates(Linecurve{line}.EndA()));

    // 5 mm inside the left edge and below the top edge, nothing in front of the plane.
    double tMin = 1e9, uMax = -1e9, vMax = -1e9;
    // The extremes are taken over all 17 dots, not just the ends. For depth, the ends start at v =
    // 30 and v = -50; a shift of -30 puts them at 0 and -80, so the largest v becomes 0.
    for (const uint32_t d : dots) {
        const Vec3 v = WorldToView({Dot{d}.X(), Dot{d}.Y(), Dot{d}.Z()});
        tMin = std::min(tMin, v.x);
        uMax = std::max(uMax, v.y);
        vMax = std::max(vMax, v.z);
    }
    EXPECT_NEAR(tMin, mint + 5, 1e-9);
    EXPECT_NEAR(uMax, maxu - 5, 1e-9);
    EXPECT_NEAR(vMax, 0.0, 1e-9);
}

TEST_F(CopyPaste, LineCopiedOutOfViewIsInViewWhereItLands) {
    const uint32_t line = NewLine({-90000, 0, 0}, {-89000, 100, 0});
    // FIV brings the in-view marks up to date. At 10 mm per pixel the area is 12400 mm wide, so x
    // = -90000 is far outside and the mark is 0. Copy carries that 0 along, so paste has to work
    // it out again at the new place.
    FIV();
    ASSERT_EQ(Linecurve{line}.InView(), 0);
    SelectLC(line, kSelectMono);
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Linecurve{lines[0]}.InView(), 1);
}

TEST_F(CopyPaste, EveryPasteMakesNewObjects) {
    SelectLC(NewLine({0, 0, 0}, {100, 0, 0}), kSelectMono);
    EditOp(kEditCopy);
    PasteAsTheButtonDoes();
    ASSERT_EQ(CheckInvariants(), "");
    // The clipboard still holds the links as they were at the copy, and now the first paste's
    // records are in the arena too. The totals are the original plus one line of 17 dots per
    // paste, 3 and 51.
    PasteAsTheButtonDoes();
    ASSERT_EQ(CheckInvariants(), "");
    EXPECT_EQ(RecordsOfTag(kTagLinecurve).size(), 3u);
    EXPECT_EQ(RecordsOfTag(kTagDot).size(), 3u * 17u);
}

TEST_F(CopyPaste, PastedCopyOfOneOfTwoJoinedLinesListsOnlyItselfAtTheSharedPoint) {
    pl3 = NewLine({0, 0, 0}, {100, 0, 0});
    pl4 = NewLineBetween(Linecurve{pl3}.EndB(), NewEndDot({200, 50, 0}));
    CCG();
    UnselectAll();
    // The first click selects the group, the second the line alone.
    SelectLC(pl3, kSelectMono);
    SelectLC(pl3, kSelectMono);
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(lines.size(), 1u);
    const Linecurve pasted{lines[0]};
    // The copied end dot still lists both lines, but only one came along, so paste has to drop the
    // entry of the line left behind. The group link of the copied line is cleared for the same
    // reason.
    EXPECT_EQ(ListOf(Dot{pasted.EndB()}), std::vector<uint32_t>{pasted.off});
    EXPECT_EQ(pasted.Group(), 0u);
    // The originals stay joined.
    EXPECT_EQ(ListOf(Dot{Linecurve{pl3}.EndB()}), (std::vector<uint32_t>{pl3, pl4}));
    EXPECT_NE(Linecurve{pl3}.Group(), 0u);
    EXPECT_EQ(Linecurve{pl3}.Group(), Linecurve{pl4}.Group());
}

TEST_F(CopyPaste, JoinedLinesPasteAsANewGroupAndLeaveSlopeContinuityBehind) {
    pl3 = NewLine({0, 0, 0}, {100, 0, 0});
    pl4 = NewLineBetween(Linecurve{pl3}.EndB(), NewEndDot({200, 0, 0}));
    NewSlopeJoint(pl3, pl4);
    CCG();
    UnselectAll();
    SelectLC(pl3, kSelectMono); // the whole group
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(lines.size(), 2u);
    const Linecurve a{lines[0]}, b{lines[1]};
    EXPECT_EQ(a.EndB(), b.EndA());
    EXPECT_EQ(ListOf(Dot{a.EndB()}), (std::vector<uint32_t>{a.off, b.off}));
    // The links are joined with a bitwise or, which is 0 only if all four are 0.
    EXPECT_EQ(a.PartnerA() | a.PartnerB() | b.PartnerA() | b.PartnerB(), 0u);
    ASSERT_NE(a.Group(), 0u);
    EXPECT_EQ(ListOf(Group{a.Group()}), (std::vector<uint32_t>{a.off, b.off}));
    EXPECT_NE(a.Group(), Linecurve{pl3}.Group());
    // The originals keep their joint.
    EXPECT_EQ(RecordsOfTag(kTagPartner).size(), 2u);
    EXPECT_NE(Linecurve{pl3}.PartnerB(), 0u);
}

TEST_F(CopyPaste, CutLinePastedAfterTheRecordsBeforeItWereDeletedNamesItsOwnParts) {
    // This line lies in front of the one to be cut, so the cut line's links hold offsets well into
    // the arena. After everything is deleted the paste starts at pf, and links used unchanged
    // would miss their dots.
    NewLine({0, 0, 0}, {100, 0, 0});
    pl3 = NewLine({0, 50, 0}, {300, 150, 0});
    const Linecurve cut{pl3};
    // On the straight chord, x = 50 would give y of about 66.7; 120 bends the line, which makes
    // exchanged dot links visible in the shape.
    SetDotPoint(cut.SectionA(), {50, 120, 0});
    CompleteLC(pl3, 2);
    // The shape is kept relative to end A because paste moves the line, and it is recorded now
    // because the cut removes the records.
    std::vector<Vec3> shape;
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        shape.push_back(Coordinates(cut.DotLink(i)) - Coordinates(cut.EndA()));
    UnselectAll();
    SelectLC(pl3, kSelectMono);
    trfu();
    rfu();
    EditOp(kEditCut);
    trfu();
    ASSERT_EQ(CheckInvariants(), "");
    SelectAll();
    trfu();
    rfu();
    EditOp(kEditDelete);
    trfu();
    UnselectAll();
    ASSERT_EQ(pw, pf) << "everything was deleted";

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(lines.size(), 1u);
    const Linecurve pasted{lines[0]};
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        ExpectNear(Coordinates(pasted.DotLink(i)) - Coordinates(pasted.EndA()), shape[i]);
}

TEST_F(CopyPaste, SelectedBodyPastesWithItsSurfaceInANewBody) {
    const Quadrangle q = NewQuadrangleLines({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
    NewBodyOf({NewSurfaceOn({q.lines[0], q.lines[1], q.lines[2], q.lines[3]})});
    CCG();
    UnselectAll();
    SelectS(RecordsOfTag(kTagSurface)[0], kSelectMono); // reaches the body
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto bodies = Pasted(kTagBody);
    const auto surfaces = Pasted(kTagSurface);
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(ListOf(Body{bodies[0]}), surfaces);
    EXPECT_EQ(Surface{surfaces[0]}.Body(), bodies[0]);
    // Margin order equals arena order here, since the four lines were made in the order in which
    // the surface names them.
    EXPECT_EQ(ListOf(Surface{surfaces[0]}), lines);
    for (const uint32_t l : lines)
        EXPECT_EQ(ListOf(Linecurve{l}), surfaces);
}

TEST_F(CopyPaste, SurfaceCopiedWithoutItsBodyPastesInNoBody) {
    const Quadrangle q = NewQuadrangleLines({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
    ps2 = NewSurfaceOn({q.lines[0], q.lines[1], q.lines[2], q.lines[3]});
    // Making the first surface added an entry to each line's list and moved the lines, so the
    // offsets in q are stale. The offsets in pcla have followed.
    ps3 = NewSurfaceOn({pcla[0], pcla[1], pcla[2], pcla[3]});
    NewBodyOf({ps2, ps3});
    CCG();
    UnselectAll();
    SelectS(ps2, kSelectMono); // the body
    SelectS(ps2, kSelectMono); // the surface alone
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto surfaces = Pasted(kTagSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_TRUE(Pasted(kTagBody).empty());
    EXPECT_EQ(Surface{surfaces[0]}.Body(), 0u);
    // Each copied line lists both surfaces, as they share the same four margins; only the entry of
    // the pasted one may remain.
    for (const uint32_t l : Pasted(kTagLinecurve))
        EXPECT_EQ(ListOf(Linecurve{l}), surfaces) << "the surface left behind is dropped";
}

TEST_F(CopyPaste, MarginLineCopiedAlonePastesAsAFreeLine) {
    const Quadrangle q = NewQuadrangleLines({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
    NewSurfaceOn({q.lines[0], q.lines[1], q.lines[2], q.lines[3]});
    CCG();
    UnselectAll();
    // The surface's list entries have moved this line since q was filled, hence pcla.
    SelectLC(pcla[1], kSelectMono);
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto lines = Pasted(kTagLinecurve);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Linecurve{lines[0]}.N(), 0);
    EXPECT_EQ(ListOf(Dot{Linecurve{lines[0]}.EndA()}), lines);
    EXPECT_EQ(ListOf(Dot{Linecurve{lines[0]}.EndB()}), lines);
}

TEST_F(CopyPaste, CornerDotOfAPointShapedSidePastesAsThePastedCorner) {
    pd8 = NewEndDot({0, 0, 0});
    pcla[0] = NewLineBetween(pd8, NewEndDot({100, 0, 0}));
    pcla[1] = NewLineBetween(Linecurve{pcla[0]}.EndB(), NewEndDot({50, 80, 0}));
    pcla[2] = NewLineBetween(Linecurve{pcla[1]}.EndB(), pd8);
    // The dot offset makes the fourth side point-shaped, with no lines of its own. It is the
    // corner where the first line starts and the third ends.
    ps3 = NewSurfaceOn({pcla[0], pcla[1], pcla[2], pd8});
    CCG();
    UnselectAll();
    SelectS(ps3, kSelectMono);
    EditOp(kEditCopy);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto surfaces = Pasted(kTagSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    const Surface pasted{surfaces[0]};
    const Linecurve first{pasted.Margin(0)};
    // Margin entries that are dots need translating just like lines. The first line starts at the
    // corner, so its pasted end A must be the very dot in margin 3.
    EXPECT_EQ(pasted.Margin(3), first.EndA());
    EXPECT_EQ(Dot{pasted.Margin(3)}.Sel(), 2) << "a pasted dot";
}

TEST_F(CopyPaste, PaddingBehindTheRecordsIsNotPasted) {
    SelectLC(NewLine({0, 0, 0}, {100, 0, 0}), kSelectMono);
    EditOp(kEditCopy);
    std::vector<uint8_t> padded = Clipboard();
    const size_t size = padded.size();
    padded.resize(size + 16, 0);
    SetClipboard(padded);
    const uint32_t start = pw;

    PasteAsTheButtonDoes();

    // The arena grows by the unpadded size exactly: the sixteen zero bytes add nothing, and a lone
    // line has no list entries to drop. They do not make the clipboard count as unsound either, so
    // no message appears.
    EXPECT_EQ(pw - start, size);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing

namespace orvex::testing {
namespace {

TEST_F(CopyPaste, APastedWritingKeepsItsPixelsAndLandsAtTheTopLeftOfTheView) {
    const Text t = NewText();
    t.SetCorner(0, 100);
    t.SetCorner(1, 200);
    t.SetCorner(2, 30); // in front of the drawing plane
    // The two directions are +x and -y, so the writing extends right and down from its corner,
    // which makes the corner its top left point in the Top view.
    t.SetRowDir(0, 1);
    t.SetColDir(1, -1);
    t.SetPixelSize(10);
    t.SetColourRed(7);
    const uint32_t text = t.off;
    // The entries are appended while the writing is still the last record, before the line below
    // is made. The -1 is stored as an unsigned word and must come back unchanged.
    for (const int32_t v : {-1, 3, 4, 5})
        AppendEntryToLast(text, static_cast<uint32_t>(v));
    NewLine({0, 0, 0}, {100, 0, 0}); // not selected
    UnselectAll();
    Text{text}.SetSel(1);
    EditOp(kEditCopy);
    // Compared while the writing is still selected: the copied bytes include the selection mark 1,
    // so clearing it first would make them differ.
    EXPECT_EQ(Clipboard(), std::vector<uint8_t>(mem + text, mem + text + RecordSize(text)));
    Text{text}.SetSel(0);

    PasteAsTheButtonDoes();

    ASSERT_EQ(CheckInvariants(), "");
    const auto texts = Pasted(kTagText);
    ASSERT_EQ(texts.size(), 1u);
    const Text pasted{texts[0]};
    EXPECT_EQ(pasted.Sel(), 1);
    EXPECT_EQ(Text{text}.Sel(), 0);
    ASSERT_EQ(pasted.N(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pasted.Pixel(i), Text{text}.Pixel(i));
    EXPECT_EQ(pasted.ColourRed(), 7);
    EXPECT_DOUBLE_EQ(pasted.PixelSize(), 10);
    // The corner moves from (100, 200, 30) to 5 mm inside the left and top edges, and its depth
    // from 30 to 0.
    const Vec3 corner = WorldToView({pasted.Corner(0), pasted.Corner(1), pasted.Corner(2)});
    ExpectNear(corner, {mint + 5.0, maxu - 5.0, 0});
}

} // namespace
} // namespace orvex::testing
