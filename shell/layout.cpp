/*
 * Works out the rectangle and type of each interface element from the client rectangle, the text
 * metrics and the sizes lb and sb, and finds the element under a pixel. DetermineI empties the
 * shared tables and runs the Lay functions in a fixed order, because each measures from rectangles
 * placed before it. It then gives the drawing area what the menus leave free, lays the dialogs
 * inside the window and passes the drawing area on. ElementAt reads the same tables, so ca and
 * textmetric must be set and DetermineI run before a search can find anything.
 */
#include "shell/layout.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "shell/draw.h"
#include "view/frame.h"

namespace orvex {

// Edges in client pixels, indexed by element number. DetermineI rewrites the whole table, so a
// rectangle changed elsewhere lasts until the next layout.
ElementRect ar[kElementRects];
// Element types, indexed like ar. ElementAt compares them by size, so the numeric order of the
// type constants matters: everything up to kElemLabel is passed over.
uint8_t at[kElementTypes];
// Element states, indexed like ar. DetermineI leaves them alone, so an element hidden before a new
// layout is still hidden after it.
uint8_t as[kElementStates];

// Read for the field widths of the Coordinate Menu and for the dialogs, so it has to hold the
// current font's measures before DetermineI runs.
TextMetrics textmetric;
// The rectangle the whole layout grows from; a change to it takes effect with the next DetermineI.
PixelRect ca;

namespace {

// The last element number ElementAt tries. It indexes at and as with no check of its own, so this
// must stay below kElementTypes and kElementStates, and an element numbered higher cannot be found
// by a press.
constexpr int32_t kLastSearched = 448;

// The columns an element sized by its text keeps free on each side of it, its frame included.
constexpr int32_t kTextRoom = 3;

// These short readers look the table up at the moment of the call. During a layout an element not
// yet placed reads as 0 on every side, so a line that measures from another element must come
// after the one that places it.
int32_t L(int32_t i) { return ar[i].left; }
int32_t T(int32_t i) { return ar[i].top; }
int32_t R(int32_t i) { return ar[i].right; }
int32_t B(int32_t i) { return ar[i].bottom; }
int32_t Width(int32_t i) { return ar[i].right - ar[i].left; }

// The edges are stored as given, without a check of their order. Where a small window makes right
// fall to left or below, the element stays in the table but Inside matches no pixel of it.
void Place(int32_t i, uint8_t type, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ar[i] = {left, top, right, bottom};
    at[i] = type;
}

void PlaceSized(int32_t i, uint8_t type, int32_t left, int32_t top, int32_t w, int32_t ht) {
    Place(i, type, left, top, left + w, top + ht);
}

// The top of an element of height ht centred on element `on`, and likewise the left.
int32_t CentredTop(int32_t on, int32_t ht) { return (T(on) + B(on)) / 2 - ht / 2; }
// Each half is rounded down by itself. On an element from 10 to 21, a width of 5 gives 31 / 2 - 5
// / 2 = 15 - 2 = 13, so it covers 13 to 18 with 3 pixels free on each side.
int32_t CentredLeft(int32_t on, int32_t w) { return (L(on) + R(on)) / 2 - w / 2; }

// An element of height ht between the columns left and right, centred on element `on`.
void PlaceBeside(int32_t i, uint8_t type, int32_t left, int32_t right, int32_t on, int32_t ht) {
    Place(i, type, left, CentredTop(on, ht), right, CentredTop(on, ht) + ht);
}

// An element placed gap pixels below the previous one, in the same columns.
void Below(int32_t i, int32_t previous, uint8_t type, int32_t gap, int32_t ht) {
    // The width is taken from the previous element, so the first button of a column sets the width
    // of the whole column.
    PlaceSized(i, type, L(previous), B(previous) + gap, Width(previous), ht);
}

// The File button comes first because the rest of the bar is measured from it. The panel's bottom,
// 3 pixels under that button, is in turn where the Drawing and View Menus start.
void LayMainMenu() {
    const int32_t file = kCmdFileList;
    PlaceSized(file, kElemButton, ca.left + 4, ca.top + 2, 5 * sb, sb);
    Place(kMainMenuPanel, kElemPanel, ca.left, ca.top, ca.right, B(file) + 3);

    // The File list: its items hang from the File button's own rectangle, reaching further
    // right where a label's line would not fit between their frames with a little room.
    const int32_t listR =
        std::max(R(file), L(file) + 3 + kTextRoom + WidestLabelLine(kFileNew, kFileDesigner) +
                              kTextRoom + 3);
    const int32_t itemL = L(file) + 3;
    const int32_t itemR = listR - 3;
    // The first item starts inside the File button's own rectangle, so the open list covers the
    // button instead of hanging below it.
    int32_t top = T(file) + 3;
    for (const int32_t item :
         {kFileNew, kFileOpen, kFileSave, kFileSaveAs, kFileSaveBitmap, kFilePrint,
          kFilePrintCoordinates, kFileDefaultView, kFileDesigner, kFileExit}) {
        const bool tall = item == kFileSaveAs || item == kFileSaveBitmap ||
                          item == kFilePrintCoordinates || item == kFileDefaultView ||
                          item == kFileDesigner;
        Place(item, kElemDropItem, itemL, top, itemR, top + (tall ? 2 * sb : lb));
        top = B(item) + 3;
    }
    // The frame is placed after the items because its bottom comes from the last one. An item
    // added after kFileExit would need this line to follow it.
    Place(kFileListFrame, kElemDropFrame, L(file), T(file), listR, B(kFileExit) + 3);

    int32_t previous = file;
    for (const int32_t button : {kCmdLanguage, kCmdHelp, kCmdAbout}) {
        Place(button, kElemButton, R(previous) + 2, T(file), R(previous) + 2 + 5 * sb, B(file));
        previous = button;
    }
    // A gap of sb, where neighbouring buttons have 2 pixels, sets these three apart from the ones
    // before.
    int32_t left = R(kCmdAbout) + sb;
    for (const int32_t button : {kCmdSave, kCmdUndo, kCmdRedo}) {
        Place(button, kElemButton, left, T(kCmdAbout), left + 2 * sb, B(kCmdAbout));
        left = R(button) + 2;
    }
    const int32_t redo = kCmdRedo;
    Place(kInformationLabel, kElemLabel, R(redo) + sb, T(redo), R(redo) + sb + sb, B(redo));
    // The field takes whatever width the bar has left, since its right edge follows the panel and
    // not a width of its own.
    Place(kInformationField, kElemLabel, R(kInformationLabel) + 3, T(redo), R(kMainMenuPanel) - 3,
          B(redo));
}

// Buttons placed each 2 pixels below the one before, from `first` on.
void Stack(int32_t first, std::initializer_list<int32_t> buttons) {
    // The first element is not placed here and must already stand. With lb 20 and its bottom at
    // 50, the next buttons cover 52 to 72 and 74 to 94.
    int32_t previous = first;
    for (const int32_t i : buttons) {
        Below(i, previous, kElemButton, 2, lb);
        previous = i;
    }
}

// The main buttons form one column and their submenus share a second one beside it. The submenus
// overlap there, so the states in as decide which of them a press can reach.
void LayDrawingMenu() {
    const int32_t panelTop = B(kMainMenuPanel) + 1;
    // The icon is centred once the panel's width is known.
    PlaceSized(kDrawingMenuIcon, kElemLabel, 0, B(kMainMenuPanel) + 4, lb, lb);
    // Needs the icon's first, provisional placement, since the column starts below the icon's
    // bottom.
    PlaceSized(kCmdMonoSelection, kElemButton, ca.left + 5, B(kDrawingMenuIcon) + sb, lb, lb);
    Stack(kCmdMonoSelection, {kCmdMultiSelection, kCmdSelectAll});
    // The editing buttons stand apart from the selections.
    Below(kCmdCut, kCmdSelectAll, kElemButton, 2 + 6, lb);
    Stack(kCmdCut, {kCmdCopy, kCmdPaste, kCmdDelete});
    Below(kCmdMoveObject, kCmdDelete, kElemButton, 8, lb);

    // The submenus' column, beside the main one.
    const int32_t column = R(kCmdMonoSelection) + 8;
    // Starting half a button higher centres the pair of submenu buttons on kCmdMoveObject, to
    // within a pixel.
    PlaceSized(kCmdShifting, kElemButton, column, T(kCmdMoveObject) - lb / 2, lb, lb);
    Stack(kCmdShifting, {kCmdRotation});
    Below(kCmdLines, kCmdMoveObject, kElemButton, 2, lb);

    // Two steps of lb + 2 upward, the pitch of Stack, so the third button, kCmdCurveSetting,
    // stands level with kCmdLines. A button added before it shifts that match.
    PlaceSized(kCmdLine, kElemButton, column, T(kCmdLines) - 2 * lb - 4, lb, lb);
    Stack(kCmdLine, {kCmdFinishLine, kCmdCurveSetting, kCmdSurfaceCurveSetting, kCmdSlopeContinuity,
                     kCmdLinePartition});

    Below(kCmdSurfaceMenu, kCmdLines, kElemButton, 2, lb);
    // Four steps of lb + 2 up, which puts the fifth button, kCmdTerminateSweep, level with
    // kCmdSurfaceMenu.
    PlaceSized(kCmdSurfaceSelection, kElemButton, column, T(kCmdSurfaceMenu) - 4 * lb - 8, lb, lb);
    Stack(kCmdSurfaceSelection, {kCmdFormSurface, kCmdSlidingSurface, kCmdRoundingSurface,
                                 kCmdTerminateSweep, kCmdChangeSurfaceType, kCmdMovePointShapedSide,
                                 kCmdSurfacePartition, kCmdIntegrateSurface});
    Stack(kCmdSurfaceMenu, {kCmdBody, kCmdPointIntegration, kCmdRegularShapes});

    // Eight steps of lb + 2 up, which puts the ninth button, kCmdSymmetry, level with
    // kCmdRegularShapes.
    PlaceSized(kCmdFinalizeShape, kElemButton, column, T(kCmdRegularShapes) - 8 * lb - 16, lb, lb);
    Stack(kCmdFinalizeShape,
          {kCmdQuadrangle, kCmdEllipse, kCmdPolygon, kCmdEllipsoid, kCmdHelix, kCmdConic,
           kCmdCylindrical, kCmdSymmetry, kCmdSurfaceNormal, kCmdCurveTangent, kCmdTangentPlane});
    Stack(kCmdRegularShapes, {kCmdWriting, kCmdColor});

    // The width follows the submenu column, while the bottom follows the window and not the last
    // button. The Coordinate Menu and the drawing area take this bottom over.
    Place(kDrawingMenuPanel, kElemPanel, ca.left + 1, panelTop, R(kCmdShifting) + 3, ca.bottom - 2);
    PlaceSized(kDrawingMenuIcon, kElemLabel, CentredLeft(kDrawingMenuPanel, lb),
               T(kDrawingMenuIcon), lb, lb);
}

// A label and its field beside it: the label in the columns of the angle label, the field in
// those of the angle field, centred on the label.
void LabelAndField(int32_t label, int32_t field, int32_t top) {
    // Both columns are read from the angle pair, so kAngleLabel and kAngleField must be placed
    // before the first call.
    Place(label, kElemLabel, L(kAngleLabel), top, R(kAngleLabel), top + lb);
    PlaceBeside(field, kElemField, L(kAngleField), R(kAngleField), label, sb);
}

// Fields of one group, x, y and z, placed each 2 pixels below the one before from `top` on;
// the top of what follows the group, 6 pixels lower.
struct FieldGroup {
    // Element numbers, not coordinates.
    int32_t x, y, z;
};
// With sb 16 and top 100 the fields cover 100 to 116, 118 to 134 and 136 to 152, and the result is
// 158. Callers feed it back in as the top of the next group.
int32_t PlaceFieldGroup(const FieldGroup &g, int32_t left, int32_t right, int32_t top) {
    for (const int32_t i : {g.x, g.y, g.z}) {
        Place(i, kElemField, left, top, right, top + sb);
        top = B(i) + 2;
    }
    return B(g.z) + 6;
}

void LayCoordinateMenu() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t panelR = ca.right - 2;
    const int32_t fieldR = panelR - 5;
    const int32_t fieldL = fieldR - 8 * a;

