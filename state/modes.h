#pragma once
// The mode globals of the interface, which every layer reads. Each function mode holds an
// element number, which is also the command code of its button (state/elements.h); 0 means
// none.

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
extern uint8_t changed;  // 1 once the drawing has been modified

// The side count of the next polygon, shown with the Polygon function.
extern int32_t ngon;

enum Language : uint8_t { kEnglish = 1, kTurkish = 2 };

} // namespace orvex
