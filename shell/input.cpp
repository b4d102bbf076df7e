#include "shell/input.h"

#include <algorithm>
#include <string>

#include "curves/curveset.h"
#include "curves/integrate.h"
#include "curves/partition.h"
#include "curves/polyline.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shapes/construction.h"
#include "shapes/living.h"
#include "shapes/regular.h"
#include "shapes/sweep.h"
#include "shapes/text.h"
#include "shell/colour.h"
#include "shell/coordentry.h"
#include "shell/docdialogs.h"
#include "shell/draw.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/numfmt.h"
#include "shell/operate.h"
#include "shell/overlay.h"
#include "shell/readouts.h"
#include "shell/status.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/move.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "surfaces/partition.h"
#include "view/drag.h"
#include "view/layers.h"
#include "view/surface_geometry.h"
#include "view/threepoint.h"
#include "view/zoom.h"

namespace orvex {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr int32_t kIndications[] = {kPlaneX,  kPlaneY,   kPlaneZ,   kObjectX, kObjectY,
                                    kObjectZ, kXyPlaneX, kXyPlaneY, kXyPlaneZ};
constexpr int8_t kMostArrowPresses = 4;
constexpr int32_t kLongestArrowStep = 5;

bool IsViewDrag(int32_t function) {
    return function >= kCmdMoveDrawingPlane && function <= kCmdOrbit;
}

bool IsCurveSetting(int32_t function) {
    return function == kCmdCurveSetting || function == kCmdSurfaceCurveSetting;
}

bool IsMoving(int32_t function) { return function == kCmdShifting || function == kCmdRotation; }

// A number in a Coordinate Menu field, in both layers, the field cleared first; an empty text
// clears it.
void WriteNumberField(int32_t field, const std::string &text) {
    const ElementRect &r = ar[field];
    for (Bitmap *b : {&hbm1, &hbm2}) {
        b->FillRect({r.left + 1, r.top + 1, r.right, r.bottom}, hbrdisp);
        TextRequest request;
        request.colour = 0; // black
        request.origin = {r.left, r.top};
        request.clip = r;
        request.align = TextAlign::Centre;
        DrawFitted(*b, request, text, TextFit::Number);
    }
}

// The rotation angle in the angle field, its first four characters.
void ShowAngle(const std::string &text) { WriteNumberField(kAngleField, text.substr(0, 4)); }

bool IsShape(int32_t function) { return function >= kCmdQuadrangle && function <= kCmdCylindrical; }

bool IsSweep(int32_t function) {
    return function == kCmdSlidingSurface || function == kCmdRoundingSurface;
}

// The rounding angle in degrees, its first four characters without a trailing point.
void ShowRoundingAngle() {
    std::string text = ShortNumberText(hCON * 180 / 3.141592).substr(0, 4);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    ShowAngle(text);
}

// A Coordinate Menu field of a living shape; only while the field is shown.
void WriteShapeField(int32_t field, const std::string &text) {
    if (as[field] != kHidden)
        WriteNumberField(field, text);
}

// The living shape's measures after a drag: lengths in the unit of the scale, angles in
// degrees by their first four characters.
void WriteShapeReadouts() {
    const ShapeReadouts r = CurrentShapeReadouts();
    WriteShapeField(kLengthField, CoordinateText(r.length, mmpsd));
    WriteShapeField(kWidthField, CoordinateText(r.width, mmpsd));
    WriteShapeField(kHeightField, CoordinateText(r.height, mmpsd));
    WriteShapeField(kAngleField, r.angleShown ? std::to_string(r.angle).substr(0, 4) : "");
    WriteShapeField(kSecondLengthField, CoordinateText(r.cut, mmpsd));
    WriteShapeField(kElevationField, std::to_string(r.elevation).substr(0, 4));
}

// The dot of the dynamic layer under window pixel (x, y), or 0.
uint32_t DynamicDotAt(int32_t x, int32_t y) {
    const PixelPoint cell = RasterCell(
        {static_cast<double>(x - voxd), static_cast<double>(voyd - y)}, PixelRounding::Floor);
    if (const size_t i = CellIndex(cell.x, cell.y); i != kNoCell) {
        const uint32_t id = static_cast<uint32_t>(dvoo[i]);
        if (dvoo[i] > 0 && id >= floc && id < pw && Record{id}.Tag() == kTagDot)
            return id;
    }
    return 0;
}

// A press of a shape function: the dynamic layer's dot under the pointer, if any, may be one
// of the living shape's to drag.
void PressShape(int32_t x, int32_t y) { PressCS(x - voxd, voyd - y, DynamicDotAt(x, y)); }

bool IsConstruction(int32_t function) {
    return function == kCmdSurfaceNormal || function == kCmdCurveTangent ||
           function == kCmdTangentPlane;
}

bool IsSelection(int32_t function) {
    return function == kCmdMonoSelection || function == kCmdMultiSelection ||
           function == kCmdSurfaceSelection;
}

void TellOperation(const char *text) {
    platform().ShowMessage(cp(text), cp("orvex - işlem"), MessageButtons::Ok);
}

bool IsSurface(uint32_t r) { return r != 0 && Record{r}.Tag() == kTagSurface; }

// The corner dots of a surface's point-shaped sides are the dots of its margin list.
int32_t PointShapedSides(uint32_t surface) {
    const Surface s{surface};
    int32_t n = 0;
    for (int32_t i = 0; i < s.N(); ++i)
        n += Record{s.Margin(i)}.Tag() == kTagDot ? 1 : 0;
    return n;
}

// What became of a press over the drawing area.
enum class AreaPress : uint8_t {
    Handled,    // the active function took it
    NotHandled, // it goes to the element under the pointer
    Refused,    // refused or passed over; not even a redraw follows
};

// Change Type: the surface under the pointer goes from constant deviated to regular, or from
// any other type to constant deviated. A press on anything else does nothing.
AreaPress ChangeSurfaceType(int32_t x, int32_t y) {
    const uint32_t surface = NearestObjectAt(CellOfWindowPixel(x, y));
    if (!IsSurface(surface))
        return AreaPress::Refused;
    trfu();
    const bool deviated = Surface{surface}.Type() == kSurfaceConstantDeviated;
    WithRollback(
        [&] { Surface{surface}.SetType(deviated ? kSurfaceRegular : kSurfaceConstantDeviated); });
    TellOperation(deviated ? "Bombesi paralel yüzey türünden,bombesi paralel olmayan yüzey "
                             "türüne geçildi."
                           : "Bombesi paralel olmayan yüzey türünden,bombesi paralel yüzey "
                             "türüne geçildi.");
    rfu();
    trfu();
    dv1 = dv2 = 1;
    return AreaPress::Handled;
}

// Move Point-Shaped Side: only a surface with exactly one point-shaped side has one to move;
// any other surface beeps, and a press on nothing does nothing.
AreaPress MovePointShapedSide(int32_t x, int32_t y) {
    const uint32_t object = NearestObjectAt(CellOfWindowPixel(x, y));
    if (object == 0)
        return AreaPress::Refused;
    if (!IsSurface(object) || PointShapedSides(object) != 1) {
        platform().Beep();
        return AreaPress::Refused;
    }
    trfu();
    if (!WithRollback([object] { ChangePE(object); }))
        return AreaPress::Handled;
    TellOperation("Noktasal kenarın konumu değiştirildi.");
    rfu();
    trfu();
    dv1 = dv2 = 1;
    return AreaPress::Handled;
}

// A partition is one step of undo from the design before its first click: the step is
// recorded once its surfaces are made, after the corner dialog of a half if one opened. A
// partition given up leaves the arena as large as it found it.
void StepSurfacePartition(int32_t T, int32_t U) {
    if (steps == 0)
        trfu();
    if (SepS(T, U) == 1 && steps == 0 && pw - pf != tempbytes) {
        rfu();
        trfu();
    }
    FIV();
    dv1 = 1;
    dv2 = 1;
}

AreaPress PressDrawingArea(int32_t x, int32_t y) {
    if (IsViewDrag(af)) {
        StartViewDrag();
        drag = 1;
        return AreaPress::Handled;
    }
    // Selection reads the rasters of the last frame, whatever the projection.
    if (IsSelection(af)) {
        if (PCOS(x - voxd, voyd - y) == 1) {
            dv1 = 1;
            dv2 = 1;
        }
        return AreaPress::Handled;
    }
    // A clicked pixel becomes a world point through the parallel projection only; the view
    // drags and the selections do not need one. A press with no function active only refreshes.
    if (prsp == 1 && af != 0) {
        platform().ShowMessage(
            cp("Şu anda etkin olan çizim işlevi,perspektifli görünümde kulanılamaz."),
            cp("orvx - uyarı"), MessageButtons::Ok);
        return AreaPress::Refused;
    }
    if (af == kCmdLine) {
        CloseLC();
        PressPL(x, y, TypedCoordinates());
        return AreaPress::Handled;
    }
    if (af == kCmdLinePartition) {
        CloseLC();
        trfu();
        if (PCSLC(x - voxd, voyd - y) == 1) {
            rfu();
            trfu();
            dv1 = 1;
            dv2 = 1;
            FIV();
        }
        return AreaPress::Handled;
    }
    if (af == kCmdSurfacePartition) {
        CloseLC();
        StepSurfacePartition(x - voxd, voyd - y);
        return AreaPress::Handled;
    }
    if (af == kCmdPointIntegration) {
        CloseLC();
        int32_t changed = 0;
        WithRollback([&] { changed = PCPC(x - voxd, voyd - y); });
        // Each integration or separation is one step of undo.
        if (changed == 1) {
            dv1 = 1;
            dv2 = 1;
            rfu();
            trfu();
        }
        return AreaPress::Handled;
    }
    if (af == kCmdSlopeContinuity) {
        CloseLC();
        WithRollback([&] { PCpartner(x - voxd, voyd - y); });
        dv2 = 1;
        return AreaPress::Handled;
    }
    if (IsConstruction(af))
        return PressConstruction(x, y) ? AreaPress::Handled : AreaPress::Refused;
    if (af == kCmdWriting) {
        CloseLC();
        PressTx(x, y);
        dv1 = 1;
        dv2 = 1;
        return AreaPress::Handled;
    }
    if (IsShape(af)) {
        PressShape(x, y);
        return AreaPress::Handled;
    }
    if (af == kCmdThreePointPlane) {
        PC3D(x, y);
        return AreaPress::Handled;
    }
    if (IsCurveSetting(af)) {
        PCCF(x, y);
        return AreaPress::Handled;
    }
    if (af == kCmdChangeSurfaceType)
        return ChangeSurfaceType(x, y);
    if (af == kCmdMovePointShapedSide)
        return MovePointShapedSide(x, y);
    if (IsMoving(af)) {
        // Only a dot of the dynamic layer starts a drag: the handles are drawn there.
        if (const uint32_t dot = DynamicDotAt(x, y); dot != 0)
            drag = static_cast<int32_t>(dot);
        return AreaPress::Handled;
    }
    // Only the living sweep's own points are dragged.
    if (IsSweep(af)) {
        if (const uint32_t dot = DynamicDotAt(x, y); SweepPointOf(dot) != SweepPoint::kNone)
            drag = static_cast<int32_t>(dot);
        return AreaPress::Handled;
    }
    return AreaPress::NotHandled;
}

// The element under the pointer runs its command; over the drawing area that element is the
// drawing area itself, which only brings the interface up to date.
void PressElement(int32_t x, int32_t y) {
    if (const int32_t element = ElementAt(x, y); element != 0)
        OperateI(element);
}

// The end of a button event: the requested redraws, then the copy if one was asked for, and
// the open dialog drawn again over whatever the copy covered.
void EndButtonEvent() {
    // A step recorded by the press offers undo at once; the status line follows what the
    // press changed.
    FollowUndoState();
    if (UpdateStatus())
        blt = 1;
    CarryOutRedraws();
    if (blt == 1)
        CopyToWindow();
    blt = 0;
    ShowODFM();
}

// The preset field names the view; after a drag it reads "Random".
void RedrawPresetField(Bitmap &b) {
    b.FillRect(ar[kCmdPresetList], kWhite);
    DrawIR(b, kCmdPresetList, kSunken);
    DrawLabel(kCmdPresetList, b);
}

// One step of the view drag follows the pointer's move since the last event; only the
// dynamic layer is drawn, with quick surfaces, so that the view keeps up with the mouse.
void StepViewDrag() {
    DragView(af, {mprevx, mprevy}, {mx, my});
    dv4 = 1;
    WriteVPD();
    blt = 1;
}

void FinishViewDrag() {
    drag = 0;
    dv1 = 1;
    dv2 = 1;
    WriteVPD();
    RedrawPresetField(hbm1);
    RedrawPresetField(hbm2);
    EndViewDrag();
    blt = 1;
}

// A view changed by the wheel or the Home key is drawn and shown at once: the scale and preset
// labels, the corner readouts of a view function, both layers, the pointer's readouts and the
// status line, then the copy to the window.
void ShowChangedView() {
    for (Bitmap *b : {&hbm1, &hbm2}) {
        RedrawPresetField(*b);
        if (at[kScaleLabel] == kElemLabel && as[kScaleLabel] != kHidden) {
            b->FillRect(ar[kScaleLabel], hbrdisp);
            DrawLabel(kScaleLabel, *b);
        }
    }
    if (af >= kCmdMoveDrawingPlane && af <= kCmdThreePointPlane)
        WriteVPD();
    // The rubber band's end stays under the pointer.
    if (PLShown())
        PLmove(mx, my);
    dv1 = dv2 = 1;
    CarryOutRedraws();
    if (Inside(kDrawingArea, mx, my))
        WriteCCD(mx - voxd, voyd - my);
    UpdateStatus();
    CopyToWindow();
    blt = 0;
}

// The view changes only while nothing else holds the pointer or the keyboard: no help, no
// dialog, no drag.
bool ViewMayChange() { return hlpscr == 0 && odfm == 0 && drag == 0; }

bool IsArrowKey(int32_t key) {
    return key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown;
}

// Each arrow press moves the pointer further, up to a limit, so that a held key speeds up:
// 1, 4, 5, 5, ... pixels. The desktop reports the move as a pointer move of its own.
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

// The end of a drag of a move handle: the moves of the drag become one step of undo, a
// rotation starts again from the unrotated frame, and both layers show where the objects are.
void FinishMoveDrag() {
    drag = 0;
    rfu();
    if (af == kCmdRotation) {
        PrepareOM(kMoveRotate);
        ShowAngle("");
    }
    dv1 = 1;
    dv2 = 1;
}

} // namespace

