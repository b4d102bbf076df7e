/*
 * Turns a design into printer pages in two ways, each offered as a page source that is asked for
 * its page count first and for single pages afterwards. The scaled print measures the objects,
 * lays a centred grid of pages over them and draws each page as one window onto that grid. The
 * coordinate list gathers end-points from the records, then writes them as table rows under a
 * repeated heading. In both, the page count fixes the layout that the pages then read, so a page
 * asked for earlier comes out empty.
 */
#include "document/printing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_set>
#include <utility>

#include "platform/cp1254.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/records.h"
#include "view/layers.h"

namespace orvex {

namespace {

constexpr double kMmPerInch = 25.4;

std::string InLanguage(std::string_view english, std::string_view turkish) {
    return cp(lang == kTurkish ? turkish : english);
}

void Tell(const std::string &text) {
    platform().ShowMessage(text, cp("orvex - uyarı"), MessageButtons::Ok);
}

// Rounds to the nearest pixel: 15 mm at 300 dpi is 177.17, so 177. A short length can round to 0,
// which is why callers that need a visible size raise it to 1.
int32_t PixelsOf(double mm, int32_t dpi) {
    return static_cast<int32_t>(std::lround(mm / kMmPerInch * dpi));
}

} // namespace

// ---- a print at a scale

std::optional<PrintPlan> PlanPrint(PictureScope scope, const ViewFrame &frame, double scale,
                                   const PageSetup &page) {
    // Written as !(scale > 0) so that a NaN is refused too. The page sizes and the resolution are
    // divisors further down.
    if (!(scale > 0) || !std::isfinite(scale) || page.width <= 0 || page.height <= 0 ||
        page.dotsPerInch <= 0)
        return std::nullopt;
    const std::optional<ViewBox> box = PictureExtent(scope, frame);
    if (!box)
        return std::nullopt;
    PrintPlan plan;
    plan.scope = scope;
    plan.frame = frame;
    plan.page = page;
    // At scale 10 and 254 dpi one printer pixel covers 10 * 25.4 / 254 = 1 mm of the design.
    plan.mmPerPixel = scale * kMmPerInch / page.dotsPerInch;
    const double width = (box->greatestT - box->leastT) / plan.mmPerPixel;
    const double height = (box->greatestU - box->leastU) / plan.mmPerPixel;
    // A count beyond any printer's is cut here, before it is multiplied.
    constexpr double kCountCut = 1e6;
    // A picture 2500 pixels wide on pages of 1000 needs ceil(2.5) = 3 columns. The cut also keeps
    // the conversion to int32_t in range.
    plan.columns = static_cast<int32_t>(std::min(std::ceil(width / page.width), kCountCut));
    plan.rows = static_cast<int32_t>(std::min(std::ceil(height / page.height), kCountCut));
    // A picture without width or height would give 0 pages, and PrintedPage divides by the number
    // of columns.
    plan.columns = std::max(plan.columns, 1);
    plan.rows = std::max(plan.rows, 1);
    const double centreT = (box->leastT + box->greatestT) / 2 / plan.mmPerPixel;
    const double centreU = (box->leastU + box->greatestU) / 2 / plan.mmPerPixel;
    // With the centre at 0 and 3 columns of 1000 pixels the grid starts at -1500, so the middle
    // page straddles the centre.
    plan.leftT = static_cast<int32_t>(
        std::lround(centreT - static_cast<double>(plan.columns) * page.width / 2));
    // U grows upward, so the top edge is the centre plus half the grid's height.
    plan.topU = static_cast<int32_t>(
        std::lround(centreU + static_cast<double>(plan.rows) * page.height / 2));
    return plan;
}

Bitmap PrintedPage(const PrintPlan &plan, int32_t index) {
    PictureView view;
    view.frame = plan.frame;
    view.mmPerPixel = plan.mmPerPixel;
    view.perspective = 0;
    // With 3 columns, page 4 is in column 1 of row 1: one page width to the right and one page
    // height down, which is a smaller U.
    view.leftT = plan.leftT + (index % plan.columns) * plan.page.width;
    view.topU = plan.topU - (index / plan.columns) * plan.page.height;
    view.wholeDesign = true;
    return DrawPicture(view, plan.scope, plan.page.width, plan.page.height);
}

// The view frame is taken here, so turning the view later does not change what is printed.
ScalePrint::ScalePrint(PictureScope scope, double scale)
    : scope_(scope), scale_(scale), frame_(CurrentViewFrame()) {}

// Plans afresh for every page setup and keeps the plan for Page. A result of 0 comes with a
// message and leaves no plan behind.
int32_t ScalePrint::PageCount(const PageSetup &page) {
    plan_ = PlanPrint(scope_, frame_, scale_, page);
    if (!plan_) {
        Tell(InLanguage("There is nothing to print.", "Yazdırılacak bir şey yok."));
        return 0;
    }
    // Multiplied in 64 bits because each factor may be as large as 1e6; Pages() multiplies in 32
    // bits and is only used below this limit.
    if (static_cast<int64_t>(plan_->columns) * plan_->rows > kMostPrintedPages) {
        const std::string count =
            std::to_string(static_cast<int64_t>(plan_->columns) * plan_->rows);
        const std::string most = std::to_string(kMostPrintedPages);
        Tell(InLanguage("At this scale the print takes " + count + " pages; at most " + most +
                            " are printed. Choose a smaller scale.",
                        "Bu ölçekte baskı " + count + " sayfa tutuyor; en çok " + most +
                            " sayfa yazdırılır. Daha küçük bir ölçek seçiniz."));
        plan_.reset();
        return 0;
    }
    return plan_->Pages();
}

Bitmap ScalePrint::Page(int32_t index) {
    if (!plan_ || index < 0 || index >= plan_->Pages())
        return {};
    return PrintedPage(*plan_, index);
}

// ---- the list of coordinates

std::vector<Vec3> ListedPoints(PictureScope scope) {
    // Neighbouring lines and surfaces share end-points, so the set keeps each record once. It has
    // no useful order; the second walk over the records supplies that.
    std::unordered_set<uint32_t> listed;
    const auto lineEnds = [&](uint32_t line) {
        listed.insert(Linecurve{line}.EndA());
        listed.insert(Linecurve{line}.EndB());
    };
    WalkRecords([&](uint32_t r) {
        const bool all = scope == PictureScope::All;
        switch (Record{r}.Tag()) {
        case kTagDot:
            if (all ? Dot{r}.N() > 0 : Dot{r}.Sel() > 0)
                listed.insert(r);
            break;
        case kTagLinecurve:
            if (all || Linecurve{r}.Sel() > 0)
                lineEnds(r);
            break;
        case kTagSurface:
            if (!all && Surface{r}.Sel() <= 0)
                break;
            // A margin is either a line, which gives its two ends, or another record, which is
            // entered itself and has to pass the end-point test below.
            for (int32_t i = 0; i < Surface{r}.Count(); ++i) {
                const uint32_t m = Surface{r}.Margin(i);
                if (Record{m}.Tag() == kTagLinecurve)
                    lineEnds(m);
                else
                    listed.insert(m);
            }
            break;
        default:
            break;
        }
    });
    std::vector<Vec3> points;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == kTagDot && Dot{r}.Kind() == kKindEndPoint && listed.contains(r))
            points.push_back(DotPoint(r));
    });
    return points;
}

