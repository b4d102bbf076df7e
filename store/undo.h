#pragma once
// One level of undo. Before an operation the record area [pf, pw) is copied aside (trfu);
// once the operation is under way that copy becomes the state undo brings back (rfu). Undo
// exchanges the record area with that state, so the same button then offers redo. The design
// header is never part of either copy.

#include <cstdint>

namespace orvex {

// Bytes of the snapshot at the start of `memtemp`, and of the undo state at the start of
// `memold`.
extern uint32_t tempbytes;
extern uint32_t oldbytes;

// How many steps were recorded and exchanged since the program started: a copy of the design
// kept elsewhere (crash recovery) is out of date once this has moved.
extern uint32_t recordedSteps;

// Nothing to undo: the state of a new window.
void InitUndo();

// Takes the snapshot, unless a polyline is open, a construction is living or the Move Object
// submenu is open: their snapshot was taken when they began.
void trfu();

// Commits the snapshot as the undo state: undo is offered, redo no longer, and the design
// counts as changed.
void rfu();

// The undo/redo command after whatever was in progress has been finished: exchanges the
// record area with the undo state and flips `undoable` between undo and redo. With nothing
// to undo it changes nothing.
void ExchangeUndo();

} // namespace orvex
