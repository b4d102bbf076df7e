#include "document/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/layers.h"

namespace orvex {

namespace {

// ---- which records a picture shows

bool SelectedRecord(uint32_t r) {
    switch (Record{r}.Tag()) {
    case kTagLinecurve:
        return Linecurve{r}.Sel() > 0;
    case kTagSurface:
        return Surface{r}.Sel() > 0;
    case kTagBody:
        return Body{r}.Sel() > 0;
    case kTagText:
        return Text{r}.Sel() >= 1;
    default:
        return false;
    }
}

bool Drawable(uint8_t tag) { return tag == kTagLinecurve || tag == kTagSurface || tag == kTagText; }

// The records of the picture being drawn; empty for a picture of all objects.
PictureScope pictureScope = PictureScope::All;
std::unordered_set<uint32_t> selectedRecords;
uint32_t lineBeingEntered = 0;

// Markers belong to editing and the line that follows the pointer is not drawn yet.
bool InThisPicture(uint32_t r) {
    const uint8_t tag = Record{r}.Tag();
    if (tag == kTagDot)
        return false;
    if (tag == kTagLinecurve && r == lineBeingEntered)
        return false;
    if (pictureScope == PictureScope::All || !Drawable(tag))
        return true;
    return selectedRecords.contains(r);
}

// ---- keeping the window's drawing

// Everything the drawing reads or writes besides the picture: the view and the drawing area,
// both layers, the rasters, the body boxes, the modes and selection count that choose colours,
// and the bytes of the records (selection states, in-view flags). Taken when a picture starts
// and put back when it ends.
class WindowDrawing {
  public:
    WindowDrawing()
        : frame_(CurrentViewFrame()), mmpsd_(mmpsd), prsp_(prsp), grid_(grid), axises_(axises),
          blt_(blt), af_(af), nso_(nso), area_{voxm, voym, voxd, voyd, minT, maxT, minU, maxU},
          columns_(rasterColumns), rows_(rasterRows), svtoInUse_(svtoInUse), dvtoInUse_(dvtoInUse),
          ban_(ban), pw_(pw), records_(mem + pf, mem + std::min<uint32_t>(pw + 1, kArenaSize)) {
        std::copy(std::begin(ba), std::end(ba), ba_.begin());
        std::swap(hbm1, hbm1_);
        std::swap(hbm2, hbm2_);
        SwapRasters();
    }
    ~WindowDrawing() {
        std::swap(hbm1, hbm1_);
        std::swap(hbm2, hbm2_);
        SwapRasters();
        rasterColumns = columns_;
        rasterRows = rows_;
        svtoInUse = svtoInUse_;
        dvtoInUse = dvtoInUse_;
        // Drawing writes fields in place and never moves a record.
        std::copy(records_.begin(), records_.end(), mem + pf);
        pw = pw_;
        std::copy(ba_.begin(), ba_.end(), std::begin(ba));
        ban = ban_;
        SetViewFrame(frame_);
        mmpsd = mmpsd_;
        prsp = prsp_;
        grid = grid_;
        axises = axises_;
        blt = blt_;
        af = af_;
        nso = nso_;
        voxm = area_[0];
        voym = area_[1];
        voxd = area_[2];
        voyd = area_[3];
        minT = area_[4];
        maxT = area_[5];
        minU = area_[6];
        maxU = area_[7];
        ComputeViewBounds();
        pictureFilter = nullptr;
    }
    WindowDrawing(const WindowDrawing &) = delete;
    WindowDrawing &operator=(const WindowDrawing &) = delete;

    // The size of the window's rasters: the tiles of a picture are made as large.
    int32_t Columns() const { return std::max(columns_, kLeastRasterColumns); }
    int32_t Rows() const { return std::max(rows_, kLeastRasterRows); }

  private:
    void SwapRasters() {
        svoo.swap(svoo_);
        svov.swap(svov_);
        svto.swap(svto_);
        svtv.swap(svtv_);
        dvoo.swap(dvoo_);
        dvov.swap(dvov_);
        dvto.swap(dvto_);
        dvtv.swap(dvtv_);
        dvp.swap(dvp_);
    }

