// The command table walked row by row: what each row says is held against the layout (every
// button has its row; the rows of a submenu are the buttons of its column around its group
// button) and against what a press of each of its codes does (its kind).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "curves/polyline.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/selection.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::SamePicture;

std::vector<int32_t> CodesOf(const Command &c) {
    std::vector<int32_t> codes;
    for (int32_t code = c.first; code <= c.last; ++code)
        codes.push_back(code);
    return codes;
}

const Command *RowOf(int32_t code) {
    for (const Command &c : CommandTable())
        if (code >= c.first && code <= c.last)
            return &c;
    return nullptr;
}

class CommandTableTest : public testing::WindowTest {
  protected:
    // A new window, as the program starts.
    void NewWindow() {
        window.OnCreate();
        window.OnSize(testing::kClientWidth, testing::kClientHeight);
        window.OnPaint();
        host.ClearLog();
    }

    // A new window with the Line function active in the open Lines submenu and a chain being
    // entered: its first line drawn and selected, the next one following the pointer.
    void EnterChain() {
        NewWindow();
        OperateI(kCmdLines);
        MoveTo(600, 400);
        Click({600, 400});
        MoveTo(800, 400);
        Click({800, 400});
        MoveTo(800, 600);
        ASSERT_TRUE(ppl != 0);
        ASSERT_TRUE(PLShown());
        ASSERT_GT(nso, 0);
        host.ClearLog();
    }
};

TEST_F(CommandTableTest, EveryButtonHasOneRowAndEveryRowAnElementToPress) {
    std::map<int32_t, int32_t> rows;
    for (const Command &c : CommandTable()) {
        ASSERT_LE(c.first, c.last);
        // A row without an action is NoAction, and only a function has something to leave.
        EXPECT_EQ(c.run == nullptr, c.kind == CommandKind::NoAction) << "row " << c.first;
        EXPECT_TRUE(c.leave == nullptr || c.kind == CommandKind::Function) << "row " << c.first;
        for (const int32_t code : CodesOf(c)) {
            ++rows[code];
            // Only the view-preset field opens its list without being a button.
            const bool pressable = at[code] == kElemButton ||
                                   (c.kind == CommandKind::Dialog && at[code] == kElemField);
            EXPECT_TRUE(pressable) << "code " << code << " is no element a press reaches";
        }
    }
    for (const auto &[code, n] : rows)
        EXPECT_EQ(n, 1) << "code " << code << " in " << n << " rows";
    for (int32_t i = 1; i < kElementStates; ++i) {
        if (at[i] == kElemButton) {
            EXPECT_EQ(rows.count(i), 1u) << "button " << i << " has no row";
        }
    }
}

TEST_F(CommandTableTest, SubmenuRowsAreTheButtonsOfTheColumnBesideTheirGroupButton) {
    std::map<int32_t, std::vector<int32_t>> bySubmenu;
    for (const Command &c : CommandTable()) {
        if (c.submenu == 0)
            continue;
        const Command *group = RowOf(c.submenu);
        ASSERT_NE(group, nullptr) << "row " << c.first;
        EXPECT_EQ(group->kind, CommandKind::Submenu) << "row " << c.first;
        EXPECT_EQ(group->submenu, 0) << "submenus do not nest";
        for (const int32_t code : CodesOf(c))
            bySubmenu[c.submenu].push_back(code);
    }
    ASSERT_EQ(bySubmenu.size(), 4u);

    // Every button right of the main column belongs to a submenu.
    const ElementRect mainColumn = ar[kCmdMonoSelection];
    for (int32_t i = 1; i < kElementStates; ++i) {
        if (at[i] != kElemButton || ar[i].left <= mainColumn.right ||
            ar[i].right > ar[kDrawingMenuPanel].right)
            continue;
        const Command *row = RowOf(i);
        ASSERT_NE(row, nullptr) << "button " << i;
        EXPECT_NE(row->submenu, 0) << "button " << i << " stands in the submenus' column";
    }

    for (auto &[group, codes] : bySubmenu) {
        SCOPED_TRACE(::testing::Message() << "submenu " << group);
        std::sort(codes.begin(), codes.end(),
                  [](int32_t a, int32_t b) { return ar[a].top < ar[b].top; });
        for (size_t k = 0; k < codes.size(); ++k) {
            const ElementRect &r = ar[codes[k]];
            EXPECT_GT(r.left, mainColumn.right) << "button " << codes[k];
            EXPECT_EQ(r.left, ar[codes[0]].left) << "button " << codes[k];
            // One under another: a row given to the wrong submenu leaves a gap in two columns.
            if (k > 0) {
                EXPECT_EQ(r.top, ar[codes[k - 1]].bottom + 2) << "button " << codes[k];
            }
        }
        EXPECT_LE(ar[codes.front()].top, ar[group].top);
        EXPECT_GE(ar[codes.back()].bottom, ar[group].bottom);
    }
}