void ProcessWMLBD(int32_t x, int32_t y) {
    if (hlpscr == 1) {
        // Every press goes to the help page; the one that leaves it brings the drawing back with
        // the Line function.
        PCHP(x, y);
        if (hlpscr == 1)
            return;
        OperateI(kCmdLines);
        dv1 = dv2 = 1;
        blt = 1;
    } else if (odfm != 0) {
        PCODFM(x, y);
        // A half of a partition waited for the corner dialog: the partition goes on.
        if (odfm == 0 && steps >= 3)
            StepSurfacePartition(0, 0);
    } else {
        const AreaPress press =
            Inside(kDrawingArea, x, y) ? PressDrawingArea(x, y) : AreaPress::NotHandled;
        if (press == AreaPress::Refused)
            return;
        if (press == AreaPress::NotHandled) {
            PressElement(x, y);
            if (af == kCmdRoundingSurface)
                ShowRoundingAngle();
        }
    }
    EndButtonEvent();
}

void ProcessWMLBU(int32_t, int32_t) {
    if (drag == 1)
        FinishViewDrag();
    if (drag > 1 && IsCurveSetting(af)) {
        drag = 0;
        ReleaseCF();
        dv2 = 1;
    }
    if (drag > 1 && IsMoving(af))
        FinishMoveDrag();
    if (drag > 1 && (IsShape(af) || af == kCmdWriting || IsConstruction(af))) {
        drag = 0;
        dv2 = 1;
    }
    // An axis point moved rebuilds the rounding surface about the new axis.
    if (drag > 1 && IsSweep(af)) {
        if (SweepPointOf(static_cast<uint32_t>(drag)) == SweepPoint::kAxis) {
            Surface2(kSweepAxisRelease, 0, 0);
            ShowRoundingAngle();
        }
        drag = 0;
        dv1 = 1;
        dv2 = 1;
    }
    EndButtonEvent();
}

