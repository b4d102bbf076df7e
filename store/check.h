#pragma once
// A full check of the arena: the walk, every record's self offset, every link naming a record
// of the right type, and the invariants that tie records together. Tests run it after every
// operation they perform.

#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// Empty when the arena is sound; otherwise a description of the first fault found.
std::string CheckInvariants();

// Every record of a tag, in arena order.
std::vector<uint32_t> RecordsOf(uint8_t tag);

} // namespace orvex
