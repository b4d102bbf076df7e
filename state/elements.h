#pragma once
// The numbers of the interface elements, every one named here and nowhere else. An element's
// number is also the command code of its press, and the mode globals (state/modes.h) hold these
// numbers. The names follow the window from the top: the Main Menu, the View Menu, the Drawing
// Menu with its submenus, the Coordinate Menu, the drawing area, then the overlay dialogs and
// the help page, whose rectangles are laid out with the rest.
//
// kCmd... names the button (or field) of a command: shell/operate.cpp holds the commands as one
// table. The mode choices are named by the mode they set (kWay..., kClick...).

#include <cstdint>

namespace orvex {

// The whole client rectangle.
inline constexpr int32_t kClientArea = 0;

// ---- Main Menu -------------------------------------------------------------------------------

inline constexpr int32_t kMainMenuPanel = 1;
inline constexpr int32_t kCmdFileList = 5; // "File": opens the File list
inline constexpr int32_t kFileListFrame = 6;
// The File list's items, in the order of their numbers; they fall 7 ... 13, 15, 16, 14.
inline constexpr int32_t kFileNew = 7;
inline constexpr int32_t kFileOpen = 8;
inline constexpr int32_t kFileSave = 9;
inline constexpr int32_t kFileSaveAs = 10;
inline constexpr int32_t kFileSaveBitmap = 11;
inline constexpr int32_t kFilePrint = 12;
inline constexpr int32_t kFilePrintCoordinates = 13; // print the list of coordinates
inline constexpr int32_t kFileExit = 14;
inline constexpr int32_t kFileDefaultView = 15; // appoint as default view
inline constexpr int32_t kFileDesigner = 16;    // designer and password
inline constexpr int32_t kCmdLanguage = 20;
inline constexpr int32_t kCmdHelp = 25;
inline constexpr int32_t kCmdAbout = 30;
inline constexpr int32_t kCmdSave = 35; // the save icon
inline constexpr int32_t kCmdUndo = 36;
inline constexpr int32_t kCmdRedo = 37;
inline constexpr int32_t kInformationLabel = 40; // "i :"
inline constexpr int32_t kInformationField = 41;

// ---- View Menu -------------------------------------------------------------------------------

inline constexpr int32_t kViewMenuPanel = 50;
inline constexpr int32_t kViewMenuIcon = 51;
// The view functions: dragging in the drawing area moves or turns the view.
inline constexpr int32_t kCmdMoveDrawingPlane = 55;
inline constexpr int32_t kCmdPanSideways = 56;
inline constexpr int32_t kCmdPanUpDown = 57;
inline constexpr int32_t kCmdTurnVertical = 58;   // about the screen's vertical axis
inline constexpr int32_t kCmdTurnHorizontal = 59; // about the screen's horizontal axis
inline constexpr int32_t kCmdTurnScreenPlane = 60;
inline constexpr int32_t kCmdOrbit = 61;
inline constexpr int32_t kCmdThreePointPlane = 62; // the drawing plane through three clicks
inline constexpr int32_t kCmdPresetList = 65;      // the view-preset field: opens the preset list
inline constexpr int32_t kPresetListFrame = 66;
// The preset list's items, in the order of the presets (kViewTop ... kViewPlusMinusPlus).
inline constexpr int32_t kPresetItemTop = 67;
inline constexpr int32_t kPresetItemBottom = 68;
inline constexpr int32_t kPresetItemFront = 69;
inline constexpr int32_t kPresetItemBack = 70;
inline constexpr int32_t kPresetItemRight = 71;
inline constexpr int32_t kPresetItemLeft = 72;
inline constexpr int32_t kPresetItemMinusMinusPlus = 73; // "[-1,-1,1]"
inline constexpr int32_t kPresetItemPlusMinusPlus = 74;  // "[1,-1,1]"
inline constexpr int32_t kCmdAxes = 85;
inline constexpr int32_t kCmdGrid = 86;
inline constexpr int32_t kCmdParallel = 90;
inline constexpr int32_t kCmdPerspective = 91;
// A press on the scale panel goes to the part of it under the pointer.
inline constexpr int32_t kScalePanel = 100;
inline constexpr int32_t kCmdScaleCoarser = 101;
inline constexpr int32_t kScaleLabel = 102;
inline constexpr int32_t kCmdScaleFiner = 103;

// ---- Drawing Menu ----------------------------------------------------------------------------
// A main column of buttons, and beside it the four submenus, one shown at a time under the
// group button that opens it.

inline constexpr int32_t kDrawingMenuPanel = 110;
inline constexpr int32_t kDrawingMenuIcon = 111;
inline constexpr int32_t kCmdMonoSelection = 115;
inline constexpr int32_t kCmdMultiSelection = 116;
inline constexpr int32_t kCmdSelectAll = 117;
inline constexpr int32_t kCmdCut = 118;
inline constexpr int32_t kCmdCopy = 119;
inline constexpr int32_t kCmdPaste = 120;
inline constexpr int32_t kCmdDelete = 121;
// The Move Object submenu.
inline constexpr int32_t kCmdMoveObject = 125;
inline constexpr int32_t kCmdShifting = 127;
inline constexpr int32_t kCmdRotation = 128;
// The Lines submenu.
inline constexpr int32_t kCmdLines = 135;
inline constexpr int32_t kCmdLine = 137; // successive lines
inline constexpr int32_t kCmdFinishLine = 138;
inline constexpr int32_t kCmdCurveSetting = 139;
inline constexpr int32_t kCmdSurfaceCurveSetting = 140;
inline constexpr int32_t kCmdSlopeContinuity = 141;
inline constexpr int32_t kCmdLinePartition = 142;
// The Surface submenu.
inline constexpr int32_t kCmdSurfaceMenu = 148;
inline constexpr int32_t kCmdSurfaceSelection = 149; // selects as Multi-Selection does
inline constexpr int32_t kCmdFormSurface = 143;
inline constexpr int32_t kCmdSlidingSurface = 144;
inline constexpr int32_t kCmdRoundingSurface = 145;
inline constexpr int32_t kCmdTerminateSweep = 152; // ends the living sliding or rounding surface
inline constexpr int32_t kCmdChangeSurfaceType = 150;
inline constexpr int32_t kCmdMovePointShapedSide = 151;
inline constexpr int32_t kCmdSurfacePartition = 146;
inline constexpr int32_t kCmdIntegrateSurface = 156;
inline constexpr int32_t kCmdBody = 147;
inline constexpr int32_t kCmdPointIntegration = 155; // point integration and separation
// The Regular Shapes submenu.
inline constexpr int32_t kCmdRegularShapes = 160;
inline constexpr int32_t kCmdFinalizeShape = 162;
inline constexpr int32_t kCmdQuadrangle = 163;
inline constexpr int32_t kCmdEllipse = 164;
inline constexpr int32_t kCmdPolygon = 165;
inline constexpr int32_t kCmdEllipsoid = 166;
inline constexpr int32_t kCmdHelix = 167;
inline constexpr int32_t kCmdConic = 168;       // pyramidal
inline constexpr int32_t kCmdCylindrical = 169; // prism
inline constexpr int32_t kCmdSymmetry = 172;
inline constexpr int32_t kCmdSurfaceNormal = 174;
inline constexpr int32_t kCmdCurveTangent = 175;
inline constexpr int32_t kCmdTangentPlane = 176; // the plane tangent to a surface
inline constexpr int32_t kCmdWriting = 180;
inline constexpr int32_t kCmdColor = 190; // opens the colour dialog

// ---- Coordinate Menu -------------------------------------------------------------------------
// Below the nine indications several groups share one place; only the group the active
// function uses is shown.

inline constexpr int32_t kCoordinateMenuPanel = 220;
inline constexpr int32_t kCoordinateMenuIcon = 221;
// Where the pointer is: on the drawing plane, on the object under it, on the world xy plane.
inline constexpr int32_t kPlaneX = 226;
inline constexpr int32_t kPlaneY = 227;
inline constexpr int32_t kPlaneZ = 228;
inline constexpr int32_t kPlaneIcon = 229;
inline constexpr int32_t kObjectX = 236;
inline constexpr int32_t kObjectY = 237;
inline constexpr int32_t kObjectZ = 238;
inline constexpr int32_t kObjectIcon = 239;
inline constexpr int32_t kXyPlaneX = 246;
inline constexpr int32_t kXyPlaneY = 247;
inline constexpr int32_t kXyPlaneZ = 248;
inline constexpr int32_t kXyPlaneIcon = 249;
// The motion ways of red points, the mode choice `adm`.
inline constexpr int32_t kWayDrawingPlane = 255; // parallel to the drawing plane
inline constexpr int32_t kWayX = 256;            // parallel to the x axis
inline constexpr int32_t kWayY = 257;
inline constexpr int32_t kWayZ = 258;
inline constexpr int32_t kWayObjectPlane = 259;  // parallel to the object plane
inline constexpr int32_t kWayObjectNormal = 260; // perpendicular to the object plane
inline constexpr int32_t kMotionWayIcon = 261;
// The depth of click of line entry, the mode choice `acm`.
inline constexpr int32_t kClickDrawingPlane = 270;
inline constexpr int32_t kClickXyPlane = 271;
inline constexpr int32_t kClickOnObject = 272;    // at the depth of the nearest object under it
inline constexpr int32_t kClickObjectPoint = 273; // onto the dot under the pointer
inline constexpr int32_t kClickKeyboard = 274;    // the point typed in the coordinate entry
inline constexpr int32_t kDepthOfClickIcon = 276;
// The values of regular shapes and sweeps: a label and the field beside it.
inline constexpr int32_t kAngleLabel = 296;
inline constexpr int32_t kAngleField = 297; // rotation, rounding and quadrangle angle
inline constexpr int32_t kElevationLabel = 301;
inline constexpr int32_t kElevationField = 302;  // of a conic's apex or a prism's top
inline constexpr int32_t kSpareValueLabel = 306; // a third value row; no function shows it
inline constexpr int32_t kSpareValueField = 307;
inline constexpr int32_t kAdfLabel = 266; // "adf"; no function shows it
inline constexpr int32_t kAdfField = 267;
inline constexpr int32_t kLengthLabel = 281; // "L"
inline constexpr int32_t kLengthField = 282;
inline constexpr int32_t kWidthLabel = 286; // "W"
inline constexpr int32_t kWidthField = 287;
inline constexpr int32_t kHeightLabel = 291; // "H"
inline constexpr int32_t kHeightField = 292;
inline constexpr int32_t kSideCountLabel = 311; // "n" of a polygon
inline constexpr int32_t kSideCountField = 312;
inline constexpr int32_t kShLabel = 316; // "sH"; its function has no button
inline constexpr int32_t kShField = 317;
inline constexpr int32_t kSecondLengthLabel = 321; // "L2" of a conic
inline constexpr int32_t kSecondLengthField = 322;
inline constexpr int32_t kDLabel = 331; // "D"; its function has no button
inline constexpr int32_t kDField = 332;
// The plane of regular shapes, the mode choice `acsm`.
inline constexpr int32_t kCmdShapesInXyPlane = 325;
inline constexpr int32_t kCmdShapesInDrawingPlane = 326;
inline constexpr int32_t kCmdFullTurn = 430; // "365 degrees" of a rounding surface
// The view readouts: the drawing area's corners and centre on the drawing plane.
inline constexpr int32_t kTopLeftIcon = 341;
inline constexpr int32_t kTopLeftX = 342;
inline constexpr int32_t kTopLeftY = 343;
inline constexpr int32_t kTopLeftZ = 344;
inline constexpr int32_t kTopRightIcon = 346;
inline constexpr int32_t kTopRightX = 347;
inline constexpr int32_t kTopRightY = 348;
inline constexpr int32_t kTopRightZ = 349;
inline constexpr int32_t kBottomLeftIcon = 351;
inline constexpr int32_t kBottomLeftX = 352;
inline constexpr int32_t kBottomLeftY = 353;
inline constexpr int32_t kBottomLeftZ = 354;
inline constexpr int32_t kBottomRightIcon = 356;
inline constexpr int32_t kBottomRightX = 357;
inline constexpr int32_t kBottomRightY = 358;
inline constexpr int32_t kBottomRightZ = 359;
inline constexpr int32_t kCentreIcon = 361;
inline constexpr int32_t kCentreX = 362;
inline constexpr int32_t kCentreY = 363;
inline constexpr int32_t kCentreZ = 364;

// ---- Drawing area ----------------------------------------------------------------------------

inline constexpr int32_t kDrawingArea = 210;

// ---- Overlay dialogs -------------------------------------------------------------------------
// While one is open, `odfm` holds its frame (or the button that opened a list).

// The colour dialog (`odfm` = kCmdColor).
inline constexpr int32_t kColourFrame = 191;
inline constexpr int32_t kColourSwatch = 192;
// A row per channel: "+", the value, "-".
inline constexpr int32_t kColourBluePlus = 193;
inline constexpr int32_t kColourBlueField = 194;
inline constexpr int32_t kColourBlueMinus = 195;
inline constexpr int32_t kColourGreenPlus = 196;
inline constexpr int32_t kColourGreenField = 197;
inline constexpr int32_t kColourGreenMinus = 198;
inline constexpr int32_t kColourRedPlus = 199;
inline constexpr int32_t kColourRedField = 200;
inline constexpr int32_t kColourRedMinus = 201;
// The colour types opaque, vivid and transparent; a fourth place is laid out but not used.
inline constexpr int32_t kColourOpaqueButton = 202;
inline constexpr int32_t kColourVividButton = 203;
inline constexpr int32_t kColourTransparentButton = 204;
inline constexpr int32_t kColourUnusedButton = 205;
inline constexpr int32_t kColourOk = 206;
inline constexpr int32_t kColourCancel = 207;
inline constexpr int32_t kColourTitle = 208;

// The corner dialog, in which the user clicks the corners of a new surface.
inline constexpr int32_t kCornerDialogFrame = 380;
inline constexpr int32_t kCornerTitle = 381;
inline constexpr int32_t kCornerOk = 382;
inline constexpr int32_t kCornerCancel = 383;

// The coordinate entry of a line's end point.
inline constexpr int32_t kCoordinateEntry = 385;
inline constexpr int32_t kCoordinatePrompt = 386;
inline constexpr int32_t kUnitMm = 387;
inline constexpr int32_t kUnitCm = 388;
inline constexpr int32_t kUnitM = 389;
inline constexpr int32_t kCoordinateFieldX = 390;
inline constexpr int32_t kCoordinateFieldY = 391;
inline constexpr int32_t kCoordinateFieldZ = 392;
inline constexpr int32_t kCoordinateOk = 393;
inline constexpr int32_t kCoordinateCancel = 394;

// The printing dialog.
inline constexpr int32_t kPrintFrame = 395;
inline constexpr int32_t kPrintTitle = 396;
inline constexpr int32_t kPrintAll = 397;
inline constexpr int32_t kPrintSelection = 398;
inline constexpr int32_t kPrintScaleLabel = 399;
inline constexpr int32_t kPrintScaleField = 400;
inline constexpr int32_t kPrintOk = 401;
inline constexpr int32_t kPrintCancel = 402;

// The dialog that saves the drawing area as a bitmap.
inline constexpr int32_t kBitmapFrame = 420;
inline constexpr int32_t kBitmapTitle = 421;
inline constexpr int32_t kBitmapAll = 422;
inline constexpr int32_t kBitmapSelection = 423;
inline constexpr int32_t kBitmapSave = 424;
inline constexpr int32_t kBitmapCancel = 425;

// The designer and password dialog.
inline constexpr int32_t kDesignerFrame = 435;
inline constexpr int32_t kDesignerNameLabel = 436;
inline constexpr int32_t kDesignerNameField = 437;
inline constexpr int32_t kPasswordLabel = 438;
inline constexpr int32_t kPasswordOff = 439; // "Don't use"
inline constexpr int32_t kPasswordOn = 440;  // "Use"
// One field per password character.
inline constexpr int32_t kPasswordCharacter1 = 441;
inline constexpr int32_t kPasswordCharacter2 = 442;
inline constexpr int32_t kPasswordCharacter3 = 443;
inline constexpr int32_t kPasswordCharacter4 = 444;
inline constexpr int32_t kDesignerOk = 445;
inline constexpr int32_t kDesignerCancel = 446;

// The password prompt when a design is opened.
inline constexpr int32_t kPasswordPromptFrame = 451;
inline constexpr int32_t kPasswordPromptLabel = 452;
inline constexpr int32_t kPasswordPromptField = 453;
inline constexpr int32_t kPasswordPromptOk = 454;

// ---- Help page -------------------------------------------------------------------------------

inline constexpr int32_t kHelpText = 410;
inline constexpr int32_t kHelpExit = 411;
inline constexpr int32_t kHelpTopicList = 412; // shown on topic pages only
inline constexpr int32_t kHelpScrollUp = 413;
inline constexpr int32_t kHelpScrollDown = 414;

} // namespace orvex