    // The icon is centred once the panel's width is known.
    PlaceSized(kCoordinateMenuIcon, kElemLabel, 0, T(kDrawingMenuPanel) + 3, lb, lb);
    // The nine indications in three groups of three, an icon beside each group's middle.
    struct Indications {
        FieldGroup fields;
        int32_t icon;
    };
    // The order of the rows is the order down the panel. The first row has a special part: its
    // fields give the icon column and its icon gives the panel's left edge.
    constexpr Indications kIndications[] = {
        {{kPlaneX, kPlaneY, kPlaneZ}, kPlaneIcon},
        {{kObjectX, kObjectY, kObjectZ}, kObjectIcon},
        {{kXyPlaneX, kXyPlaneY, kXyPlaneZ}, kXyPlaneIcon},
    };
    int32_t top = B(kCoordinateMenuIcon) + 8;
    for (const Indications &g : kIndications)
        top = PlaceFieldGroup(g.fields, fieldL, fieldR, top);
    // A second pass, because each icon is centred on its group's y field, which must stand first.
    for (const Indications &g : kIndications)
        PlaceBeside(g.icon, kElemLabel, L(kPlaneX) - 3 - lb, L(kPlaneX) - 3, g.fields.y, lb);
    Place(kCoordinateMenuPanel, kElemPanel, L(kPlaneIcon) - 3, T(kDrawingMenuPanel), panelR,
          B(kDrawingMenuPanel));
    PlaceSized(kCoordinateMenuIcon, kElemLabel, CentredLeft(kCoordinateMenuPanel, lb),
               T(kCoordinateMenuIcon), lb, lb);

