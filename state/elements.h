#pragma once
// The numbers of the interface elements. An element's number is also the command code of its
// press, and the mode globals (state/modes.h) hold these numbers.

#include <cstdint>

namespace orvex {

// Command codes: the numbers of the elements whose press runs them.
enum CommandCode : int32_t {
    kCmdFileList = 5,
    kCmdLanguage = 20,
    kCmdAbout = 30,
    kCmdUndo = 36,
    kCmdRedo = 37,
    kCmdMoveDrawingPlane = 55,
    kCmdOrbit = 61,
    kCmdThreePointPlane = 62,
    kCmdPresetList = 65,
    kCmdAxes = 85,
    kCmdGrid = 86,
    kCmdParallel = 90,
    kCmdPerspective = 91,
    kCmdScaleCoarser = 101,
    kCmdScaleFiner = 103,
    kCmdSelectAll = 117,
    kCmdCut = 118,
    kCmdCopy = 119,
    kCmdPaste = 120,
    kCmdDelete = 121,
    kCmdMoveObject = 125,
    kCmdShifting = 127,
    kCmdRotation = 128,
    kCmdLines = 135,
    kCmdLine = 137,
    kCmdFinishLine = 138,
    kCmdCurveSetting = 139,
    kCmdSurfaceCurveSetting = 140,
    kCmdSlopeContinuity = 141,
    kCmdLinePartition = 142,
    kCmdFormSurface = 143,
    kCmdSurfaceMenu = 148,
    kCmdChangeSurfaceType = 150,
    kCmdMovePointShapedSide = 151,
    kCmdPointIntegration = 155,
    kCmdRegularShapes = 160,
    kCmdQuadrangle = 163,
    kCmdPolygon = 165,
    kCmdColor = 190,
    kCmdFirstMotionWay = 255,
    kCmdLastMotionWay = 260,
    kCmdFirstDepthOfClick = 270,
    kCmdLastDepthOfClick = 274,
    kCmdShapesInXyPlane = 325,
    kCmdShapesInDrawingPlane = 326,
};

// The overlay dialog in which the user clicks the corners of a new surface.
inline constexpr int32_t kCornerDialogFrame = 380;

// The depth-of-click modes, by their command codes.
enum DepthOfClick : int32_t {
    kClickDrawingPlane = 270,
    kClickXyPlane = 271,
    kClickOnObject = 272,    // at the depth of the nearest object under the pointer
    kClickObjectPoint = 273, // onto the dot under the pointer
    kClickKeyboard = 274,
};

} // namespace orvex
