#include "shell/operate.h"

#include "curves/curveset.h"
#include "curves/integrate.h"
#include "curves/polyline.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/colour.h"
#include "shell/coordentry.h"
#include "shell/cornerdialog.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/clipboard.h"
#include "store/move.h"
#include "store/pick.h"
#include "store/selection.h"
#include "store/undo.h"
#include "view/frame.h"
#include "view/layers.h"
#include "view/threepoint.h"

namespace orvex {

namespace {

bool Between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool IsViewFunction(int32_t f) { return Between(f, kCmdMoveDrawingPlane, kCmdThreePointPlane); }

// The Coordinate Menu's groups share their places: each element shows only for the functions
// that use it.
struct FunctionGroup {
    int32_t first, last;
    bool (*usedBy)(int32_t function);
};
constexpr bool Never(int32_t) { return false; }
constexpr FunctionGroup kCoordinateGroups[] = {
    {kWayDrawingPlane, kWayZ,
     [](int32_t f) {
         return f == kCmdShifting || f == kCmdRotation || f == kCmdCurveSetting ||
                f == kCmdSlidingSurface || f == kCmdRoundingSurface;
     }},
    {kWayObjectPlane, kWayObjectPlane,
     [](int32_t f) { return f == kCmdCurveSetting || f == kCmdSlidingSurface; }},
    {kWayObjectNormal, kWayObjectNormal, [](int32_t f) { return f == kCmdSlidingSurface; }},
    {kMotionWayIcon, kMotionWayIcon,
     [](int32_t f) { return f == kCmdCurveSetting || f == kCmdSlidingSurface; }},
    {kClickDrawingPlane, kClickKeyboard, [](int32_t f) { return f == kCmdLine; }},
    {kDepthOfClickIcon, kDepthOfClickIcon, [](int32_t f) { return f == kCmdLine; }},
    {kAngleLabel, kAngleField,
     [](int32_t f) {
         return f == kCmdRotation || f == kCmdRoundingSurface || f == kCmdQuadrangle ||
                f == kCmdEllipse;
     }},
    {kElevationLabel, kElevationField,
     [](int32_t f) { return f == kCmdConic || f == kCmdCylindrical; }},
    {kSpareValueLabel, kSpareValueField, Never},
    {kAdfLabel, kAdfField, Never},
    {kLengthLabel, kLengthField, [](int32_t f) { return Between(f, kCmdQuadrangle, kCmdHelix); }},
    {kWidthLabel, kWidthField,
     [](int32_t f) {
         return f == kCmdQuadrangle || f == kCmdEllipse || f == kCmdEllipsoid || f == kCmdHelix;
     }},
    {kHeightLabel, kHeightField,
     [](int32_t f) { return Between(f, kCmdEllipsoid, kCmdCylindrical); }},
    {kSideCountLabel, kSideCountField, [](int32_t f) { return f == kCmdPolygon; }},
    {kSecondLengthLabel, kSecondLengthField, [](int32_t f) { return f == kCmdConic; }},
    // Their functions have no button.
    {kShLabel, kShField, Never},
    {kDLabel, kDField, Never},
    {kCmdShapesInXyPlane, kCmdShapesInDrawingPlane,
     [](int32_t f) { return Between(f, kCmdQuadrangle, kCmdHelix); }},
    {kCmdFullTurn, kCmdFullTurn, [](int32_t f) { return f == kCmdRoundingSurface; }},
    {kTopLeftIcon, kTopLeftZ, IsViewFunction},
    {kTopRightIcon, kTopRightZ, IsViewFunction},
    {kBottomLeftIcon, kBottomLeftZ, IsViewFunction},
    {kBottomRightIcon, kBottomRightZ, IsViewFunction},
    {kCentreIcon, kCentreZ, IsViewFunction},
};

// The submenus: their buttons show only while their group is open.
struct Submenu {
    int32_t first, last, group;
};
constexpr Submenu kSubmenus[] = {
    {kCmdShifting, kCmdRotation, kCmdMoveObject},
    {kCmdLine, kCmdLinePartition, kCmdLines},
    {kCmdFormSurface, kCmdSurfacePartition, kCmdSurfaceMenu},
    {kCmdSurfaceSelection, kCmdTerminateSweep, kCmdSurfaceMenu},
    {kCmdIntegrateSurface, kCmdIntegrateSurface, kCmdSurfaceMenu},
    {kCmdFinalizeShape, kCmdTangentPlane, kCmdRegularShapes},
};

void Hide(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
        as[i] = kHidden;
}

// Pressed, if it is shown at all.
void Press(int32_t i) {
    if (i > 0 && i < kElementStates && as[i] != kHidden)
        as[i] = kPressed;
}

void PressOrShow(int32_t i, bool pressed) {
    if (as[i] != kHidden)
        as[i] = pressed ? kPressed : kShown;
}

void ChooseDefaultModes() {
    if (af == kCmdLine && acm == 0)
        acm = kClickDrawingPlane;
    if ((af == kCmdShifting || af == kCmdRotation) && !Between(adm, kWayDrawingPlane, kWayZ))
        adm = kWayDrawingPlane;
    if ((af == kCmdCurveSetting || af == kCmdSlidingSurface || af == kCmdRoundingSurface) &&
        adm == 0)
        adm = kWayDrawingPlane;
    if (Between(af, kCmdFinalizeShape, kCmdHelix) && acsm == 0)
        acsm = kCmdShapesInXyPlane;
}

// A press on a button shows at once: sunken, or raised again if it was pressed.
void ShowPressFeedback(int32_t code) {
    if (code <= 0 || code >= kElementStates || at[code] != kElemButton)
        return;
    DrawIR(windowPicture, code, as[code] == kPressed ? kRaised : kSunken);
    ShowWindowPicture();
}

// The title follows the language only while the drawing has no file name to show.
void SwitchLanguage() {
    if (lang == kEnglish) {
        lang = kTurkish;
        if (hf == 0)
            platform().SetTitle(cp("Adsız - Orvex"));
    } else {
        lang = kEnglish;
        if (hf == 0)
            platform().SetTitle(cp("Unsaved - Orvex"));
    }
}

void ShowAbout() {
    const std::string text =
        lang == kTurkish ? cp("Orvex\nÜç boyutlu yüzey modelleyicisi\n\nOrvex geliştiricileri")
                         : cp("Orvex\nThree-dimensional surface modeller\n\nThe Orvex developers");
    platform().ShowMessage(text, cp("Orvex"), MessageButtons::Ok);
}

void RequestBothLayers() {
    dv1 = 1;
    dv2 = 1;
}

// A toggle or a projection button is pressed while its state is on; the state rules are not
// run after these commands, so they set their own look.
void ShowOnOff(int32_t element, bool on) { as[element] = on ? kPressed : kShown; }

// A mode choice: the old choice pops up, the new one stays down.
void ChooseMode(int32_t &mode, int32_t code) {
    if (mode > 0 && mode < kElementStates && as[mode] == kPressed)
        as[mode] = kShown;
    mode = code;
    as[mode] = kPressed;
}

// End points show while a click may catch them.
void ShowEndPoints(int8_t display) {
    WithRollback([display] { AAEP(display); });
    dv2 = 1;
}

void ChooseDepthOfClick(int32_t code) {
    if (acm == kClickObjectPoint)
        ShowEndPoints(-1);
    ChooseMode(acm, code);
    if (acm == kClickObjectPoint)
        ShowEndPoints(2);
    if (acm == kClickKeyboard)
        OpenCoordinateEntry();
}

// What follows the action of a command.
enum class Next : uint8_t {
    Nothing, // not even a refresh
    Refresh, // only the interface refresh
    Choose,  // leave the active function, choose the next one, then the state rules
    Rules,   // only the state rules, then the refresh
};

// Undo and redo share the work: whatever is in progress is finished first, then the record area
// is exchanged with the undo state and nothing is left selected or active.
void UndoRedo() {
    if (ppl != 0)
        EndPL();
    // The exchange changes the drawing as much as the step it takes back.
    if (undoable != 0)
        changed = 1;
    // Setting markers belong to the function, not to either state of the drawing.
    const bool curveSetting = af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting;
    if (curveSetting)
        WithRollback([] { PrepareCF(-1); });
    ExchangeUndo();
    if (curveSetting)
        WithRollback([] { PrepareCF(-1); });
    UnselectAll();
    RequestBothLayers();
    blt = 1;
    af = afg = 0;
}

// Cut, paste and delete are one step of undo each. The step is recorded only when the arena
// changed: one that did nothing (nothing selected, nothing to paste, a refused paste) keeps the
// step before it undoable.
void EditSelection(int32_t mode) {
    if (ppl != 0)
        EndPL();
    if (af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting) {
        WithRollback([] { PrepareCF(-1); });
        af = 0;
    }
    trfu();
    const uint32_t used = pw;
    EditOp(mode);
    if (pw != used)
        rfu();
    trfu();
    RequestBothLayers();
}

// The commands that act at once. Every other code is a function, a submenu or an element
// without a command of its own.
Next RunImmediate(int32_t code) {
    switch (code) {
    case kCmdLanguage:
        SwitchLanguage();
        return Next::Refresh;
    case kCmdAbout:
        ShowAbout();
        return Next::Refresh;
    case kCmdFileList:
    case kCmdPresetList:
        // The list is drawn over the picture by the end of the press.
        odfm = code;
        return Next::Nothing;
    case kCmdColor:
        OpenColourDialog();
        return Next::Nothing;
    case kCmdUndo:
    case kCmdRedo:
        UndoRedo();
        return Next::Rules;
    case kCmdCopy:
        EditOp(kEditCopy);
        return Next::Refresh;
    case kCmdCut:
        EditSelection(kEditCut);
        return Next::Refresh;
    case kCmdPaste:
        EditSelection(kEditPaste);
        blt = 1;
        return Next::Refresh;
    case kCmdDelete:
        EditSelection(kEditDelete);
        UnselectAll();
        return Next::Refresh;
    case kCmdFinishLine:
        // The chain as it stands becomes one step of undo.
        if (ppl != 0) {
            EndPL();
            rfu();
            ShowUndoRedo();
            trfu();
        }
        dv2 = 1;
        return Next::Refresh;
    case kCmdFormSurface:
        // The corner dialog it may open is drawn over the picture by the end of the press.
        FormSurface();
        return Next::Refresh;
    case kCmdScaleCoarser:
        ScaleCoarser();
        RequestBothLayers();
        return Next::Refresh;
    case kCmdScaleFiner:
        ScaleFiner();
        RequestBothLayers();
        return Next::Refresh;
    case kCmdAxes:
        axises = axises == 1 ? 0 : 1;
        ShowOnOff(kCmdAxes, axises == 1);
        RequestBothLayers();
        return Next::Refresh;
    case kCmdGrid:
        grid = grid == 1 ? 0 : 1;
        ShowOnOff(kCmdGrid, grid == 1);
        RequestBothLayers();
        return Next::Refresh;
    case kCmdParallel:
    case kCmdPerspective:
        prsp = code == kCmdPerspective ? 1 : 0;
        ShowOnOff(kCmdParallel, prsp == 0);
        ShowOnOff(kCmdPerspective, prsp == 1);
        RequestBothLayers();
        return Next::Refresh;
    default:
        break;
    }
    if (Between(code, kWayDrawingPlane, kWayObjectNormal)) {
        ChooseMode(adm, code);
        return Next::Refresh;
    }
    if (Between(code, kClickDrawingPlane, kClickKeyboard)) {
        ChooseDepthOfClick(code);
        return Next::Refresh;
    }
    if (code == kCmdShapesInXyPlane || code == kCmdShapesInDrawingPlane) {
        ChooseMode(acsm, code);
        RequestBothLayers();
        return Next::Refresh;
    }
    return Next::Choose;
}

// Leaving the active function takes away what it shows only while it is active.
void LeaveFunction() {
    switch (af) {
    case kCmdThreePointPlane:
        WithRollback([] { ClearThreePointPlane(); });
        break;
    case kCmdPointIntegration:
        pd2 = 0;
        WithRollback([] { PrepareC(0); });
        dv2 = 1;
        break;
    case kCmdCurveSetting:
    case kCmdSurfaceCurveSetting:
        WithRollback([] { PrepareCF(-1); });
        dv2 = 1;
        break;
    case kCmdLine:
        // An open chain waits, out of the picture, until the Line function is chosen again.
        HidePL();
        if (acm == kClickObjectPoint)
            ShowEndPoints(-1);
        break;
    default:
        break;
    }
}

// The functions that work in the drawing area: their buttons stay pressed while they are active.
// A button of any other kind acts at once, or has a rule of its own.
struct CodeRange {
    int32_t first, last;
};
constexpr CodeRange kDrawingFunctions[] = {
    {kCmdMoveDrawingPlane, kCmdThreePointPlane},
    {kCmdMonoSelection, kCmdMultiSelection},
    {kCmdShifting, kCmdRotation},
    {kCmdLine, kCmdLine},
    {kCmdCurveSetting, kCmdLinePartition},
    {kCmdSlidingSurface, kCmdSurfacePartition},
    {kCmdSurfaceSelection, kCmdMovePointShapedSide},
    {kCmdPointIntegration, kCmdPointIntegration},
    {kCmdQuadrangle, kCmdCylindrical},
    {kCmdSurfaceNormal, kCmdTangentPlane},
    {kCmdWriting, kCmdWriting},
};
bool IsDrawingFunction(int32_t code) {
    for (const CodeRange &r : kDrawingFunctions)
        if (Between(code, r.first, r.last))
            return true;
    return false;
}

// The next active function and open submenu. A function's own button switches it off, and a
// submenu's button closes it; a submenu button opens its submenu with its first function.
void ChooseFunction(int32_t code) {
    if (code == af) {
        af = 0;
        return;
    }
    if (code == afg) {
        af = afg = 0;
        return;
    }
    // The view functions and the selections are used from outside every submenu.
    if (Between(code, kCmdMoveDrawingPlane, kCmdThreePointPlane) || code == kCmdMonoSelection ||
        code == kCmdMultiSelection)
        afg = 0;
    switch (code) {
    case kCmdThreePointPlane:
        af = code;
        WithRollback([] { ClearThreePointPlane(); });
        return;
    case kCmdPointIntegration:
        af = code;
        afg = 0;
        trfu();
        pd2 = 0;
        WithRollback([] {
            UnselectAll();
            PrepareC(1);
        });
        RequestBothLayers();
        return;
    case kCmdSlopeContinuity:
        // A new pair of lines every time the function is chosen.
        pl1 = pl2 = 0;
        dv2 = 1;
        break;
    case kCmdMoveObject:
    case kCmdShifting:
        // The whole session of moves is one step of undo from the submenu's opening.
        if (code == kCmdMoveObject)
            trfu();
        af = kCmdShifting;
        afg = kCmdMoveObject;
        PrepareOM(kMoveShift);
        RequestBothLayers();
        return;
    case kCmdRotation:
        af = kCmdRotation;
        afg = kCmdMoveObject;
        PrepareOM(kMoveRotate);
        RequestBothLayers();
        return;
    case kCmdLines:
    case kCmdLine:
        af = kCmdLine;
        afg = kCmdLines;
        // A new chain is one step of undo from here; an open one shows again.
        if (ppl == 0)
            trfu();
        else
            ShowPL(false);
        if (acm == kClickObjectPoint)
            ShowEndPoints(2);
        return;
    case kCmdCurveSetting:
    case kCmdSurfaceCurveSetting:
        // The markers of the lines already selected show at once.
        af = code;
        ftb = ltb = 0;
        WithRollback([] { PrepareCF(2); });
        dv2 = 1;
        return;
    case kCmdSurfaceMenu:
        trfu();
        af = kCmdSurfaceSelection;
        afg = kCmdSurfaceMenu;
        return;
    case kCmdSelectAll:
        af = afg = 0;
        SelectAll();
        RequestBothLayers();
        return;
    case kCmdRegularShapes:
        af = kCmdQuadrangle;
        afg = kCmdRegularShapes;
        dv2 = 1;
        return;
    default:
        break;
    }
    if (code > 0 && code < kElementTypes && at[code] == kElemButton && IsDrawingFunction(code))
        af = code;
}

// Undo and redo show one at a time: undo while a step can be taken back, redo after it was.
bool Offered(int32_t button) {
    return at[button] >= kElemPanel && at[button] <= kElemField &&
           undoable == (button == kCmdUndo ? 1 : 2);
}

} // namespace

void ShowUndoRedo() {
    for (const int32_t i : {kCmdUndo, kCmdRedo}) {
        const bool offered = Offered(i);
        as[i] = offered ? kShown : kHidden;
        for (Bitmap *b : {&hbm1, &hbm2}) {
            b->FillRect({ar[i].left, ar[i].top, ar[i].right + 1, ar[i].bottom + 1}, hbrbor);
            if (offered) {
                DrawIR(*b, i, kRaised);
                DrawLabel(i, *b);
            }
        }
    }
}

void FollowUndoState() {
    if ((as[kCmdUndo] != kHidden) == Offered(kCmdUndo) &&
        (as[kCmdRedo] != kHidden) == Offered(kCmdRedo))
        return;
    ShowUndoRedo();
    blt = 1;
}

void ApplyStateRules() {
    for (int32_t i = 1; i < kElementStates; ++i)
        as[i] = at[i] >= kElemPanel && at[i] <= kElemField ? kShown : kHidden;

    PressOrShow(kCmdAxes, axises == 1);
    PressOrShow(kCmdGrid, grid == 1);
    PressOrShow(kCmdParallel, prsp == 0);
    PressOrShow(kCmdPerspective, prsp == 1);

    ShowUndoRedo();

    for (const FunctionGroup &g : kCoordinateGroups)
        if (!g.usedBy(af))
            Hide(g.first, g.last);
    for (const Submenu &s : kSubmenus)
        if (afg != s.group)
            Hide(s.first, s.last);

    ChooseDefaultModes();
    Press(acm);
    Press(adm);
    Press(acsm);
    for (const int32_t mode : {afg, af})
        if (mode > 0 && mode < kElementStates)
            as[mode] = kPressed;
}

void OperateI(int32_t code) {
    if (code != 0) {
        // The move handles and tables must go before anything else may change the arena; only
        // the motion ways of the moves keep the function.
        if (mftb != 0 && !Between(code, kWayDrawingPlane, kWayZ)) {
            PrepareOM(kMoveEnd);
            RequestBothLayers();
        }
        ShowPressFeedback(code);
        switch (RunImmediate(code)) {
        case Next::Nothing:
            return;
        case Next::Refresh:
            RefreshInterface();
            return;
        case Next::Choose:
            LeaveFunction();
            ChooseFunction(code);
            break;
        case Next::Rules:
            break;
        }
    }
    ApplyStateRules();
    RefreshInterface();
}

} // namespace orvex
