#include "store/undo.h"

#include <cstring>

#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/inview.h"

namespace orvex {

uint32_t tempbytes = 0;
uint32_t oldbytes = 0;
uint32_t recordedSteps = 0;

void InitUndo() {
    undoable = 0;
    oldbytes = 0;
    tempbytes = 0;
}

void trfu() {
    // During a polyline, a living construction or the drags of Move Object the snapshot of
    // their start is kept.
    if (ppl != 0 || lcst != 0 || afg == kCmdMoveObject)
        return;
    tempbytes = pw - pf;
    std::memcpy(memtemp, mem + pf, tempbytes);
}

void rfu() {
    undoable = 1;
    changed = 1;
    ++recordedSteps;
    std::memcpy(memold, memtemp, tempbytes);
    oldbytes = tempbytes;
}

void ExchangeUndo() {
    if (undoable == 0)
        return;
    WithRollback([] {
        ExchangeRecordArea(memold, oldbytes);
        undoable = undoable == 1 ? 2 : 1;
        ++recordedSteps;
        // The in-view flags came back from the view of their time.
        FIV();
    });
}

} // namespace orvex
