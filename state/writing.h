#pragma once
// The writing being entered: its quadrangle on the screen, the characters typed into it and the
// font they are drawn in. Entering a writing (shapes/text.h) fills these; drawing it
// (view/textdraw.h) reads them and captures the ink into the writing's record. They mean
// something only while `ptt` (store/arena.h) names a writing.

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

// The writing quadrangle in window pixels; both edges of each pair lie inside it.
struct WritingBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WritingBox &) const = default;
};

// The character buffer holds at most kMostWritingCharacters characters, followed by zero bytes;
// a line break is the byte 13. Enter's key-down marks a pending line break with
// kPendingLineBreak at index `txn` until its character arrives.
inline constexpr int32_t kWritingBufferSize = 256;
inline constexpr int32_t kMostWritingCharacters = 254;
inline constexpr uint8_t kWritingLineBreak = 13;
inline constexpr uint8_t kPendingLineBreak = 255;

extern WritingBox txrt;
extern uint8_t txb[kWritingBufferSize];
// The number of characters typed, and the index at which the next one goes.
extern int32_t txn;
// The font the writing is entered in, made when the writing starts and released when it ends;
// kInterfaceFont while no writing is entered.
extern FontId hfont;
// That font's metrics: its height and average character width size the quadrangle.
extern TextMetrics txtm;

} // namespace orvex