std::string TodaysDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

namespace {

// The page's layout in millimetres: its margin, the height of the letters, and where the four
// columns begin.
constexpr double kMarginMm = 15;
constexpr double kLetterMm = 3.5;
// Measured from the margin, not from the paper's edge.
constexpr double kColumnMm[] = {0, 18, 58, 98};
// The heading's lines: design, designer, date and page, a blank line, the column heads.
constexpr int32_t kHeadingRows = 6;

std::string Millimetres(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

} // namespace

CoordinateListPrint::CoordinateListPrint(ListHeading heading, std::vector<Vec3> points)
    : heading_(std::move(heading)), points_(std::move(points)) {}

CoordinateListPrint::~CoordinateListPrint() {
    if (font_)
        platform().ReleaseFont(*font_);
}

// May be asked again for another page setup: the font of the earlier one is released before a new
// one is made for the new resolution.
int32_t CoordinateListPrint::PageCount(const PageSetup &page) {
    page_ = page;
    if (font_)
        platform().ReleaseFont(*font_);
    font_ = platform().MakeFont(std::max(PixelsOf(kLetterMm, page.dotsPerInch), 1));
    rowHeight_ = std::max(platform().Metrics(*font_).height * 5 / 4, 1);
    const int32_t margin = PixelsOf(kMarginMm, page.dotsPerInch);
    // One row more than the heading is set aside, so the table ends clear of the bottom margin.
    const int32_t tableHeight = page.height - 2 * margin - (kHeadingRows + 1) * rowHeight_;
    // At least one row even on a tiny page, as the count is the divisor below.
    rowsPerPage_ = std::max(tableHeight / rowHeight_, 1);
    const auto count = static_cast<int64_t>(points_.size());
    // Rounds up: 100 points at 45 rows make (100 + 44) / 45 = 3 pages. An empty list still gives
    // one page with the heading.
    pages_ = static_cast<int32_t>(std::max<int64_t>((count + rowsPerPage_ - 1) / rowsPerPage_, 1));
    return pages_;
}

Bitmap CoordinateListPrint::Page(int32_t index) {
    Bitmap page(page_.width, page_.height, kBackground);
    if (!font_ || index < 0 || index >= pages_)
        return page;
    const int32_t dpi = page_.dotsPerInch;
    const int32_t margin = PixelsOf(kMarginMm, dpi);
    const PixelRect clip = {margin, margin, page_.width - margin, page_.height - margin};
    int32_t y = margin;
    // Holds y by reference, so each call writes on the row y has reached by then.
    const auto write = [&](int32_t x, const std::string &text) {
        TextRequest request;
        request.font = *font_;
        request.origin = {x, y};
        request.clip = clip;
        platform().DrawText(page, request, text);
    };
    const auto column = [&](int c) { return margin + PixelsOf(kColumnMm[c], dpi); };
    write(margin, heading_.design);
    y += rowHeight_;
    write(margin, InLanguage("Designer: ", "Tasarımcı: ") + heading_.designer);
    y += rowHeight_;
    write(margin, InLanguage("Date: ", "Tarih: ") + heading_.date);
    y += rowHeight_;
    write(margin, InLanguage("Page ", "Sayfa ") + std::to_string(index + 1) + " / " +
                      std::to_string(pages_));
    y += 2 * rowHeight_;
    write(column(0), InLanguage("No", "No"));
    write(column(1), "x (mm)");
    write(column(2), "y (mm)");
    write(column(3), "z (mm)");
    y += rowHeight_;
    // A rule under the column heads, a quarter of a millimetre thick.
    page.FillRect({margin, y - rowHeight_ / 8, page_.width - margin,
                   y - rowHeight_ / 8 + std::max(PixelsOf(0.25, dpi), 1)},
                  0);
    // With 45 rows to a page and 100 points, page index 2 covers points 90 to 99; the numbering
    // runs on across pages, so its first row is number 91.
    const size_t first = static_cast<size_t>(index) * static_cast<size_t>(rowsPerPage_);
    const size_t last = std::min(points_.size(), first + static_cast<size_t>(rowsPerPage_));
    for (size_t i = first; i < last; ++i, y += rowHeight_) {
        write(column(0), std::to_string(i + 1));
        write(column(1), Millimetres(points_[i].x));
        write(column(2), Millimetres(points_[i].y));
        write(column(3), Millimetres(points_[i].z));
    }
    return page;
}

} // namespace orvex