    const int32_t column = CentredLeft(kCoordinateMenuPanel, lb);
    PlaceSized(kWayDrawingPlane, kElemButton, column, B(kXyPlaneZ) + 8, lb, lb);
    Stack(kWayDrawingPlane, {kWayX, kWayY, kWayZ, kWayObjectPlane, kWayObjectNormal});
    Place(kMotionWayIcon, kElemLabel, L(kWayY) - 2 - lb, T(kWayY), L(kWayY) - 2, B(kWayY));
    // These five buttons take exactly the rectangles of the first five way buttons, with the same
    // column, width and pitch. If both sets are left unhidden, ElementAt answers with whichever
    // has the lower number.
    PlaceSized(kClickDrawingPlane, kElemButton, L(kWayDrawingPlane), T(kWayDrawingPlane),
               Width(kWayDrawingPlane), lb);
    Stack(kClickDrawingPlane, {kClickXyPlane, kClickOnObject, kClickObjectPoint, kClickKeyboard});
    Place(kDepthOfClickIcon, kElemLabel, L(kClickOnObject) - 2 - lb, T(kClickOnObject),
          L(kClickOnObject) - 2, B(kClickOnObject));

    // The value labels take the icon column, their fields the indication column.
    PlaceSized(kAngleLabel, kElemLabel, L(kXyPlaneIcon), B(kWayObjectNormal) + 6,
               Width(kXyPlaneIcon), lb);
    // Placed directly and not through LabelAndField, which needs this very field for its columns.
    PlaceBeside(kAngleField, kElemField, L(kXyPlaneZ), R(kXyPlaneZ), kAngleLabel, sb);
    LabelAndField(kElevationLabel, kElevationField, B(kAngleLabel) + 3);
    LabelAndField(kSpareValueLabel, kSpareValueField, B(kElevationLabel) + 3);
    // From here on the rows reuse places already taken: this one starts a pixel above the angle
    // label, and the length, width and height rows lie over the way buttons.
    LabelAndField(kAdfLabel, kAdfField, B(kWayObjectNormal) + 5);
    LabelAndField(kLengthLabel, kLengthField, T(kWayDrawingPlane));
    LabelAndField(kWidthLabel, kWidthField, B(kWayDrawingPlane) + 2);
    LabelAndField(kHeightLabel, kHeightField, B(kWidthLabel) + 2);
    LabelAndField(kSideCountLabel, kSideCountField, T(kAngleLabel) + 6);
    Place(kShLabel, kElemLabel, L(kAngleLabel), T(kSideCountLabel), R(kAngleLabel),
          B(kSideCountLabel));
    Place(kShField, kElemField, L(kAngleField), T(kSideCountField), R(kAngleField),
          B(kSideCountField));
    LabelAndField(kSecondLengthLabel, kSecondLengthField, B(kHeightLabel) + 2);
    Place(kDLabel, kElemLabel, L(kAngleLabel), T(kWayDrawingPlane), R(kAngleLabel),
          B(kWayDrawingPlane));
    Place(kDField, kElemField, L(kAngleField), T(kLengthField), R(kAngleField), B(kLengthField));

