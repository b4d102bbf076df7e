#include "shell/operate.h"

#include "curves/curveset.h"
#include "curves/integrate.h"
#include "curves/polyline.h"
#include "document/document.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shapes/construction.h"
#include "shapes/living.h"
#include "shapes/regular.h"
#include "shapes/sweep.h"
#include "shapes/symmetry.h"
#include "shapes/text.h"
#include "shell/colour.h"
#include "shell/coordentry.h"
#include "shell/cornerdialog.h"
#include "shell/draw.h"
#include "shell/files.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/clipboard.h"
#include "store/groups.h"
#include "store/inview.h"
#include "store/move.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "surfaces/body.h"
#include "surfaces/integration.h"
#include "surfaces/partition.h"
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

// Set by the choice of a function that is refused with a message: the press then ends with the
// interface drawn again as it stands, without the state rules.
bool choiceRefused = false;

void RequestBothLayers() {
    dv1 = 1;
    dv2 = 1;
}

// ---- the commands that act at once -----------------------------------------------------------

// The title follows the language only while the drawing has no file name to show.
void SwitchLanguage(int32_t) {
    lang = lang == kEnglish ? kTurkish : kEnglish;
    if (hf == 0)
        ShowDesignTitle();
}

void ShowAbout(int32_t) {
    const std::string text =
        lang == kTurkish ? cp("Orvex\nÜç boyutlu yüzey modelleyicisi\n\nOrvex geliştiricileri")
                         : cp("Orvex\nThree-dimensional surface modeller\n\nThe Orvex developers");
    platform().ShowMessage(text, cp("Orvex"), MessageButtons::Ok);
}

// Undo and redo share the work: whatever is in progress is finished first, then the record area
// is exchanged with the undo state and nothing is left selected or active.
// A move's handles are the last records and its tables lie beyond them: a command that takes an
// undo snapshot and changes the design ends the move first, and leaves no function active.
void EndMove() {
    if (af != kCmdShifting && af != kCmdRotation)
        return;
    PrepareOM(kMoveEnd);
    af = 0;
    dv2 = 1;
}

