#include "shell/window.h"

#include <algorithm>
#include <iterator>

#include "shell/files.h"
#include "shell/help.h"
#include "shell/input.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/overlay.h"
#include "shell/state.h"
#include "state/checks.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/check.h"
#include "view/layers.h"

namespace orvex {

char ffn[kTitleBufferSize];
uint8_t wmsize = 0;
Bitmap windowPicture;

namespace {

// The client rectangle and the font metrics of now, and the interface laid out for them.
void LayOut() {
    ca = platform().ClientRect();
    textmetric = platform().Metrics(kInterfaceFont);
    DetermineI();
}

// A self-checking build verifies the records at the end of every event, so that the event that
// broke them is the one that fails; then the design goes to the recovery file if it changed.
void CheckAfterEvent() {
    if constexpr (kSelfChecks) {
        if (const std::string fault = CheckInvariants(); !fault.empty())
            FailSelfCheck(fault);
    }
    KeepRecoveryAfterEvent();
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

void WndProc::OnCreate() {
    InitState();
    CheckAfterEvent();
}

void WndProc::OnPaint() {
    // A new layout shows the drawing at once: the drawing area is drawn for it here rather
    // than left to the next input event, which may be a long time coming.
    if (ar[kClientArea].top == kFirstPaintSentinel) {
        LayOut();
        // The layers keep this first size for the life of the window.
        CreateLayers(ca.right - ca.left, ca.bottom - ca.top);
        dv1 = dv2 = 1;
        OperateI(0);
        CarryOutRedraws();
    }
    if (wmsize == 1) {
        LayOut();
        dv1 = dv2 = 1;
        OperateI(0);
        CarryOutRedraws();
        // The help page shown stays over the drawing, laid out anew.
        if (hlpscr == 1)
            DrawHP();
        wmsize = 0;
    }
    CopyToWindow();
    ShowODFM();
    CheckAfterEvent();
}

void WndProc::OnSize(int32_t, int32_t) { wmsize = 1; }

// The window goes once the user let it close: the end of the program is a clean one.
void WndProc::OnDestroy() {
    hbm1 = Bitmap();
    hbm2 = Bitmap();
    EndSession();
}

// Closing the window gives the design up: unsaved changes are asked about first.
bool WndProc::OnCloseRequest() { return MayGiveUpDesign(); }

void WndProc::OnKeyDown(int32_t key) {
    ProcessKeyDown(key);
    CheckAfterEvent();
}

void WndProc::OnKeyUp(int32_t key) {
    ProcessKeyUp(key);
    CheckAfterEvent();
}

void WndProc::OnChar(uint8_t character) {
    ProcessCharacter(character);
    CheckAfterEvent();
}

void WndProc::OnPointerMove(int32_t x, int32_t y) {
    ProcessPointerMove(x, y);
    CheckAfterEvent();
}

void WndProc::OnLeftDown(int32_t x, int32_t y) {
    ProcessWMLBD(x, y);
    CheckAfterEvent();
}

void WndProc::OnLeftUp(int32_t x, int32_t y) {
    ProcessWMLBU(x, y);
    CheckAfterEvent();
}

void WndProc::OnWheel(int32_t x, int32_t y, int32_t steps) {
    ProcessWheel(x, y, steps);
    CheckAfterEvent();
}

} // namespace orvex
