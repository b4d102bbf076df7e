#pragma once
// Deletion. Deleting a surface keeps its margin lines in the drawing; deleting a line removes
// it with its setting points, its side of every slope-continuity joint and the end-points no
// other line uses. Bodies are never deleted here. The groups are recomputed afterwards, so a
// group keeps at least two members and stays one bunch of integrated objects.

namespace orvex {

// Deletes the free line `pdellc`; a margin line is left alone. `pdellc` is 0 afterwards when
// the line was deleted.
void DeleteLC();

// Deletes the surface `pdelsf`; its margin lines lose it from their surface lists and are free
// again unless another surface still has them. A surface in a body is left alone. `pdelsf` is
// 0 afterwards when the surface was deleted.
void DeleteSF();

// The delete walks of Delete and Cut: every selected surface that is in no body, then every
// selected free line and every selected writing. A writing being entered goes with its two
// handle dots. The caller unselects afterwards.
void DeleteSelected();

} // namespace orvex
