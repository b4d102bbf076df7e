#pragma once
// The File list's design commands, the save button, the question about unsaved changes, and
// the start and end of a session: the offer of a design a crashed run left behind, the design
// named on the command line, crash recovery after every event, the clean end.

#include <cstdint>
#include <string_view>

namespace orvex {

// Whether the File list's item has a command here; PressFileItem runs it, after the list has
// closed.
bool IsFileCommand(int32_t item);
void PressFileItem(int32_t item);

// The save button: the design goes to its file, or to one the user chooses when it has none.
// The active function stays unless the design is written, which finishes it first.
void SaveButton(int32_t code);

// Whether the design may be given up (the window closed, the program ended): true when it has
// no unsaved changes, or the user saved them or chose to let them go; false when the user
// cancelled, or the save they asked for did not happen.
bool MayGiveUpDesign();

// The start of the session once the window shows: a design left by a run that did not end
// cleanly is offered back, then the design named on the command line (if any) is opened.
void BeginSession(std::string_view commandLineFile);

// At the end of every event: the design as it stands goes to the recovery file when it has
// changed, unless records that are no part of it (handles of a function) are in the arena.
void KeepRecoveryAfterEvent();

// The clean end of the program: the recovery files go and the event loop ends.
void EndSession();

} // namespace orvex
