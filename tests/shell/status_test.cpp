// The status line in the information field: every command's description in both languages,
// shown while the pointer rests on its element, and over the drawing area what the next click
// of the active function does, following the function's state.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/status.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::SameInside;

// Every element whose press runs a command: the rows of the command table and the File list's
// items, which the open list handles.
std::set<int32_t> CommandElements() {
    std::set<int32_t> elements;
    for (const Command &c : CommandTable())
        for (int32_t code = c.first; code <= c.last; ++code)
            elements.insert(code);
    for (int32_t item = kFileNew; item <= kFileDesigner; ++item)
        elements.insert(item);
    return elements;
}

TEST(StatusTexts, EveryCommandHasANameAndALineInBothLanguages) {
    const std::set<int32_t> elements = CommandElements();
    for (const int32_t e : {kCmdFileList, kFileExit, kCmdOrbit, kCmdScaleFiner, kCmdLine,
                            kClickKeyboard, kCmdFullTurn})
        ASSERT_TRUE(elements.contains(e)) << e;
    for (const int32_t e : elements) {
        SCOPED_TRACE(::testing::Message() << "element " << e);
        const std::string english = ElementStatus(e, kEnglish);
        const std::string turkish = ElementStatus(e, kTurkish);
        for (const std::string &text : {english, turkish}) {
            // "Name: what it does", the name before the first colon.
            const size_t colon = text.find(": ");
            ASSERT_NE(colon, std::string::npos) << Cp1254ToUtf8(text);
            EXPECT_GT(colon, 0u);
            EXPECT_GT(text.size(), colon + 6);
            // Every character came through the code page.
            EXPECT_EQ(text.find(static_cast<char>(kCp1254Replacement)), std::string::npos)
                << Cp1254ToUtf8(text);
        }
        EXPECT_NE(english, turkish);
    }
    // An element has a description in one language exactly when it has one in the other.
    for (int32_t e = 0; e < kElementRects; ++e)
        EXPECT_EQ(ElementStatus(e, kEnglish).empty(), ElementStatus(e, kTurkish).empty()) << e;
    // The Turkish lines are written with the Turkish letters.
    EXPECT_EQ(ElementStatus(kCmdLine, kTurkish),
              cp("Çizgi: ardışıl çizgiler çizmek için noktalara tıklayın"));
}

class StatusLine : public testing::WindowTest {
  protected:
    // Whether the information field shows exactly `text` from its left, on the panel colour.
    bool FieldShows(const std::string &text) {
        const ElementRect &r = ar[kInformationField];
        Bitmap expected(host.lastPicture.Width(), host.lastPicture.Height(), cb);
        TextRequest request;
        request.origin = {r.left + 2, r.top};
        request.clip = r;
        host.DrawText(expected, request, text);
        return SameInside(host.lastPicture, expected, r) && SameInside(hbm1, expected, r);
    }
    void Rest(int32_t element) { MoveTo(CentreOf(element).x, CentreOf(element).y); }
    void Press(int32_t element) {
        Rest(element);
        Click(CentreOf(element));
    }
};

TEST_F(StatusLine, PointerOnAButtonShowsItsDescriptionInTheInterfaceLanguage) {
    EXPECT_TRUE(FieldShows(""));
    Rest(kCmdUndo);
    // A hidden button tells nothing; the panel under it neither.
    EXPECT_TRUE(FieldShows(""));
    Rest(kCmdGrid);
    EXPECT_TRUE(FieldShows("Grid: shows or hides the grid"));
    // A readout field is told about by its group's icon.
    Rest(kPlaneY);
    EXPECT_TRUE(FieldShows(ElementStatus(kPlaneIcon, kEnglish)));
    Press(kCmdLanguage);
    EXPECT_TRUE(FieldShows(ElementStatus(kCmdLanguage, kTurkish)));
    Rest(kCmdGrid);
    EXPECT_TRUE(FieldShows(cp("Izgara: ızgarayı gösterir ya da gizler")));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(StatusLine, OverTheDrawingAreaItSaysWhatTheNextClickOfTheFunctionDoes) {
    const PixelPoint area = CentreOf(kDrawingArea);
    MoveTo(area.x, area.y);
    EXPECT_TRUE(FieldShows("Choose a function in the Drawing Menu or the View Menu"));
    Press(kCmdLines);
    MoveTo(area.x, area.y);
    EXPECT_TRUE(FieldShows("Line: click the first point of the line"));
    // The click itself moves the status on, before the pointer moves again.
    Click(area);
    EXPECT_TRUE(FieldShows("Line: click the next point; Finish Successive Line ends the chain"));
    Press(kCmdFinishLine);
    MoveTo(area.x + 5, area.y);
    EXPECT_TRUE(FieldShows("Line: click the first point of the line"));
    Press(kCmdLanguage);
    MoveTo(area.x, area.y);
    EXPECT_TRUE(FieldShows(cp("Çizgi: çizginin ilk noktasına tıklayın")));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(StatusLine, FunctionsTellTheirStepsAndEveryFunctionHasAHint) {
    for (const int32_t f : CommandElements()) {
        const Command *row = nullptr;
        for (const Command &c : CommandTable())
            if (f >= c.first && f <= c.last)
                row = &c;
        if (row == nullptr || row->kind != CommandKind::Function)
            continue;
        af = f;
        EXPECT_FALSE(FunctionHint(kEnglish).empty()) << f;
        EXPECT_NE(FunctionHint(kEnglish), FunctionHint(kTurkish)) << f;
    }
    af = kCmdSlopeContinuity;
    EXPECT_EQ(FunctionHint(kEnglish), "Slope continuity: click the first of two lines that meet");
    af = kCmdPointIntegration;
    EXPECT_EQ(FunctionHint(kEnglish),
              "Point Integration-Separation: click the end point to be joined");
    af = kCmdThreePointPlane;
    EXPECT_EQ(FunctionHint(kEnglish),
              "Drawing plane through three points: click the first point, on an object");
    af = 0;
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(StatusLine, FileListItemsTellWhatTheyDoWhileTheListIsOpen) {
    Press(kCmdFileList);
    ASSERT_EQ(odfm, kCmdFileList);
    Rest(kFileSaveAs);
    EXPECT_TRUE(FieldShows("Save as: saves the design in a new file"));
    Rest(kFileExit);
    EXPECT_TRUE(FieldShows("Exit: ends the program"));
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