void ProcessPointerMove(int32_t x, int32_t y) {
    mprevx = mx;
    mprevy = my;
    mx = x;
    my = y;
    if (hlpscr == 1)
        return;
    if (odfm != 0) {
        // The dialog is drawn on the window over the picture; moving over it only shows which
        // item a press would choose.
        platform().SetCursorShape(CursorShape::Arrow);
        UpdateStatus();
        HoverODFM(x, y);
        return;
    }
    for (const int32_t i : kIndications)
        hbm2.FillRect({ar[i].left + 1, ar[i].top + 1, ar[i].right, ar[i].bottom}, hbrdisp);
    if (Inside(kDrawingArea, mx, my)) {
        if (onview == 0) {
            onview = 1;
            platform().SetCursorShape(CursorShape::Cross);
            if (af == kCmdLine)
                ShowPL(true);
        }
        if (drag == 0) {
            // The rubber band follows the pointer while the line being entered shows.
            if (PLShown()) {
                PLmove(mx, my);
                dv2 = 1;
            }
            if (ppl != 0)
                blt = 1;
        }
        if (drag == 1)
            StepViewDrag();
        if (drag > 1 && IsCurveSetting(af)) {
            MoveCF((mx - voxd) * mmpsd, (voyd - my) * mmpsd);
            dv3 = 1;
        }
        if (drag > 1 && IsShape(af)) {
            AdjustCS(static_cast<int32_t>((mx - voxd) * mmpsd),
                     static_cast<int32_t>((voyd - my) * mmpsd));
            WriteShapeReadouts();
            dv3 = 1;
        }
        if (drag > 1 && IsConstruction(af))
            DragConstruction(mx, my);
        if (drag > 1 && af == kCmdWriting) {
            Tx(kWritingDrag, mx, my);
            dv2 = 1;
        }
        if (drag > 1 && IsSweep(af)) {
            const int32_t t = static_cast<int32_t>((mx - voxd) * mmpsd);
            const int32_t u = static_cast<int32_t>((voyd - my) * mmpsd);
            const SweepPoint point = SweepPointOf(static_cast<uint32_t>(drag));
            if (af == kCmdSlidingSurface) {
                Surface1(kSweepDrag, t, u);
            } else if (point == SweepPoint::kAngle) {
                Surface2(kSweepDrag, t, u);
                ShowRoundingAngle();
            } else {
                Surface2(kSweepAxisDrag, t, u);
            }
            dv3 = 1;
        }
        if (drag > 1 && IsMoving(af)) {
            // A step only rewrites coordinates in place and refuses before it writes: it needs
            // no rollback.
            const MoveStep step =
                MoveO(static_cast<uint32_t>(drag), (mx - voxd) * mmpsd, (voyd - my) * mmpsd);
            if (step == MoveStep::Rotated)
                ShowAngle(std::to_string(rotationAngle));
            dv4 = 1;
            // An impossible step ends the drag where the objects are, as the release would.
            if (step == MoveStep::Ended)
                FinishMoveDrag();
        }
    } else {
        platform().SetCursorShape(CursorShape::Arrow);
        blt = 2;
        if (onview == 1 && PLShown()) {
            HidePLOutside();
            dv2 = 1;
        }
        onview = 0;
    }
    // A redraw asks for the copy too; the readouts still belong to a pointer over the drawing
    // area only.
    const bool pointerOutside = blt == 2;
    CarryOutRedraws();
    UpdateStatus();
    if (!pointerOutside)
        WriteCCD(mx - voxd, voyd - my);
    CopyToWindow();
    blt = 0;
}

