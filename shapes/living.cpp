/*
 * Routes the closing of a living construction and the press that drags or starts a shape. CloseLC
 * picks the closing routine from `lcst` alone, and PressCS calls it before starting another shape.
 * PressCS rereads `lcst` after each step, since a rolled-back step shows only there.
 */
#include "shapes/living.h"

#include "platform/platform.h"
#include "shapes/conic.h"
#include "shapes/construction.h"
#include "shapes/regular.h"
#include "shapes/sweep.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/undo.h"

namespace orvex {

namespace {

// Conic and cylindrical codes count too; PrepareCS passes those on itself.
bool IsRegularShape(int32_t code) { return code >= kCmdQuadrangle && code <= kCmdCylindrical; }

} // namespace

void CloseLC() {
    if (IsRegularShape(lcst))
        PrepareCS(kShapeFinalize, 0, 0);
    else if (lcst == kCmdSurfaceNormal)
        NSF(kCloseNormal, 0, 0, 0);
    else if (lcst == kCmdCurveTangent)
        NLC(kCloseTangent, 0, 0, 0);
    else if (lcst == kCmdTangentPlane)
        NSF(kClosePlane, 0, 0, 0);
    else if (lcst == kCmdSlidingSurface)
        Surface1(kSweepTerminate, 0, 0);
    else if (lcst == kCmdRoundingSurface)
        Surface2(kSweepTerminate, 0, 0);
}

void PressCS(int32_t T, int32_t U, uint32_t dot) {
    if (dot != 0 && lcst != 0) {
        drag = static_cast<int32_t>(dot);
        return;
    }
    // A conic or cylindrical shape is raised by its button, over the selected base.
    if (IsConicShape(af))
        return;
    // The cast drops the fraction toward zero: -7 pixels at 0.5 mm gives -3.
    const int32_t t = static_cast<int32_t>(T * mmpsd);
    const int32_t u = static_cast<int32_t>(U * mmpsd);
    // Tested before closing, so an impossible point leaves the living shape untouched.
    if (!ShapeStartPossible(t, u)) {
        platform().Beep();
        return;
    }
    if (lcst != 0) {
        CloseLC();
        if (lcst != 0)
            return;
        trfu();
    }
    // On success `drag` names the new sizing point, so pointer moves can size the shape at once.
    PrepareCS(kShapeStart, t, u);
    if (lcst == 0)
        return;
    FIV();
    rfu();
    dv1 = 1;
    dv2 = 1;
}

} // namespace orvex
