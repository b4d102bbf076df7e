#pragma once
// The one check of a design's records: the walk, every record's self offset, every field a
// record may hold, every link naming a record of the right type, and the invariants that tie
// records together. It reads the records wherever they lie: the arena itself after every
// operation the tests perform (CheckInvariants), a design file before it is opened, a block of
// the clipboard before it is pasted. Whatever passes can be walked, drawn and edited.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex {

// Checks the records laid out in `image` from offset floc to `end`, offsets counted from the
// start of `image` as from `ph`; the bytes below floc (the header's place) are not read. Empty
// when they are sound; otherwise a description of the first fault found.
std::string CheckRecords(std::span<const uint8_t> image, uint32_t end);

// CheckRecords of the arena's own record area; empty when it is sound.
std::string CheckInvariants();

// Every record of a tag, in arena order.
std::vector<uint32_t> RecordsOf(uint8_t tag);

} // namespace orvex
