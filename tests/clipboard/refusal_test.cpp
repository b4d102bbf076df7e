// Clipboard data can come from any program: a paste refuses, with a message and without
// changing the arena, data that is no sound block of records and data that does not fit.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/clipboard/clipboard_fixture.h"
#include "tests/store/store_fixture.h"

namespace orvex::testing {
namespace {

using ::testing::HasSubstr;

// Copies the bytes out with memcpy because a field's offset in the block need not be a multiple of
// its size. The range is not checked: at + sizeof(T) must not pass b.size().
template <typename T> T GetAt(const std::vector<uint8_t> &b, size_t at) {
    T v{};
    std::memcpy(&v, b.data() + at, sizeof(T));
    return v;
}
// T decides how many bytes are overwritten, so the cases name it outright: PutAt<int8_t> for a
// dot's list count, PutAt<uint32_t> for an offset.
template <typename T> void PutAt(std::vector<uint8_t> &b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof(T));
}

// Where each record of a block starts, by the size rule of its type.
std::vector<size_t> BlockRecords(const std::vector<uint8_t> &b) {
    // Walks the block from record to record, so it needs a block whose tags and counts are still
    // intact. The cases call it before they damage anything.
    std::vector<size_t> starts;
    for (size_t at = 0; at < b.size();) {
        starts.push_back(at);
        const uint8_t tag = b[at];
        // The list count lies at a different offset in each record type. Any tag other than dot,
        // line or surface is read as a body, so the walk does not suit a block with a group or a
        // writing in it.
        const uint32_t countAt = tag == kTagDot         ? Dot::kN
                                 : tag == kTagLinecurve ? Linecurve::kN
                                 : tag == kTagSurface   ? Surface::kN
                                                        : Body::kN;
        // A record is its fixed part plus four bytes for each list entry: with a count of 2 the
        // next record starts at FixedSize(tag) + 8.
        at += FixedSize(tag) + 4u * static_cast<uint32_t>(GetAt<int8_t>(b, at + countAt));
    }
    return starts;
}

// The first record of the block of the given tag (and, for a dot, kind).
size_t RecordAt(const std::vector<uint8_t> &b, uint8_t tag, int kind = -1) {
    // The default kind of -1 turns the kind test off, so that any record of the tag matches.
    for (const size_t at : BlockRecords(b))
        if (b[at] == tag && (kind < 0 || b[at + Dot::kKind] == kind))
            return at;
    // ADD_FAILURE marks the test as failed but does not leave the function, so the caller goes on
    // with offset 0, the start of the block.
    ADD_FAILURE() << "no such record in the block";
    return 0;
}

// The self offset is what links in other records hold, so a case that redirects a link writes a
// value taken from here, not a position in the block.
uint32_t SelfAt(const std::vector<uint8_t> &b, size_t at) {
    return GetAt<uint32_t>(b, at + Record::kSelf);
}

// A case: a change of the design before it is copied (it is put back before the paste), then
// a change of the copied block.
struct Malformed {
    const char *what;
    // Either function may be left empty, as {}: ExpectRefused tests each before calling it and
    // then skips that change.
    std::function<void()> design;
    std::function<void(std::vector<uint8_t> &)> block;
};

// The design: a closed quadrangle of four lines with a surface on them in a body, all selected.
void MakeDesign() {
    const Quadrangle q = NewQuadrangleLines({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
    pb1 = NewBodyOf({NewSurfaceOn({q.lines[0], q.lines[1], q.lines[2], q.lines[3]})});
    // The surface's offset is read back from the finished body, so it is the one that holds after
    // the body was made.
    ps2 = Body{pb1}.Surface(0);
    CCG();
    SelectAll();
}

// A NaN compares false with every number, so a range test that looks for values too low or too
// high lets it through. Infinity is a case of its own, since it does compare.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Each case changes either the design or the block, never both. The lambdas read pcla, ps2 and the
// other globals when they are called, because the table is built before any design exists.
const Malformed kMalformed[] = {
    {"an empty block", {}, [](auto &b) { b.clear(); }},
    {"no record tag at its start", {}, [](auto &b) { b[0] = 0; }},
    {"the last record cut short", {}, [](auto &b) { b.pop_back(); }},
    {"a group record, which a copy never carries",
     {},
     [](auto &b) {
         // A zero-filled record of full fixed size with its tag and self offset set, so that it is
         // the tag, not a cut-off record, that is out of place.
         std::vector<uint8_t> g(kGroupFixed, 0);
         g[0] = kTagGroup;
         PutAt<uint32_t>(g, Record::kSelf, 700000);
         b.insert(b.end(), g.begin(), g.end());
     }},
    {"a writing whose corner is no number",
     {},
     [](auto &b) {
         std::vector<uint8_t> t(kTextFixed, 0);
         t[0] = kTagText;
         PutAt<uint32_t>(t, Record::kSelf, 700000);
         // Just the first number of the corner becomes NaN; the rest of the writing stays zero.
         PutAt<double>(t, Text::kCorner, std::numeric_limits<double>::quiet_NaN());
         b.insert(b.end(), t.begin(), t.end());
     }},
    {"a writing whose pixel list runs past the end of the block",
     {},
     [](auto &b) {
         std::vector<uint8_t> t(kTextFixed, 0);
         t[0] = kTagText;
         PutAt<uint32_t>(t, Record::kSelf, 700000);
         // The block ends right behind the writing's fixed part, so a count of 2 promises pixels
         // for which there are no bytes. This count takes 32 bits, unlike the one-byte counts of
         // the other lists.
         PutAt<uint32_t>(t, Text::kN, 2);
         b.insert(b.end(), t.begin(), t.end());
     }},
    {"a negative list count",
     {},
     [](auto &b) { PutAt<int8_t>(b, RecordAt(b, kTagDot) + Dot::kN, -1); }},
    {"a list running past the end of the block",
     {},
     [](auto &b) { PutAt<int8_t>(b, BlockRecords(b).back() + Dot::kN, 100); }},
    {"a self offset inside the design header",
     {},
     [](auto &b) { PutAt<uint32_t>(b, Record::kSelf, floc - 1); }},
    {"self offsets out of arena order",
     {},
     [](auto &b) {
         const auto r = BlockRecords(b);
         // The second record gets the same self offset as the first: equal offsets already break
         // the order, which has to rise strictly.
         PutAt<uint32_t>(b, r[1] + Record::kSelf, SelfAt(b, r[0]));
     }},
    {"overlapping records",
     {},
     [](auto &b) {
         const auto r = BlockRecords(b);
         // Four bytes further on the order does rise, but the second record would start inside the
         // first, which is longer than that.
         PutAt<uint32_t>(b, r[1] + Record::kSelf, SelfAt(b, r[0]) + 4);
     }},
    {"a self offset beyond the arena",
     {},
     [](auto &b) { PutAt<uint32_t>(b, BlockRecords(b).back() + Record::kSelf, kArenaSize - 10); }},
    {"an end link to a record that was not copied",
     {},
     [](auto &b) {
         const size_t l = RecordAt(b, kTagLinecurve);
         // One byte past the line's own start lies inside the line, so no copied record can have
         // that self offset.
         PutAt<uint32_t>(b, l + Linecurve::kEndA, SelfAt(b, l) + 1);
     }},
    {"an end link to a record that is no dot",
     {},
     [](auto &b) {
         const size_t l = RecordAt(b, kTagLinecurve);
         // The surface is in the block, so the link does find a record, but one of the wrong type.
         PutAt<uint32_t>(b, l + Linecurve::kEndA, SelfAt(b, RecordAt(b, kTagSurface)));
     }},
    {"a line whose two ends are one dot",
     [] {
         Linecurve{pcla[0]}.SetEndB(pd4);
         // The old end-point drops its list entry too, so that it does not go on listing a line it
         // no longer ends.
         RemoveListEntry(pd5, 0);
     },
     {}},
    {"an end-point that is a marker dot",
     {},
     [](auto &b) { b[RecordAt(b, kTagDot, kKindEndPoint) + Dot::kKind] = kKindMoveHandle; }},
    {"an end-point that does not list its line", [] { Dot{pd4}.SetEntry(0, 0); }, {}},
    {"an end-point listing its line twice", [] { AddListEntry(pd4, pcla[0]); }, {}},
    {"a setting dot at the place of another kind",
     [] { Dot{Linecurve{pcla[0]}.SectionA()}.SetKind(kKindSectionEndB); },
     {}},
    {"a setting dot that its line does not link", [] { Linecurve{pcla[0]}.SetSectionA(0); }, {}},
    {"a setting dot owned by another line",
     [] { Dot{Linecurve{pcla[0]}.SectionA()}.SetOwner(pcla[1]); },
     {}},
    {"a setting dot whose line was not copied", [] { Linecurve{pcla[0]}.SetSel(0); }, {}},
    {"a marker dot with an owner",
     [] {
         // The dot is fetched before the line's link to it is cleared, since that link is the way
         // to find it. Its owner is left as it was.
         const Dot green{Linecurve{pcla[0]}.GreenPoint()};
         green.SetKind(kKindMoveHandle);
         Linecurve{pcla[0]}.SetGreenPoint(0);
     },
     {}},
    {"a coordinate that is not a number", [] { Dot{pd4}.SetX(kNaN); }, {}},
    {"an infinite green parameter", [] { Linecurve{pcla[0]}.SetGreenParam(kInfinity); }, {}},
    // Curve setting keeps a green parameter in -6 ... 0; one of 1e151 made the line's walk
    // take practically forever.
    {"a green parameter far beyond those curve setting makes",
     [] { Linecurve{pcla[0]}.SetGreenParam(2.5e151); },
     {}},
    {"a side green parameter above 0", [] { Linecurve{pcla[0]}.SetSideGreen(2, 0.5); }, {}},
    {"a negative arc length", [] { Linecurve{pcla[0]}.SetArcLength(-1); }, {}},
    {"a negative side sample count", [] { Linecurve{pcla[0]}.SetSideSamples(1, -2); }, {}},
    {"coordinates so far apart that placing them in view overflows",
     [] {
         // Each value is finite, below the double limit of about 1.8e308, but their difference of
         // 3.4e308 overflows to infinity.
         Dot{pd4}.SetX(-1.7e308);
         Dot{pd6}.SetX(1.7e308);
     },
     {}},
    {"a line mode the system does not have", [] { Linecurve{pcla[0]}.SetMode(7); }, {}},
    {"a side state the system does not have", [] { Linecurve{pcla[0]}.SetSideState(2, 3); }, {}},
    {"a colour component beyond 255", [] { Linecurve{pcla[0]}.SetColourBlue(256); }, {}},
    {"a surface colour component beyond 255", [] { Surface{ps2}.SetColourGreen(300); }, {}},
    {"side entry counts that do not add up", [] { Surface{ps2}.SetSideCount(0, 2); }, {}},
    {"a side of lines without entries",
     [] {
         // The counts go from 1, 1, 1, 1 to 0, 2, 1, 1. The sum still matches the four entries, so
         // the empty side is what remains to be found.
         Surface{ps2}.SetSideCount(0, 0);
         Surface{ps2}.SetSideCount(1, 2);
     },
     {}},
    {"a margin list longer than its sides", [] { AddListEntry(ps2, pcla[0]); }, {}},
    {"a side flag other than 0 and 1", [] { Surface{ps2}.SetSideOfLines(1, 2); }, {}},
    {"a point-shaped side without its corner dot", [] { Surface{ps2}.SetSideOfLines(3, 0); }, {}},
    {"a margin line that was not copied", [] { Linecurve{pcla[2]}.SetSel(0); }, {}},
    {"a margin line that does not list its surface", [] { RemoveListEntry(pcla[1], 0); }, {}},
    {"a line listing its surface twice", [] { AddListEntry(pcla[0], ps2); }, {}},
    {"a line listing a surface it is no margin of",
     [] {
         // The new line is selected so that it is copied as well. It names the surface in its list
         // while the surface's margin list does not name it.
         const uint32_t line = NewLine({0, 300, 0}, {100, 300, 0});
         SelectLC(line, kSelectMulti);
         AddListEntry(line, ps2);
     },
     {}},
    {"a body listing its surface twice", [] { AddListEntry(pb1, ps2); }, {}},
    {"a body listing a surface that was not copied", [] { Surface{ps2}.SetSel(0); }, {}},
};

class Refusal : public ClipboardTest {
  protected:
    // Makes the design, changes it, copies it, puts the design back and pastes the copy,
    // changed again: the paste is refused as unsound and leaves the design byte for byte as it
    // was. `fault`, when given, is part of what the check says of the changed design.
    void ExpectRefused(const Malformed &m, const char *fault = nullptr) {
        SCOPED_TRACE(m.what);
        // The cases of a table run in one test, so each starts again from an empty state and not
        // from what the case before left.
        InitState();
        SetDrawingArea(fuzzing::kPasteArea);
        MakeDesign();
        // A failed ASSERT leaves this function alone, so the loop in the test goes on with the
        // next case.
        ASSERT_EQ(CheckInvariants(), "");
        const std::vector<uint8_t> design(mem, mem + kArenaSize);
        const uint32_t designPw = pw;
        if (m.design)
            m.design();
        // Shows that the change broke the rule meant, and not some other one, before the paste is
        // tried.
        if (fault != nullptr) {
            EXPECT_THAT(CheckInvariants(), HasSubstr(fault));
        }
        EditOp(kEditCopy);
        // The design is put back after the copy, so the clipboard holds the damaged records while
        // the arena is sound. pw lies outside the arena bytes and has to be restored separately.
        std::memcpy(mem, design.data(), kArenaSize);
        pw = designPw;
        std::vector<uint8_t> block = Clipboard();
        if (m.block)
            m.block(block);
        SetClipboard(block);
        // Clears what the copy logged, so that the single message expected below is the paste's.
        host.ClearLog();

        EditOp(kEditPaste);

        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].text, kUnsoundText);
        EXPECT_EQ(host.Messages()[0].caption, "orvx - hata");
        EXPECT_EQ(pw, designPw);
        // Compares the whole arena, not just the part up to pw, so bytes written beyond the
        // records and then abandoned would show as well.
        EXPECT_EQ(std::memcmp(design.data(), mem, kArenaSize), 0) << "the arena changed";
        EXPECT_EQ(CheckInvariants(), "");
    }
};

TEST_F(Refusal, UnsoundBlocksAreRefusedAndTheArenaIsUnchanged) {
    for (const Malformed &m : kMalformed)
        ExpectRefused(m);
}

// Point-shaped sides may stand for any three of the four: the surface is drawn from its one
// side of lines and three corners, and is pasted like any other.
TEST_F(Refusal, ASurfaceOfOneSideOfLinesIsPasted) {
    InitState();
    SetDrawingArea(fuzzing::kPasteArea);
    MakeDesign();
    // Pointers to the handles, not offsets: taking an entry out of a line's list can move records,
    // and the offset is read anew in each round.
    const Handle *corners[] = {&pd5, &pd6, &pd7};
    for (int k = 1; k < 4; ++k) {
        Surface{ps2}.SetSideOfLines(k, 0);
        // Each side keeps its count of 1, so entry k is still the one entry of side k; it now
        // names a corner dot, pd5 for side 1 up to pd7 for side 3. Line k must then stop listing
        // the surface.
        Surface{ps2}.SetEntry(k, *corners[k - 1]);
        RemoveListEntry(pcla[k], 0);
    }
    ASSERT_EQ(CheckInvariants(), "");
    EditOp(kEditCopy);
    const size_t surfaces = RecordsOf(kTagSurface).size();
    host.ClearLog();
    EditOp(kEditPaste);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(RecordsOf(kTagSurface).size(), surfaces + 1);
    EXPECT_EQ(CheckInvariants(), "");
}

// A design broken in one way that the invariant check names: copied, it is refused as a
// paste. The parts of the fault the check names are the rules each case breaks.
struct BrokenRule {
    Malformed change;
    // Matched as a substring of the check's report, so it can leave out the record's offset and
    // other changing parts.
    const char *fault;
};

// A marker dot, selected so that it is copied.
uint32_t NewSelectedMarker(uint8_t kind) {
    const Dot d = NewDot(kind, 50, 50, 0);
    d.SetSel(1);
    return d.off;
}

// These cases change the design alone, since CheckInvariants looks at the arena and cannot see a
// change made to the copied block.
const BrokenRule kBrokenRules[] = {
    {{"a line without its last setting dot, which was not copied",
      [] {
          // The dot is unselected while the line still links it; with the link cleared first it
          // could not be reached from the line.
          Dot{Linecurve{pcla[0]}.SideGreenPoint(3)}.SetSel(0);
          Linecurve{pcla[0]}.SetSideGreenPoint(3, 0);
      },
      {}},
     "(tag 2): no setting dot of kind 15"},
    {{"a dot of a kind the system does not have", [] { NewSelectedMarker(40); }, {}},
     "(tag 1): a dot of kind 40, which the system does not have"},
    {{"a marker dot with an owner",
      [] { Dot{NewSelectedMarker(kKindMoveHandle)}.SetOwner(pcla[0]); },
      {}},
     "(tag 1): a dot of kind 18 has an owner"},
    {{"an end-point listing its line twice", [] { AddListEntry(pd4, pcla[0]); }, {}},
     "(tag 1): lists linecurve"},
    {{"a line listing its surface twice", [] { AddListEntry(pcla[0], ps2); }, {}},
     "(tag 2): lists surface"},
    {{"a margin list naming a line twice",
      [] {
          Surface{ps2}.SetEntry(1, pcla[0]);
          RemoveListEntry(pcla[1], 0);
      },
      {}},
     "(tag 3): margin list holds"},
    {{"a side flag other than 0 and 1", [] { Surface{ps2}.SetSideOfLines(1, 2); }, {}},
     "(tag 3): side 1 has the flag 2, neither 0 nor 1"},
    {{"a side of lines without entries",
      [] {
          Surface{ps2}.SetSideCount(0, 0);
          Surface{ps2}.SetSideCount(1, 2);
      },
      {}},
     "(tag 3): side 0 is made of lines but has none"},
    {{"a point-shaped side at a marker dot",
      [] {
          // The marker is held as a plain offset, so it is used up before the list entry is
          // removed, which can move records.
          const uint32_t marker = NewSelectedMarker(kKindMoveHandle);
          Surface{ps2}.SetSideOfLines(3, 0);
          Surface{ps2}.SetEntry(3, marker);
          RemoveListEntry(pcla[3], 0);
      },
      {}},
     "of a point-shaped side is not of kind 0"},
    {{"a body of no surfaces", [] { NewBody(); }, {}}, "(tag 4): a body of no surfaces"},
    {{"a body listing its surface twice", [] { AddListEntry(pb1, ps2); }, {}},
     "(tag 4): lists surface"},
};

TEST_F(Refusal, WhatTheCheckFindsInADesignIsRefusedAsAPaste) {
    for (const BrokenRule &r : kBrokenRules)
        ExpectRefused(r.change, r.fault);
}

// The setting dots left out of the block: pasted, the line would read its shape points at
// offset 0, the design header, and be drawn as a loop toward the world origin.
TEST_F(Refusal, ALineWithoutItsSettingDotsIsRefused) {
    ExpectRefused({"a line and its two ends alone",
                   [] {
                       // MakeDesign leaves everything selected; the new line has to be the whole
                       // selection for the block to hold its 18 records.
                       UnselectAll();
                       SelectLC(NewLine({0, 300, 0}, {100, 300, 0}), kSelectMono);
                   },
                   [](auto &b) {
                       const size_t line = RecordAt(b, kTagLinecurve);
                       // The count makes sure that the cut below takes off what it is meant to. A
                       // failure here leaves the lambda, and the block is then pasted unchanged.
                       ASSERT_EQ(BlockRecords(b).size(), 18u) << "two ends, the line, 15 dots";
                       // Cuts the block right behind the line's fixed part, which drops the dots
                       // stored after it.
                       b.resize(line + kLinecurveFixed);
                       // Links 0 and 3 are kept, as they name the two ends still in the block. The
                       // others become 0, so the paste has to notice missing dots and not links to
                       // records that were not copied.
                       for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i)
                           if (i != 3)
                               PutAt<uint32_t>(b, line + Linecurve::kEndA + 4u * i, 0);
                   }});
}

