// The help pages: the texts as the program carries them, the topic list and its titles, the
// presses and keys of a page, and leaving help for the Line function. The window is the smallest
// one the program is made for, 1024 x 768, so that every line is measured where room is least.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/check.h"
#include "tests/shell/window_fixture.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;
using testing::SameInside;

constexpr int32_t kSmallestWidth = 1024;
constexpr int32_t kSmallestHeight = 768;
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// The titles of pages 1 ... 16, English and Turkish.
constexpr std::string_view kTitles[kHelpTopics][2] = {
    {"INTRODUCTION", "GİRİŞ"},
    {"USING KEYBOARD INSTEAD OF MOUSE", "FARE YERİNE KLAVYE KULLANIMI"},
    {"OBJECT SELECTION", "NESNE SEÇİMİ"},
    {"LINES AND CURVES", "ÇİZGİLER"},
    {"ELLIPTIC CURVES", "ELİPSEL ÇİZGİLER"},
    {"3-D CONVENIENCES", "3-BOYUT KOLAYLIKLARI"},
    {"SURFACES", "YÜZEYLER"},
    {"SURFACE CURVES", "YÜZEYEL EĞRİLER"},
    {"SLIDING AND ROUNDING SURFACES", "KAYAL VE DÖNEL YÜZEYLER"},
    {"PARTITION FUNCTIONS", "PARÇALAMA İŞLEVLERİ"},
    {"POINT INTEGRATION-SEPARATION", "NOKTA KENETLEME-AYIRMA"},
    {"SURFACE INTEGRATION", "YÜZEY KENETLEME"},
    {"REGULAR SHAPES", "KLASİK ŞEKİLLER"},
    {"BODIES", "CİSİMLER"},
    {"OTHER FUNCTIONS", "DİĞER İŞLEVLER"},
    {"MAIN MENU", "ANA MENÜ"},
};

// One language under test: the value that goes into lang, the resource number of its topic list,
// and its column in kTitles. Page n of the language is resource base + n, so the list itself
// counts as page 0.
struct Language {
    uint8_t lang;
    int32_t base;
    size_t column;
};
constexpr Language kLanguages[] = {{kEnglish, kEnglishHelpBase, 0},
                                   {kTurkish, kTurkishHelpBase, 1}};

// Views the resource's bytes in place, without a copy. The length comes from the span, so a zero
// byte would not cut the text short.
std::string_view Text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

// The lines of a resource, split at its CR LF pairs.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each search starts behind the pair found last, so two pairs in a row give an empty line:
    // "a\r\n\r\nb" becomes "a", "", "b". A CR or LF standing alone stays inside its line.
    for (size_t i = text.find("\r\n"); i != std::string_view::npos; i = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, i - start));
        start = i + 2;
    }
    // An unended last line still counts, but a final CR LF adds no empty line: "a\r\n" gives just
    // "a". The count of the topic list's titles relies on this.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

TEST(HelpTexts, EveryPageIsCodePageTextWithCrLfLineEndsUnderTheBufferSize) {
    for (const Language &l : kLanguages) {
        for (int32_t page = 0; page <= kHelpTopics; ++page) {
            SCOPED_TRACE("resource " + std::to_string(l.base + page));
            const std::span<const uint8_t> text = FindResource(l.base + page);
            ASSERT_FALSE(text.empty());
            // Strictly less, so that a buffer of this size has a byte left for an ending zero; hpt
            // is read as a zero-ended string further down.
            EXPECT_LT(text.size(), kTextBufferSize);
            for (size_t i = 0; i < text.size(); ++i) {
                const uint8_t c = text[i];
                if (c == '\r') {
                    // Stops the test when a CR is the last byte, because the next line would read
                    // past the end.
                    ASSERT_LT(i + 1, text.size());
                    EXPECT_EQ(text[i + 1], '\n') << "byte " << i;
                } else if (c == '\n') {
                    EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "byte " << i;
                } else {
                    // A character of the code page: no control, none of its unassigned bytes.
                    const char32_t u = Cp1254ToUnicode(c);
                    // The limits apply to the Unicode value, not to the byte: byte 0x85 is the
                    // ellipsis U+2026 and passes, while a byte mapped into 0x80 ... 0x9F fails. A
                    // tab, 0x09, fails as well.
                    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0))
                        << "byte " << i << " is " << static_cast<int>(c);
                }
            }
        }
    }
}

TEST(HelpTexts, TopicPagesOpenWithAnEmptyLineTheirTitleAndAnotherEmptyLine) {
    for (const Language &l : kLanguages) {
        for (int32_t page = 1; page <= kHelpTopics; ++page) {
            SCOPED_TRACE("resource " + std::to_string(l.base + page));
            const std::vector<std::string> lines = Lines(Text(FindResource(l.base + page)));
            ASSERT_GT(lines.size(), 3u);
            EXPECT_EQ(lines[0], "");
            // The titles are held as UTF-8 and are turned into code page bytes before they are
            // compared. Pages count from 1 and rows of kTitles from 0.
            EXPECT_EQ(lines[1], cp(kTitles[page - 1][l.column]));
            EXPECT_EQ(lines[2], "");
            EXPECT_NE(lines[3], "") << "the text follows the title's empty line";
        }
    }
}

TEST(HelpTexts, TheTopicListNamesEveryPageByItsOwnTitleInOrder) {
    for (const Language &l : kLanguages) {
        SCOPED_TRACE("resource " + std::to_string(l.base));
        const std::vector<std::string> list = Lines(Text(FindResource(l.base)));
        // One line for each page, with no heading or blank line, so that line k of the list,
        // counted from 1, stands for page k.
        ASSERT_EQ(list.size(), static_cast<size_t>(kHelpTopics));
        for (int32_t page = 1; page <= kHelpTopics; ++page) {
            const std::vector<std::string> lines = Lines(Text(FindResource(l.base + page)));
            ASSERT_GT(lines.size(), 1u);
            EXPECT_EQ(list[page - 1], lines[1]) << "page " << page;
        }
    }
}

// Drives a whole window through its event handlers on the headless platform. What help does is
// read back from the globals (hlpscr, hpg, hsc, af, afg) and from the pixels of windowPicture.
class HelpTest : public ::testing::Test {
  protected:
    // The platform is set before the window gets its first event. The client rectangle and the
    // size passed to OnSize must agree, and the first paint completes the start before a test
    // presses anything.
    void SetUp() override {
        SetPlatform(&host);
        host.clientRect = {0, 0, kSmallestWidth, kSmallestHeight};
        window.OnCreate();
        window.OnSize(kSmallestWidth, kSmallestHeight);
        window.OnPaint();
    }
    // The platform set in SetUp is a member of this fixture, so it is unset before the member is
    // destroyed.
    void TearDown() override { SetPlatform(nullptr); }

    // The platform's own pointer is moved first, so that code asking it for the position and code
    // using the event's coordinates see the same place.
    void Click(PixelPoint p) {
        host.pointer = p;
        window.OnPointerMove(p.x, p.y);
        window.OnLeftDown(p.x, p.y);
        window.OnLeftUp(p.x, p.y);
    }
    void Press(int32_t element) { Click(CentreOf(element)); }
    void Key(int32_t key) {
        window.OnKeyDown(key);
        window.OnKeyUp(key);
    }
    // Goes by way of the topic list, since a title can be pressed only there. The page runs from 1
    // to kHelpTopics.
    void OpenPage(int32_t page) {
        Press(kCmdHelp);
        Click(TopicPoint(page));
    }
    const ElementRect &Area() const { return ar[kDrawingArea]; }
    // An element's right and bottom are its last pixels, while a PixelRect ends before its right
    // and bottom. Borders at 10 and 20 therefore give 11 up to but not including 20, which leaves
    // out the border on both sides.
    PixelRect AreaInside() const {
        return {Area().left + 1, Area().top + 1, Area().right, Area().bottom};
    }

    HeadlessPlatform host;
    WndProc window;
};

TEST_F(HelpTest, TheHelpButtonShowsTheTopicListOverTheDrawingArea) {
    Press(kCmdHelp);
    EXPECT_EQ(hlpscr, 1);
    EXPECT_EQ(af, kCmdHelp);
    EXPECT_EQ(hpg, 0);
    EXPECT_EQ(hsc, 0);
    const ElementRect &text = ar[kHelpText];
    EXPECT_GT(
        CountColour(windowPicture, {text.left, text.top + 1, text.right, text.bottom}, kBlack), 0);
    // Only the exit button on the list: the topic-list button's place is the interface colour.
    const ElementRect &list = ar[kHelpTopicList];
    // One is added because the element's last column and row belong to it: left 10 and right 19
    // are 10 columns. The count below must then equal the full area, so a single pixel of another
    // colour fails.
    const PixelRect listInside = {list.left, list.top, list.right + 1, list.bottom + 1};
    EXPECT_EQ(CountColour(windowPicture, listInside, hbrbor),
              (list.right - list.left + 1) * (list.bottom - list.top + 1));
    const ElementRect &exit = ar[kHelpExit];
    EXPECT_GT(
        CountColour(windowPicture, {exit.left + 1, exit.top + 1, exit.right, exit.bottom}, kBlack),
        0);
}

TEST_F(HelpTest, TheScrollButtonsCarryTheirTrianglesPointingTheirWay) {
    Press(kCmdHelp);
    for (const int32_t button : {kHelpScrollUp, kHelpScrollDown}) {
        const ElementRect &r = ar[button];
        // The count fits six rows of 1, 1, 3, 3, 5 and 5 pixels, 18 together. It is the same for
        // both directions, so the pixels below decide which way the triangle points.
        EXPECT_EQ(CountColour(windowPicture, {r.left + 1, r.top + 1, r.right, r.bottom}, kBlack),
                  18);
        // The single pixels at the point, the rows of five at the base.
        const bool up = button == kHelpScrollUp;
        // The two triangles mirror each other in rows 5 to 10 of the button: row y of one is row
        // 15 - y of the other, so 5 pairs with 10 and 9 with 6.
        EXPECT_EQ(windowPicture.GetPixel(r.left + 7, r.top + (up ? 5 : 10)), kBlack);
        EXPECT_EQ(windowPicture.GetPixel(r.left + 6, r.top + (up ? 5 : 10)), kWhite);
        EXPECT_EQ(windowPicture.GetPixel(r.left + 5, r.top + (up ? 10 : 5)), kBlack);
        EXPECT_EQ(windowPicture.GetPixel(r.left + 9, r.top + (up ? 9 : 6)), kBlack);
    }
}

TEST_F(HelpTest, AClickOnEachTitleOpensItsPageInTheLanguageOfTheMoment) {
    for (const Language &l : kLanguages) {
        // Set while help is closed. The exit at the end of the pass closes it again, so the next
        // language starts with a newly opened list.
        lang = l.lang;
        Press(kCmdHelp);
        for (int32_t page = 1; page <= kHelpTopics; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            Click(TopicPoint(page));
            ASSERT_EQ(hpg, page);
            EXPECT_EQ(hsc, 0);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(hpt)),
                      Text(FindResource(l.base + page)));
            ASSERT_FALSE(HelpLines().empty());
            EXPECT_EQ(HelpLines()[1].text, cp(kTitles[page - 1][l.column]));
            Press(kHelpTopicList);
            ASSERT_EQ(hpg, 0);
        }
        Press(kHelpExit);
    }
}

TEST_F(HelpTest, APressOnTheListOffTheTitlesOpensNothing) {
    Press(kCmdHelp);
    const Bitmap before = windowPicture;
    const int32_t h = textmetric.height;
    const PixelPoint last = TopicPoint(kHelpTopics);
    // One text height below the last title, one above the first, and then left of the text at a
    // height where a title does stand.
    Click({last.x, last.y + h});
    Click({last.x, TopicPoint(1).y - h});
    Click({ar[kHelpText].left - 5, last.y});
    // The scroll buttons and Up and Down do nothing on the list.
    Press(kHelpScrollDown);
    Key(kKeyDown);
    EXPECT_EQ(hlpscr, 1);
    EXPECT_EQ(hpg, 0);
    EXPECT_EQ(hsc, 0);
    EXPECT_TRUE(SameInside(before, windowPicture, {0, 0, kSmallestWidth, kSmallestHeight}));
}

TEST_F(HelpTest, ScrollingStopsAtTheTopAndAtThePagesLastLine) {
    OpenPage(15);
    const Bitmap top = windowPicture;
    Press(kHelpScrollUp);
    Key(kKeyUp);
    EXPECT_EQ(hsc, 0);
    EXPECT_TRUE(SameInside(top, windowPicture, AreaInside()));

    // At the deepest scroll the last line is the top one, so 40 lines allow 39 steps. The page
    // must have something to scroll, and the general limit must not be what stops it.
    const auto deepest = static_cast<int32_t>(HelpLines().size()) - 1;
    ASSERT_GT(deepest, 0);
    ASSERT_LE(deepest, kMostHelpScroll);
    Press(kHelpScrollDown);
    EXPECT_EQ(hsc, 1);
    EXPECT_FALSE(SameInside(top, windowPicture, AreaInside()));
    // Together with the button's one step this makes deepest + 5 steps down, five more than the
    // page allows.
    for (int32_t k = 1; k < deepest + 5; ++k)
        Key(kKeyDown);
    EXPECT_EQ(hsc, deepest);
    const Bitmap bottom = windowPicture;
    Press(kHelpScrollDown);
    EXPECT_EQ(hsc, deepest);
    EXPECT_TRUE(SameInside(bottom, windowPicture, AreaInside()));
    // The last line stands at the top of the text.
    const ElementRect &text = ar[kHelpText];
    const int32_t h = textmetric.height;
    const int32_t y = Area().top + 10;
    // With the last line at the top, black may appear in the first row of text and nowhere beneath
    // it.
    EXPECT_GT(CountColour(windowPicture, {text.left, y, text.right, y + h}, kBlack), 0);
    EXPECT_EQ(CountColour(windowPicture, {text.left, y + h, text.right, text.bottom}, kBlack), 0);

    // Back up to the top, one line a press.
    Key(kKeyUp);
    EXPECT_EQ(hsc, deepest - 1);
    for (int32_t k = 0; k < deepest + 5; ++k)
        Press(kHelpScrollUp);
    EXPECT_EQ(hsc, 0);
    EXPECT_TRUE(SameInside(top, windowPicture, AreaInside()));
}

TEST_F(HelpTest, EveryLineFitsTheTextAreaAndEveryPageCanBeReadToItsEnd) {
    for (const Language &l : kLanguages) {
        lang = l.lang;
        for (int32_t page = 0; page <= kHelpTopics; ++page) {
            SCOPED_TRACE("resource " + std::to_string(l.base + page));
            LoadHP(page);
            const std::vector<HelpLine> lines = HelpLines();
            ASSERT_FALSE(lines.empty());
            // The general scroll limit must reach the last line of the longest page; otherwise its
            // end could not be brought to the top.
            EXPECT_LE(static_cast<int32_t>(lines.size()) - 1, kMostHelpScroll);
            for (const HelpLine &line : lines)
                EXPECT_LT(HelpTextLeft() + line.indent + host.TextWidth(kInterfaceFont, line.text),
                          ar[kHelpText].right)
                    << Cp1254ToUtf8(line.text);
        }
    }
    // The topic list's sixteen titles stand inside the drawing area, one to a line.
    LoadHP(0);
    // The loop leaves the last language set, so this is the Turkish list. A count equal to the
    // topics also shows that no title was broken in two, which would shift the titles below it.
    EXPECT_EQ(HelpLines().size(), static_cast<size_t>(kHelpTopics));
    EXPECT_GT(HelpFirstLineTop(), Area().top);
    EXPECT_LT(HelpFirstLineTop() + kHelpTopics * textmetric.height, Area().bottom);
}

TEST_F(HelpTest, ALongLineIsBrokenBetweenWordsAndAListItemKeepsItsIndent) {
    Press(kCmdHelp);
    // Four words of 60 letters behind the dash, 245 characters in all, so the item has to be
    // broken and its breaks can fall only at the spaces between the words.
    const std::string item = "- " + std::string(60, 'x') + " " + std::string(60, 'y') + " " +
                             std::string(60, 'z') + " " + std::string(60, 'w');
    const std::string text = "\r\nTITLE\r\n\r\n" + item + "\r\n";
    // Clears the topic list's text first. The copy below writes no ending zero, so the text ends
    // at the zeros left here.
    std::fill(std::begin(hpt), std::end(hpt), uint8_t{0});
    std::copy(text.begin(), text.end(), hpt);
    const std::vector<HelpLine> lines = HelpLines();
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3].text.substr(0, 3), "- x");
    EXPECT_EQ(lines[3].indent, 0);
    std::string joined = lines[3].text;
    for (size_t i = 4; i < lines.size(); ++i) {
        // Continuation lines start under the item's first word, past the width of its dash and
        // space.
        EXPECT_EQ(lines[i].indent, host.TextWidth(kInterfaceFont, "- "));
        joined += " " + lines[i].text;
    }
    // Joining with single spaces gives the item back only if each break took out exactly one space
    // and no letter was lost or repeated.
    EXPECT_EQ(joined, item);
}

TEST_F(HelpTest, AMissingPageIsEmpty) {
    Press(kCmdHelp);
    LoadHP(kHelpTopics + 1);
    EXPECT_EQ(hpt[0], 0);
    EXPECT_TRUE(HelpLines().empty());
    // The list opened above left black text here, so the place is empty only if drawing a missing
    // page clears it.
    DrawHP();
    const ElementRect &text = ar[kHelpText];
    EXPECT_EQ(
        CountColour(windowPicture, {text.left, text.top + 1, text.right, text.bottom}, kBlack), 0);
}

TEST_F(HelpTest, PointerMovesAndOtherKeysChangeNothingWhileHelpIsShown) {
    OpenPage(2);
    const Bitmap before = windowPicture;
    for (const PixelPoint p : {PixelPoint{500, 400}, PixelPoint{20, 300}, PixelPoint{990, 100}}) {
        host.pointer = p;
        window.OnPointerMove(p.x, p.y);
    }
    Key(kKeyHome);
    Key(kKeyLeft);
    window.OnWheel(500, 400, 3);
    window.OnChar('5');
    EXPECT_EQ(hlpscr, 1);
    EXPECT_EQ(hpg, 2);
    EXPECT_TRUE(SameInside(before, windowPicture, {0, 0, kSmallestWidth, kSmallestHeight}));
}

TEST_F(HelpTest, TheExitButtonBringsTheDrawingBackWithTheLineFunction) {
    // A chain of two lines, ended; then a function outside every submenu.
    Press(kCmdLines);
    for (const PixelPoint p : {PixelPoint{400, 300}, PixelPoint{600, 350}, PixelPoint{650, 500}})
        Click(p);
    Press(kCmdFinishLine);
    // Leaves the Lines submenu, so that finding it active after help can only come from leaving
    // help.
    Press(kCmdMultiSelection);
    ASSERT_EQ(afg, 0);
    const Bitmap drawing = windowPicture;
    // Keeps the used part of the arena. The comparison after help takes pw anew, so a change in
    // length shows as well as a change in content.
    const std::vector<uint8_t> arena(mem, mem + pw);

    OpenPage(4);
    ASSERT_FALSE(SameInside(drawing, windowPicture, AreaInside()));
    Press(kHelpExit);
    EXPECT_EQ(hlpscr, 0);
    EXPECT_EQ(af, kCmdLine);
    EXPECT_EQ(afg, kCmdLines);
    // Only the drawing area is compared, because the active function differs from the one before
    // help.
    EXPECT_TRUE(SameInside(drawing, windowPicture, AreaInside()));
    EXPECT_EQ(std::vector<uint8_t>(mem, mem + pw), arena);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(HelpTest, APressOutsideTheDrawingAreaOnlyLeavesHelp) {
    // Opened from the Lines submenu: leaving still ends in it, with the Line function.
    Press(kCmdLines);
    OpenPage(7);
    Press(kCmdFileList);
    EXPECT_EQ(hlpscr, 0);
    // The press is used up by leaving help and does not reach the element under it.
    EXPECT_EQ(odfm, 0) << "the File list does not open";
    EXPECT_EQ(af, kCmdLine);
    EXPECT_EQ(afg, kCmdLines);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(HelpTest, AResizeKeepsThePageShownLaidOutAnew) {
    OpenPage(3);
    // Scrolls one line, so that a resize that went back to the top would show in hsc.
    Key(kKeyDown);
    const int32_t rightBefore = ar[kHelpText].right;
    host.clientRect = {0, 0, 1000, 700};
    window.OnSize(1000, 700);
    window.OnPaint();
    EXPECT_EQ(hlpscr, 1);
    EXPECT_EQ(hpg, 3);
    EXPECT_EQ(hsc, 1);
    const ElementRect &text = ar[kHelpText];
    EXPECT_LT(text.right, rightBefore);
    // A corner pixel of the newly laid out text place is white, so the background was drawn to the
    // new size and not only the text.
    EXPECT_EQ(windowPicture.GetPixel(text.left + 1, text.bottom - 1), kWhite);
    EXPECT_GT(
        CountColour(windowPicture, {text.left, text.top + 1, text.right, text.bottom}, kBlack), 0);
}

} // namespace
} // namespace orvex