    PlaceSized(kCmdShapesInXyPlane, kElemButton, column, B(kSpareValueLabel) + 12, lb, lb);
    Stack(kCmdShapesInXyPlane, {kCmdShapesInDrawingPlane});
    // The same rectangle as kCmdShapesInXyPlane, so the two are alternatives told apart by their
    // state.
    Place(kCmdFullTurn, kElemButton, L(kCmdShapesInXyPlane), T(kCmdShapesInXyPlane),
          R(kCmdShapesInXyPlane), B(kCmdShapesInXyPlane));

    // The view readouts: five groups of three fields, an icon beside each group's middle.
    constexpr Indications kReadouts[] = {
        {{kTopLeftX, kTopLeftY, kTopLeftZ}, kTopLeftIcon},
        {{kTopRightX, kTopRightY, kTopRightZ}, kTopRightIcon},
        {{kBottomLeftX, kBottomLeftY, kBottomLeftZ}, kBottomLeftIcon},
        {{kBottomRightX, kBottomRightY, kBottomRightZ}, kBottomRightIcon},
        {{kCentreX, kCentreY, kCentreZ}, kCentreIcon},
    };
    // The count restarts at the top of the way buttons, so the readouts cover the area of the
    // buttons and value fields.
    top = B(kXyPlaneZ) + 8;
    for (const Indications &g : kReadouts) {
        top = PlaceFieldGroup(g.fields, L(kDField), R(kDField), top);
        PlaceBeside(g.icon, kElemLabel, L(kDLabel), R(kDLabel), g.fields.y, lb);
    }
}

// The view functions' buttons, in their row from the left.
constexpr int32_t kViewFunctions[] = {
    kCmdMoveDrawingPlane, kCmdPanSideways,     kCmdPanUpDown, kCmdTurnVertical,
    kCmdTurnHorizontal,   kCmdTurnScreenPlane, kCmdOrbit,     kCmdThreePointPlane,
};

// Fills the strip between the Drawing and Coordinate Menus, so both must be laid first. The row is
// placed in full from left to right, and only then is what reaches too far taken out.
void LayViewMenu() {
    PlaceSized(kViewMenuIcon, kElemLabel, R(kDrawingMenuPanel) + 4, B(kMainMenuPanel) + 4, lb, lb);
    Place(kViewMenuPanel, kElemPanel, R(kDrawingMenuPanel) + 1, B(kMainMenuPanel) + 1,
          L(kCoordinateMenuPanel) - 1, B(kViewMenuIcon) + 3);
    // The panel's height comes from the icon, so the row can be centred only after both are
    // placed.
    const int32_t rowT = CentredTop(kViewMenuPanel, lb);
    int32_t left = R(kViewMenuIcon) + 6;
    for (const int32_t i : kViewFunctions) {
        PlaceSized(i, kElemButton, left, rowT, lb, lb);
        left = R(i) + 2;
    }
    // The row's top and bottom, as the last view function's.
    const int32_t row = kCmdThreePointPlane;
    const int32_t preset = kCmdPresetList;
    // Wider where a preset's name would not fit between the field's frame and its arrow.
    const int32_t presetW =
        std::max(2 * lb, kTextRoom + WidestPresetName() + kPresetArrowRoom + kTextRoom);
    Place(preset, kElemField, R(row) + 2, T(row), R(row) + 2 + presetW, B(row));
    const int32_t itemL = L(preset) + 3;
    const int32_t itemR = R(preset) - 3;
    // As with the File list, the items start inside the closed field and the open list covers it.
    int32_t top = T(row) + 3;
    for (const int32_t i :
         {kPresetItemTop, kPresetItemBottom, kPresetItemFront, kPresetItemBack, kPresetItemRight,
          kPresetItemLeft, kPresetItemMinusMinusPlus, kPresetItemPlusMinusPlus}) {
        Place(i, kElemDropItem, itemL, top, itemR, top + lb);
        top = B(i) + 3;
    }
    Place(kPresetListFrame, kElemDropFrame, L(preset), T(row), R(preset),
          B(kPresetItemPlusMinusPlus) + 3);

    // Each pair stands a button's width from what is left of it.
    const int32_t lastItem = kPresetItemPlusMinusPlus;
    // Measured from a list item, whose right edge is 3 pixels inside the field. With lb 24 the
    // visible gap to the field is therefore 21.
    Place(kCmdAxes, kElemButton, R(lastItem) + lb, T(row), R(lastItem) + 2 * lb, B(row));
    Place(kCmdGrid, kElemButton, R(kCmdAxes) + 2, T(row), R(kCmdAxes) + 2 + lb, B(row));
    Place(kCmdParallel, kElemButton, R(kCmdGrid) + lb, T(row), R(kCmdGrid) + 2 * lb, B(row));
    Place(kCmdPerspective, kElemButton, R(kCmdParallel) + 2, T(row), R(kCmdParallel) + 2 + lb,
          B(row));

    // The scale group is a panel with three parts inside. For a row from 30 to 54 the two buttons
    // run from 32 to 52 and are 20 wide, which keeps them square. The panel is placed last because
    // its right edge comes from the finer button.
    const int32_t scaleL = R(kCmdPerspective) + lb;
    const int32_t buttonT = T(row) + 2;
    const int32_t buttonB = B(row) - 2;
    const int32_t side = buttonB - buttonT;
    Place(kCmdScaleCoarser, kElemButton, scaleL + 2, buttonT, scaleL + 2 + side, buttonB);
    // Wider where a scale's text would not fit.
    const int32_t scaleW = std::max(4 * lb, kTextRoom + WidestScaleText() + kTextRoom);
    // The text's room is at least 4 * lb. With lb 24, a widest text of 80 needs 86 and gets 96,
    // while one of 100 gets 106.
    Place(kScaleLabel, kElemLabel, R(kCmdScaleCoarser) + 1, T(row) + 1,
          R(kCmdScaleCoarser) + 1 + scaleW, B(row) - 1);
    Place(kCmdScaleFiner, kElemButton, R(kScaleLabel) + 1, buttonT, R(kScaleLabel) + 1 + side,
          buttonB);
    Place(kScalePanel, kElemField, scaleL, T(row), R(kCmdScaleFiner) + 2, B(row));

    // What would run into the Coordinate Menu is left out.
    const int32_t limit = L(kCoordinateMenuPanel);
    // Only the type changes and the rectangle stays. As each layout sets the types anew, the
    // elements return once the window is wide enough. A right edge exactly on the limit is still
    // kept here and for the preset list, but not in the tests after them.
    for (const int32_t i : kViewFunctions)
        if (R(i) > limit)
            at[i] = kElemAbsent;
    if (R(preset) > limit)
        at[preset] = kElemAbsent;
    for (const int32_t i : {kCmdAxes, kCmdGrid, kCmdParallel, kCmdPerspective})
        if (R(i) >= limit)
            at[i] = kElemAbsent;
    // The four go together: ElementAt reaches the parts through the panel, but would also find the
    // two buttons by themselves if they kept their type.
    if (R(kScalePanel) >= limit)
        for (const int32_t i : {kScalePanel, kCmdScaleCoarser, kScaleLabel, kCmdScaleFiner})
            at[i] = kElemAbsent;
}

// The dialogs and the help page only get their rectangles here; they stay absent from the
// element search, since an open dialog takes the presses itself.
void PlaceDialog(int32_t i, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Place(i, kElemAbsent, left, top, right, bottom);
}
void PlaceDialogSized(int32_t i, int32_t left, int32_t top, int32_t w, int32_t ht) {
    PlaceDialog(i, left, top, left + w, top + ht);
}

// The contents start 20 pixels inside the frame, 121 against 101, and the frame is placed last
// because its right and bottom follow the two closing buttons.
void LayColourDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t left = R(kDrawingMenuPanel) + 121;
    PlaceDialogSized(kColourTitle, left, B(kViewMenuPanel) + 121, 19 * a, h);
    // The swatch reaches down to the last row, so its bottom is set once the rows stand.
    PlaceDialogSized(kColourSwatch, left, B(kColourTitle) + lb, 2 * lb, 0);
    const int32_t plus = kColourBluePlus;
    PlaceDialogSized(plus, R(kColourSwatch) + sb, T(kColourSwatch), sb, sb);
    PlaceDialog(kColourBlueField, R(plus) + 2, T(plus), R(plus) + 2 + 3 * m, B(plus));
    PlaceDialog(kColourBlueMinus, R(kColourBlueField) + 2, T(plus), R(kColourBlueField) + 2 + sb,
                B(plus));
    // The green and red rows, each under the row before.
    constexpr int32_t kRows[][3] = {
        {kColourBluePlus, kColourBlueField, kColourBlueMinus},
        {kColourGreenPlus, kColourGreenField, kColourGreenMinus},
        {kColourRedPlus, kColourRedField, kColourRedMinus},
    };
    for (int32_t row = 1; row < 3; ++row)
        for (int32_t k = 0; k < 3; ++k) {
            // Columns are copied from the row above and a gap of sb is left between rows. With sb
            // 16 and a first row from 200 to 216, the next ones cover 232 to 248 and 264 to 280.
            const int32_t above = kRows[row - 1][k];
            PlaceDialog(kRows[row][k], L(above), B(above) + sb, R(above), B(above) + 2 * sb);
        }
    // Written straight into the table, which leaves the type as PlaceDialogSized set it.
    ar[kColourSwatch].bottom = B(kColourRedPlus);
    PlaceDialogSized(kColourOpaqueButton, L(kColourSwatch), B(kColourRedPlus) + sb, lb, lb);
    int32_t previous = kColourOpaqueButton;
    for (const int32_t i : {kColourVividButton, kColourTransparentButton, kColourUnusedButton}) {
        PlaceDialog(i, R(previous) + 3, T(kColourOpaqueButton), R(previous) + 3 + lb,
                    B(kColourOpaqueButton));
        previous = i;
    }
    PlaceDialogSized(kColourOk, L(kColourOpaqueButton), B(kColourOpaqueButton) + sb, 5 * m, h);
    int32_t cancelR = std::max(R(kColourUnusedButton), R(kColourBlueMinus));
    int32_t cancelL = cancelR - 5 * m;
    // Cancel is aligned with the right edge of the rows above unless it would crowd OK. With OK
    // from 300 to 400, width 100 and a right edge of 420, it would start at 320, so it moves to
    // 404 to 504 and the frame grows with it.
    if (cancelL - R(kColourOk) < 3) {
        cancelL = R(kColourOk) + 4;
        cancelR = cancelL + 5 * m;
    }
    PlaceDialog(kColourCancel, cancelL, T(kColourOk), cancelR, B(kColourOk));
    PlaceDialog(kColourFrame, R(kDrawingMenuPanel) + 101, B(kViewMenuPanel) + 101,
                R(kColourCancel) + 20, B(kColourOk) + 20);
}