void UndoRedo(int32_t) {
    // A writing half entered is finished first: its handles belong to neither state.
    FinishTx();
    if (ppl != 0)
        EndPL();
    CloseLC();
    // The exchange changes the drawing as much as the step it takes back.
    if (undoable != 0)
        changed = 1;
    // The move handles and tables lie in and beyond the record area exchanged.
    if (af == kCmdShifting || af == kCmdRotation)
        PrepareOM(kMoveEnd);
    // Setting markers belong to the function, not to either state of the drawing.
    const bool curveSetting = af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting;
    if (curveSetting)
        WithRollback([] { PrepareCF(-1); });
    // So does the marker of a partition's first point.
    if (af == kCmdSurfacePartition)
        ResetSepS();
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
// step before it undoable. A function working on the selection ends first: its handles,
// tables and markers cannot outlive what they were made for, and its button starts it again.
void EndFunctionOnSelection() {
    EndMove();
    if (af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting) {
        WithRollback([] { PrepareCF(-1); });
        af = 0;
    }
    if (af == kCmdSurfacePartition)
        EndSepS();
}

void EditSelection(int32_t mode) {
    if (ppl != 0)
        EndPL();
    CloseLC();
    EndFunctionOnSelection();
    trfu();
    const uint32_t used = pw;
    EditOp(mode);
    if (pw != used)
        rfu();
    trfu();
    RequestBothLayers();
}

void CutSelection(int32_t) { EditSelection(kEditCut); }

void CopySelection(int32_t) { EditOp(kEditCopy); }

void PasteClipboard(int32_t) {
    EditSelection(kEditPaste);
    blt = 1;
}

void DeleteSelection(int32_t) {
    EditSelection(kEditDelete);
    UnselectAll();
}

// The chain as it stands becomes one step of undo.
void FinishLine(int32_t) {
    if (ppl != 0) {
        EndPL();
        rfu();
        ShowUndoRedo();
        trfu();
    }
    dv2 = 1;
}

// The corner dialog it may open is drawn over the picture by the end of the press.
void StartSurface(int32_t) {
    CloseLC();
    FormSurface();
}

// Body and Symmetrical work on the selection as it stands: a chain still being entered is
// finished first (an open chain keeps the snapshot of its start, so undo takes it back with the
// step), a living construction closed (symmetry works in its slots). A function working on the
// selection keeps it unless the step has something to work on: then it ends first, since its
// handles and tables lie at the end of the records and beyond them. The step is recorded when
// the arena changed.
void SelectionStep(void (*operation)(), bool worksOnSomething) {
    CloseLC();
    // The arena refused to take the construction's last step: it lives on and keeps its slots.
    if (lcst != 0)
        return;
    if (worksOnSomething)
        EndFunctionOnSelection();
    trfu();
    if (ppl != 0)
        EndPL();
    operation();
    // A refused step leaves the design as it was, its in-view flags included.
    if (pw - pf != tempbytes) {
        FIV();
        rfu();
    }
    trfu();
}

bool SurfaceOrBodySelected() {
    bool found = false;
    WalkRecords([&found](uint32_t r) {
        const uint8_t tag = Record{r}.Tag();
        found = found || (tag == kTagSurface && Surface{r}.Sel() > 0) ||
                (tag == kTagBody && Body{r}.Sel() > 0);
    });
    return found;
}

void MakeOrEmptyBody(int32_t) {
    SelectionStep(BodyOp, SurfaceOrBodySelected());
    dv2 = 1;
}

void MirrorSelection(int32_t) {
    SelectionStep(CreateSym, nso != 0);
    RequestBothLayers();
}

void StepScaleCoarser(int32_t) {
    ScaleCoarser();
    RequestBothLayers();
}

void StepScaleFiner(int32_t) {
    ScaleFiner();
    RequestBothLayers();
}

// A toggle or a projection button is pressed while its state is on; the state rules are not
// run after these commands, so they set their own look.
void ShowOnOff(int32_t element, bool on) { as[element] = on ? kPressed : kShown; }

void ToggleAxes(int32_t) {
    axises = axises == 1 ? 0 : 1;
    ShowOnOff(kCmdAxes, axises == 1);
    RequestBothLayers();
}

void ToggleGrid(int32_t) {
    grid = grid == 1 ? 0 : 1;
    ShowOnOff(kCmdGrid, grid == 1);
    RequestBothLayers();
}

void ChooseProjection(int32_t code) {
    prsp = code == kCmdPerspective ? 1 : 0;
    ShowOnOff(kCmdParallel, prsp == 0);
    ShowOnOff(kCmdPerspective, prsp == 1);
    RequestBothLayers();
}

// The list is drawn over the picture by the end of the press.
void OpenList(int32_t code) { odfm = code; }

void OpenColour(int32_t) {
    EndMove();
    OpenColourDialog();
}

// ---- the mode choices ------------------------------------------------------------------------

// The old choice pops up, the new one stays down.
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

void ChooseMotionWay(int32_t code) { ChooseMode(adm, code); }

void ChooseDepthOfClick(int32_t code) {
    if (acm == kClickObjectPoint)
        ShowEndPoints(-1);
    ChooseMode(acm, code);
    if (acm == kClickObjectPoint)
        ShowEndPoints(2);
    if (acm == kClickKeyboard)
        OpenCoordinateEntry();
}

// A living shape keeps the plane it was drawn in: it is finalized first.
void ChooseShapePlane(int32_t code) {
    ChooseMode(acsm, code);
    CloseLC();
    RequestBothLayers();
}

// ---- the functions and the submenus ----------------------------------------------------------

// A function whose button is present becomes the active one.
void Activate(int32_t code) {
    if (code > 0 && code < kElementTypes && at[code] == kElemButton)
        af = code;
}

// The view functions and the selections are used from outside every submenu.
void ActivateOutsideSubmenus(int32_t code) {
    afg = 0;
    Activate(code);
}

void ChooseThreePointPlane(int32_t code) {
    afg = 0;
    af = code;
    WithRollback([] { ClearThreePointPlane(); });
}

void LeaveThreePointPlane() {
    WithRollback([] { ClearThreePointPlane(); });
}

void SelectEverything(int32_t) {
    af = afg = 0;
    SelectAll();
    RequestBothLayers();
}

void ChooseShifting(int32_t) {
    af = kCmdShifting;
    afg = kCmdMoveObject;
    PrepareOM(kMoveShift);
    RequestBothLayers();
}

// The whole session of moves is one step of undo from the submenu's opening.
void OpenMoveObject(int32_t code) {
    trfu();
    ChooseShifting(code);
}

void ChooseRotation(int32_t) {
    af = kCmdRotation;
    afg = kCmdMoveObject;
    PrepareOM(kMoveRotate);
    RequestBothLayers();
}

// The handles are the last records and the tables lie beyond them: they go before anything
// else may change the arena.
void LeaveMove() {
    PrepareOM(kMoveEnd);
    dv2 = 1;
}

// The Lines submenu opens with the Line function.
void ChooseLine(int32_t) {
    af = kCmdLine;
    afg = kCmdLines;
    // A new chain is one step of undo from here; an open one shows again.
    if (ppl == 0)
        trfu();
    else
        ShowPL(false);
    if (acm == kClickObjectPoint)
        ShowEndPoints(2);
}

// An open chain waits, out of the picture, until the Line function is chosen again.
void LeaveLine() {
    HidePL();
    if (acm == kClickObjectPoint)
        ShowEndPoints(-1);
}

// The markers of the lines already selected show at once. A living rounding surface ends first,
// if the user agrees; otherwise everything stays as it was.
void ChooseCurveSetting(int32_t code) {
    if (lcst == kCmdRoundingSurface) {
        if (platform().ShowMessage(cp("Eğri ayarı işlemi etkin olan dönel yüzeyi "
                                      "sonladırır.Devam etmek istiyor musunuz?"),
                                   cp("orvex - uyarı"), MessageButtons::YesNo) != kAnswerYes) {
            // Leaving the rounding surface hid its points.
            if (af == kCmdRoundingSurface)
                Surface2(kSweepShow, 0, 0);
            choiceRefused = true;
            return;
        }
        Surface2(kSweepTerminate, 0, 0);
    }
    af = code;
    ftb = ltb = 0;
    WithRollback([] { PrepareCF(2); });
    dv2 = 1;
}

void LeaveCurveSetting() {
    WithRollback([] { PrepareCF(-1); });
    dv2 = 1;
}

// A new pair of lines every time the function is chosen.
void ChooseSlopeContinuity(int32_t code) {
    pl1 = pl2 = 0;
    dv2 = 1;
    Activate(code);
}

void OpenSurfaceMenu(int32_t) {
    trfu();
    af = kCmdSurfaceSelection;
    afg = kCmdSurfaceMenu;
}

// A sweep is made of the lines selected before its button is pressed, one step of undo up to
// its termination; pressed again while it lives, the button shows it.
void ChooseSweep(int32_t code) {
    const auto sweep = code == kCmdSlidingSurface ? Surface1 : Surface2;
    if (lcst == code) {
        af = code;
        afg = kCmdSurfaceMenu;
        sweep(kSweepShow, 0, 0);
        dv2 = 1;
        return;
    }
    if (nso == 0) {
        platform().ShowMessage(
            cp("Önce,yüzeyi oluşturmakta kullanılacak çizgi grubu seçili duruma getirilmelidir."),
            cp("orvex - uyarı"), MessageButtons::Ok);
        choiceRefused = true;
        return;
    }
    CloseLC();
    if (lcst != 0)
        return;
    trfu();
    af = code;
    afg = kCmdSurfaceMenu;
    sweep(kSweepBuild, 0, 0);
    // The build may refuse, leaving the design as it was; a rounding surface refused leaves no
    // function active.
    if (lcst == code) {
        FIV();
        rfu();
        dv2 = 1;
    }
    if (code == kCmdSlidingSurface)
        adm = kWayObjectNormal;
}

// The sweep's points hide while another function is used.
void LeaveSweep() {
    if (af == kCmdSlidingSurface)
        Surface1(kSweepHide, 0, 0);
    else
        Surface2(kSweepHide, 0, 0);
    dv2 = 1;
}

// The living sweep becomes ordinary lines and surfaces, its step of undo complete.
void TerminateSweep(int32_t) {
    if (lcst == kCmdSlidingSurface || lcst == kCmdRoundingSurface) {
        CloseLC();
        rfu();
        trfu();
    }
    af = kCmdSurfaceSelection;
    afg = kCmdSurfaceMenu;
    dv2 = 1;
}

void FullTurn(int32_t) {
    Surface2(kSweepFullTurn, 0, 0);
    RequestBothLayers();
}

// A partition starts from a surface clicked alone, with nothing left of an earlier one.
void ChooseSurfacePartition(int32_t code) {
    af = code;
    ResetSepS();
    RequestBothLayers();
}

// A partition given up on the way leaves neither its marker nor the shown end points.
void LeaveSurfacePartition() {
    ResetSepS();
    RequestBothLayers();
}

// The join along the selected side lines is one step of undo; joined or refused, nothing stays
// selected.
void IntegrateSurfaces(int32_t) {
    if (ppl != 0)
        EndPL();
    CloseLC();
    trfu();
    const bool joined = SfC() == 1;
    UnselectAll();
    if (joined)
        rfu();
    trfu();
    RequestBothLayers();
}

void ChoosePointIntegration(int32_t code) {
    af = code;
    afg = 0;
    trfu();
    pd2 = 0;
    WithRollback([] {
        UnselectAll();
        PrepareC(1);
    });
    RequestBothLayers();
}

void LeavePointIntegration() {
    pd2 = 0;
    WithRollback([] { PrepareC(0); });
    dv2 = 1;
}

bool IsLivingShape(int32_t code) { return lcst != 0 && code == lcst; }

// The submenu opens with the Quadrangle function; a new shape is one step of undo from here.
void OpenRegularShapes(int32_t) {
    af = kCmdQuadrangle;
    afg = kCmdRegularShapes;
    if (IsLivingShape(kCmdQuadrangle))
        PrepareCS(kShapeShow, 0, 0);
    if (lcst == 0)
        trfu();
    dv2 = 1;
}

// A living shape of this kind shows its control points again; a polygon not yet drawn starts
// with six sides.
void ChooseShape(int32_t code) {
    af = code;
    afg = kCmdRegularShapes;
    if (IsLivingShape(code))
        PrepareCS(kShapeShow, 0, 0);
    if (lcst == 0 && code == kCmdPolygon)
        ngon = 6;
    dv2 = 1;
}

// A conic or cylindrical shape is raised over the lines selected before its button is pressed,
// one step of undo; a base it cannot use is chosen again with Multi-Selection. Pressed again
// while the shape lives, the button shows its points.
void ChooseConic(int32_t code) {
    af = code;
    afg = kCmdRegularShapes;
    dv2 = 1;
    if (IsLivingShape(code)) {
        PrepareCS(kShapeShow, 0, 0);
        return;
    }
    CloseLC();
    if (lcst != 0)
        return;
    trfu();
    if (PrepareConic() == kBaseUsable)
        PrepareCS(kShapeStart, 0, 0);
    if (lcst == code) {
        FIV();
        rfu();
        return;
    }
    UnselectAll();
    af = kCmdMultiSelection;
    afg = 0;
}

// The control points of a living shape hide while another function is used.
void LeaveShape() {
    if (lcst >= kCmdQuadrangle && lcst <= kCmdCylindrical)
        PrepareCS(kShapeHide, 0, 0);
    dv2 = 1;
}

// The living shape becomes ordinary lines: one step of undo with its drawing.
void FinalizeShape(int32_t) {
    if (lcst != 0) {
        CloseLC();
        WithRollback([] { CCG(); });
        rfu();
        trfu();
    }
    RequestBothLayers();
    blt = 1;
}

// A writing starts from a clean selection; the design before it is the snapshot of undo.
void ChooseWriting(int32_t) {
    af = kCmdWriting;
    afg = 0;
    EndTx();
    UnselectAll();
    trfu();
    RequestBothLayers();
}

// The writing being entered ends as a click outside it would end it.
void LeaveWriting() {
    FinishTx();
    RequestBothLayers();
}

// A living construction of this kind shows its handles again.
void ChooseConstruction(int32_t code) {
    af = code;
    afg = kCmdRegularShapes;
    ShowConstructionHandles(true);
    dv2 = 1;
}

// Its handles hide while another function is used.
void LeaveConstruction() { ShowConstructionHandles(false); }

// ---- the table -------------------------------------------------------------------------------

using enum CommandKind;

constexpr Command kCommands[] = {
    // Main Menu
    {kCmdFileList, kCmdFileList, Dialog, 0, OpenList, nullptr},
    {kCmdLanguage, kCmdLanguage, Immediate, 0, SwitchLanguage, nullptr},
    {kCmdHelp, kCmdHelp, Function, 0, OpenHelp, LeaveHelp},
    {kCmdAbout, kCmdAbout, Immediate, 0, ShowAbout, nullptr},
    {kCmdSave, kCmdSave, Immediate, 0, SaveButton, nullptr},
    {kCmdUndo, kCmdRedo, Resetting, 0, UndoRedo, nullptr},
    // View Menu
    {kCmdMoveDrawingPlane, kCmdOrbit, Function, 0, ActivateOutsideSubmenus, nullptr},
    {kCmdThreePointPlane, kCmdThreePointPlane, Function, 0, ChooseThreePointPlane,
     LeaveThreePointPlane},
    {kCmdPresetList, kCmdPresetList, Dialog, 0, OpenList, nullptr},
    {kCmdAxes, kCmdAxes, Immediate, 0, ToggleAxes, nullptr},
    {kCmdGrid, kCmdGrid, Immediate, 0, ToggleGrid, nullptr},
    {kCmdParallel, kCmdPerspective, Immediate, 0, ChooseProjection, nullptr},
    {kCmdScaleCoarser, kCmdScaleCoarser, Immediate, 0, StepScaleCoarser, nullptr},
    {kCmdScaleFiner, kCmdScaleFiner, Immediate, 0, StepScaleFiner, nullptr},
    // Drawing Menu
    {kCmdMonoSelection, kCmdMultiSelection, Function, 0, ActivateOutsideSubmenus, nullptr},
    {kCmdSelectAll, kCmdSelectAll, EndsFunction, 0, SelectEverything, nullptr},
    {kCmdCut, kCmdCut, Immediate, 0, CutSelection, nullptr},
    {kCmdCopy, kCmdCopy, Immediate, 0, CopySelection, nullptr},
    {kCmdPaste, kCmdPaste, Immediate, 0, PasteClipboard, nullptr},
    {kCmdDelete, kCmdDelete, Immediate, 0, DeleteSelection, nullptr},
    {kCmdMoveObject, kCmdMoveObject, Submenu, 0, OpenMoveObject, nullptr},
    {kCmdShifting, kCmdShifting, Function, kCmdMoveObject, ChooseShifting, LeaveMove},
    {kCmdRotation, kCmdRotation, Function, kCmdMoveObject, ChooseRotation, LeaveMove},
    {kCmdLines, kCmdLines, Submenu, 0, ChooseLine, nullptr},
    {kCmdLine, kCmdLine, Function, kCmdLines, ChooseLine, LeaveLine},
    {kCmdFinishLine, kCmdFinishLine, Immediate, kCmdLines, FinishLine, nullptr},
    {kCmdCurveSetting, kCmdSurfaceCurveSetting, Function, kCmdLines, ChooseCurveSetting,
     LeaveCurveSetting},
    {kCmdSlopeContinuity, kCmdSlopeContinuity, Function, kCmdLines, ChooseSlopeContinuity, nullptr},
    {kCmdLinePartition, kCmdLinePartition, Function, kCmdLines, Activate, nullptr},
    {kCmdSurfaceMenu, kCmdSurfaceMenu, Submenu, 0, OpenSurfaceMenu, nullptr},
    {kCmdSurfaceSelection, kCmdSurfaceSelection, Function, kCmdSurfaceMenu, Activate, nullptr},
    {kCmdFormSurface, kCmdFormSurface, Immediate, kCmdSurfaceMenu, StartSurface, nullptr},
    {kCmdSlidingSurface, kCmdRoundingSurface, Function, kCmdSurfaceMenu, ChooseSweep, LeaveSweep},
    {kCmdTerminateSweep, kCmdTerminateSweep, Resetting, kCmdSurfaceMenu, TerminateSweep, nullptr},
    {kCmdChangeSurfaceType, kCmdMovePointShapedSide, Function, kCmdSurfaceMenu, Activate, nullptr},
    {kCmdSurfacePartition, kCmdSurfacePartition, Function, kCmdSurfaceMenu, ChooseSurfacePartition,
     LeaveSurfacePartition},
    {kCmdIntegrateSurface, kCmdIntegrateSurface, Immediate, kCmdSurfaceMenu, IntegrateSurfaces,
     nullptr},
    {kCmdBody, kCmdBody, Immediate, 0, MakeOrEmptyBody, nullptr},
    {kCmdPointIntegration, kCmdPointIntegration, Function, 0, ChoosePointIntegration,
     LeavePointIntegration},
    {kCmdRegularShapes, kCmdRegularShapes, Submenu, 0, OpenRegularShapes, nullptr},
    {kCmdFinalizeShape, kCmdFinalizeShape, Immediate, kCmdRegularShapes, FinalizeShape, nullptr},
    {kCmdQuadrangle, kCmdHelix, Function, kCmdRegularShapes, ChooseShape, LeaveShape},
    {kCmdConic, kCmdCylindrical, Function, kCmdRegularShapes, ChooseConic, LeaveShape},
    {kCmdSymmetry, kCmdSymmetry, Immediate, kCmdRegularShapes, MirrorSelection, nullptr},
    {kCmdSurfaceNormal, kCmdTangentPlane, Function, kCmdRegularShapes, ChooseConstruction,
     LeaveConstruction},
    {kCmdWriting, kCmdWriting, Function, 0, ChooseWriting, LeaveWriting},
    {kCmdColor, kCmdColor, Dialog, 0, OpenColour, nullptr},
    // Coordinate Menu
    {kWayDrawingPlane, kWayObjectNormal, ModeChoice, 0, ChooseMotionWay, nullptr},
    {kClickDrawingPlane, kClickKeyboard, ModeChoice, 0, ChooseDepthOfClick, nullptr},
    {kCmdShapesInXyPlane, kCmdShapesInDrawingPlane, ModeChoice, 0, ChooseShapePlane, nullptr},
    {kCmdFullTurn, kCmdFullTurn, Immediate, 0, FullTurn, nullptr},
};

// The row of `code`, or none for an element without a command.
const Command *FindCommand(int32_t code) {
    for (const Command &c : kCommands)
        if (Between(code, c.first, c.last))
            return &c;
    return nullptr;
}

// Leaving the active function takes away what it shows only while it is active.
void LeaveFunction() {
    if (const Command *c = FindCommand(af); c != nullptr && c->leave != nullptr)
        c->leave();
}

// The next active function and open submenu. A function's own button switches it off, and a
// submenu's button closes it; otherwise the command's row chooses. False when the choice was
// refused.
bool ChooseFunction(int32_t code, const Command *command) {
    if (code == af) {
        af = 0;
        return true;
    }
    if (code == afg) {
        af = afg = 0;
        return true;
    }
    choiceRefused = false;
    if (command != nullptr && command->run != nullptr)
        command->run(code);
    return !choiceRefused;
}

// Undo and redo show one at a time: undo while a step can be taken back, redo after it was.
bool Offered(int32_t button) {
    return at[button] >= kElemPanel && at[button] <= kElemField &&
           undoable == (button == kCmdUndo ? 1 : 2);
}

} // namespace

std::span<const Command> CommandTable() { return kCommands; }

void FinishWork() {
    LeaveFunction();
    af = afg = 0;
    CloseLC();
    if (ppl != 0) {
        EndPL();
        rfu();
        trfu();
    }
}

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
    // The submenus: their buttons show only while their group is open.
    for (const Command &c : kCommands)
        if (c.submenu != 0 && c.submenu != afg)
            Hide(c.first, c.last);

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
        ShowPressFeedback(code);
        const Command *command = FindCommand(code);
        switch (command != nullptr ? command->kind : CommandKind::NoAction) {
        case CommandKind::Dialog:
            command->run(code);
            return;
        case CommandKind::Immediate:
        case CommandKind::ModeChoice:
            command->run(code);
            RefreshInterface();
            return;
        case CommandKind::Resetting:
            command->run(code);
            break;
        case CommandKind::Function:
        case CommandKind::Submenu:
        case CommandKind::EndsFunction:
        case CommandKind::NoAction:
            LeaveFunction();
            if (!ChooseFunction(code, command)) {
                RefreshInterface();
                return;
            }
            break;
        }
    }
    ApplyStateRules();
    RefreshInterface();
}

} // namespace orvex
