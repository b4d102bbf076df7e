#pragma once
// The design file (docs/file-format.md): a small container around the design header and the
// records exactly as they lie in the arena, so that saving and opening give the design back
// byte for byte. A file is checked whole, container, header and every record, before anything
// of the design in the arena is touched.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/arena.h"

namespace orvex {

inline constexpr std::string_view kDesignSuffix = ".orvx";
// The first bytes of every design file.
inline constexpr uint8_t kDesignMagic[8] = {0x89, 'O', 'R', 'V', 'X', '\r', '\n', 0x1A};
inline constexpr uint32_t kDesignFormat = 1;
// Magic, format, length of the design and its CRC-32, in front of the design.
inline constexpr uint32_t kContainerSize = 20;
inline constexpr uint64_t kLargestDesignFile = kContainerSize + uint64_t{kShiftLimit};

// The design in the arena, header and records, as a file's bytes.
std::vector<uint8_t> EncodeDesign();

// Why a file is not a design that can be opened.
enum class DesignFault : uint8_t {
    None,
    NotADesign,    // it does not start as a design file does
    UnknownFormat, // of a format this program does not know
    CutShort,      // shorter than its container says
    TrailingBytes, // longer than its container says
    TooLarge,      // a design larger than the arena can hold
    Damaged,       // the checksum does not match
    Header,        // the design header is not sound
    Records,       // a record, link or list is not sound
};

// A design file's bytes, checked: the design (header and records) when it is sound; otherwise
// the fault, with what the checks say of it in `detail` (the format's number for UnknownFormat,
// the record check's description for Records).
struct CheckedDesign {
    DesignFault fault = DesignFault::None;
    std::string detail;
    std::vector<uint8_t> image;
};
CheckedDesign CheckDesignFile(std::span<const uint8_t> file);

// What the header's saved view holds: nothing at all until a view was saved in it, or a view
// that can be shown.
enum class SavedView : uint8_t { None, Sound, Unsound };
SavedView SavedViewOf(std::span<const uint8_t> header);

} // namespace orvex