// Built from the drawing area's top right corner leftward: Cancel, OK, then a title spanning both.
// With R(d) 1000 and sb 16, Cancel covers 910 to 974, OK 840 to 904, the title 840 to 974 and the
// frame 834 to 980.
void LayCornerDialog() {
    const int32_t d = kDrawingArea;
    const int32_t titleR = R(d) - 26;
    const int32_t titleT = T(d) + 26;
    const int32_t buttonT = titleT + sb + 6;
    PlaceDialogSized(kCornerCancel, titleR - 4 * sb, buttonT, 4 * sb, sb);
    PlaceDialogSized(kCornerOk, L(kCornerCancel) - 6 - 4 * sb, buttonT, 4 * sb, sb);
    PlaceDialog(kCornerTitle, L(kCornerOk), titleT, titleR, titleT + sb);
    PlaceDialog(kCornerDialogFrame, L(kCornerTitle) - 6, T(d) + 20, R(d) - 20, B(kCornerOk) + 6);
}

void LayCoordinateEntryDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    const int32_t prompt = kCoordinatePrompt;
    PlaceDialogSized(prompt, L(d) + 120, T(d) + 120, 46 * a, h);
    PlaceDialogSized(kUnitMm, L(prompt), B(prompt) + 20, 4 * m, h);
    PlaceDialogSized(kUnitCm, R(kUnitMm) + 20, T(kUnitMm), 4 * m, h);
    PlaceDialogSized(kUnitM, R(kUnitCm) + 20, T(kUnitMm), 4 * m, h);
    PlaceDialogSized(kCoordinateFieldX, L(prompt), B(kUnitMm) + 20, 8 * m, h + 2);
    // A step of h + 22 is the field's height of h + 2 plus a gap of 20, so a change of the height
    // has to be made in the step too.
    PlaceDialogSized(kCoordinateFieldY, L(prompt), T(kCoordinateFieldX) + h + 22, 8 * m, h + 2);
    PlaceDialogSized(kCoordinateFieldZ, L(prompt), T(kCoordinateFieldY) + h + 22, 8 * m, h + 2);
    PlaceDialogSized(kCoordinateOk, L(prompt), T(kCoordinateFieldZ) + h + 22, 8 * a, h + 2);
    PlaceDialogSized(kCoordinateCancel, R(kCoordinateOk) + 20, T(kCoordinateOk), 8 * a, h + 2);
    // The width follows the prompt alone, so a row made wider than the prompt needs this edge
    // adjusted. The bottom comes to 20 pixels below the buttons.
    PlaceDialog(kCoordinateEntry, L(d) + 100, T(d) + 100, R(prompt) + 20,
                T(kCoordinateOk) + h + 22);
}

void LayPrintingDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    const int32_t title = kPrintTitle;
    PlaceDialogSized(title, L(d) + 120, T(d) + 120, 24 * a, h);
    PlaceDialogSized(kPrintAll, L(title), B(title) + 20, 4 * m, h);
    PlaceDialogSized(kPrintSelection, R(kPrintAll) + 20, B(title) + 20, 4 * m, h);
    PlaceDialogSized(kPrintScaleLabel, L(title), B(kPrintAll) + 20, 8 * a, h);
    PlaceDialogSized(kPrintScaleField, R(kPrintScaleLabel) + 1, T(kPrintScaleLabel), 11 * a, h);
    // OK and Cancel take over the columns of the two choices above them, so each pair lines up
    // whatever the font.
    PlaceDialog(kPrintOk, L(title), B(kPrintScaleLabel) + 20, R(kPrintAll),
                B(kPrintScaleLabel) + 20 + h);
    PlaceDialog(kPrintCancel, L(kPrintSelection), T(kPrintOk), R(kPrintSelection), B(kPrintOk));
    PlaceDialog(kPrintFrame, L(d) + 100, T(d) + 100, R(title) + 20, B(kPrintOk) + 20);
}

void LayHelpPage() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t d = kDrawingArea;
    const int32_t exit = kHelpExit;
    // The two buttons are as wide as the longer of their labels needs, with a little room.
    const int32_t w =
        std::max(12 * a, kTextRoom + WidestLabelLine(kHelpExit, kHelpTopicList) + kTextRoom);
    PlaceDialogSized(exit, L(d) + 20, T(d) + 40, w, lb);
    PlaceDialog(kHelpTopicList, L(exit), B(exit) + lb, R(exit), B(exit) + 2 * lb);
    // The scroll buttons sit in the drawing area's right corners. The upper one is placed before
    // the text, whose right edge stops 2 pixels short of it.
    PlaceDialog(kHelpScrollUp, R(d) - 2 - sb, T(d) + 2, R(d) - 2, T(d) + 2 + sb);
    PlaceDialog(kHelpText, R(exit) + 20, T(d) + 1, L(kHelpScrollUp) - 2, B(d) - 1);
    PlaceDialog(kHelpScrollDown, L(kHelpScrollUp), B(d) - 2 - sb, R(kHelpScrollUp), B(d) - 2);
}

