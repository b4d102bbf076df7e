#include "shell/cornerdialog.h"

#include "curves/polyline.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/undo.h"
#include "surfaces/formation.h"
#include "surfaces/partition.h"
#include "view/layers.h"

namespace orvex {

namespace {

// The step of Form Surface ends once the surface exists or the dialog is given up. It is
// recorded when the arena grew since the snapshot of the press (a closing line made before
// the dialog opened counts), and the next step starts from here.
void EndFormationStep() {
    // A half of a surface partition: the partition's step ends with the partition.
    if (steps >= 3)
        return;
    if (pw - pf != tempbytes)
        rfu();
    trfu();
}

// The dialog lies over the picture: a press on it, frame included, is never one on a dot
// hidden under it.
bool OnDialog(int32_t x, int32_t y) {
    const ElementRect &r = ar[kCornerDialogFrame];
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The dot whose marker lies under window pixel (x, y), or 0.
uint32_t DotUnder(int32_t x, int32_t y) {
    if (OnDialog(x, y))
        return 0;
    const size_t cell = CellOfWindowPixel(x, y);
    if (cell == kNoCell)
        return 0;
    const uint32_t r = RecordOfIdentity(dvoo[cell]);
    return r != 0 && Record{r}.Tag() == kTagDot ? r : 0;
}

void Confirm() {
    // Slots still empty: the message is shown and the dialog stays.
    if (ConfirmCorners(1) == Formation::kCornerDialog)
        return;
    EndFormationStep();
    dv1 = dv2 = 1;
    blt = 1;
}

void Cancel() {
    CancelCorners();
    EndFormationStep();
    dv2 = 1;
    blt = 1;
}

} // namespace

void FormSurface() {
    // An open chain keeps the snapshot of its start, so that undo takes it back together with
    // the surface made on it.
    trfu();
    if (ppl != 0)
        EndPL();
    // With the dialog open the step ends at its OK or Cancel.
    if (CreateS(0, 1) != Formation::kCornerDialog)
        EndFormationStep();
    dv1 = dv2 = 1;
}

void DrawCornerDialog(Bitmap &window) {
    const ElementRect &r = ar[kCornerDialogFrame];
    window.FillRect({r.left, r.top, r.right + 1, r.bottom + 1}, hbrbor);
    DrawIR(window, kCornerDialogFrame, kRaised);
    DrawLabel(kCornerTitle, window);
    for (const int32_t button : {kCornerOk, kCornerCancel}) {
        DrawIR(window, button, kRaised);
        DrawLabel(button, window);
    }
}

void PressCornerDialog(int32_t x, int32_t y) {
    if (const uint32_t dot = DotUnder(x, y); dot != 0) {
        // A fifth corner is ignored.
        if (ClickCorner(dot)) {
            pd1 = dot;
            dv2 = 1;
        }
        return;
    }
    if (Inside(kCornerOk, x, y)) {
        Confirm();
        return;
    }
    if (Inside(kCornerCancel, x, y)) {
        Cancel();
        return;
    }
    platform().Beep();
}

} // namespace orvex