void ProcessWheel(int32_t x, int32_t y, int32_t notches) {
    if (!ViewMayChange() || !Inside(kDrawingArea, x, y))
        return;
    if (ZoomAt(x, y, notches))
        ShowChangedView();
}

void ProcessKeyDown(int32_t key) {
    // The help page takes every key; Up and Down press its scroll buttons.
    if (hlpscr == 1) {
        if (key == kKeyUp || key == kKeyDown) {
            const ElementRect &r = ar[key == kKeyUp ? kHelpScrollUp : kHelpScrollDown];
            PCHP(r.left + 2, r.top + 2);
        }
        return;
    }
    // Up and Down walk the colour dialog's fields.
    if (odfm == kCmdColor && (key == kKeyUp || key == kKeyDown)) {
        StepColourField(key == kKeyDown ? 1 : -1);
        return;
    }
    if (odfm == kCoordinateEntry && (key == kKeyUp || key == kKeyDown)) {
        StepCoordinateField(key);
        return;
    }
    // Backspace of the designer's name and of the password prompt is a key of its own.
    if (KeyDocumentDialog(key))
        return;
    // An open dialog keeps the keyboard to itself.
    if (odfm != 0)
        return;
    // While a writing is entered every key is its own: Enter breaks the line, Backspace takes
    // back the last character.
    if (af == kCmdWriting && ptt != 0) {
        KeyTx(key);
        return;
    }
    if (key == kKeyHome) {
        if (ViewMayChange() && FrameAll())
            ShowChangedView();
        return;
    }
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

void ProcessKeyUp(int32_t key) {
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

void ProcessCharacter(uint8_t character) {
    if (odfm == kCmdColor) {
        TypeColourDialog(character);
        return;
    }
    if (odfm == kCoordinateEntry) {
        TypeCoordinateEntry(character);
        return;
    }
    if (TypeDocumentDialog(character))
        return;
    // The side count of a polygon not yet drawn is typed as one digit.
    if (af == kCmdPolygon && lcst == 0 && character >= '3' && character <= '9') {
        ngon = character - '0';
        WriteSideCount(windowPicture);
        ShowWindowPicture();
        WriteSideCount(hbm1);
        WriteSideCount(hbm2);
        return;
    }
    // The writing being entered shows every character at once.
    if (af == kCmdWriting && ptt != 0) {
        Tx(kWritingCharacter, character, 0);
        dv2 = 1;
        CarryOutRedraws();
        CopyToWindow();
        blt = 0;
    }
}

} // namespace orvex