void LayBitmapDialog() {
    const int32_t a = textmetric.aveCharWidth;
    const int32_t m = textmetric.maxCharWidth;
    const int32_t h = textmetric.height;
    const int32_t d = kDrawingArea;
    const int32_t title = kBitmapTitle;
    PlaceDialogSized(title, L(d) + 120, T(d) + 120, 19 * a, h);
    PlaceDialogSized(kBitmapAll, L(title), B(title) + 20, 9 * a, h);
    PlaceDialogSized(kBitmapSelection, R(kBitmapAll) + 10, T(kBitmapAll), 9 * a, h);
    PlaceDialogSized(kBitmapSave, L(title), B(kBitmapAll) + 20, 6 * m, h);
    PlaceDialogSized(kBitmapCancel, R(kBitmapSave) + 10, T(kBitmapSave), 6 * m, h);
    // The rows are sized by different character widths, so the widest depends on the font. With an
    // average of 8 and a maximum of 16 they are 152, 154 and 202 wide, and the Cancel button sets
    // the frame.
    PlaceDialog(kBitmapFrame, L(d) + 100, T(d) + 100,
                std::max({R(title), R(kBitmapSelection), R(kBitmapCancel)}) + 20,
                B(kBitmapSave) + 20);
}

// Lays two separate dialogs, the settings with their frame 100 pixels into the drawing area and
// the password prompt with its frame 40 pixels in. Both keep a margin of lb inside the frame.
void LayDesignerDialogs() {
    const int32_t d = kDrawingArea;
    const int32_t frameL = L(d) + 100;
    const int32_t frameT = T(d) + 100;
    const int32_t label = kDesignerNameLabel;
    PlaceDialogSized(label, frameL + lb, frameT + lb, 8 * sb, sb);
    PlaceDialogSized(kDesignerNameField, L(label), B(label) + 2, 20 * sb, sb);
    PlaceDialogSized(kPasswordLabel, L(label), B(kDesignerNameField) + 2 * lb, 6 * sb, sb);
    PlaceDialogSized(kPasswordOff, L(label), B(kPasswordLabel) + 2, 6 * sb, sb + 2);
    const int32_t on = kPasswordOn;
    // The button above is sb + 2 high, so an offset of sb + 8 leaves 6 pixels between the two.
    PlaceDialog(on, L(label), T(kPasswordOff) + sb + 8, R(kPasswordOff),
                T(kPasswordOff) + sb + 8 + sb + 2);
    int32_t left = R(on) + 5;
    for (const int32_t i :
         {kPasswordCharacter1, kPasswordCharacter2, kPasswordCharacter3, kPasswordCharacter4}) {
        PlaceDialog(i, left, T(on), left + lb, B(on));
        left = R(i) + 2;
    }
    PlaceDialogSized(kDesignerOk, L(on), B(on) + 2 * lb, 4 * lb, lb);
    PlaceDialog(kDesignerCancel, R(kDesignerOk) + sb, T(kDesignerOk), R(kDesignerOk) + sb + 4 * lb,
                B(kDesignerOk));
    PlaceDialog(kDesignerFrame, frameL, frameT, R(kDesignerNameField) + lb, B(kDesignerOk) + lb);

    const int32_t prompt = kPasswordPromptLabel;
    PlaceDialogSized(prompt, L(d) + 40 + lb, T(d) + 40 + lb, 8 * lb, lb);
    PlaceDialogSized(kPasswordPromptField, L(prompt), B(prompt) + 4, 3 * lb, sb);
    PlaceDialogSized(kPasswordPromptOk, L(prompt), B(kPasswordPromptField) + lb, 3 * lb, lb);
    PlaceDialog(kPasswordPromptFrame, L(d) + 40, T(d) + 40, R(prompt) + lb,
                B(kPasswordPromptOk) + lb);
}

} // namespace

