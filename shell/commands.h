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

// Command codes that other subsystems look at.
enum CommandCode : int32_t {
    kCmdLine = 137,
    kCmdCurveSetting = 139,
    kCmdSurfaceCurveSetting = 140,
    kCmdPointIntegration = 155,
};

} // namespace orvex