TEST_F(CommandTableTest, FunctionsAndSubmenusChooseWhatTheirRowsSay) {
    for (const Command &c : CommandTable()) {
        for (const int32_t code : CodesOf(c)) {
            SCOPED_TRACE(::testing::Message() << "code " << code);
            if (c.kind == CommandKind::Function) {
                // A sweep is made of selected lines: a chain of one is entered for it. A conic
                // or cylindrical shape needs a base that spans a plane: a chain of two.
                if (c.first == kCmdSlidingSurface || c.first == kCmdConic) {
                    EnterChain();
                    if (c.first == kCmdConic)
                        Click({800, 600});
                    OperateI(kCmdFinishLine);
                } else {
                    NewWindow();
                }
                if (c.submenu != 0)
                    OperateI(c.submenu);
                // A submenu opens with its first function already active.
                if (af != code)
                    OperateI(code);
                EXPECT_EQ(af, code);
                EXPECT_EQ(afg, c.submenu);
                EXPECT_EQ(as[code], kPressed);
                // Its button again switches it off; its submenu stays open.
                OperateI(code);
                EXPECT_EQ(af, 0);
                EXPECT_EQ(afg, c.submenu);
                EXPECT_EQ(as[code], kShown);
            } else if (c.kind == CommandKind::Submenu) {
                NewWindow();
                OperateI(code);
                EXPECT_EQ(afg, code);
                EXPECT_EQ(as[code], kPressed);
                const Command *first = RowOf(af);
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(first->kind, CommandKind::Function);
                EXPECT_EQ(first->submenu, code);
                EXPECT_EQ(as[af], kPressed);
                OperateI(code);
                EXPECT_EQ(af, 0);
                EXPECT_EQ(afg, 0);
                EXPECT_EQ(as[code], kShown);
            } else {
                continue;
            }
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
}

TEST_F(CommandTableTest, EveryOtherKindKeepsOrEndsTheActiveFunctionAsItsRowSays) {
    for (const Command &c : CommandTable()) {
        if (c.kind == CommandKind::Function || c.kind == CommandKind::Submenu)
            continue;
        for (const int32_t code : CodesOf(c)) {
            SCOPED_TRACE(::testing::Message() << "code " << code);
            EnterChain();
            const Bitmap staticLayer = hbm1;
            const Bitmap dynamicLayer = hbm2;
            OperateI(code);
            switch (c.kind) {
            case CommandKind::Immediate:
            case CommandKind::ModeChoice:
            case CommandKind::Dialog:
                EXPECT_EQ(af, kCmdLine);
                EXPECT_EQ(afg, kCmdLines);
                // The active function is not left: the chain shows unless the command ended it.
                EXPECT_TRUE(ppl == 0 || PLShown());
                break;
            case CommandKind::Resetting:
            case CommandKind::EndsFunction:
                // Terminating a sweep goes on with the Surface submenu's selection.
                if (code == kCmdTerminateSweep) {
                    EXPECT_EQ(af, kCmdSurfaceSelection);
                    EXPECT_EQ(afg, kCmdSurfaceMenu);
                    break;
                }
                EXPECT_EQ(af, 0);
                EXPECT_EQ(afg, 0);
                break;
            case CommandKind::NoAction:
                EXPECT_EQ(af, kCmdLine);
                EXPECT_EQ(afg, kCmdLines);
                // The active function was left all the same: its chain waits out of the picture.
                EXPECT_TRUE(ppl != 0);
                EXPECT_FALSE(PLShown());
                EXPECT_NE(as[code], kPressed);
                break;
            default:
                break;
            }
            if (c.kind == CommandKind::ModeChoice) {
                EXPECT_TRUE(adm == code || acm == code || acsm == code);
                EXPECT_EQ(as[code], kPressed);
            }
            if (c.kind == CommandKind::Dialog) {
                // The line entered is selected, so the colour dialog opens too.
                EXPECT_EQ(odfm, code);
                EXPECT_TRUE(host.Messages().empty());
                // Drawn over the picture at the end of the press, never into the layers.
                EXPECT_TRUE(SamePicture(hbm1, staticLayer));
                EXPECT_TRUE(SamePicture(hbm2, dynamicLayer));
            }
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
}

TEST_F(CommandTableTest, AnElementWithoutACommandIsPressedAsOneWithoutAnAction) {
    for (const int32_t element : {kPlaneX, kScaleLabel, kDrawingArea, kAngleField}) {
        SCOPED_TRACE(::testing::Message() << "element " << element);
        ASSERT_EQ(RowOf(element), nullptr);
        EnterChain();
        OperateI(element);
        EXPECT_EQ(af, kCmdLine);
        EXPECT_EQ(afg, kCmdLines);
        EXPECT_FALSE(PLShown());
        EXPECT_EQ(CheckInvariants(), "");
    }
}

} // namespace
} // namespace orvex