// Safe to repeat whenever the window or font changes, since nothing is carried over from the
// tables it fills; ca, textmetric, lb and sb must be current.
void DetermineI() {
    // Every entry, the unused ones included, starts empty, so nothing of an earlier layout or
    // of a temporary nudge survives.
    std::fill(std::begin(ar), std::end(ar), ElementRect{});
    std::fill(std::begin(at), std::end(at), uint8_t{kElemAbsent});
    // Its type stays absent, so a press on bare background finds no element through this entry.
    ar[kClientArea] = ca;

    // The order is binding: the main menu gives the top for the others, the Drawing Menu the top
    // and bottom of the Coordinate Menu, and the View Menu fits between those two.
    LayMainMenu();
    LayDrawingMenu();
    LayCoordinateMenu();
    LayViewMenu();
    // Takes what the menus leave, one pixel off the panels at its top, left and right. It must
    // precede the dialogs, most of which measure from it.
    Place(kDrawingArea, kElemField, R(kDrawingMenuPanel) + 1, B(kViewMenuPanel) + 1,
          L(kCoordinateMenuPanel) - 1, B(kDrawingMenuPanel));

    LayColourDialog();
    LayCornerDialog();
    LayCoordinateEntryDialog();
    LayPrintingDialog();
    LayHelpPage();
    LayBitmapDialog();
    LayDesignerDialogs();

    SetDrawingArea(ar[kDrawingArea]);
}

// The edges themselves do not count: a rectangle from 10 to 20 is hit from 11 to 19, and an empty
// one never. A number outside the table gives false.
bool Inside(int32_t i, int32_t x, int32_t y) {
    if (i < 0 || i >= kElementRects)
        return false;
    const ElementRect &r = ar[i];
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// The first match in number order wins, so where unhidden elements overlap their numbering
// decides. The search starts at 1 because 0 is the answer for no element.
int32_t ElementAt(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= kLastSearched; ++i) {
        if (at[i] <= kElemLabel || as[i] == kHidden || !Inside(i, x, y))
            continue;
        if (i != kScalePanel)
            return i;
        // The scale panel hands the press to the part under the pointer; between the parts
        // it stays the panel itself.
        int32_t part = i;
        // The parts are tested by rectangle alone, not by type or state. This is also the one way
        // to get kScaleLabel as an answer, since the search passes over labels.
        for (const int32_t p : {kCmdScaleCoarser, kScaleLabel, kCmdScaleFiner})
            if (Inside(p, x, y))
                part = p;
        return part;
    }
    return 0;
}

} // namespace orvex