// The counterpart of the refusals: the same design, copied and left alone, pastes, so it is the
// changes that get the other blocks refused.
TEST_F(Refusal, TheUnchangedBlockOfTheRefusalCasesPastes) {
    MakeDesign();
    EditOp(kEditCopy);
    const uint32_t before = pw;
    EditOp(kEditPaste);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_GT(pw, before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Refusal, PasteWithoutDataOfTheFormatSaysSoAndChangesNothing) {
    SelectLC(NewLine({0, 0, 0}, {100, 0, 0}), kSelectMono);
    // The clipboard is not empty but holds data under another format name, which must count as no
    // data.
    host.clipboard["other"] = {1, 2, 3};
    const std::vector<uint8_t> design(mem, mem + kArenaSize);

    EditOp(kEditPaste);

    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, cp("format bulunamadı"));
    EXPECT_EQ(host.Messages()[0].caption, "");
    EXPECT_EQ(std::memcmp(design.data(), mem, kArenaSize), 0) << "even the selection stays";
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Refusal, DataThatFitsExactlyUpToTheLimitIsPasted) {
    SelectLC(NewLine({0, 0, 0}, {100, 0, 0}), kSelectMono);
    EditOp(kEditCopy);
    // The copy comes first because the block's size decides how far to fill: the free room up to
    // kShiftLimit is then exactly the size of the block, and the paste ends on the limit itself.
    FillTo(kShiftLimit - static_cast<uint32_t>(Clipboard().size()));

    EditOp(kEditPaste);

    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(pw, kShiftLimit);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Refusal, DataThatDoesNotFitIsRefusedAndTheArenaIsUnchanged) {
    SelectLC(NewLine({0, 0, 0}, {100, 0, 0}), kSelectMono);
    EditOp(kEditCopy);
    // One byte more than in the test above, the smallest excess there can be: the paste would end
    // at kShiftLimit + 1.
    FillTo(kShiftLimit - static_cast<uint32_t>(Clipboard().size()) + 1);
    // Taken after the filling, which itself changes the arena.
    const std::vector<uint8_t> design(mem, mem + kArenaSize);
    const uint32_t designPw = pw;

    EditOp(kEditPaste);

    ASSERT_EQ(host.Messages().size(), 1u);
    // The block is sound, so the message must be the one about room and not kUnsoundText.
    EXPECT_EQ(host.Messages()[0].text, kNoRoomText);
    EXPECT_EQ(host.Messages()[0].caption, cp("orvx - uyarı"));
    EXPECT_EQ(pw, designPw);
    EXPECT_EQ(std::memcmp(design.data(), mem, kArenaSize), 0);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing
