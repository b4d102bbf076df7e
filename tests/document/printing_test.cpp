// Printing at a scale: a length of the design measures its scaled length on paper at the
// printer's resolution, a picture that fits on one page is centred on it, a larger one is cut
// into pages that join without a gap, and a print of too many pages prints nothing. The list of
// coordinates lists every end-point once, as many to a page as fit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/printing.h"
#include "drawing_fixture.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::DesignBytes;
using testing::DrawingTest;
using testing::MakeFreeLine;

struct Ink {
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    bool Any() const { return left >= 0; }
};

Ink InkOf(const Bitmap &b) {
    Ink ink;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) {
            if (b.GetPixel(x, y) == kBackground)
                continue;
            if (!ink.Any())
                ink = {x, y, x, y};
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class PrintingTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // A 100 mm line along x, and a 40 mm one along y from its start.
        Build({{{0, 0, 0}, {100, 0, 0}}, {{0, 0, 0}, {0, 40, 0}}});
    }
};

TEST_F(PrintingTest, AHundredMillimetresAtOneTenthMeasureTenMillimetresOnPaper) {
    const PageSetup page = {1200, 900, 600};
    const std::optional<PrintPlan> plan =
        PlanPrint(PictureScope::All, CurrentViewFrame(), 10, page);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Pages(), 1);
    const Ink ink = InkOf(PrintedPage(*plan, 0));
    ASSERT_TRUE(ink.Any());
    // 10 mm at 600 dots per inch: 236.2 pixels; 4 mm: 94.5.
    EXPECT_NEAR(ink.right - ink.left + 1, 236.2, 1.5);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 94.5, 1.5);
    // Centred on the page.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, page.width / 2.0, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, page.height / 2.0, 2);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PrintingTest, APictureLargerThanAPageIsCutIntoPagesThatJoin) {
    // At 1/1 the 100 mm line is 2362 pixels long: three pages of 1000 side by side.
    const PageSetup page = {1000, 1500, 600};
    const std::optional<PrintPlan> plan = PlanPrint(PictureScope::All, CurrentViewFrame(), 1, page);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->columns, 3);
    ASSERT_EQ(plan->rows, 1);
    std::vector<Bitmap> pages;
    for (int32_t i = 0; i < plan->Pages(); ++i)
        pages.push_back(PrintedPage(*plan, i));
    const Ink first = InkOf(pages[0]), middle = InkOf(pages[1]), last = InkOf(pages[2]);
    ASSERT_TRUE(first.Any() && middle.Any() && last.Any());
    // The line runs off the first page's right edge onto the middle page, across it, and on
    // to the last page from its left edge; its row is the same on all three.
    EXPECT_EQ(first.right, page.width - 1);
    EXPECT_EQ(middle.left, 0);
    EXPECT_EQ(middle.right, page.width - 1);
    EXPECT_EQ(last.left, 0);
    const int32_t row = middle.bottom;
    EXPECT_NE(pages[0].GetPixel(page.width - 1, row), kBackground);
    EXPECT_NE(pages[2].GetPixel(0, row), kBackground);
    const int32_t length = (page.width - first.left) + page.width + (last.right + 1);
    EXPECT_NEAR(length, 100 / 25.4 * 600, 2);
    // The grid of pages is centred on the picture.
    EXPECT_NEAR(first.left, page.width - 1 - last.right, 3);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PrintingTest, ThePrintDialogsFileAnswerGetsThePagesAndCancelPrintsNothing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("orvex-printing-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "page.bmp").string();
    const std::vector<uint8_t> before = DesignBytes();

    host.pageSetup = {400, 300, 100};
    host.QueueFileCancel();
    ScalePrint cancelled(PictureScope::All, 1);
    EXPECT_FALSE(host.Print("job", cancelled));
    EXPECT_EQ(host.printedPages, 0);

    // At 1/1 and 100 dots per inch the 100 mm line is 394 pixels: two pages of 300 wide.
    host.pageSetup = {300, 300, 100};
    host.QueueFile(path);
    ScalePrint pages(PictureScope::All, 1);
    EXPECT_TRUE(host.Print("job", pages));
    EXPECT_EQ(host.printedPages, 2);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + "-2"));
    EXPECT_FALSE(std::filesystem::exists(path + "-3"));
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs.back().kind, "print");
    EXPECT_EQ(DesignBytes(), before);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PrintingTest, APrintOfTooManyPagesPrintsNothingAndSaysSo) {
    host.pageSetup = {300, 300, 100};
    host.QueueFile((std::filesystem::temp_directory_path() /
                    ("orvex-too-many-" + std::to_string(getpid()) + ".bmp"))
                       .string());
    // At 100 times the design's size the line needs 40 pages across and 16 down.
    ScalePrint pages(PictureScope::All, 0.01);
    EXPECT_FALSE(host.Print("job", pages));
    EXPECT_EQ(host.printedPages, 0);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].text.find("at most 100"), std::string::npos);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PrintingTest, NothingSelectedPlansNoPrint) {
    EXPECT_FALSE(PlanPrint(PictureScope::Selection, CurrentViewFrame(), 1, {300, 300, 100}));
    SelectLC(made[1], kSelectMono);
    const std::optional<PrintPlan> plan =
        PlanPrint(PictureScope::Selection, CurrentViewFrame(), 1, {600, 600, 100});
    ASSERT_TRUE(plan);
    // The 40 mm line alone: 157 pixels high and one wide.
    const Ink ink = InkOf(PrintedPage(*plan, 0));
    EXPECT_NEAR(ink.bottom - ink.top + 1, 157.5, 1.5);
    EXPECT_LE(ink.right - ink.left, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PrintingTest, TheListOfCoordinatesHasEveryEndPointOnceAndAsManyPagesAsItNeeds) {
    const std::vector<Vec3> all = ListedPoints(PictureScope::All);
    // The two lines share no dot: four end-points, in the order of the design.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].x, 100);
    EXPECT_EQ(all[3].y, 40);
    SelectLC(made[1], kSelectMono);
    EXPECT_EQ(ListedPoints(PictureScope::Selection).size(), 2u);

    for (int32_t i = 0; i < 60; ++i)
        MakeFreeLine({static_cast<double>(i), 0, 0}, {static_cast<double>(i), 10, 0});
    const std::vector<Vec3> many = ListedPoints(PictureScope::All);
    ASSERT_EQ(many.size(), 124u);
    CoordinateListPrint list({"Design", "Designer", "2026-01-02"}, many);
    const int32_t pages = list.PageCount({1240, 1754, 150});
    ASSERT_GT(list.RowsPerPage(), 10);
    EXPECT_EQ(pages, (124 + list.RowsPerPage() - 1) / list.RowsPerPage());
    EXPECT_GE(pages, 2);
    // Every page has its heading; the last has fewer rows than the first.
    const Ink first = InkOf(list.Page(0));
    const Ink last = InkOf(list.Page(pages - 1));
    ASSERT_TRUE(first.Any() && last.Any());
    // The heading starts at the top margin (its letters a few pixels into their cells).
    EXPECT_NEAR(first.top, 15 / 25.4 * 150, 6);
    EXPECT_LT(last.bottom, first.bottom);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
