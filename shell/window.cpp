#include "shell/window.h"

#include <algorithm>
#include <iterator>

#include "shell/commands.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/state.h"
#include "view/layers.h"

namespace orvex {

char ffn[kTitleBufferSize];
uint8_t wmsize = 0;
uint8_t onview = 0;
int32_t mx = 0, my = 0, mprevx = 0, mprevy = 0;
int32_t drag = 0;
uint8_t changed = 0;
int32_t hf = 0;
int8_t arrowpressed = 0;
uint8_t enterpressed = 0;
Bitmap windowPicture;

namespace {

constexpr int32_t kIndications[] = {226, 227, 228, 236, 237, 238, 246, 247, 248};
constexpr int8_t kMostArrowPresses = 4;
constexpr int32_t kLongestArrowStep = 5;

// The client rectangle and the font metrics of now, and the interface laid out for them.
void LayOut() {
    ca = platform().ClientRect();
    textmetric = platform().Metrics(kInterfaceFont);
    DetermineI();
}

// The end of a button event: the requested redraws, then the copy if one was asked for.
void EndButtonEvent() {
    CarryOutRedraws();
    if (blt == 1)
        CopyToWindow();
    blt = 0;
}

bool IsArrowKey(int32_t key) {
    return key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown;
}

// Each arrow press moves the pointer further, up to a limit, so that a held key speeds up:
// 1, 4, 5, 5, ... pixels.
void StepPointer(int32_t key) {
    arrowpressed = static_cast<int8_t>(std::min<int32_t>(arrowpressed + 1, kMostArrowPresses));
    const int32_t step = std::min(arrowpressed * arrowpressed, kLongestArrowStep);
    PixelPoint p = platform().PointerPosition();
    switch (key) {
    case kKeyRight:
        p.x += step;
        break;
    case kKeyLeft:
        p.x -= step;
        break;
    case kKeyDown:
        p.y += step;
        break;
    default:
        p.y -= step;
        break;
    }
    platform().SetPointerPosition(p);
}

} // namespace

void CopyToWindow() {
    windowPicture = hbm2;
    platform().Present(windowPicture);
}

void ShowWindowPicture() { platform().Present(windowPicture); }

void WriteStartTitle() {
    std::fill(std::begin(ffn), std::end(ffn), '\0');
    constexpr std::string_view kProduct = "Orvex";
    std::copy(kProduct.begin(), kProduct.end(), ffn);
}

std::string_view StartTitle() {
    return {ffn, static_cast<size_t>(std::find(std::begin(ffn), std::end(ffn), '\0') - ffn)};
}

void ProcessWMLBD(int32_t x, int32_t y) {
    // A press goes to the element under it; over the drawing area that element is the drawing
    // area itself, whose press only brings the interface up to date.
    if (const int32_t element = ElementAt(x, y); element != 0)
        OperateI(element);
    EndButtonEvent();
}

void ProcessWMLBU(int32_t, int32_t) { EndButtonEvent(); }

void WndProc::OnCreate() { InitState(); }

void WndProc::OnPaint() {
    if (ar[0].top == kFirstPaintSentinel) {
        LayOut();
        // The layers keep this first size for the life of the window.
        CreateLayers(ca.right - ca.left, ca.bottom - ca.top);
        dv1 = dv2 = 1;
        OperateI(0);
    }
    if (wmsize == 1) {
        LayOut();
        dv1 = dv2 = 1;
        OperateI(0);
        wmsize = 0;
    }
    CopyToWindow();
}

void WndProc::OnSize(int32_t, int32_t) { wmsize = 1; }

void WndProc::OnDestroy() {
    hbm1 = Bitmap();
    hbm2 = Bitmap();
    platform().Quit();
}

void WndProc::OnKeyDown(int32_t key) {
    if (key == kKeyEnter) {
        // Enter stands in for the left button; its key repeats press nothing more.
        if (enterpressed == 0) {
            const PixelPoint p = platform().PointerPosition();
            ProcessWMLBD(p.x, p.y);
            enterpressed = 1;
        }
        return;
    }
    if (IsArrowKey(key))
        StepPointer(key);
}

void WndProc::OnKeyUp(int32_t key) {
    if (IsArrowKey(key)) {
        arrowpressed = 0;
        return;
    }
    if (key == kKeyEnter && enterpressed == 1) {
        const PixelPoint p = platform().PointerPosition();
        ProcessWMLBU(p.x, p.y);
        enterpressed = 0;
    }
}

void WndProc::OnChar(uint8_t character) {
    // The side count of a polygon not yet drawn is typed as one digit.
    if (af == kCmdPolygon && lcst == 0 && character >= '3' && character <= '9') {
        ngon = character - '0';
        WriteSideCount(windowPicture);
        ShowWindowPicture();
        WriteSideCount(hbm1);
        WriteSideCount(hbm2);
    }
}

void WndProc::OnPointerMove(int32_t x, int32_t y) {
    mprevx = mx;
    mprevy = my;
    mx = x;
    my = y;
    for (const int32_t i : kIndications)
        hbm2.FillRect({ar[i].left + 1, ar[i].top + 1, ar[i].right, ar[i].bottom}, hbrdisp);
    if (Inside(kDrawingArea, mx, my)) {
        if (onview == 0) {
            onview = 1;
            platform().SetCursorShape(CursorShape::Cross);
        }
    } else {
        platform().SetCursorShape(CursorShape::Arrow);
        blt = 2;
        onview = 0;
    }
    CarryOutRedraws();
    CopyToWindow();
    blt = 0;
}

void WndProc::OnLeftDown(int32_t x, int32_t y) { ProcessWMLBD(x, y); }

void WndProc::OnLeftUp(int32_t x, int32_t y) { ProcessWMLBU(x, y); }

} // namespace orvex
