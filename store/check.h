#pragma once
// A full check of the arena: the walk, every record's self offset, every link naming a record
// of the right type, and the invariants that tie records together. Tests run it after every
// operation they perform.

#include <string>

namespace orvex {

// Empty when the arena is sound; otherwise a description of the first fault found.
std::string CheckInvariants();

} // namespace orvex
