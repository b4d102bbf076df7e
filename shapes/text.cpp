#include "shapes/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "state/frame.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/writing.h"
#include "store/arena.h"
#include "store/header.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace orvex {

namespace {

// A press hits a handle when it lands this near it along each axis, or on its marker.
constexpr double kHandleReach = 4.0;
// The handles lie this many pixels outside the quadrangle's corners.
constexpr int32_t kHandleOffset = 3;
// The quadrangle is never narrower than this many average characters.
constexpr int32_t kLeastWidthInCharacters = 8;

// Set by Enter's key-down until its character arrives: the byte at `txn` alone cannot tell a
// pending line break from a typed character of the same value.
bool pendingBreak = false;

int32_t LineHeight() { return txtm.height + 2; }
int32_t LeastWidth() { return kLeastWidthInCharacters * txtm.aveCharWidth; }

// The point of the drawing plane under a window pixel.
Vec3 PixelWorld(int32_t px, int32_t py) {
    return ViewToWorld({(px - voxd) * mmpsd, (voyd - py) * mmpsd, 0});
}

void SetTextVec(const Text &t, void (Text::*set)(int, double) const, Vec3 v) {
    (t.*set)(0, v.x);
    (t.*set)(1, v.y);
    (t.*set)(2, v.z);
}

// The column direction and the bottom-right handle from the quadrangle.
void PlaceBottom() {
    const Vec3 corner = PixelWorld(txrt.left, txrt.top);
    SetTextVec(Text{ptt}, &Text::SetColDir, Unit(PixelWorld(txrt.left, txrt.bottom) - corner));
    SetDotPoint(ptd2, PixelWorld(txrt.right + kHandleOffset, txrt.bottom + kHandleOffset));
}

// The writing's place in the world and its handles from the quadrangle. The ink is captured
// in screen pixels of the present scale, so that is the size of its pixels.
void PlaceWriting() {
    const Text t{ptt};
    const Vec3 corner = PixelWorld(txrt.left, txrt.top);
    SetTextVec(t, &Text::SetCorner, corner);
    SetTextVec(t, &Text::SetRowDir, Unit(PixelWorld(txrt.right, txrt.top) - corner));
    t.SetPixelSize(mmpsd);
    SetDotPoint(ptd1, PixelWorld(txrt.left - kHandleOffset, txrt.top - kHandleOffset));
    PlaceBottom();
}

void ReleaseWritingFont() {
    if (hfont != kInterfaceFont)
        platform().ReleaseFont(hfont);
    hfont = kInterfaceFont;
}

void StartWriting(int32_t x, int32_t y) {
    // A font left by a writing that went another way (deleted while entered) goes first.
    ReleaseWritingFont();
    if (pw == pf)
        SaveViewInHeader();
    const std::optional<FontId> font = platform().ChooseFont();
    if (!font)
        return;
    hfont = *font;
    txtm = platform().Metrics(hfont);
    txrt = {x, y, x + LeastWidth(), y + LineHeight()};
    txn = 0;
    std::fill(std::begin(txb), std::end(txb), uint8_t{0});
    pendingBreak = false;
    const bool made = WithRollback([] {
        ptt = NewText().off;
        ptd1 = NewDot(kKindYellow, 0, 0, 0).off;
        ptd2 = NewDot(kKindYellow, 0, 0, 0).off;
        PlaceWriting();
    });
    if (!made) {
        ReleaseWritingFont();
        return;
    }
    nso = 1;
}

bool NearHandle(Vec3 w, uint32_t handle) {
    const Vec3 d = w - DotPoint(handle);
    return std::fabs(d.x) < kHandleReach && std::fabs(d.y) < kHandleReach &&
           std::fabs(d.z) < kHandleReach;
}

// The handle the dynamic layer shows under a window pixel, if any.
uint32_t HandleMarkerAt(int32_t x, int32_t y) {
    const size_t cell = CellOfWindowPixel(x, y);
    if (cell == kNoCell)
        return 0;
    const auto id = static_cast<uint32_t>(dvoo[cell]);
    return id != 0 && (id == ptd1 || id == ptd2) ? id : 0;
}

void PressEntered(int32_t x, int32_t y) {
    const Vec3 w = PixelWorld(x, y);
    if (NearHandle(w, ptd1)) {
        drag = static_cast<int32_t>(uint32_t{ptd1});
        return;
    }
    if (NearHandle(w, ptd2)) {
        drag = static_cast<int32_t>(uint32_t{ptd2});
        return;
    }
    // The markers are larger than the reach at coarse scales: they catch too.
    if (const uint32_t handle = HandleMarkerAt(x, y); handle != 0) {
        drag = static_cast<int32_t>(handle);
        return;
    }
    if (x >= txrt.left && x <= txrt.right && y >= txrt.top && y <= txrt.bottom)
        return;
    EndTx();
}

void DragHandle(int32_t x, int32_t y) {
    if (drag == static_cast<int32_t>(uint32_t{ptd1}) && ptd1 != 0) {
        const int32_t dx = x - txrt.left + kHandleOffset;
        const int32_t dy = y - txrt.top + kHandleOffset;
        txrt = {txrt.left + dx, txrt.top + dy, txrt.right + dx, txrt.bottom + dy};
    } else if (drag == static_cast<int32_t>(uint32_t{ptd2}) && ptd2 != 0) {
        txtm = platform().Metrics(hfont);
        txrt.right = std::max(x - kHandleOffset, txrt.left + LeastWidth());
        txrt.bottom = std::max(y - kHandleOffset, txrt.top + LineHeight());
    } else {
        return;
    }
    PlaceWriting();
}

void Type(uint8_t c) {
    if (txn < 0 || txn >= kWritingBufferSize)
        return;
    if (pendingBreak) {
        pendingBreak = false;
        txb[txn] = kWritingLineBreak;
        ++txn;
        txrt.bottom += LineHeight();
        PlaceBottom();
        return;
    }
    if (txb[txn] != 0) {
        // Backspace's key-down moved back onto the last character.
        txb[txn] = 0;
        return;
    }
    if (c != kKeyBackspace && txn < kMostWritingCharacters) {
        txb[txn] = c;
        ++txn;
    }
}

// The undo snapshot no longer holds the design as it stands.
bool DesignChanged() {
    return pw - pf != tempbytes || std::memcmp(mem + pf, memtemp, tempbytes) != 0;
}

} // namespace