    ViewFrame frame_;
    double mmpsd_;
    uint8_t prsp_, grid_, axises_, blt_;
    int32_t af_, nso_;
    std::array<int32_t, 8> area_;
    int32_t columns_, rows_;
    bool svtoInUse_, dvtoInUse_;
    std::array<BodyBox, kMostBodyBoxes> ba_{};
    int32_t ban_;
    uint32_t pw_;
    std::vector<uint8_t> records_;
    Bitmap hbm1_, hbm2_;
    std::vector<int32_t> svoo_, svto_, dvoo_, dvto_;
    std::vector<double> svov_, svtv_, dvov_, dvtv_;
    std::vector<uint8_t> dvp_;
};

// The scope's records are noted, then every object is made to look unselected: colours are
// chosen by the selection states, the selection count and the active function.
void PrepareRecords(PictureScope scope) {
    pictureScope = scope;
    selectedRecords.clear();
    lineBeingEntered = ppl;
    WalkRecords([](uint32_t r) {
        if (pictureScope == PictureScope::Selection && SelectedRecord(r))
            selectedRecords.insert(r);
        switch (Record{r}.Tag()) {
        case kTagLinecurve:
            Linecurve{r}.SetSel(0);
            break;
        case kTagSurface:
            Surface{r}.SetSel(0);
            break;
        case kTagBody:
            Body{r}.SetSel(0);
            break;
        case kTagText:
            Text{r}.SetSel(0);
            break;
        default:
            break;
        }
    });
    nso = 0;
    af = 0;
    pictureFilter = InThisPicture;
}

void EverythingInView() {
    WalkRecords([](uint32_t r) {
        switch (Record{r}.Tag()) {
        case kTagLinecurve:
            Linecurve{r}.SetInView(1);
            break;
        case kTagSurface:
            Surface{r}.SetInView(1);
            break;
        case kTagBody:
            Body{r}.SetInView(1);
            break;
        default:
            break;
        }
    });
}

// Lays the drawing area over the tile of `width` x `height` pixels whose top-left pixel lies at
// pixel offsets (leftT, topU) from the view centre: the tile is the whole window of the
// drawing, with the view centre wherever it falls, inside the tile or not.
void LayTile(int32_t leftT, int32_t topU, int32_t width, int32_t height) {
    minT = leftT;
    maxT = leftT + width - 1;
    maxU = topU;
    minU = topU - (height - 1);
    voxd = -leftT;
    voyd = topU;
    voxm = -minT;
    voym = maxU;
    ComputeViewBounds();
}

void CopyInto(Bitmap &picture, const Bitmap &tile, int32_t x0, int32_t y0) {
    const int32_t w = std::min(tile.Width(), picture.Width() - x0);
    for (int32_t y = 0; y < tile.Height() && y0 + y < picture.Height(); ++y)
        std::memcpy(picture.Data() + static_cast<size_t>(y0 + y) * picture.Width() + x0,
                    tile.Data() + static_cast<size_t>(y) * tile.Width(),
                    static_cast<size_t>(w) * sizeof(uint32_t));
}

// Points that bound where the scope's objects lie: the dots of its lines and of the margins of
// its surfaces, and the corners of its writings.
template <typename Visit> void ScopePoints(PictureScope scope, Visit &&visit) {
    const auto lineDots = [&](uint32_t line) {
        for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
            if (const uint32_t d = Linecurve{line}.DotLink(i); d != 0)
                visit(DotPoint(d));
    };
    WalkRecords([&](uint32_t r) {
        if (scope == PictureScope::Selection && !SelectedRecord(r))
            return;
        switch (Record{r}.Tag()) {
        case kTagLinecurve:
            lineDots(r);
            break;
        case kTagSurface:
            for (int32_t i = 0; i < Surface{r}.Count(); ++i) {
                const uint32_t m = Surface{r}.Margin(i);
                if (Record{m}.Tag() == kTagLinecurve)
                    lineDots(m);
                else
                    visit(DotPoint(m));
            }
            break;
        case kTagText:
            visit({Text{r}.Corner(0), Text{r}.Corner(1), Text{r}.Corner(2)});
            break;
        default:
            break;
        }
    });
}

struct InkBox {
    int32_t left, top, right, bottom; // inclusive
};

std::optional<InkBox> InkOf(const Bitmap &b) {
    std::optional<InkBox> box;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) {
            if (b.GetPixel(x, y) == kBackground)
                continue;
            if (!box)
                box = InkBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

} // namespace

Bitmap DrawPicture(const PictureView &view, PictureScope scope, int32_t width, int32_t height) {
    Bitmap picture(width, height, kBackground);
    if (width <= 0 || height <= 0)
        return picture;
    WindowDrawing window;
    PrepareRecords(scope);
    SetViewFrame(view.frame);
    mmpsd = view.mmPerPixel;
    prsp = view.perspective;
    if (!view.guides)
        grid = axises = 0;
    const int32_t tileW = window.Columns();
    const int32_t tileH = window.Rows();
    CreateRasters(tileW, tileH);
    for (int32_t y0 = 0; y0 < height; y0 += tileH) {
        for (int32_t x0 = 0; x0 < width; x0 += tileW) {
            const int32_t w = std::min(tileW, width - x0);
            const int32_t h = std::min(tileH, height - y0);
            hbm1 = Bitmap(w, h, kBackground);
            hbm2 = Bitmap(w, h, kBackground);
            LayTile(view.leftT + x0, view.topU - y0, w, h);
            if (view.wholeDesign)
                EverythingInView();
            else
                FIV();
            DrawV(1);
            DrawV(2);
            CopyInto(picture, hbm2, x0, y0);
        }
    }
    return picture;
}

Bitmap DrawingAreaPicture(PictureScope scope) {
    PictureView view;
    view.frame = CurrentViewFrame();
    view.mmPerPixel = mmpsd;
    view.perspective = prsp;
    view.leftT = minT;
    view.topU = maxU;
    view.guides = true;
    return DrawPicture(view, scope, maxT - minT + 1, maxU - minU + 1);
}

bool ScopeHasObjects(PictureScope scope) {
    bool found = false;
    WalkRecords([&](uint32_t r) {
        if (Drawable(Record{r}.Tag()) && r != ppl &&
            (scope == PictureScope::All || SelectedRecord(r)))
            found = true;
    });
    return found;
}

std::optional<ViewBox> PictureExtent(PictureScope scope, const ViewFrame &frame) {
    bool any = false;
    ViewBox dots;
    ScopePoints(scope, [&](Vec3 p) {
        const Vec3 d = p - frame.origin;
        const double t = DotProduct(d, frame.t);
        const double u = DotProduct(d, frame.u);
        if (!any) {
            dots = {t, u, t, u};
            any = true;
        }
        dots.leastT = std::min(dots.leastT, t);
        dots.greatestT = std::max(dots.greatestT, t);
        dots.leastU = std::min(dots.leastU, u);
        dots.greatestU = std::max(dots.greatestU, u);
    });
    if (!any)
        return std::nullopt;
    const int32_t columns = std::max(rasterColumns, kLeastRasterColumns);
    const int32_t rows = std::max(rasterRows, kLeastRasterRows);
    const double centreT = (dots.leastT + dots.greatestT) / 2;
    const double centreU = (dots.leastU + dots.greatestU) / 2;
    // Curves and surfaces bulge beyond their dots: the picture looked at is twice the dots' box,
    // and larger again while the drawing reaches its edge.
    double halfT = std::max((dots.greatestT - dots.leastT) / 2, 1.0) * 2;
    double halfU = std::max((dots.greatestU - dots.leastU) / 2, 1.0) * 2;
    constexpr int kMostWidenings = 6;
    for (int widening = 0; widening < kMostWidenings; ++widening, halfT *= 2, halfU *= 2) {
        PictureView view;
        view.frame = frame;
        view.mmPerPixel = std::max(2 * halfT / (columns - 2), 2 * halfU / (rows - 2));
        view.leftT = static_cast<int32_t>(std::floor((centreT - halfT) / view.mmPerPixel));
        view.topU = static_cast<int32_t>(std::ceil((centreU + halfU) / view.mmPerPixel));
        view.wholeDesign = true;
        const Bitmap look = DrawPicture(view, scope, columns, rows);
        const std::optional<InkBox> ink = InkOf(look);
        if (!ink)
            return std::nullopt;
        const bool touches =
            ink->left == 0 || ink->top == 0 || ink->right == columns - 1 || ink->bottom == rows - 1;
        if (touches && widening + 1 < kMostWidenings)
            continue;
        // One pixel of this coarse picture around the ink, so nothing drawn is cut.
        const double m = view.mmPerPixel;
        return ViewBox{(view.leftT + ink->left - 1) * m, (view.topU - ink->bottom - 2) * m,
                       (view.leftT + ink->right + 2) * m, (view.topU - ink->top + 1) * m};
    }
    return std::nullopt;
}

} // namespace orvex
