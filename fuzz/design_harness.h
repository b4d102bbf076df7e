#pragma once
// Arbitrary bytes opened as a design file through the real open path, over a design of every
// record type. The bytes are either refused with a message naming the file, the design in the
// arena left exactly as it was, or opened as a sound design that, saved and opened again, comes
// back byte for byte. The fuzz target and the plain test over the committed corpus share this
// harness, and the design tests build their design with it.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "document/designfile.h"
#include "document/document.h"
#include "platform/headless/headless.h"
#include "shell/state.h"
#include "state/frame.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/header.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/frame.h"

namespace orvex::fuzzing {

// The drawing area of a window of 1600 x 1050: 1240 x 940 pixels.
inline constexpr PixelRect kDesignArea{180, 75, 1419, 1014};

inline uint32_t NewPoint(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// A design of every record type there is: a surface on four lines, in a body; two lines joined
// at a dot with a slope joint there, in a group; a free dot; a writing with a few pixels. Its
// view, not one of the presets, is saved in the header.
inline void MakeEveryRecordDesign() {
    pd4 = NewPoint({0, 0, 0});
    pd5 = NewPoint({300, 0, 0});
    pd6 = NewPoint({300, 200, 50});
    pd7 = NewPoint({0, 200, 0});
    pcla[0] = NewLineBetween(pd4, pd5);
    pcla[1] = NewLineBetween(pd5, pd6);
    pcla[2] = NewLineBetween(pd6, pd7);
    pcla[3] = NewLineBetween(pd7, pd4);
    ps1 = NewSurface().off;
    for (int k = 0; k < 4; ++k) {
        Surface{ps1}.SetSideOfLines(k, 1);
        Surface{ps1}.SetSideCount(k, 1);
        AddListEntry(ps1, pcla[k]);
    }
    for (int k = 0; k < 4; ++k)
        AddListEntry(pcla[k], ps1);
    pb1 = NewBody().off;
    AddListEntry(pb1, ps1);
    Surface{ps1}.SetBody(pb1);

    pd1 = NewPoint({-400, -300, 0});
    pd2 = NewPoint({-200, -250, 20});
    pd3 = NewPoint({0, -300, -40});
    pl1 = NewLineBetween(pd1, pd2);
    pl2 = NewLineBetween(pd2, pd3);
    NewPoint({500, 500, 0});
    CCG();
    // The slope joint at the shared dot: one line on each side.
    pp1 = NewPartner().off;
    pp2 = NewPartner().off;
    Partner{pp1}.SetTwin(pp2);
    Partner{pp2}.SetTwin(pp1);
    Partner{pp1}.SetJoint(pd2);
    Partner{pp2}.SetJoint(pd2);
    AddListEntry(pp1, pl1);
    AddListEntry(pp2, pl2);
    Linecurve{pl1}.SetPartnerB(pp1);
    Linecurve{pl2}.SetPartnerA(pp2);

    const Text t = NewText();
    for (int k = 0; k < 3; ++k) {
        t.SetCorner(k, 10.0 * k);
        t.SetRowDir(k, k == 0 ? 1 : 0);
        t.SetColDir(k, k == 1 ? 1 : 0);
    }
    t.SetPixelSize(0.5);
    t.SetColourRed(200);
    for (const uint32_t pixel : {0x00010002u, 0x00030004u, 0x00050006u})
        AppendEntryToLast(t.off, pixel);

    // The view it is shown in, saved as the one it opens in.
    SetViewFrame({{0, 0.6, 0.8}, {0, -0.8, 0.6}, {1, 0, 0}, {12.5, -3, 40}});
    mmpsd = 5;
    ComputeViewBounds();
    FIV();
    SaveViewInHeader();
}

// The design as it lies in the arena: its header and records.
inline std::vector<uint8_t> ArenaDesign() { return {mem, mem + pw}; }

class OpenHarness {
  public:
    void SetUp() {
        SetPlatform(&host_);
        InitState();
        SetDrawingArea(kDesignArea);
        MakeEveryRecordDesign();
        design_.assign(mem, mem + kArenaSize);
        designPw_ = pw;
    }

    void TearDown() { SetPlatform(nullptr); }

    // Empty when the bytes were refused soundly or opened soundly; otherwise what went wrong.
    std::string Open(std::span<const uint8_t> bytes) {
        std::memcpy(mem, design_.data(), kArenaSize);
        pw = designPw_;
        host_.ClearLog();
        const std::optional<std::vector<uint8_t>> design = OpenableDesign(bytes, "fuzzed.orvx");
        if (!design) {
            const auto messages = host_.Messages();
            if (messages.size() != 1 || messages[0].text.find("fuzzed.orvx") == std::string::npos)
                return "a refusal did not name the file in one message";
            if (pw != designPw_ || std::memcmp(design_.data(), mem, kArenaSize) != 0)
                return "a refused file changed the design";
            return "";
        }
        if (!host_.Messages().empty())
            return "a design was opened with a message";
        InstallDesign(*design, "fuzzed.orvx");
        if (std::string fault = CheckInvariants(); !fault.empty())
            return "after opening: " + fault;
        // Opened, it shows its saved view with the in-view flags of that view, which the
        // design keeps from then on.
        const std::vector<uint8_t> opened = ArenaDesign();
        const std::optional<std::vector<uint8_t>> again = OpenableDesign(EncodeDesign(), "again");
        if (!again)
            return "a saved design was refused";
        InstallDesign(*again, "again");
        if (ArenaDesign() != opened)
            return "a design saved and opened again is not the same";
        return "";
    }

  private:
    HeadlessPlatform host_;
    std::vector<uint8_t> design_;
    uint32_t designPw_ = pf;
};

} // namespace orvex::fuzzing
