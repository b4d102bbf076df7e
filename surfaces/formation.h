#pragma once
// Surface formation: the selected lines (one open chain, two open chains or one closed
// circuit of integrated lines) become the margin of one new surface. Straight lines close an
// open selection; the four corners split the margin into two, three or four sides, a repeated
// corner making a point-shaped side. A circuit of more than four lines asks the user for its
// corners through the corner dialog and is finished by a second call.
#include <cstdint>

namespace orvex {

// The working state of the last analysis. `way` and `nway` (store/arena.h) hold list A in slots
// 0..31 and list B in slots 32..63; after closing, list A holds the whole margin in circuit
// order.
inline constexpr int32_t kWayListSize = 32;
extern uint8_t ways; // open chains found
extern uint8_t roun; // closed circuits found

enum class Formation : uint8_t {
    kFormed,       // the surface exists, selected, at the end of the arena
    kCornerDialog, // the corner dialog is open; CreateS(1, kind) finishes
    kRefused,      // a message was shown and no surface was made
};

// mode 0 analyses the selection; mode 1 finishes after the corner dialog from list A and the
// corners clicked into `pcorner`. kind 1 makes a regular surface, kind 2 a constant deviated
// one. Runs as one operation: a refused growth of the arena leaves the design as it was.
Formation CreateS(uint8_t mode, uint8_t kind);

// The presses of the corner dialog.
// A click on a dot puts it into the first empty corner slot; returns false when all four are
// filled and the click is ignored.
bool ClickCorner(uint32_t dot);
// OK: with four slots filled and at least three different clicked dots joining lines of the
// margin, the dialog closes and the surface is formed. Otherwise a message says what is
// missing and the dialog stays open; clicks that give no corners are forgotten so that the
// user can click again.
Formation ConfirmCorners(uint8_t kind);
// Cancel: the candidates are no longer shown and the dialog closes; a closing line already
// made stays.
void CancelCorners();

} // namespace orvex
