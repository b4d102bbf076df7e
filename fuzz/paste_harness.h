#pragma once
// Arbitrary bytes on the clipboard, pasted into a small design through the real paste path.
// A paste either refuses the bytes with a message and leaves the arena exactly as it was, or
// leaves a sound arena; and what it pasted, copied again, pastes again. The fuzz target and
// the plain test over the committed corpus share this harness.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "platform/headless/headless.h"
#include "shell/state.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/clipboard.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/frame.h"

namespace orvex::fuzzing {

// The drawing area of a window of 1600 x 1050: 1240 x 940 pixels.
inline constexpr PixelRect kPasteArea{180, 75, 1419, 1014};

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

struct PasteOutcome {
    std::string fault; // empty when the paste behaved
    bool pasted = false;
};

class PasteHarness {
  public:
    // A new window's state with two joined lines, one of them selected, and a free line.
    void SetUp() {
        SetPlatform(&host_);
        InitState();
        SetDrawingArea(kPasteArea);
        pd1 = NewEndDot({-300, 0, 0});
        pd2 = NewEndDot({0, 200, 0});
        pd3 = NewEndDot({400, -100, -50});
        pl2 = NewLineBetween(pd1, pd2);
        NewLineBetween(pd2, pd3);
        NewLineBetween(NewEndDot({-100, -400, 0}), NewEndDot({100, -450, 20}));
        CCG();
        SelectLC(pl2, kSelectMono);
        SelectLC(pl2, kSelectMono);
        design_.assign(mem, mem + kArenaSize);
        designPw_ = pw;
        designNso_ = nso;
    }

    void TearDown() { SetPlatform(nullptr); }

    PasteOutcome Paste(std::span<const uint8_t> bytes) {
        std::memcpy(mem, design_.data(), kArenaSize);
        pw = designPw_;
        nso = designNso_;
        Result result = Result::Pasted;
        if (std::string fault = PasteOnce(bytes, result); !fault.empty())
            return {fault, result == Result::Pasted};
        if (result != Result::Pasted)
            return {"", false};
        // What was pasted is sound data of the system's own: copied again, it pastes again
        // unless the arena is full.
        EditOp(kEditCopy);
        const auto again = host_.GetClipboard(kClipboardFormat);
        if (!again)
            return {"the pasted objects were not copied", true};
        if (std::string fault = PasteOnce(*again, result); !fault.empty())
            return {"pasting a copy of pasted objects: " + fault, true};
        if (result == Result::RefusedAsUnsound)
            return {"a copy of pasted objects was refused as unsound", true};
        return {"", true};
    }

  private:
    enum class Result : uint8_t { Pasted, RefusedAsUnsound, RefusedForRoom };

    std::string PasteOnce(std::span<const uint8_t> bytes, Result &result) {
        host_.ClearLog();
        host_.clipboard[std::string(kClipboardFormat)].assign(bytes.begin(), bytes.end());
        before_.assign(mem, mem + kArenaSize);
        const uint32_t pwBefore = pw;
        EditOp(kEditPaste);
        const auto messages = host_.Messages();
        if (!messages.empty()) {
            // Unsound data is refused as an error; a full arena with a warning, or by the
            // arena itself.
            result = messages.front().caption == "orvx - hata" ? Result::RefusedAsUnsound
                                                               : Result::RefusedForRoom;
            if (messages.size() != 1)
                return "a refusal showed more than one message";
            if (pw != pwBefore || std::memcmp(before_.data(), mem, kArenaSize) != 0)
                return "a refused paste changed the arena";
            return "";
        }
        result = Result::Pasted;
        if (pw <= pwBefore)
            return "a paste without a message pasted nothing";
        if (std::string fault = CheckInvariants(); !fault.empty())
            return "after a paste: " + fault;
        return "";
    }

    HeadlessPlatform host_;
    std::vector<uint8_t> design_;
    std::vector<uint8_t> before_;
    uint32_t designPw_ = pf;
    int32_t designNso_ = 0;
};

} // namespace orvex::fuzzing
