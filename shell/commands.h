#pragma once
// The mode globals of the interface. Each holds an element number, which is also the command
// code of its button; 0 means none.

#include <cstdint>

namespace orvex {

extern int32_t af;   // the active function
extern int32_t afg;  // the open submenu (group button)
extern int32_t adm;  // the chosen motion way
extern int32_t acm;  // the chosen depth of click
extern int32_t acsm; // the chosen plane of regular shapes
extern int32_t odfm; // the open overlay dialog
extern int32_t lcst; // the living construction: the function that made it

extern uint8_t hlpscr;   // 1 while the help pages are shown
extern uint8_t lang;     // the interface language: 1 English, 2 Turkish
extern uint8_t undoable; // 0 nothing to undo, 1 undo possible, 2 redo possible

// The side count of the next polygon, shown with the Polygon function.
extern int32_t ngon;

enum Language : uint8_t { kEnglish = 1, kTurkish = 2 };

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

} // namespace orvex
