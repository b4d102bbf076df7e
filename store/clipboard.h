#pragma once
// Cut, copy, paste and delete of the selected objects. The clipboard carries the selected
// dots, linecurves, surfaces, bodies and writings as their records, byte for byte and in arena
// order, under a private format; a paste appends them as new objects with every link relocated, in
// view at the top left, selected.
//
// Data under the format may come from any program, so a paste checks the whole block before
// it touches the arena and refuses, with a message, what cannot be pasted soundly.

#include <cstdint>
#include <string_view>

namespace orvex {

// The name of the clipboard format, shared with every other window of the system.
inline constexpr std::string_view kClipboardFormat = "orvcfn";

enum EditMode : int32_t { kEditCopy = 1, kEditCut = 2, kEditPaste = 3, kEditDelete = 4 };

// Copy, cut, paste or delete (the commands kCmdCopy ... kCmdDelete). The caller records the undo
// step around it; a delete leaves the unselecting to the caller.
void EditOp(int32_t mode);

} // namespace orvex
