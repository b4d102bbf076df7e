#pragma once
// Every clipboard and undo test starts from a new window on the headless platform, the Top
// view at 10 mm per pixel over a drawing area of 1240 x 940 pixels, with nothing to undo.
// Lines are made as line entry makes them; surfaces and bodies, which have no formation yet,
// are written as surface formation leaves them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/paste_harness.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shell/state.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/clipboard.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "view/frame.h"

namespace orvex::testing {

using fuzzing::NewEndDot;

inline uint32_t NewLine(Vec3 a, Vec3 b) { return NewLineBetween(NewEndDot(a), NewEndDot(b)); }

inline const std::string kUnsoundText =
    cp("Panodaki veri bozuk ya da tanınmayan biçimde,yapıştırılamadı!");
inline const std::string kNoRoomText =
    cp("Panodaki nesneler için bellekte yeterli yer yok,yapıştırılamadı!");

// The records of the arena, in walk order.
inline std::vector<uint32_t> Records() {
    std::vector<uint32_t> r;
    WalkRecords([&](uint32_t off) { r.push_back(off); });
    return r;
}

inline std::vector<uint32_t> RecordsOfTag(uint8_t tag) {
    std::vector<uint32_t> r;
    for (const uint32_t off : Records())
        if (ReadAt<uint8_t>(off) == tag)
            r.push_back(off);
    return r;
}

inline bool IsSelected(uint32_t off) {
    switch (ReadAt<uint8_t>(off)) {
    case kTagDot:
        return Dot{off}.Sel() > 0;
    case kTagLinecurve:
        return Linecurve{off}.Sel() > 0;
    case kTagSurface:
        return Surface{off}.Sel() > 0;
    case kTagBody:
        return Body{off}.Sel() > 0;
    case kTagText:
        return Text{off}.Sel() > 0;
    default:
        return false;
    }
}

// Right after a paste the pasted records are the selected ones (the groups recomputed behind
// them may have moved them).
inline std::vector<uint32_t> Pasted(uint8_t tag) {
    std::vector<uint32_t> r;
    for (const uint32_t off : RecordsOfTag(tag))
        if (IsSelected(off))
            r.push_back(off);
    return r;
}

inline std::vector<uint32_t> ListOf(const Record &r) {
    std::vector<uint32_t> list;
    for (int32_t i = 0; i < r.Count(); ++i)
        list.push_back(r.Entry(i));
    return list;
}

// A closed quadrangle of four lines through the corners, in order.
struct Quadrangle {
    uint32_t lines[4] = {};
};
inline Quadrangle NewQuadrangleLines(Vec3 c0, Vec3 c1, Vec3 c2, Vec3 c3) {
    pd4 = NewEndDot(c0);
    pd5 = NewEndDot(c1);
    pd6 = NewEndDot(c2);
    pd7 = NewEndDot(c3);
    pcla[0] = NewLineBetween(pd4, pd5);
    pcla[1] = NewLineBetween(pd5, pd6);
    pcla[2] = NewLineBetween(pd6, pd7);
    pcla[3] = NewLineBetween(pd7, pd4);
    return {{pcla[0], pcla[1], pcla[2], pcla[3]}};
}

// A surface on the margins, side by side: a line offset is a side of that one line, a dot
// offset a point-shaped side. The lines list it.
inline uint32_t NewSurfaceOn(std::initializer_list<uint32_t> sides) {
    const Surface s = NewSurface();
    int k = 0;
    for (const uint32_t e : sides) {
        s.SetSideOfLines(k, ReadAt<uint8_t>(e) == kTagLinecurve ? 1 : 0);
        s.SetSideCount(k, 1);
        AppendEntryToLast(s.off, e);
        ++k;
    }
    // Each entry is read again from the margin list: every list entry added moves the records
    // behind it.
    ps1 = s.off;
    for (int32_t i = 0; i < Surface{ps1}.N(); ++i)
        if (const uint32_t e = Surface{ps1}.Margin(i); ReadAt<uint8_t>(e) == kTagLinecurve)
            AddListEntry(e, ps1);
    return ps1;
}

// A body of the given surfaces.
inline uint32_t NewBodyOf(std::initializer_list<uint32_t> surfaces) {
    const Body b = NewBody();
    for (const uint32_t s : surfaces) {
        AppendEntryToLast(b.off, s);
        Surface{s}.SetBody(b.off);
    }
    return b.off;
}

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitState();
        InitUndo();
        SetDrawingArea(fuzzing::kPasteArea);
    }
    void TearDown() override { SetPlatform(nullptr); }

    std::vector<uint8_t> Clipboard() const {
        const auto it = host.clipboard.find(kClipboardFormat);
        return it == host.clipboard.end() ? std::vector<uint8_t>{} : it->second;
    }
    void SetClipboard(const std::vector<uint8_t> &bytes) {
        host.clipboard[std::string(kClipboardFormat)] = bytes;
    }

    // Paste with the undo step recorded around it, as the Paste button does.
    void PasteAsTheButtonDoes() {
        trfu();
        rfu();
        EditOp(kEditPaste);
        trfu();
    }

    HeadlessPlatform host;
};

} // namespace orvex::testing
