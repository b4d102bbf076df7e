#pragma once
// Printing the design. A print at a scale shows the objects (all, or the selection) in the
// view's frame in parallel projection, 1 mm on paper for `scale` mm of the design, drawn by the
// window's own drawing at the printer's resolution. A picture that fits on one page is centred
// on it; a larger one is cut into as many pages as it needs, the grid of pages centred on the
// picture and its pages printed row by row from the top left.
//
// The list of coordinates prints every end-point of the objects with its x, y and z in
// millimetres, numbered in the order of the design, under a heading naming the design, its
// designer and the date; as many rows to a page as fit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/picture.h"
#include "platform/platform.h"
#include "state/vec3.h"

namespace orvex {

// More pages than this are not printed: the scale is asked to be chosen again.
inline constexpr int32_t kMostPrintedPages = 100;

// The pages of a print at a scale, for one page setup.
struct PrintPlan {
    PictureScope scope = PictureScope::All;
    ViewFrame frame;
    double mmPerPixel = 1; // design millimetres per printer pixel
    PageSetup page;
    int32_t columns = 0, rows = 0;
    // Pixel offsets from the view centre of the first page's top-left pixel.
    int32_t leftT = 0, topU = 0;
    int32_t Pages() const { return columns * rows; }
};

// The plan for printing the scope's objects in `frame` at 1/scale on pages of `page`; nothing
// when they draw no pixel.
std::optional<PrintPlan> PlanPrint(PictureScope scope, const ViewFrame &frame, double scale,
                                   const PageSetup &page);

// Page `index` of the plan, row by row from the top left.
Bitmap PrintedPage(const PrintPlan &plan, int32_t index);

// The pages of a print at a scale of the view as it is now. When the printer's pages are known
// the pages are planned; a plan of more than kMostPrintedPages pages, or of nothing to draw,
// prints nothing and says why.
class ScalePrint final : public PageSource {
  public:
    ScalePrint(PictureScope scope, double scale);
    int32_t PageCount(const PageSetup &page) override;
    Bitmap Page(int32_t index) override;

  private:
    PictureScope scope_;
    double scale_;
    ViewFrame frame_;
    std::optional<PrintPlan> plan_;
};

// ---- the list of coordinates

// The end-points of the scope's lines and surfaces (and, for the selection, the selected
// end-points), each once, in the order of the design.
std::vector<Vec3> ListedPoints(PictureScope scope);

// What the heading of every page names.
struct ListHeading {
    std::string design;   // the design's name (1254)
    std::string designer; // the designer's name (1254)
    std::string date;     // YYYY-MM-DD
};

// Today's date as the heading writes it.
std::string TodaysDate();

// The list's pages on the printer's pages.
class CoordinateListPrint final : public PageSource {
  public:
    CoordinateListPrint(ListHeading heading, std::vector<Vec3> points);
    ~CoordinateListPrint() override;
    CoordinateListPrint(const CoordinateListPrint &) = delete;
    CoordinateListPrint &operator=(const CoordinateListPrint &) = delete;
    int32_t PageCount(const PageSetup &page) override;
    Bitmap Page(int32_t index) override;

    // The rows that fit under the heading of one page; known once PageCount was asked.
    int32_t RowsPerPage() const { return rowsPerPage_; }

  private:
    ListHeading heading_;
    std::vector<Vec3> points_;
    PageSetup page_;
    std::optional<FontId> font_;
    int32_t rowHeight_ = 0;
    int32_t rowsPerPage_ = 0;
    int32_t pages_ = 0;
};

} // namespace orvex