void Tx(uint8_t mode, int32_t x, int32_t y) {
    switch (mode) {
    case kWritingPress:
        if (ptt == 0)
            StartWriting(x, y);
        else
            PressEntered(x, y);
        break;
    case kWritingDrag:
        if (ptt != 0)
            WithRollback([&] { DragHandle(x, y); });
        break;
    case kWritingCharacter:
        if (ptt != 0)
            WithRollback([&] { Type(static_cast<uint8_t>(x)); });
        break;
    default:
        break;
    }
}

void KeyTx(int32_t key) {
    if (ptt == 0)
        return;
    if (key == kKeyEnter && txn >= 0 && txn < kMostWritingCharacters) {
        txb[txn] = kPendingLineBreak;
        pendingBreak = true;
    }
    if (key == kKeyBackspace && txn > 0 && !pendingBreak)
        --txn;
}

void EndTx() {
    if (ptt == 0)
        return;
    WithRollback([] {
        if (pt1 == ptt)
            pt1 = 0;
        if (Text{ptt}.N() == 0)
            RemoveRecord(ptt);
        RemoveRecord(ptd1);
        RemoveRecord(ptd2);
    });
    ptt = ptd1 = ptd2 = 0;
    pendingBreak = false;
    ReleaseWritingFont();
}

void FinishTx() {
    if (ptt == 0)
        return;
    EndTx();
    if (DesignChanged()) {
        rfu();
        trfu();
    }
}

void PressTx(int32_t x, int32_t y) {
    if (ptt == 0) {
        trfu();
        Tx(kWritingPress, x, y);
        return;
    }
    Tx(kWritingPress, x, y);
    if (ptt == 0 && DesignChanged()) {
        rfu();
        trfu();
    }
}

} // namespace orvex
