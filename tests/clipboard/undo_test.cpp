// One level of undo: the snapshot taken before an operation, committed once it changes the
// design, exchanged with the record area by the undo button, which then offers redo.

#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "store/inview.h"
#include "tests/clipboard/clipboard_fixture.h"

namespace orvex::testing {
namespace {

using Undo = ClipboardTest;

// Copies the bytes from pf up to pw, so an equality check compares the records byte for byte. It
// has to be a copy because later operations change mem in place.
std::vector<uint8_t> RecordArea() { return {mem + pf, mem + pw}; }

TEST_F(Undo, UndoAfterPasteRestoresTheDesignAndRedoBringsThePasteBack) {
    pl3 = NewLine({0, 0, 0}, {100, 0, 0});
    NewLineBetween(Linecurve{pl3}.EndB(), NewEndDot({200, 50, 0}));
    CCG();
    UnselectAll();
    SelectLC(pl3, kSelectMono);
    SelectLC(pl3, kSelectMono);
    EditOp(kEditCopy);
    const std::vector<uint8_t> beforePaste = RecordArea();

    PasteAsTheButtonDoes();
    ASSERT_EQ(CheckInvariants(), "");
    const std::vector<uint8_t> afterPaste = RecordArea();
    ASSERT_GT(afterPaste.size(), beforePaste.size());
    EXPECT_EQ(undoable, 1);
    EXPECT_EQ(changed, 1);

    // An exchange swaps the two states and uses up neither: undoable goes from 1 to 2 and then
    // back to 1, and the larger area holding the paste must return unchanged.
    ExchangeUndo();
    EXPECT_EQ(RecordArea(), beforePaste);
    EXPECT_EQ(undoable, 2);
    EXPECT_EQ(CheckInvariants(), "");

    ExchangeUndo();
    EXPECT_EQ(RecordArea(), afterPaste);
    EXPECT_EQ(undoable, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Undo, UndoOfADeletionBringsTheDeletedLineBack) {
    NewLine({0, 0, 0}, {100, 0, 0});
    pl3 = NewLine({0, 50, 0}, {100, 50, 0});
    UnselectAll();
    SelectLC(pl3, kSelectMono);
    // Copied after the selection is made, because undo brings back the bytes as they stood when
    // trfu ran.
    const std::vector<uint8_t> design = RecordArea();
    trfu();
    rfu();
    EditOp(kEditDelete);
    // No rfu follows this call, so the committed state is still the one from before the deletion.
    trfu();
    UnselectAll();
    ASSERT_EQ(RecordsOfTag(kTagLinecurve).size(), 1u);

    ExchangeUndo();
    EXPECT_EQ(RecordArea(), design);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Undo, CommitOffersUndoMarksTheDesignChangedAndDropsRedo) {
    NewLine({0, 0, 0}, {100, 0, 0});
    const std::vector<uint8_t> first = RecordArea();
    trfu();
    rfu();
    NewLine({0, 50, 0}, {100, 50, 0});
    ExchangeUndo();
    ASSERT_EQ(undoable, 2);
    ASSERT_EQ(RecordArea(), first);

    // A new operation: its commit replaces the redo state.
    trfu();
    rfu();
    NewLine({0, 90, 0}, {100, 90, 0});
    EXPECT_EQ(undoable, 1);
    EXPECT_EQ(changed, 1);
    // The redo side held two lines. The commit overwrites it with the one-line design, so the next
    // exchange gives back first and not the line at y = 50.
    EXPECT_EQ(oldbytes, first.size());
    ExchangeUndo();
    EXPECT_EQ(RecordArea(), first);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Undo, WhileSomethingIsInProgressTheSnapshotOfItsStartIsKept) {
    struct InProgress {
        const char *what;
        void (*begin)();
    };
    const InProgress cases[] = {
        {"a polyline is open", [] { ppl = RecordsOfTag(kTagLinecurve)[0]; }},
        {"a construction is living", [] { lcst = 163; }},
        {"the Move Object submenu is open", [] { afg = 125; }},
    };
    for (const InProgress &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh start: a mode left over from the case before would keep the
        // first trfu from taking its snapshot.
        InitState();
        InitUndo();
        NewLine({0, 0, 0}, {100, 0, 0});
        const std::vector<uint8_t> start = RecordArea();
        trfu();
        // Begins after the first snapshot, and after a line exists, since the polyline case takes
        // record 0 of the line list.
        c.begin();
        NewLine({0, 50, 0}, {100, 50, 0});
        // The area now holds two lines, but tempbytes must still be the size of one: this call may
        // not replace the snapshot, and rfu then commits that older one.
        trfu();
        rfu();
        EXPECT_EQ(tempbytes, start.size());
        EXPECT_EQ(std::vector<uint8_t>(memold, memold + oldbytes), start);
    }
}

TEST_F(Undo, ObjectsBroughtBackShowInTheViewOfNow) {
    const uint32_t line = NewLine({-90000, 0, 0}, {-89000, 100, 0});
    FIV();
    ASSERT_EQ(Linecurve{line}.InView(), 0);
    trfu();
    rfu();
    NewLine({0, 0, 0}, {100, 0, 0});
    // Moves the view to the middle of the far line, whose x runs from -90000 to -89000. The
    // committed bytes still carry its in-view mark as 0, so the exchange has to work the marks out
    // again.
    xs = -89500;
    ComputeViewOrigin();
    FIV();

    ExchangeUndo();

    EXPECT_EQ(Linecurve{line}.InView(), 1);
    EXPECT_EQ(CheckInvariants(), "");
}

// The snapshot is taken while the record area is empty, so undo must bring pw back to pf. The
// designer byte is written after the snapshot and has to survive the exchange.
TEST_F(Undo, TheDesignHeaderIsNeverPartOfUndo) {
    trfu();
    rfu();
    NewLine({0, 0, 0}, {100, 0, 0});
    mem[header::kDesigner] = 'A';
    ExchangeUndo();
    EXPECT_EQ(pw, pf);
    EXPECT_EQ(mem[header::kDesigner], 'A');
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Undo, WithNothingToUndoTheButtonChangesNothing) {
    NewLine({0, 0, 0}, {100, 0, 0});
    const std::vector<uint8_t> design = RecordArea();
    ExchangeUndo();
    EXPECT_EQ(RecordArea(), design);
    EXPECT_EQ(undoable, 0);
}

} // namespace
} // namespace orvex::testing
