// Cut, copy, paste and delete through their buttons, each one step of undo, and the undo and
// redo buttons that take a step back and forth.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp1254.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/clipboard.h"
#include "store/move.h"
#include "wiring_fixture.h"

namespace orvex {
namespace {

using testing::ColourNear;
using testing::kSelectedBlue;
using testing::Lines;

// A line's own colour, and that of an unselected line while something is selected.
constexpr uint32_t kLineGrey = Rgb(34, 34, 34);
constexpr int32_t kUndo = kCmdUndo;
constexpr int32_t kRedo = kCmdRedo;

class EditWiring : public testing::WiringTest {
  protected:
    std::vector<uint8_t> Clipboard() const {
        const auto it = host.clipboard.find(kClipboardFormat);
        return it == host.clipboard.end() ? std::vector<uint8_t>{} : it->second;
    }
    // The bytes of line A with its seventeen dots, as copy puts them on the clipboard.
    static std::vector<uint8_t> LineWithItsDots(uint32_t line) {
        std::vector<uint8_t> bytes;
        WalkRecords([&](uint32_t r) {
            const bool ofLine =
                r == line || (Record{r}.Tag() == kTagDot &&
                              (Dot{r}.Owner() == line || Linecurve{line}.EndA() == r ||
                               Linecurve{line}.EndB() == r));
            if (ofLine)
                bytes.insert(bytes.end(), mem + r, mem + r + RecordSize(r));
        });
        return bytes;
    }
    // Only the button of the state offered shows, in both layers at once.
    void ExpectUndoButtons(uint8_t offered) {
        EXPECT_EQ(undoable, offered);
        EXPECT_EQ(as[kUndo], offered == 1 ? kShown : kHidden);
        EXPECT_EQ(as[kRedo], offered == 2 ? kShown : kHidden);
        for (const int32_t button : {kUndo, kRedo}) {
            const bool shown = as[button] != kHidden;
            EXPECT_EQ(host.lastPicture.GetPixel(ar[button].left, ar[button].top), shown ? cbc : cb)
                << "button " << button;
        }
    }
};

struct EditCase {
    const char *what;
    int32_t button;
    bool copyFirst; // copy line A before the press
    size_t linesAfter;
    bool aStaysDrawn;   // line A is still drawn where it was
    bool clipboardHasA; // afterwards
};

TEST_F(EditWiring, CutPasteAndDeleteAreEachOneStepThatUndoTakesBackAndRedoBringsAgain) {
    const std::vector<EditCase> cases = {
        {"delete", kCmdDelete, false, 1, false, false},
        {"cut", kCmdCut, false, 1, false, true},
        {"paste", kCmdPaste, true, 3, true, true},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.what);
        host.clipboard.clear();
        SetUp();
        SelectA();
        const std::vector<uint8_t> lineA = LineWithItsDots(Lines()[0]);
        if (c.copyFirst)
            Press(kCmdCopy);
        const uint32_t usedBefore = pw;
        changed = 0;
        Press(c.button);
        EXPECT_EQ(CheckInvariants(), "");
        EXPECT_EQ(Lines().size(), c.linesAfter);
        EXPECT_EQ(changed, 1);
        ExpectUndoButtons(1);
        // Both layers were drawn again and copied to the window.
        EXPECT_TRUE(testing::SamePicture(host.lastPicture, hbm2));
        EXPECT_EQ(ColourNear(hbm2, kOnA, kSelectedBlue) || ColourNear(hbm2, kOnA, kLineGrey),
                  c.aStaysDrawn);
        EXPECT_EQ(Clipboard() == lineA, c.clipboardHasA);
        const uint32_t usedAfter = pw;

        Press(kUndo);
        EXPECT_EQ(CheckInvariants(), "");
        EXPECT_EQ(pw, usedBefore);
        EXPECT_EQ(Lines().size(), 2u);
        EXPECT_EQ(nso, 0);
        EXPECT_EQ(af, 0);
        EXPECT_EQ(afg, 0);
        ExpectUndoButtons(2);
        EXPECT_TRUE(ColourNear(host.lastPicture, kOnA, kLineGrey));

        Press(kRedo);
        EXPECT_EQ(CheckInvariants(), "");
        EXPECT_EQ(pw, usedAfter);
        EXPECT_EQ(Lines().size(), c.linesAfter);
        ExpectUndoButtons(1);
    }
}

struct EndsFunctionCase {
    const char *what;
    int32_t submenu, function, button;
    size_t linesAfter;
};

// The function working on the selection ends with the edit: its handles or markers go, and its
// button afterwards starts it again instead of switching it off.
TEST_F(EditWiring, CutPasteAndDeleteEndShiftingRotationAndCurveSetting) {
    const std::vector<EndsFunctionCase> cases = {
        {"delete while shifting", kCmdMoveObject, kCmdShifting, kCmdDelete, 1},
        {"cut while shifting", kCmdMoveObject, kCmdShifting, kCmdCut, 1},
        {"paste while shifting", kCmdMoveObject, kCmdShifting, kCmdPaste, 3},
        {"delete while rotating", kCmdMoveObject, kCmdRotation, kCmdDelete, 1},
        {"paste while rotating", kCmdMoveObject, kCmdRotation, kCmdPaste, 3},
        {"delete while setting curves", kCmdLines, kCmdCurveSetting, kCmdDelete, 1},
        {"paste while setting surface curves", kCmdLines, kCmdSurfaceCurveSetting, kCmdPaste, 3},
    };
    for (const EndsFunctionCase &c : cases) {
        SCOPED_TRACE(c.what);
        host.clipboard.clear();
        SetUp();
        SelectA();
        Press(kCmdCopy);
        Press(c.submenu);
        if (af != c.function)
            Press(c.function);
        ASSERT_EQ(af, c.function);
        const bool moving = c.function == kCmdShifting || c.function == kCmdRotation;
        ASSERT_EQ(mftb != 0, moving);
        Press(c.button);
        EXPECT_EQ(CheckInvariants(), "");
        EXPECT_EQ(Lines().size(), c.linesAfter);
        EXPECT_EQ(af, 0);
        EXPECT_EQ(afg, c.submenu);
        EXPECT_EQ(mftb, 0u);
        EXPECT_EQ(ftb, 0u);
        // No handle and no setting marker is left in the picture's records.
        WalkRecords([](uint32_t r) {
            if (Record{r}.Tag() != kTagDot)
                return;
            EXPECT_TRUE(Dot{r}.Kind() < kKindMoveHandle || Dot{r}.Kind() > kKindRotateZ)
                << "handle " << r;
            if (Dot{r}.Kind() != kKindEndPoint) {
                EXPECT_LE(Dot{r}.Disp(), 0) << "setting dot " << r;
            }
        });
        // The edit is one step of undo.
        ExpectUndoButtons(1);
        Press(c.function);
        EXPECT_EQ(af, c.function);
        EXPECT_EQ(CheckInvariants(), "");
        // Undo ends the function started again, handles and all, before the exchange.
        Press(kUndo);
        EXPECT_EQ(Lines().size(), 2u);
        EXPECT_EQ(af, 0);
        EXPECT_EQ(mftb, 0u);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(EditWiring, ANewStepWhileRedoIsOfferedOffersUndoAtOnce) {
    Press(kUndo);
    ExpectUndoButtons(2);
    SelectA();
    Press(kCmdDelete);
    ASSERT_EQ(Lines().size(), 0u);
    ExpectUndoButtons(1);
    Press(kUndo);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(EditWiring, UndoAfterASaveCountsAsAChange) {
    changed = 0;
    Press(kUndo);
    EXPECT_EQ(changed, 1);
}

TEST_F(EditWiring, CopyPutsTheSelectionOnTheClipboardAndRecordsNoStep) {
    SelectA();
    const uint32_t undoBytes = oldbytes;
    const uint32_t used = pw;
    changed = 0;
    Press(kCmdCopy);
    EXPECT_EQ(Clipboard(), LineWithItsDots(Lines()[0]));
    EXPECT_EQ(pw, used);
    EXPECT_EQ(oldbytes, undoBytes);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(CheckInvariants(), "");
}

struct NoOpCase {
    const char *what;
    int32_t button;
    std::vector<std::string> messages;
};

TEST_F(EditWiring, AnEditThatChangesNothingKeepsTheStepBeforeItUndoable) {
    const std::vector<NoOpCase> cases = {
        {"delete with nothing selected", kCmdDelete, {}},
        {"cut with nothing selected", kCmdCut, {}},
        {"paste with nothing on the clipboard", kCmdPaste, {cp("format bulunamadı")}},
    };
    for (const NoOpCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SelectNothing();
        const uint32_t used = pw;
        const uint32_t undoBytes = oldbytes;
        changed = 0;
        Press(c.button);
        std::vector<std::string> shown;
        for (const HeadlessEvent &m : host.Messages()) {
            shown.push_back(m.text);
            EXPECT_EQ(m.caption, "");
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(pw, used);
        EXPECT_EQ(oldbytes, undoBytes);
        EXPECT_EQ(changed, 0);
        ExpectUndoButtons(1);
        // Undo still takes back the second line.
        Press(kUndo);
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(EditWiring, UndoWhileALineIsEnteredFinishesTheChainFirst) {
    MoveTo(400, 700);
    Click({400, 700});
    MoveTo(600, 700);
    Click({600, 700});
    ASSERT_NE(ppl, 0u);
    Press(kUndo);
    EXPECT_EQ(ppl, 0u);
    EXPECT_EQ(af, 0);
    EXPECT_EQ(CheckInvariants(), "");
    // Back to the last recorded step, before the second chain: the open third chain was no
    // step of its own yet and goes with it.
    EXPECT_EQ(Lines().size(), 1u);
    Press(kRedo);
    EXPECT_EQ(CheckInvariants(), "");
    // Both come back, the third chain without its rubber band.
    EXPECT_EQ(Lines().size(), 3u);
}

} // namespace
} // namespace orvex
